-- The rest of a supplier's own rows: its memos (one per kind of supplier),
-- the technical professionals an engineering firm works with (each a person
-- of its own, kept by the professionals' record: the link goes with the
-- supplier, never the professional) and a person's bank account.

CREATE TABLE IF NOT EXISTS For_Obs (
    ID_Fornecedor integer NOT NULL,
    Obs_Laboratorio text,
    Obs_Engenharia text,
    CONSTRAINT PK_For_Obs PRIMARY KEY (ID_Fornecedor),
    CONSTRAINT FK_For_Obs_Pessoa FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS For_Profissionais (
    ID_Fornecedor integer NOT NULL,
    ID_Profissional integer NOT NULL,
    Nome_Profissional varchar(60),
    Apelido_Profissional varchar(30),
    Fone1 varchar(11),
    Fone2 varchar(11),
    Nro_Docto varchar(15),
    NroDocto_Obrig smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_For_Profissionais PRIMARY KEY (ID_Fornecedor, ID_Profissional),
    CONSTRAINT FK_For_Profissionais_Fornecedor FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa)
        ON DELETE CASCADE,
    CONSTRAINT FK_For_Profissionais_Profissional FOREIGN KEY (ID_Profissional) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_For_Profissionais_Profissional ON For_Profissionais (ID_Profissional);

-- ID_CtaPessoa from the counter of its name.
CREATE TABLE IF NOT EXISTS Pess_CtaBancarias (
    ID_CtaPessoa integer NOT NULL,
    ID_Pessoa integer NOT NULL,
    Cod_Banco varchar(5),
    Ag_Codigo varchar(10),
    Ag_Digito varchar(2),
    Cta_Numero varchar(20),
    Cta_Digito varchar(2),
    CONSTRAINT PK_Pess_CtaBancarias PRIMARY KEY (ID_CtaPessoa),
    CONSTRAINT FK_Pess_CtaBancarias_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS IX_Pess_CtaBancarias_Pessoa ON Pess_CtaBancarias (ID_Pessoa);
