-- The general settings window: the settings row's remaining columns, the
-- tables that belong to it (risk degrees, fixed holidays, areas of activity
-- with their document topics and fonts) and the chart of accounts as far as
-- the settings choose the invoicing accounts from it.

-- Settings of the commercial page, the periodic-exam intervals by age band
-- and the three invoicing accounts. Lemb_MinAnt and Comp_MinAnt hold minutes.
ALTER TABLE Vemo_Cfg
    ADD COLUMN IF NOT EXISTS RepLimInfIdade smallint DEFAULT 12,
    ADD COLUMN IF NOT EXISTS RepLimInterIdade smallint DEFAULT 24,
    ADD COLUMN IF NOT EXISTS RepLimSupIdade smallint DEFAULT 12,
    ADD COLUMN IF NOT EXISTS Cml_VdrCarteira smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cml_VdrRegioes smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cml_AltComissao smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ID_FrmProposta smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmContrato smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmOS smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_PlaContaContratos integer,
    ADD COLUMN IF NOT EXISTS ID_PlaContaPedVendas integer,
    ADD COLUMN IF NOT EXISTS ID_PlaContaCaixa integer;

-- The SMTP password is kept sealed with the server's key: the sealed text is
-- longer than the typed password.
ALTER TABLE Vemo_Cfg ALTER COLUMN Senha_SMTP TYPE varchar(250);

-- The chart of accounts: an account has its code (digits only, the mask
-- 99.99.999 shows the points), kind and level; the invoicing accounts are
-- analytic accounts of revenue (Tipo_PlaConta 1, Nivel 3).
CREATE TABLE IF NOT EXISTS Pla_Contas (
    ID_PlaConta integer NOT NULL,
    Cod_PlaConta varchar(20) NOT NULL,
    Descricao varchar(100),
    Tipo_PlaConta smallint NOT NULL DEFAULT 1,
    Nivel smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pla_Contas PRIMARY KEY (ID_PlaConta)
);

-- Risk degrees (NR-4 degrees 1 to 4): from how many employees the annual
-- report applies and how long an admission or periodic exam stays valid
-- for a dismissal. Rows come with the system; only the maintenance user
-- changes their values.
CREATE TABLE IF NOT EXISTS GR_Cfg (
    Grau_Risco smallint NOT NULL,
    Func_Ranual smallint,
    Val_AdmDem smallint,
    Val_PerDem smallint,
    CONSTRAINT PK_GR_Cfg PRIMARY KEY (Grau_Risco)
);
INSERT INTO GR_Cfg (Grau_Risco, Val_AdmDem, Val_PerDem) VALUES
    (1, 135, 135), (2, 135, 135), (3, 90, 90), (4, 90, 90)
ON CONFLICT (Grau_Risco) DO NOTHING;

-- Fixed holidays: the key is month and day (MMDD); kind 0 national,
-- 1 state (UF), 2 municipal (Cod_Municipio).
CREATE TABLE IF NOT EXISTS Feriados (
    Cod_Feriado smallint NOT NULL,
    Descricao varchar(50),
    UF char(2),
    Cod_Municipio integer,
    Tipo_Feriado smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Feriados PRIMARY KEY (Cod_Feriado),
    CONSTRAINT CK_Feriados_Dia CHECK (Cod_Feriado / 100 BETWEEN 1 AND 12 AND Cod_Feriado % 100 BETWEEN 1 AND 31)
);

-- Areas of activity of the provider: the customised programme documents are
-- written per area (topics by document type, and the font they print in).
CREATE TABLE IF NOT EXISTS Areas_Atuacao (
    ID_AreaAtuacao smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Observacao text,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Areas_Atuacao PRIMARY KEY (ID_AreaAtuacao)
);

-- Topics of a customised document: tpDocumento 1 PPRA, 2 PPRA revision,
-- 3 LTCAT, 5 PCMSO, 6 PCMSO revision; Texto is rich text; Posicao 0 before,
-- 1 after the evaluation; NovaPagina 0: a page break after the topic.
CREATE TABLE IF NOT EXISTS Cfg_TopicoDoc (
    ID_TopicoDoc integer NOT NULL,
    ID_AreaAtuacao smallint NOT NULL,
    tpDocumento smallint NOT NULL,
    Titulo varchar(100) NOT NULL,
    Texto text,
    Posicao smallint NOT NULL DEFAULT 0,
    Ordem smallint NOT NULL DEFAULT 0,
    NovaPagina smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cfg_TopicoDoc PRIMARY KEY (ID_TopicoDoc),
    CONSTRAINT FK_Cfg_TopicoDoc_Area FOREIGN KEY (ID_AreaAtuacao) REFERENCES Areas_Atuacao (ID_AreaAtuacao)
);
CREATE INDEX IF NOT EXISTS IX_Cfg_TopicoDoc_Area ON Cfg_TopicoDoc (ID_AreaAtuacao, tpDocumento, Ordem);

-- The font an area's documents print in (one row per area, tpDocumento 1);
-- style flags 0 on, 1 off.
CREATE TABLE IF NOT EXISTS Cfg_DocFonte (
    ID_Registro smallint NOT NULL,
    tpDocumento smallint NOT NULL,
    Fonte varchar(100) DEFAULT 'Times New Roman',
    Fonte_Tamanho smallint,
    Fonte_Cor varchar(10),
    Fonte_Negrito smallint NOT NULL DEFAULT 1,
    Fonte_Italico smallint NOT NULL DEFAULT 1,
    Fonte_Sublinhado smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Cfg_DocFonte PRIMARY KEY (ID_Registro, tpDocumento)
);
