-- The code tables of the generic catalogue forms: an identifier drawn from
-- the counter of its key name (Nro_Seq), a description, the status (0
-- active, 1 deactivated) and the audit columns; some carry a memo text or
-- columns of their own.
--
-- A description is unique in its table, compared as names are compared
-- (vemo_chave_texto: without regard to case, accents and trailing blanks);
-- blank descriptions are left out. The record forms refuse a repeated
-- description before saving; the indexes keep two workstations from saving
-- the same one at once.

-- With a memo text.
CREATE TABLE IF NOT EXISTS Fon_Geradoras (
    ID_FonGeradora smallint NOT NULL,
    Descricao varchar(100),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Fon_Geradoras PRIMARY KEY (ID_FonGeradora)
);
CREATE TABLE IF NOT EXISTS Mei_Propagacao (
    ID_MeiPropagacao smallint NOT NULL,
    Descricao varchar(50),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Mei_Propagacao PRIMARY KEY (ID_MeiPropagacao)
);
CREATE TABLE IF NOT EXISTS Via_Penetracao (
    ID_ViaPenetracao smallint NOT NULL,
    Descricao varchar(50),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Via_Penetracao PRIMARY KEY (ID_ViaPenetracao)
);
CREATE TABLE IF NOT EXISTS Pos_DanSaude (
    ID_PosDanSaude smallint NOT NULL,
    Descricao varchar(50),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pos_DanSaude PRIMARY KEY (ID_PosDanSaude)
);
CREATE TABLE IF NOT EXISTS Con_Laudos (
    ID_ConLaudo smallint NOT NULL,
    Descricao varchar(100),
    Conclusao text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Con_Laudos PRIMARY KEY (ID_ConLaudo)
);
CREATE TABLE IF NOT EXISTS Rec_Medicas (
    ID_RecMedica smallint NOT NULL,
    Descricao varchar(100),
    Texto text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Rec_Medicas PRIMARY KEY (ID_RecMedica)
);
CREATE TABLE IF NOT EXISTS Medicamentos (
    ID_Medicamento smallint NOT NULL,
    Descricao varchar(100),
    Posologia text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Medicamentos PRIMARY KEY (ID_Medicamento)
);
CREATE TABLE IF NOT EXISTS Par_Audio (
    ID_ParAudio smallint NOT NULL,
    Descricao varchar(100),
    Texto text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Par_Audio PRIMARY KEY (ID_ParAudio)
);
CREATE TABLE IF NOT EXISTS Par_AcVisual (
    ID_ParAcVisual smallint NOT NULL,
    Descricao varchar(100),
    Texto text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Par_AcVisual PRIMARY KEY (ID_ParAcVisual)
);

-- With the status only. A cost centre belongs to a company (ID_Empresa),
-- which the generic form does not write.
CREATE TABLE IF NOT EXISTS Cto_Custos (
    ID_CtoCusto smallint NOT NULL,
    ID_Empresa integer,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cto_Custos PRIMARY KEY (ID_CtoCusto)
);
CREATE TABLE IF NOT EXISTS Mat_Biologicos (
    ID_MatBiologico smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Mat_Biologicos PRIMARY KEY (ID_MatBiologico)
);
CREATE TABLE IF NOT EXISTS EPI_Tipos (
    ID_EPITipo smallint NOT NULL,
    Descricao varchar(100),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_EPI_Tipos PRIMARY KEY (ID_EPITipo)
);
CREATE TABLE IF NOT EXISTS Regioes (
    ID_Regiao smallint NOT NULL,
    Descricao varchar(40),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Regioes PRIMARY KEY (ID_Regiao)
);
CREATE TABLE IF NOT EXISTS Midias (
    ID_Midia smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Midias PRIMARY KEY (ID_Midia)
);
CREATE TABLE IF NOT EXISTS Mot_CancContr (
    ID_MotCancContr smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Mot_CancContr PRIMARY KEY (ID_MotCancContr)
);
CREATE TABLE IF NOT EXISTS GHE (
    ID_GHE smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_GHE PRIMARY KEY (ID_GHE)
);
CREATE TABLE IF NOT EXISTS Coberturas (
    ID_Cobertura smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Coberturas PRIMARY KEY (ID_Cobertura)
);
CREATE TABLE IF NOT EXISTS Estruturas (
    ID_Estrutura smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Estruturas PRIMARY KEY (ID_Estrutura)
);
CREATE TABLE IF NOT EXISTS Janelas (
    ID_Janela smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Janelas PRIMARY KEY (ID_Janela)
);
CREATE TABLE IF NOT EXISTS Pisos (
    ID_Piso smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pisos PRIMARY KEY (ID_Piso)
);
CREATE TABLE IF NOT EXISTS Ventilacoes (
    ID_Ventilacao smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Ventilacoes PRIMARY KEY (ID_Ventilacao)
);
CREATE TABLE IF NOT EXISTS Iluminacoes (
    ID_Iluminacao smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Iluminacoes PRIMARY KEY (ID_Iluminacao)
);
-- Absence reasons: the eSocial motive code (two characters), the kind (1
-- occupational, 2 health care, 3 not health related) and whether the motive
-- comes from the eSocial table (1).
CREATE TABLE IF NOT EXISTS MotAfast (
    ID_MotAfast smallint NOT NULL,
    codMotAfast varchar(2) NOT NULL,
    Descricao varchar(350),
    tpMotAfast smallint,
    tabeSocial smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_MotAfast PRIMARY KEY (ID_MotAfast)
);
-- Rows 1 and 2 of the title cancellation reasons and 1 to 6 of the
-- appointment types are the system's own and cannot be changed.
CREATE TABLE IF NOT EXISTS Mot_CancTit (
    ID_MotCancTit smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Mot_CancTit PRIMARY KEY (ID_MotCancTit)
);
CREATE TABLE IF NOT EXISTS Tipos_Compromisso (
    ID_TipoCompromisso smallint NOT NULL,
    Descricao varchar(30),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Tipos_Compromisso PRIMARY KEY (ID_TipoCompromisso)
);

CREATE UNIQUE INDEX IF NOT EXISTS UQ_Fon_Geradoras_Descricao ON Fon_Geradoras (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Mei_Propagacao_Descricao ON Mei_Propagacao (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Via_Penetracao_Descricao ON Via_Penetracao (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Pos_DanSaude_Descricao ON Pos_DanSaude (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Con_Laudos_Descricao ON Con_Laudos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Rec_Medicas_Descricao ON Rec_Medicas (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Medicamentos_Descricao ON Medicamentos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Par_Audio_Descricao ON Par_Audio (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Par_AcVisual_Descricao ON Par_AcVisual (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cto_Custos_Descricao ON Cto_Custos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Mat_Biologicos_Descricao ON Mat_Biologicos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_EPI_Tipos_Descricao ON EPI_Tipos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Regioes_Descricao ON Regioes (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Midias_Descricao ON Midias (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Mot_CancContr_Descricao ON Mot_CancContr (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_GHE_Descricao ON GHE (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Coberturas_Descricao ON Coberturas (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Estruturas_Descricao ON Estruturas (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Janelas_Descricao ON Janelas (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Pisos_Descricao ON Pisos (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Ventilacoes_Descricao ON Ventilacoes (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Iluminacoes_Descricao ON Iluminacoes (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_MotAfast_Descricao ON MotAfast (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Mot_CancTit_Descricao ON Mot_CancTit (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Tipos_Compromisso_Descricao ON Tipos_Compromisso (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';

-- The rows every installation starts with: the eSocial absence motives of
-- work-related and of other accidents and illnesses, and the appointment
-- kind that new appointments take. The counters of the tables with rows of
-- the system's own start after those rows.
INSERT INTO MotAfast (ID_MotAfast, codMotAfast, Descricao, tpMotAfast, tabeSocial, Status, Dta_Cad, Hora_Cad) VALUES
    (1, '01', 'Acidente/Doença do trabalho', 1, 1, 0, CURRENT_DATE, LOCALTIME(0)),
    (2, '03', 'Acidente/Doença não relacionada ao trabalho', 2, 1, 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT (ID_MotAfast) DO NOTHING;
INSERT INTO Tipos_Compromisso (ID_TipoCompromisso, Descricao, Status, Dta_Cad, Hora_Cad) VALUES
    (1, 'Compromisso', 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT (ID_TipoCompromisso) DO NOTHING;
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES
    (0, 'ID_MotAfast', 2), (0, 'ID_MotCancTit', 2), (0, 'ID_TipoCompromisso', 6)
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
