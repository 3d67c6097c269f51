-- A client's commercial contracts: the contract row, its observation, its
-- discount table by number of employees, its additional service items, the
-- last charge made per client, place and billing company, and the charges
-- already made (written by the invoicing, listed by the client record).
--
-- Byte flags follow the check-box convention: 0 yes, 1 no.
-- Status: 0 active, 1 cancelled (2 and above: locked for the form).
-- ID_Local: 0 the client as a whole, else a work site (Cli_Lotacoes).
-- Cobr_Periodo: 0 monthly, 1 bimonthly, 2 quarterly, 3 half-yearly, 4 yearly.
-- Cobr_ServMed: 0 per employee ("Per Capta"), 1 per attendance.
-- Pgto: 0 paid at the reception's cash desk, 1 invoiced.
-- Cobr_ExSemRes: 0 exams without result, 1 all with result, 2 with result released.
-- Tipo_TabDesc: 0 per employee, 1 package.
-- ID_EmpServMed/ID_CtaServMed, ID_EmpServMT/ID_CtaServMT: the company and
-- bank account that bill the medical and the additional services.
ALTER TABLE Cli_Contratos
    ADD COLUMN IF NOT EXISTS ID_MotCancContr smallint,
    ADD COLUMN IF NOT EXISTS Tipo_Contrato smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Orig_Registro smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_Usu_Cad integer,
    ADD COLUMN IF NOT EXISTS Dta_Cad date,
    ADD COLUMN IF NOT EXISTS Hora_Cad time(0),
    ADD COLUMN IF NOT EXISTS Cobr_Periodo smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cobr_FuncDem smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ServMed smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cobr_ServMed smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Vlr_ServMed numeric(13,2),
    ADD COLUMN IF NOT EXISTS Vlr_Consulta numeric(13,2),
    ADD COLUMN IF NOT EXISTS Pgto smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Vlr_ExMedAdm numeric(13,2),
    ADD COLUMN IF NOT EXISTS Vlr_ExMedPer numeric(13,2),
    ADD COLUMN IF NOT EXISTS Vlr_ExMedRet numeric(13,2),
    ADD COLUMN IF NOT EXISTS Vlr_ExMedMud numeric(13,2),
    ADD COLUMN IF NOT EXISTS Vlr_ExMedDem numeric(13,2),
    ADD COLUMN IF NOT EXISTS Cobr_ExMedAdm smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExMedPer smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExMedRet smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExMedMud smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExMedDem smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cob_ExComplAdm smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cob_ExComplPer smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cob_ExComplRet smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cob_ExComplMud smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cob_ExComplDem smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExSemRes smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ServMed_Periodo smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExMedMes smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_ExComplMes smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Qtde_MinFunc smallint,
    ADD COLUMN IF NOT EXISTS Cobr_CarenciaFunc smallint,
    ADD COLUMN IF NOT EXISTS Vlr_MinCobranca numeric(13,2),
    ADD COLUMN IF NOT EXISTS Tipo_TabDesc smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS AdExced_TabDesc smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Qtde_ExMedPrePago smallint,
    ADD COLUMN IF NOT EXISTS ID_EmpServMed integer,
    ADD COLUMN IF NOT EXISTS ID_CtaServMed integer,
    ADD COLUMN IF NOT EXISTS ID_EmpServMT integer,
    ADD COLUMN IF NOT EXISTS ID_CtaServMT integer,
    ADD COLUMN IF NOT EXISTS ID_Vendedor integer,
    ADD COLUMN IF NOT EXISTS Pct_Reajuste double precision,
    ADD COLUMN IF NOT EXISTS Reajuste smallint DEFAULT 1;

-- At most one observation per contract.
CREATE TABLE IF NOT EXISTS Cli_ContrObs (
    ID_Contrato integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Cli_ContrObs PRIMARY KEY (ID_Contrato),
    CONSTRAINT FK_Cli_ContrObs_Cli_Contratos FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato)
);

-- Qtde: up to this number of employees; Vlr_ServMed: the value charged.
CREATE TABLE IF NOT EXISTS Cli_ContrTabDesc (
    ID_Contrato integer NOT NULL,
    Qtde integer NOT NULL,
    Vlr_ServMed numeric(13,2),
    Vlr_PCMSO numeric(13,2),
    CONSTRAINT PK_Cli_ContrTabDesc PRIMARY KEY (ID_Contrato, Qtde),
    CONSTRAINT FK_Cli_ContrTabDesc_Cli_Contratos FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato)
);

-- An additional service of a contract. Tipo_Cobr: 0 covered by the
-- contract (value 0), 1 fixed value, 2 per employee, 3 yearly in month
-- MesCobr (1 to 12). Tipo_Custo: 0 not applicable, 1 fixed value, 2 per
-- employee.
CREATE TABLE IF NOT EXISTS Cli_ContrItens (
    ID_Contrato integer NOT NULL,
    ID_Produto integer NOT NULL,
    Dsc_Produto varchar(100),
    Tipo_Cobr smallint NOT NULL DEFAULT 1,
    Vlr_Venda numeric(13,2),
    MesCobr smallint,
    AnoCobr smallint,
    Tipo_Custo smallint DEFAULT 1,
    Vlr_Custo numeric(13,2),
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date,
    Hora_Cad time(0),
    CONSTRAINT PK_Cli_ContrItens PRIMARY KEY (ID_Contrato, ID_Produto),
    CONSTRAINT FK_Cli_ContrItens_Cli_Contratos FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato),
    CONSTRAINT CK_Cli_ContrItens_Tipo_Cobr CHECK (Tipo_Cobr BETWEEN 0 AND 3),
    CONSTRAINT CK_Cli_ContrItens_MesCobr CHECK (MesCobr IS NULL OR MesCobr BETWEEN 1 AND 12)
);

-- The last charge already made for a client's place by a billing company;
-- its day is the client's closing day, capped at the month's last day.
CREATE TABLE IF NOT EXISTS Cli_Controle (
    ID_Cliente integer NOT NULL,
    ID_Local integer NOT NULL,
    ID_Empresa integer NOT NULL,
    Dta_UltCobranca date,
    CONSTRAINT PK_Cli_Controle PRIMARY KEY (ID_Cliente, ID_Local, ID_Empresa)
);

-- The charges made for a client's contracts, one row per charged period.
-- ServMed, ServMT: the stored service flags; ServMedCalc, ServMTCalc: 0 when
-- the charge included the medical or the additional services.
CREATE TABLE IF NOT EXISTS Cli_Cobrancas (
    ID_Cliente integer NOT NULL,
    ID_Empresa integer NOT NULL,
    Dta_Inicio date NOT NULL,
    Dta_Cobranca date NOT NULL,
    ID_Local integer,
    ID_Contrato integer,
    ID_Fatura integer,
    ID_Titulo integer,
    ServMed smallint,
    ServMT smallint,
    ServMedCalc smallint,
    ServMTCalc smallint,
    ID_Usu_Cad integer,
    Dta_Cad date,
    Hora_Cad time(0),
    CONSTRAINT PK_Cli_Cobrancas PRIMARY KEY (ID_Cliente, ID_Empresa, Dta_Inicio)
);

CREATE INDEX IF NOT EXISTS IX_Cli_ContrItens_Contrato ON Cli_ContrItens (ID_Contrato);
