-- Risk groups and their agents, with each agent's lists: possible health
-- damages, proposed control measures, exams asked of exposed workers (with
-- the convocation rule), legal frameworks, and the conclusions for the
-- programme documents.
--
-- Switches of these tables store 0 for yes (the "Desativado" Status: 1).
-- eSocial (groups) and tabeSocial (agents) 0: the row is the eSocial
-- table's and keeps its code (codFatRis, the code's digits without points).

CREATE TABLE IF NOT EXISTS Riscos (
    ID_Risco smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    codFatRis varchar(9),
    Tipo_Risco smallint NOT NULL,
    Cor varchar(10),
    Status smallint NOT NULL DEFAULT 0,
    eSocial smallint NOT NULL DEFAULT 1,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Riscos PRIMARY KEY (ID_Risco),
    CONSTRAINT CK_Riscos_Tipo CHECK (Tipo_Risco BETWEEN 1 AND 6)
);

CREATE TABLE IF NOT EXISTS Agentes (
    ID_Agente smallint NOT NULL,
    ID_Risco smallint NOT NULL,
    Descricao varchar(160) NOT NULL,
    codFatRis varchar(9),
    ID_UniMedida smallint,
    Limite_Tolerancia double precision,
    Tipo_Limite smallint NOT NULL DEFAULT 0,
    Nivel_Acao double precision,
    Pontos_Avaliacao smallint NOT NULL DEFAULT 1,
    PPRA smallint NOT NULL DEFAULT 0,
    LTCAT smallint NOT NULL DEFAULT 1,
    PCMSO smallint NOT NULL DEFAULT 0,
    ASO smallint NOT NULL DEFAULT 0,
    PPP smallint NOT NULL DEFAULT 1,
    S2240 smallint NOT NULL DEFAULT 1,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Agentes PRIMARY KEY (ID_Agente),
    CONSTRAINT FK_Agentes_Riscos FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Agentes_Descricao ON Agentes (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';
CREATE INDEX IF NOT EXISTS IX_Agentes_Risco ON Agentes (ID_Risco);

-- At most one row per agent. Tipo_RecPCMSO 0: the medical information goes
-- into the PCMSO.
CREATE TABLE IF NOT EXISTS Age_Ad (
    ID_Agente smallint NOT NULL,
    Conc_PPRA text,
    Conc_LTCAT text,
    Conc_PCMAT text,
    Rec_PCMSO text,
    Tipo_RecPCMSO smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Age_Ad PRIMARY KEY (ID_Agente),
    CONSTRAINT FK_Age_Ad_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

CREATE TABLE IF NOT EXISTS Age_PosDanSaude (
    ID_Agente smallint NOT NULL,
    ID_PosDanSaude smallint NOT NULL,
    CONSTRAINT PK_Age_PosDanSaude PRIMARY KEY (ID_Agente, ID_PosDanSaude),
    CONSTRAINT FK_Age_PosDanSaude_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

CREATE TABLE IF NOT EXISTS Age_MedControle (
    ID_Agente smallint NOT NULL,
    ID_MedControle smallint NOT NULL,
    CONSTRAINT PK_Age_MedControle PRIMARY KEY (ID_Agente, ID_MedControle),
    CONSTRAINT FK_Age_MedControle_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

-- The exams asked of workers exposed to the agent: when ("Solicitado para"),
-- whether mandatory, and the convocation by age ranges (ages in years,
-- repetitions in months). ID_Exame: a product of kind 0.
CREATE TABLE IF NOT EXISTS Age_Exames (
    ID_Agente integer NOT NULL,
    ID_Exame integer NOT NULL,
    Admissional smallint NOT NULL DEFAULT 0,
    Periodico smallint NOT NULL DEFAULT 0,
    RetTrabalho smallint NOT NULL DEFAULT 0,
    MudFuncao smallint NOT NULL DEFAULT 0,
    Demissional smallint NOT NULL DEFAULT 0,
    Exigencia smallint NOT NULL DEFAULT 0,
    Tipo_Convocacao smallint NOT NULL DEFAULT 3,
    LimIdade1 smallint,
    Tipo_LimIdade1 smallint,
    RepIdade1 smallint,
    LimIdade2 smallint,
    RepLimInfIdade2 smallint,
    RepLimSupIdade2 smallint,
    LimInfIdade3 smallint,
    LimSupIdade3 smallint,
    RepLimInfIdade3 smallint,
    RepLimInterIdade3 smallint,
    RepLimSupIdade3 smallint,
    RepAposAdmissao smallint,
    LimTempExposicao smallint,
    RepTempExposicao smallint,
    ObrigDem_Exame smallint,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date,
    Hora_Cad time(0),
    CONSTRAINT PK_Age_Exames PRIMARY KEY (ID_Agente, ID_Exame),
    CONSTRAINT CK_Age_Exames_Convocacao CHECK (Tipo_Convocacao BETWEEN 0 AND 3)
);

CREATE TABLE IF NOT EXISTS Age_EnqLegais (
    ID_Agente smallint NOT NULL,
    ID_EnqLegal integer NOT NULL,
    CONSTRAINT PK_Age_EnqLegais PRIMARY KEY (ID_Agente, ID_EnqLegal),
    CONSTRAINT FK_Age_EnqLegais_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

-- The six risk groups. The physical, chemical and biological groups and
-- "Outros" are the eSocial table's (Tabela 24: 02 physical, 01 chemical,
-- 03 biological, 05 other harmful agents); ergonomic and accident risks have
-- no eSocial code. Colours as the risk maps paint them: a standard colour's
-- name or $00BBGGRR.
INSERT INTO Riscos (ID_Risco, Descricao, codFatRis, Tipo_Risco, Cor, Status, eSocial, tabeSocial, Dta_Cad, Hora_Cad)
VALUES (1, 'Físico', '0201000', 1, 'clGreen', 0, 0, 0, CURRENT_DATE, LOCALTIME(0)),
       (2, 'Químico', '0101000', 2, 'clRed', 0, 0, 0, CURRENT_DATE, LOCALTIME(0)),
       (3, 'Biológico', '0301000', 3, '$00004080', 0, 0, 0, CURRENT_DATE, LOCALTIME(0)),
       (4, 'Ergonômico/Psicossocial', '', 4, 'clYellow', 0, 1, 1, CURRENT_DATE, LOCALTIME(0)),
       (5, 'Mecânico/Acidente', '', 5, 'clBlue', 0, 1, 1, CURRENT_DATE, LOCALTIME(0)),
       (6, 'Outros', '0501000', 6, 'clGray', 0, 0, 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT (ID_Risco) DO NOTHING;

-- The agents of Tabela 24 as table agents of their group: chemical (01),
-- physical (02), biological (03); the association of agents (04), other
-- agents (05) and the absence of harmful agents (09) under "Outros".
INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis, PPRA, LTCAT, PCMSO, ASO, PPP, S2240, tabeSocial, Status,
                     Dta_Cad, Hora_Cad)
SELECT (SELECT COALESCE(max(ID_Agente), 0) FROM Agentes) + row_number() OVER (ORDER BY N.codAgNoc),
       CASE left(N.codAgNoc, 2) WHEN '01' THEN 2 WHEN '02' THEN 1 WHEN '03' THEN 3 ELSE 6 END,
       N.Descricao, N.codFatRis, 0, 1, 0, 0, 1, 0, 0, 0, CURRENT_DATE, LOCALTIME(0)
  FROM Agentes_Nocivos N
 WHERE NOT EXISTS (SELECT 1 FROM Agentes A WHERE A.codFatRis = N.codFatRis AND A.tabeSocial = 0);

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_Agente', COALESCE(max(ID_Agente), 0) FROM Agentes
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
