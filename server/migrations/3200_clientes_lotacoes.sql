-- A client's work sites and work environments (one table, told apart by
-- Tipo_Lotacao: 1 work site, 2 work environment), a work site's detail row
-- (registration, address, billing and document choices) and the memo row of
-- both; the client's job positions; the protective equipment the client
-- uses; the client's risk maps, listed by establishment.
--
-- Names and codes are unique as the system compares names (vemo_chave_texto:
-- no case, no accents, no trailing blanks); blanks are left out:
--   work site: description and code per client and establishment kind
--   (localAmb); environment: description, code and GHE code per client and
--   establishment (ID_Estabelecimento: 0 the client's head office, else the
--   ID_Lotacao of one of its work sites); position: description and code per
--   client.

-- localAmb: 1 own establishment, 2 another company's, 3 provision of
-- services. S1060: 1 not to transmit, 2 already transmitted, 3 to transmit.
-- Status: 0 active, 1 deactivated.
CREATE TABLE IF NOT EXISTS Cli_Lotacoes (
    ID_Lotacao integer NOT NULL,
    ID_Cliente integer NOT NULL,
    Tipo_Lotacao smallint NOT NULL,
    Descricao varchar(100) NOT NULL,
    codAmb varchar(30),
    codGHE varchar(30),
    codLotacao varchar(30),
    localAmb smallint NOT NULL DEFAULT 1,
    ID_Estabelecimento integer,
    S1060 smallint,
    ID_TipoLotacao integer,
    Cod_Setor varchar(30),
    iniValid varchar(7),
    fimValid varchar(7),
    ID_EvS1060 integer,
    tpOperacaoS1060 smallint,
    SituacaoS1060 smallint,
    StatusS1060 smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_Lotacoes PRIMARY KEY (ID_Lotacao),
    CONSTRAINT FK_Cli_Lotacoes_Pessoas FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_Cli_Lotacoes_Tipo CHECK (Tipo_Lotacao IN (1, 2)),
    CONSTRAINT CK_Cli_Lotacoes_localAmb CHECK (localAmb IN (1, 2, 3))
);
CREATE INDEX IF NOT EXISTS IX_Cli_Lotacoes_Cliente ON Cli_Lotacoes (ID_Cliente, Tipo_Lotacao);
CREATE INDEX IF NOT EXISTS IX_Cli_Lotacoes_Estabelecimento ON Cli_Lotacoes (ID_Estabelecimento);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Lotacoes_Posto_Descricao
    ON Cli_Lotacoes (ID_Cliente, localAmb, vemo_chave_texto(Descricao)) WHERE Tipo_Lotacao = 1;
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Lotacoes_Posto_codAmb
    ON Cli_Lotacoes (ID_Cliente, localAmb, vemo_chave_texto(codAmb))
    WHERE Tipo_Lotacao = 1 AND rtrim(codAmb) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Lotacoes_Ambiente_Descricao
    ON Cli_Lotacoes (ID_Cliente, ID_Estabelecimento, vemo_chave_texto(Descricao)) WHERE Tipo_Lotacao = 2;
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Lotacoes_Ambiente_codAmb
    ON Cli_Lotacoes (ID_Cliente, ID_Estabelecimento, vemo_chave_texto(codAmb))
    WHERE Tipo_Lotacao = 2 AND rtrim(codAmb) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Lotacoes_Ambiente_codGHE
    ON Cli_Lotacoes (ID_Cliente, ID_Estabelecimento, vemo_chave_texto(codGHE))
    WHERE Tipo_Lotacao = 2 AND rtrim(codGHE) <> '';

-- Tipo_Pessoa: 0 CPF, 1 CNPJ, 2 CAEPF, 3 CNO. Local_Fatura: 0 billed with the
-- head office, 1 per site. The Tipo_ columns of the medical documents: 0 the
-- company's standard, 1 the site's own questionnaire (ID_Anam...) and form
-- (ID_Frm...). ID_Contrato and ID_MapRisco: the site's current contract and
-- risk map.
CREATE TABLE IF NOT EXISTS Cli_LotaSub (
    ID_Lotacao integer NOT NULL,
    Tipo_Pessoa smallint NOT NULL DEFAULT 1,
    Nro_Docto varchar(15),
    nrCNO varchar(15),
    Tipo_End varchar(6),
    Endereco varchar(50),
    End_Nro varchar(5),
    Complemento varchar(20),
    Bairro varchar(20),
    Cod_Municipio integer,
    Cep varchar(8),
    UF varchar(2),
    Fone1 varchar(11),
    Fone2 varchar(11),
    Local_Fatura smallint NOT NULL DEFAULT 0,
    Mes_Cronograma smallint,
    Mes_Periodico smallint,
    Mes_RelAnual smallint,
    Tipo_Prontuario smallint NOT NULL DEFAULT 0,
    ID_AnamProntuario smallint DEFAULT 1,
    ID_FrmProntuario smallint DEFAULT 1,
    Tipo_ExFisico smallint NOT NULL DEFAULT 0,
    ID_AnamExFisico smallint DEFAULT 2,
    ID_FrmExFisico smallint DEFAULT 1,
    Tipo_Audio smallint NOT NULL DEFAULT 0,
    ID_AnamAudio smallint DEFAULT 3,
    ID_FrmAudio smallint DEFAULT 1,
    Tipo_GuiaEnc smallint NOT NULL DEFAULT 0,
    ID_FrmGuiaEnc smallint DEFAULT 1,
    Tipo_ASO smallint NOT NULL DEFAULT 0,
    ID_FrmASO smallint DEFAULT 1,
    ID_Regiao integer,
    ID_Contrato integer,
    ID_MapRisco integer,
    CONSTRAINT PK_Cli_LotaSub PRIMARY KEY (ID_Lotacao),
    CONSTRAINT FK_Cli_LotaSub_Cli_Lotacoes FOREIGN KEY (ID_Lotacao)
        REFERENCES Cli_Lotacoes (ID_Lotacao) ON DELETE CASCADE
);

-- Obs: a work site's observation; dscAmb: an environment's full description.
CREATE TABLE IF NOT EXISTS Cli_LotaObs (
    ID_Lotacao integer NOT NULL,
    Obs text,
    dscAmb text,
    CONSTRAINT PK_Cli_LotaObs PRIMARY KEY (ID_Lotacao),
    CONSTRAINT FK_Cli_LotaObs_Cli_Lotacoes FOREIGN KEY (ID_Lotacao)
        REFERENCES Cli_Lotacoes (ID_Lotacao) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Cli_Cargos (
    ID_Cargo integer NOT NULL,
    ID_Cliente integer NOT NULL,
    Descricao varchar(100) NOT NULL,
    Cod_Cargo varchar(30),
    ID_Local integer,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_Cargos PRIMARY KEY (ID_Cargo),
    CONSTRAINT FK_Cli_Cargos_Pessoas FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_Cargos_Cliente ON Cli_Cargos (ID_Cliente);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Cargos_Descricao ON Cli_Cargos (ID_Cliente, vemo_chave_texto(Descricao));
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Cargos_Cod_Cargo
    ON Cli_Cargos (ID_Cliente, vemo_chave_texto(Cod_Cargo)) WHERE rtrim(Cod_Cargo) <> '';

-- tpEP: 1 personal (ID_EP is an ID_EPI), 2 collective (ID_EP is an ID_EPC).
-- Dta_Emissao and Dta_Validade: the batch in use.
CREATE TABLE IF NOT EXISTS Cli_InfoEP (
    ID_InfoEP integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Local integer,
    tpEP smallint NOT NULL,
    ID_EP integer,
    Dsc_EP varchar(50),
    Nro_CA varchar(10),
    Dta_Emissao date,
    Dta_Validade date,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_InfoEP PRIMARY KEY (ID_InfoEP),
    CONSTRAINT FK_Cli_InfoEP_Pessoas FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_Cli_InfoEP_tpEP CHECK (tpEP IN (1, 2))
);
CREATE INDEX IF NOT EXISTS IX_Cli_InfoEP_Cliente ON Cli_InfoEP (ID_Cliente, tpEP);

-- The contract list of a client shows the site a contract belongs to and its
-- dates; ID_ContratoSub is the site's own contract.
ALTER TABLE Cli_Contratos
    ADD COLUMN IF NOT EXISTS ID_Local integer,
    ADD COLUMN IF NOT EXISTS ID_ContratoSub integer,
    ADD COLUMN IF NOT EXISTS Dta_IniContrato timestamp,
    ADD COLUMN IF NOT EXISTS Dta_Cancelamento timestamp;
CREATE INDEX IF NOT EXISTS IX_Cli_Contratos_Cliente ON Cli_Contratos (ID_Cliente);

-- A client's risk maps, one row per map of an establishment (ID_Local 0: the
-- head office). Status: 0 open, 1 concluded and in force. Status_PPRA,
-- Status_LTCAT, Status_PCMSO: 0 not started, 1 in elaboration, 2 finished.
-- Tipo_LevPPRA: 0 implantation, 1 renewal, 2 revision. tpDocumentacao 1:
-- customised programme documents.
CREATE TABLE IF NOT EXISTS Cli_MapRiscos (
    ID_MapRisco integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Local integer NOT NULL DEFAULT 0,
    ID_Empresa integer,
    nrRevisao smallint,
    Dta_Revisao date,
    Status smallint NOT NULL DEFAULT 0,
    eSocial smallint,
    Tipo_Cliente smallint,
    ID_CNAE integer,
    ID_CIPAGrupo integer,
    tpLevFatRiscos smallint,
    tpDocumentacao smallint,
    ID_MROrigem integer,
    ID_MRAnt integer,
    ID_OSPPRA integer,
    ID_FrmPPRABase smallint,
    ID_FrmPPRAAdendo smallint,
    ID_FrmPPRARenova smallint,
    ID_FrmPPRAAnexoI smallint,
    ID_FrmPPRAAnexoII smallint,
    ID_FrmPPRAAnexoIII smallint,
    ID_FrmPPRAAnexoIV smallint,
    Tipo_LevPPRA smallint,
    Tipo_PPRA smallint,
    PPRA_Terceirizado smallint,
    Status_PPRA smallint NOT NULL DEFAULT 0,
    Dta_LevPPRA date,
    Dta_IniPPRA date,
    Dta_FinPPRA date,
    ID_AcompPPRA integer,
    ID_PrestPPRA integer,
    ID_Usu_FinPPRA integer,
    Renova_PPRA smallint,
    ID_OSLTCAT integer,
    ID_FrmLTCATBase smallint,
    ID_FrmLTCATAnexoI smallint,
    Tipo_LTCAT smallint,
    Status_LTCAT smallint NOT NULL DEFAULT 0,
    Dta_LevLTCAT date,
    Dta_IniLTCAT date,
    Dta_FinLTCAT date,
    ID_ProfLTCAT integer,
    ID_AcompLTCAT integer,
    ID_PrestLTCAT integer,
    ID_Usu_FinLTCAT integer,
    Renova_LTCAT smallint,
    ID_OSPCMSO integer,
    ID_FrmPCMSOBase smallint,
    ID_FrmPCMSOAdendo smallint,
    ID_FrmPCMSORenova smallint,
    ID_FrmPCMSOAnexoI smallint,
    ID_FrmPCMSOAnexoII smallint,
    Tipo_LevPCMSO smallint,
    Tipo_PCMSO smallint,
    Status_PCMSO smallint NOT NULL DEFAULT 0,
    Dta_IniPCMSO date,
    Dta_FinPCMSO date,
    ID_MedCoord integer,
    ID_PrestPCMSO integer,
    ID_Usu_FinPCMSO integer,
    Renova_PCMSO smallint,
    Qtde_FuncLev integer,
    Qtde_FuncLevM integer,
    Qtde_FuncLevF integer,
    Qtde_FuncLevT integer,
    Tipo_QtdeFunc smallint,
    ID_RespAmbPPP integer,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    ID_Usu_Fin integer,
    CONSTRAINT PK_Cli_MapRiscos PRIMARY KEY (ID_MapRisco),
    CONSTRAINT FK_Cli_MapRiscos_Pessoas FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MapRiscos_Local ON Cli_MapRiscos (ID_Cliente, ID_Local);
CREATE INDEX IF NOT EXISTS IX_Cli_MapRiscos_AcompPPRA ON Cli_MapRiscos (ID_AcompPPRA);
CREATE INDEX IF NOT EXISTS IX_Cli_MapRiscos_AcompLTCAT ON Cli_MapRiscos (ID_AcompLTCAT);
