-- The satellites of a person (Pessoas), each keyed by its ID_Pessoa: what only
-- natural persons or only companies have, the free observation, a company's
-- contacts, secondary activities and digital certificate.

CREATE TABLE IF NOT EXISTS Pess_Fisica (
    ID_Pessoa integer NOT NULL,
    Dta_Nascimento date,
    Dta_ExpedicaoRG date,
    Orgao_EmissorRG varchar(5),
    UF_RG varchar(2),
    Nro_CTPS varchar(11),
    Serie_CTPS varchar(6),
    UF_CTPS varchar(2),
    Dta_ExpedicaoCTPS date,
    Nro_RIC double precision,
    Orgao_EmissorRIC varchar(5),
    Dta_ExpedicaoRIC date,
    Nro_CNH double precision,
    Orgao_EmissorCNH varchar(5),
    Dta_ExpedicaoCNH date,
    Dta_ValidadeCNH date,
    CategoriaCNH smallint NOT NULL DEFAULT 0,
    Sexo smallint NOT NULL DEFAULT 0,
    Est_Civil smallint NOT NULL DEFAULT 0,
    Foto smallint NOT NULL DEFAULT 1,
    Mailing smallint NOT NULL DEFAULT 0,
    indTreiCapProf smallint NOT NULL DEFAULT 1,
    ID_CBO integer,
    Cod_Pais smallint DEFAULT 105,
    CONSTRAINT PK_Pess_Fisica PRIMARY KEY (ID_Pessoa),
    CONSTRAINT FK_Pess_Fisica_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Pess_Juridica (
    ID_Pessoa integer NOT NULL,
    ID_Regiao smallint,
    Tipo_End varchar(6),
    Endereco varchar(50),
    End_Nro varchar(5),
    Complemento varchar(20),
    Bairro varchar(20),
    Cod_Municipio integer,
    Cep varchar(8),
    UF varchar(2),
    Email varchar(50),
    Enquadramento smallint NOT NULL DEFAULT 0,
    Tipo_Sociedade smallint NOT NULL DEFAULT 2,
    ID_CNAE integer,
    admPublica smallint NOT NULL DEFAULT 1,
    codCNES varchar(10),
    Pct_RAT double precision,
    CONSTRAINT PK_Pess_Juridica PRIMARY KEY (ID_Pessoa),
    CONSTRAINT FK_Pess_Juridica_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Pess_Obs (
    ID_Pessoa integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Pess_Obs PRIMARY KEY (ID_Pessoa),
    CONSTRAINT FK_Pess_Obs_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

-- A company's contacts: ID_Contato is the contact's own Pessoas row; the
-- other columns are the contact's data as the company's list shows it.
CREATE TABLE IF NOT EXISTS Pess_Contatos (
    ID_Pessoa integer NOT NULL,
    ID_Contato integer NOT NULL,
    Nome_Contato varchar(60),
    Apelido_Contato varchar(30),
    Fone1 varchar(11),
    Fone2 varchar(11),
    Nro_Docto varchar(15),
    NroDocto_Obrig smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Pess_Contatos PRIMARY KEY (ID_Pessoa, ID_Contato),
    CONSTRAINT FK_Pess_Contatos_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE,
    CONSTRAINT FK_Pess_Contatos_Contato FOREIGN KEY (ID_Contato) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Pess_Contatos_Contato ON Pess_Contatos (ID_Contato);

CREATE TABLE IF NOT EXISTS Pess_CNAE (
    ID_Pessoa integer NOT NULL,
    ID_CNAE integer NOT NULL,
    Cod_CNAE varchar(7) NOT NULL,
    Dsc_CNAE varchar(200),
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pess_CNAE PRIMARY KEY (ID_Pessoa, ID_CNAE),
    CONSTRAINT FK_Pess_CNAE_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

-- A company's digital certificate. Senha holds the certificate's password
-- sealed with the server's own key (never the clear text).
CREATE TABLE IF NOT EXISTS Pess_Certs (
    ID_Pessoa integer NOT NULL,
    Tipo_Certificado smallint NOT NULL DEFAULT 0,
    Nome_Arquivo varchar(100),
    Arquivo bytea,
    Senha varchar(200),
    EmitidoPara varchar(100),
    EmitidoPor varchar(100),
    Dta_Validode timestamp(0),
    Dta_Validoate timestamp(0),
    Dta_Cad timestamp(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pess_Certs PRIMARY KEY (ID_Pessoa),
    CONSTRAINT FK_Pess_Certs_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);
