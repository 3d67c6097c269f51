-- Legal frameworks: what a framework cites (the issuing body, the kind of
-- act, the body's regulation and the kind's reference) is reference data
-- that the maintenance user keeps; no rows come with the system. The
-- frameworks themselves (Enq_Legais) are created, deleted and re-pointed
-- only by the maintenance user (TDMCadastros.DspEnq_Legais enforces it);
-- the other users change only the detail text and the status.

CREATE TABLE IF NOT EXISTS Orgaos (
    ID_Orgao smallint NOT NULL,
    Siglas varchar(15) NOT NULL,
    Descricao varchar(100),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Orgaos PRIMARY KEY (ID_Orgao)
);

CREATE TABLE IF NOT EXISTS Enquadramentos (
    ID_Enquadramento smallint NOT NULL,
    Descricao varchar(100) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Enquadramentos PRIMARY KEY (ID_Enquadramento)
);

-- A regulation is issued by one body.
CREATE TABLE IF NOT EXISTS Regulamentacoes (
    ID_Regulamentacao smallint NOT NULL,
    ID_Orgao smallint NOT NULL,
    Descricao varchar(100) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Regulamentacoes PRIMARY KEY (ID_Regulamentacao),
    CONSTRAINT FK_Regulamentacoes_Orgao FOREIGN KEY (ID_Orgao) REFERENCES Orgaos (ID_Orgao)
);
CREATE INDEX IF NOT EXISTS IX_Regulamentacoes_Orgao ON Regulamentacoes (ID_Orgao);

-- A reference belongs to one kind of act.
CREATE TABLE IF NOT EXISTS Referencias (
    ID_Referencia smallint NOT NULL,
    ID_Enquadramento smallint NOT NULL,
    Descricao varchar(30) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Referencias PRIMARY KEY (ID_Referencia),
    CONSTRAINT FK_Referencias_Enquadramento FOREIGN KEY (ID_Enquadramento)
        REFERENCES Enquadramentos (ID_Enquadramento)
);
CREATE INDEX IF NOT EXISTS IX_Referencias_Enquadramento ON Referencias (ID_Enquadramento);

-- The frameworks. ID_Regulamentacao and ID_Referencia 0 or NULL: none. The
-- four names are kept with the row as the frameworks' list shows them.
CREATE TABLE IF NOT EXISTS Enq_Legais (
    ID_EnqLegal smallint NOT NULL,
    ID_Orgao smallint NOT NULL,
    ID_Enquadramento smallint NOT NULL,
    ID_Regulamentacao smallint,
    ID_Referencia smallint,
    Siglas_Orgao varchar(15),
    Dsc_Enquadramento varchar(100),
    Dsc_Regulamentacao varchar(100),
    Dsc_Referencia varchar(30),
    Detalhamento text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Enq_Legais PRIMARY KEY (ID_EnqLegal),
    CONSTRAINT FK_Enq_Legais_Orgao FOREIGN KEY (ID_Orgao) REFERENCES Orgaos (ID_Orgao),
    CONSTRAINT FK_Enq_Legais_Enquadramento FOREIGN KEY (ID_Enquadramento) REFERENCES Enquadramentos (ID_Enquadramento)
);
