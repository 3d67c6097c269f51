-- The partners' own rows beside their person (the memos and the price list
-- are parts of the person and go with it; the contract's clinical exam
-- values do not go with a contract): the settings row (which roles
-- the partner plays, 0 yes and 1 no, and an accredited clinic's booking
-- rules), its two memos, the exam price list of a provider partner, and a
-- contract's clinical-exam sale values per accredited clinic. The flags of
-- Parc_Cfg read 0 as yes ("Credenciada = 0" selects the accredited clinics).

ALTER TABLE Parc_Cfg
    ADD COLUMN IF NOT EXISTS Credenciada smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Prestadora smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Contrato_Cred smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Contrato_Prest smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Atend_Hora_Ini smallint DEFAULT 800,
    ADD COLUMN IF NOT EXISTS Atend_Inter_Ini smallint DEFAULT 1200,
    ADD COLUMN IF NOT EXISTS Atend_Inter_Fin smallint DEFAULT 1300,
    ADD COLUMN IF NOT EXISTS Atend_Hora_Fin smallint DEFAULT 1800,
    ADD COLUMN IF NOT EXISTS Atend_Intervalo smallint DEFAULT 10,
    ADD COLUMN IF NOT EXISTS Atend_Max_Manha smallint DEFAULT 150,
    ADD COLUMN IF NOT EXISTS Atend_Max_Tarde smallint DEFAULT 150,
    ADD COLUMN IF NOT EXISTS Cons_Agen_Prz smallint DEFAULT 5,
    ADD COLUMN IF NOT EXISTS Cons_Canc_Prz smallint DEFAULT 2,
    ADD COLUMN IF NOT EXISTS Atend_Recepcao smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Encaixes smallint,
    ADD COLUMN IF NOT EXISTS Dia_VencCred smallint,
    ADD COLUMN IF NOT EXISTS ID_RespAgendamento integer,
    ADD COLUMN IF NOT EXISTS ID_ContatoCred integer,
    ADD COLUMN IF NOT EXISTS ID_RespTecnico integer,
    ADD COLUMN IF NOT EXISTS ID_AnamProntuario smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_AnamExFisico smallint DEFAULT 2,
    ADD COLUMN IF NOT EXISTS ID_AnamAudio smallint DEFAULT 3,
    ADD COLUMN IF NOT EXISTS ID_FrmProntuario smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmExFisico smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmAudio smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmASO smallint DEFAULT 1;

CREATE TABLE IF NOT EXISTS Parc_Obs (
    ID_Parceiro integer NOT NULL,
    Obs_Credenciada text,
    Obs_Prestadora text,
    CONSTRAINT PK_Parc_Obs PRIMARY KEY (ID_Parceiro),
    CONSTRAINT FK_Parc_Obs_Pessoa FOREIGN KEY (ID_Parceiro) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

-- The sale values of the exams a provider partner's clients take, per
-- provider company (the accredited clinic's cost and sale values are its
-- For_Produtos rows, keyed by the partner as ID_Fornecedor).
CREATE TABLE IF NOT EXISTS Parc_Produtos (
    ID_Empresa integer NOT NULL,
    ID_Parceiro integer NOT NULL,
    ID_Produto integer NOT NULL,
    DscExame varchar(100),
    Vlr_Venda numeric(13,2),
    Coberto smallint NOT NULL DEFAULT 1,
    Tipo_Produto smallint,
    CONSTRAINT PK_Parc_Produtos PRIMARY KEY (ID_Empresa, ID_Parceiro, ID_Produto),
    CONSTRAINT FK_Parc_Produtos_Parceiro FOREIGN KEY (ID_Parceiro) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE,
    CONSTRAINT FK_Parc_Produtos_Produto FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto)
);
CREATE INDEX IF NOT EXISTS IX_Parc_Produtos_Produto ON Parc_Produtos (ID_Produto);

-- A contract's clinical exam sold at an accredited clinic: a standard value
-- and one per exam kind.
CREATE TABLE IF NOT EXISTS Cli_ExMedFor (
    ID_Contrato integer NOT NULL,
    ID_Fornecedor integer NOT NULL,
    Vlr_Venda numeric(13,2),
    Vlr_ExMedAdm numeric(13,2),
    Vlr_ExMedPer numeric(13,2),
    Vlr_ExMedRet numeric(13,2),
    Vlr_ExMedMud numeric(13,2),
    Vlr_ExMedDem numeric(13,2),
    Tipo_TabVenda smallint DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_ExMedFor PRIMARY KEY (ID_Contrato, ID_Fornecedor),
    CONSTRAINT FK_Cli_ExMedFor_Contrato FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato),
    CONSTRAINT FK_Cli_ExMedFor_Fornecedor FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_ExMedFor_Fornecedor ON Cli_ExMedFor (ID_Fornecedor);

-- At the release gateway: partner companies are known once by their CNPJ
-- (PESSOAS, with the flags Credenciado and Contabilidade, 1 yes), and a link
-- per provider says whether the partner is accredited for that provider and
-- whether it is the provider's accounting office (0 yes, as in Parc_Cfg).
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Fax varchar(15);
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS UF char(2);

CREATE TABLE IF NOT EXISTS gateway.Parc_Contratos (
    ID_Parceiro integer NOT NULL,
    ID_Prestador integer NOT NULL,
    Credenciado smallint NOT NULL DEFAULT 1,
    Contabilidade smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Parc_Contratos PRIMARY KEY (ID_Parceiro, ID_Prestador),
    CONSTRAINT FK_Parc_Contratos_Parceiro FOREIGN KEY (ID_Parceiro) REFERENCES gateway.PESSOAS (ID_Pessoa),
    CONSTRAINT FK_Parc_Contratos_Prestador FOREIGN KEY (ID_Prestador) REFERENCES gateway.PESSOAS (ID_Pessoa)
);

-- A provider's client's access to the integration web services: the user is
-- the client's CNPJ; the password is kept sealed with the gateway's key and
-- given back only to the provider's contract. Status 0 enabled, 1 disabled.
CREATE TABLE IF NOT EXISTS gateway.Cli_WebService (
    ID_ClienteWS integer NOT NULL,
    ID_ClienteFinal integer NOT NULL,
    Usuario varchar(20) NOT NULL,
    Senha varchar(200) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cli_WebService PRIMARY KEY (ID_ClienteWS, ID_ClienteFinal),
    CONSTRAINT FK_Cli_WebService_Prestador FOREIGN KEY (ID_ClienteWS) REFERENCES gateway.PESSOAS (ID_Pessoa)
);
