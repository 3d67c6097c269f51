-- A client's trainings and capacitations, reported to eSocial with one
-- S-2245 event per employee who took part, and their catalogue.

-- The catalogue of trainings (eSocial table of trainings, capacitations and
-- drills). Status 0 active.
CREATE TABLE IF NOT EXISTS TreiCap (
    ID_TreiCap smallint NOT NULL,
    codTreiCap varchar(4) NOT NULL,
    Descricao varchar(200) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_TreiCap PRIMARY KEY (ID_TreiCap)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_TreiCap_codTreiCap ON TreiCap (vemo_chave_texto(codTreiCap));

CREATE TEMP TABLE Csv_TreiCap (codigo text, descricao text) ON COMMIT DROP;
COPY Csv_TreiCap (codigo, descricao) FROM 'esocial_t28_treinamentos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO TreiCap (ID_TreiCap, codTreiCap, Descricao, Status)
SELECT (SELECT COALESCE(max(ID_TreiCap), 0) FROM TreiCap) + row_number() OVER (ORDER BY C.codigo),
       C.codigo, C.descricao, 0
  FROM Csv_TreiCap C
 WHERE NOT EXISTS (SELECT 1 FROM TreiCap T WHERE T.codTreiCap = C.codigo);

-- A training of a client. Status: 0 not yet released, 1 reopened for a
-- rectification, 2 released for event generation (its employees' S-2245
-- rows are derived by the server when it is saved released).
CREATE TABLE IF NOT EXISTS Cli_TreiCap (
    ID_CliTreiCap integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_TreiCap smallint NOT NULL,
    codTreiCap varchar(4),
    Dsc_TreiCap varchar(200),
    dtTreiCap date NOT NULL,
    durTreiCap smallint NOT NULL,
    modTreiCap smallint,
    tpTreiCap smallint,
    indTreinAnt smallint NOT NULL DEFAULT 1,
    observacao varchar(200),
    Status smallint NOT NULL DEFAULT 0,
    S2245 smallint,
    dtValidade date,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_TreiCap PRIMARY KEY (ID_CliTreiCap),
    CONSTRAINT FK_Cli_TreiCap_Cliente FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Cli_TreiCap_TreiCap FOREIGN KEY (ID_TreiCap) REFERENCES TreiCap (ID_TreiCap),
    CONSTRAINT CK_Cli_TreiCap_Status CHECK (Status IN (0, 1, 2)),
    CONSTRAINT CK_Cli_TreiCap_mod CHECK (modTreiCap IS NULL OR modTreiCap BETWEEN 1 AND 3),
    CONSTRAINT CK_Cli_TreiCap_tp CHECK (tpTreiCap IS NULL OR tpTreiCap BETWEEN 1 AND 5),
    CONSTRAINT CK_Cli_TreiCap_dur CHECK (durTreiCap > 0)
);
CREATE INDEX IF NOT EXISTS IX_Cli_TreiCap_Cliente ON Cli_TreiCap (ID_Cliente);

-- The employees who took part, with a copy of their current S-2245 event
-- (written by the server only).
CREATE TABLE IF NOT EXISTS Cli_TreiCapFunc (
    ID_CliTreiCap integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_EvS2245 integer,
    tpOperacaoS2245 smallint,
    SituacaoS2245 smallint,
    StatusS2245 smallint,
    CONSTRAINT PK_Cli_TreiCapFunc PRIMARY KEY (ID_CliTreiCap, ID_Funcionario),
    CONSTRAINT FK_Cli_TreiCapFunc_TreiCap FOREIGN KEY (ID_CliTreiCap) REFERENCES Cli_TreiCap (ID_CliTreiCap)
        ON DELETE CASCADE,
    CONSTRAINT FK_Cli_TreiCapFunc_Funcionario FOREIGN KEY (ID_Funcionario) REFERENCES Pessoas (ID_Pessoa)
);

-- The professionals who gave it. tpProf 1 an employee of the client, 2 no
-- employment bond.
CREATE TABLE IF NOT EXISTS Cli_TreiCapProf (
    ID_CliTreiCap integer NOT NULL,
    ID_Profissional integer NOT NULL,
    tpProf smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Cli_TreiCapProf PRIMARY KEY (ID_CliTreiCap, ID_Profissional),
    CONSTRAINT FK_Cli_TreiCapProf_TreiCap FOREIGN KEY (ID_CliTreiCap) REFERENCES Cli_TreiCap (ID_CliTreiCap)
        ON DELETE CASCADE,
    CONSTRAINT FK_Cli_TreiCapProf_Profissional FOREIGN KEY (ID_Profissional) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_Cli_TreiCapProf_tpProf CHECK (tpProf IN (1, 2))
);
