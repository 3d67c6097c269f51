-- Units of measure, measuring techniques and measuring equipment with the
-- history of its calibrations. Names, abbreviations of techniques and serial
-- numbers of equipment are unique, compared as names are compared
-- (vemo_chave_texto); blanks are left out.

-- Tipo_Unidade and Tipo_Tecnica: where they are used (0 environment
-- measurements and laboratory exams, 1 laboratory exams, 2 environment
-- measurements). unMed: the unit's code.
CREATE TABLE IF NOT EXISTS Uni_Medida (
    ID_UniMedida smallint NOT NULL,
    Descricao varchar(80),
    Descricao_Abrev varchar(20),
    unMed smallint,
    Tipo_Unidade smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Uni_Medida PRIMARY KEY (ID_UniMedida)
);
CREATE TABLE IF NOT EXISTS Tec_Utilizadas (
    ID_TecUtilizada smallint NOT NULL,
    Descricao varchar(50),
    Descricao_Abrev varchar(15),
    Tipo_Tecnica smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Tec_Utilizadas PRIMARY KEY (ID_TecUtilizada)
);
-- Tipo_Equipamento: 0 audiometer, 1 evaluation. Dta_Afericao and
-- Dta_Validade: the last calibration and its validity, kept by the user
-- apart from the history.
CREATE TABLE IF NOT EXISTS Equipamentos (
    ID_Equipamento smallint NOT NULL,
    Descricao varchar(50),
    Tipo_Equipamento smallint NOT NULL DEFAULT 0,
    Fabricante varchar(50),
    Modelo varchar(40),
    Nro_Serie varchar(15),
    Dta_Fabricacao date,
    Dta_Afericao date,
    Dta_Validade date,
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Equipamentos PRIMARY KEY (ID_Equipamento)
);
CREATE TABLE IF NOT EXISTS Equip_Afericoes (
    ID_Equipamento smallint NOT NULL,
    Dta_Afericao date NOT NULL,
    CONSTRAINT PK_Equip_Afericoes PRIMARY KEY (ID_Equipamento, Dta_Afericao),
    CONSTRAINT FK_Equip_Afericoes_Equipamentos FOREIGN KEY (ID_Equipamento) REFERENCES Equipamentos (ID_Equipamento)
);

CREATE UNIQUE INDEX IF NOT EXISTS UQ_Uni_Medida_Descricao ON Uni_Medida (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Tec_Utilizadas_Descricao ON Tec_Utilizadas (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Tec_Utilizadas_Descricao_Abrev ON Tec_Utilizadas (vemo_chave_texto(Descricao_Abrev)) WHERE rtrim(Descricao_Abrev) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Equipamentos_Descricao ON Equipamentos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Equipamentos_Nro_Serie ON Equipamentos (vemo_chave_texto(Nro_Serie)) WHERE rtrim(Nro_Serie) <> '';
