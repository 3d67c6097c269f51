-- A contract's complementary exams: the contract's sale values per exam (in
-- general and per exam kind) and what it covers, the sale values per
-- laboratory with the exam's default laboratory, and a prepaid package per
-- exam; and the contract's prepaid package of clinical exams.
--
-- Byte flags follow the check-box convention: 0 yes, 1 no.
-- Logis_EncMed: 0 lowest cost, 1 pre-selected, 2 near the company, 3 near
-- the client, 4 near the employee. Tipo_TabVenda: 0 the contract's value,
-- 1 the price table's (the supplier's for a laboratory).
--
-- A laboratory's values and the package are a part of their exam row: they
-- go with it (ON DELETE CASCADE), in the same transaction as its delete.

CREATE TABLE IF NOT EXISTS Cli_ContrExCompl (
    ID_Contrato integer NOT NULL,
    ID_Exame integer NOT NULL,
    Vlr_Venda numeric(13,2),
    Vlr_ExComplAdm numeric(13,2),
    Vlr_ExComplPer numeric(13,2),
    Vlr_ExComplRet numeric(13,2),
    Vlr_ExComplMud numeric(13,2),
    Vlr_ExComplDem numeric(13,2),
    Cob_ExCompl smallint DEFAULT 1,
    Cob_ExComplAdm smallint DEFAULT 1,
    Cob_ExComplPer smallint DEFAULT 1,
    Cob_ExComplRet smallint DEFAULT 1,
    Cob_ExComplMud smallint DEFAULT 1,
    Cob_ExComplDem smallint DEFAULT 1,
    Qtde_ExComplPrePago smallint,
    ID_ForPadrao integer,
    Logis_EncMed smallint DEFAULT 0,
    Tipo_TabVenda smallint DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_ContrExCompl PRIMARY KEY (ID_Contrato, ID_Exame),
    CONSTRAINT FK_Cli_ContrExCompl_Cli_Contratos FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato),
    CONSTRAINT FK_Cli_ContrExCompl_Produtos FOREIGN KEY (ID_Exame) REFERENCES Produtos (ID_Produto),
    CONSTRAINT FK_Cli_ContrExCompl_Fornecedor FOREIGN KEY (ID_ForPadrao) REFERENCES Pessoas (ID_Pessoa)
);

CREATE TABLE IF NOT EXISTS Cli_ExComplFor (
    ID_Contrato integer NOT NULL,
    ID_Exame integer NOT NULL,
    ID_Fornecedor integer NOT NULL,
    Vlr_Venda numeric(13,2) NOT NULL,
    Vlr_ExComplAdm numeric(13,2),
    Vlr_ExComplPer numeric(13,2),
    Vlr_ExComplRet numeric(13,2),
    Vlr_ExComplMud numeric(13,2),
    Vlr_ExComplDem numeric(13,2),
    Tipo_TabVenda smallint DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_ExComplFor PRIMARY KEY (ID_Contrato, ID_Exame, ID_Fornecedor),
    CONSTRAINT FK_Cli_ExComplFor_Exame FOREIGN KEY (ID_Contrato, ID_Exame)
        REFERENCES Cli_ContrExCompl (ID_Contrato, ID_Exame) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_ExComplFor_Fornecedor FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_ExComplFor_Fornecedor ON Cli_ExComplFor (ID_Fornecedor);

-- Qtde_RestMes and Qtde_Realizado are kept by the attendances.
CREATE TABLE IF NOT EXISTS Cli_ExComplPrePago (
    ID_Contrato integer NOT NULL,
    ID_Exame integer NOT NULL,
    Qtde_Mes smallint,
    Qtde_RestMes smallint DEFAULT 0,
    Qtde_Realizado smallint DEFAULT 0,
    AcumulaMes smallint DEFAULT 1,
    Tipo_Pacote smallint DEFAULT 0,
    Vigencia smallint DEFAULT 12,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_ExComplPrePago PRIMARY KEY (ID_Contrato, ID_Exame),
    CONSTRAINT FK_Cli_ExComplPrePago_Exame FOREIGN KEY (ID_Contrato, ID_Exame)
        REFERENCES Cli_ContrExCompl (ID_Contrato, ID_Exame) ON DELETE CASCADE
);

-- The package total is the contract's Qtde_ExMedPrePago.
CREATE TABLE IF NOT EXISTS Cli_ExMedPrePago (
    ID_Contrato integer NOT NULL,
    Vigencia smallint DEFAULT 12,
    Dta_IniVigencia date,
    Dta_FinVigencia date,
    Dta_FinMes date,
    Qtde_Mes smallint DEFAULT 0,
    Qtde_RestMes smallint DEFAULT 0,
    Qtde_Realizado smallint DEFAULT 0,
    AcumulaMes smallint DEFAULT 1,
    Tipo_Pacote smallint DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_ExMedPrePago PRIMARY KEY (ID_Contrato),
    CONSTRAINT FK_Cli_ExMedPrePago_Cli_Contratos FOREIGN KEY (ID_Contrato) REFERENCES Cli_Contratos (ID_Contrato),
    CONSTRAINT CK_Cli_ExMedPrePago_Vigencia CHECK (Vigencia BETWEEN 1 AND 12)
);
