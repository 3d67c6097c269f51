-- The anamnesis question catalogue (groups and questions) and the
-- questionnaires built from it. Sexo: 0 men, 1 women, 2 both. The exam flags
-- (Admissional ... Consulta) and Cronica, Alerta, Obrigatorio store 0 for
-- yes; Status 0 is active (shown).

CREATE TABLE IF NOT EXISTS Perg_Grupos (
    ID_PergGrupo smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Sexo smallint NOT NULL DEFAULT 2,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Perg_Grupos PRIMARY KEY (ID_PergGrupo)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Perg_Grupos_Descricao ON Perg_Grupos (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

CREATE TABLE IF NOT EXISTS Perg_Anamnese (
    ID_Pergunta smallint NOT NULL,
    Descricao varchar(80) NOT NULL,
    Sexo smallint NOT NULL DEFAULT 2,
    Cronica smallint NOT NULL DEFAULT 1,
    Alerta smallint NOT NULL DEFAULT 1,
    Obrigatorio smallint NOT NULL DEFAULT 1,
    RespostaSim varchar(10),
    RespostaNao varchar(10),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Perg_Anamnese PRIMARY KEY (ID_Pergunta)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Perg_Anamnese_Descricao ON Perg_Anamnese (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

-- A questionnaire: Tipo_AnamCFG 0 medical record, 1 physical examination,
-- 2 audiometry.
CREATE TABLE IF NOT EXISTS Cfg_Anamnese (
    ID_AnamCFG smallint NOT NULL,
    Descricao varchar(30) NOT NULL,
    Tipo_AnamCFG smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cfg_Anamnese PRIMARY KEY (ID_AnamCFG),
    CONSTRAINT CK_Cfg_Anamnese_Tipo CHECK (Tipo_AnamCFG BETWEEN 0 AND 2)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cfg_Anamnese_Descricao ON Cfg_Anamnese (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

-- The groups of a questionnaire, in order (Posicao), and the exams each is
-- used in. A group's questions go with it.
CREATE TABLE IF NOT EXISTS Cfg_AnamGrupos (
    ID_AnamCFG smallint NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    Admissional smallint NOT NULL DEFAULT 0,
    Periodico smallint NOT NULL DEFAULT 0,
    RetTrabalho smallint NOT NULL DEFAULT 0,
    MudFuncao smallint NOT NULL DEFAULT 0,
    Demissional smallint NOT NULL DEFAULT 0,
    Consulta smallint NOT NULL DEFAULT 0,
    Posicao smallint,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cfg_AnamGrupos PRIMARY KEY (ID_AnamCFG, ID_PergGrupo),
    CONSTRAINT FK_Cfg_AnamGrupos_Cfg FOREIGN KEY (ID_AnamCFG) REFERENCES Cfg_Anamnese (ID_AnamCFG) ON DELETE CASCADE,
    CONSTRAINT FK_Cfg_AnamGrupos_Grupo FOREIGN KEY (ID_PergGrupo) REFERENCES Perg_Grupos (ID_PergGrupo)
);
CREATE INDEX IF NOT EXISTS IX_Cfg_AnamGrupos_Grupo ON Cfg_AnamGrupos (ID_PergGrupo);

CREATE TABLE IF NOT EXISTS Cfg_AnamItens (
    ID_AnamCFG smallint NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Admissional smallint NOT NULL DEFAULT 0,
    Periodico smallint NOT NULL DEFAULT 0,
    RetTrabalho smallint NOT NULL DEFAULT 0,
    MudFuncao smallint NOT NULL DEFAULT 0,
    Demissional smallint NOT NULL DEFAULT 0,
    Consulta smallint NOT NULL DEFAULT 0,
    Posicao smallint,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cfg_AnamItens PRIMARY KEY (ID_AnamCFG, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Cfg_AnamItens_Grupo FOREIGN KEY (ID_AnamCFG, ID_PergGrupo)
        REFERENCES Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo) ON DELETE CASCADE,
    CONSTRAINT FK_Cfg_AnamItens_Pergunta FOREIGN KEY (ID_Pergunta) REFERENCES Perg_Anamnese (ID_Pergunta)
);
CREATE INDEX IF NOT EXISTS IX_Cfg_AnamItens_Pergunta ON Cfg_AnamItens (ID_Pergunta);

-- The questionnaires every installation starts with, one of each kind; a new
-- provider company points at them (Emp_Cfg.ID_AnamProntuario 1,
-- ID_AnamExFisico 2, ID_AnamAudio 3).
INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao, Tipo_AnamCFG, Status, Dta_Cad, Hora_Cad) VALUES
    (1, 'Prontuário Clínico', 0, 0, CURRENT_DATE, LOCALTIME(0)),
    (2, 'Exame Físico', 1, 0, CURRENT_DATE, LOCALTIME(0)),
    (3, 'Audiometria', 2, 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT (ID_AnamCFG) DO NOTHING;
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_AnamCFG', 3)
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
