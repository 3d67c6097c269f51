-- The working tables of a risk map: its addenda, the work environments of the
-- survey, the positions in each environment, the agents each position (or,
-- on a map surveyed by homogeneous exposure groups, each environment with
-- position 0) is exposed to, and the lists under each risk: evaluation
-- points, generating sources, propagation paths, contact routes, possible
-- health effects, protective equipment, illumination points, control
-- measures; and the exams requested for a position.
--
-- Survey columns: ID_Levantamento 0 the map's initial survey, else the
-- addendum (ID_Adendo of Cli_MRAdendos) the row is stored under; ID_Adendo the
-- survey that created it; ID_AdendoSeq the survey that last took it up.
-- Opc_Adendo: 0 kept, 1 deactivated (or reactivated) by that survey, 2 the
-- activity of a position changed. Flags shown by a check box store 0 for yes.
--
-- Every row is part of its map: the rows go with the map's delete (a map in
-- force is never deleted: the maps' provider refuses it).

-- The addenda of a map in force. Status: 0 open, 1 concluded, 2 consult only;
-- Status_PPRA, Status_PCMSO: 0 not started, 1 in elaboration, 2 finished.
CREATE TABLE IF NOT EXISTS Cli_MRAdendos (
    ID_MapRisco integer NOT NULL,
    ID_Adendo smallint NOT NULL,
    Descricao varchar(50),
    Status smallint NOT NULL DEFAULT 0,
    Status_PPRA smallint NOT NULL DEFAULT 0,
    Status_PCMSO smallint NOT NULL DEFAULT 0,
    Dta_LevPPRA date,
    Dta_ElabPPRA date,
    Dta_ElabPCMSO date,
    ID_ProfPPRA integer,
    ID_AcompPPRA integer,
    ID_ProfPCMSO integer,
    ID_OSAdendo integer,
    ID_Usu_FinPPRA integer,
    ID_Usu_FinPCMSO integer,
    ID_Usu_Fin integer,
    Qtde_FuncLev integer,
    Qtde_FuncLevM integer,
    Qtde_FuncLevF integer,
    Qtde_FuncLevT integer,
    Tipo_QtdeFunc smallint,
    eSocial smallint NOT NULL DEFAULT 1,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRAdendos PRIMARY KEY (ID_MapRisco, ID_Adendo),
    CONSTRAINT FK_Cli_MRAdendos_Cli_MapRiscos FOREIGN KEY (ID_MapRisco)
        REFERENCES Cli_MapRiscos (ID_MapRisco) ON DELETE CASCADE,
    CONSTRAINT CK_Cli_MRAdendos_ID_Adendo CHECK (ID_Adendo > 0)
);

-- eSocial table 28: hazardous, unhealthy and special activities (the
-- catalogue a position's activities are chosen from; its register comes with
-- the eSocial catalogues).
CREATE TABLE IF NOT EXISTS AtivPericInsal (
    ID_AtivPericInsal smallint NOT NULL,
    codAtiv varchar(6),
    Descricao_Abrev varchar(200),
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_AtivPericInsal PRIMARY KEY (ID_AtivPericInsal)
);

-- Environments. Status: 0 active, 1 reactivated, 2 deactivated, 3 in
-- progress (a survey not yet in force).
CREATE TABLE IF NOT EXISTS Cli_MRLotacoes (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_GHE smallint,
    Posicao smallint,
    Opc_Adendo smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 3,
    Insalubre smallint,
    InsalubrePct smallint,
    Periculoso smallint,
    PericulosoPct smallint,
    ID_Levantamento smallint NOT NULL DEFAULT 0,
    ID_Adendo smallint NOT NULL DEFAULT 0,
    ID_AdendoSeq smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRLotacoes PRIMARY KEY (ID_MapRisco, ID_Lotacao),
    CONSTRAINT FK_Cli_MRLotacoes_Cli_MapRiscos FOREIGN KEY (ID_MapRisco)
        REFERENCES Cli_MapRiscos (ID_MapRisco) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRLotacoes_Cli_Lotacoes FOREIGN KEY (ID_Lotacao) REFERENCES Cli_Lotacoes (ID_Lotacao)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MRLotacoes_Lotacao ON Cli_MRLotacoes (ID_Lotacao);

-- An environment's construction, texts and photos (Foto_nn 0: stored).
CREATE TABLE IF NOT EXISTS Cli_MRLotacoesAd (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    Area double precision,
    PeDireito double precision,
    ID_Cobertura smallint,
    ID_Estrutura smallint,
    ID_Janela smallint,
    ID_Piso smallint,
    ID_Ventilacao smallint,
    ID_Iluminacao smallint,
    Compl_Ambiente text,
    Rec_PCMSO text,
    Conc_LTCAT text,
    Foto_01 smallint,
    Foto_02 smallint,
    Foto_03 smallint,
    Foto_04 smallint,
    Foto_Legenda01 varchar(15),
    Foto_Legenda02 varchar(15),
    Foto_Legenda03 varchar(15),
    Foto_Legenda04 varchar(15),
    CONSTRAINT PK_Cli_MRLotacoesAd PRIMARY KEY (ID_MapRisco, ID_Lotacao),
    CONSTRAINT FK_Cli_MRLotacoesAd_Cli_MRLotacoes FOREIGN KEY (ID_MapRisco, ID_Lotacao)
        REFERENCES Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) ON DELETE CASCADE
);

-- Positions of an environment. Tipo_Jornada 0 daily time, 1 shifts;
-- Tipo_Reveza 0 hours, 1 days, 2 months; GFIP 0 blank, 1-8, 99 not
-- applicable; ChkListnEPI 0 not applicable, 1 yes, 2 no.
CREATE TABLE IF NOT EXISTS Cli_MRCargos (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_GHE smallint,
    ID_CBO integer,
    Qtde_FuncLev smallint,
    Tipo_Jornada smallint,
    Jornada_Diaria smallint,
    RegRevezaX smallint,
    RegRevezaY smallint,
    Tipo_Reveza smallint,
    GFIP smallint,
    ChkList1EPI smallint,
    ChkList2EPI smallint,
    ChkList3EPI smallint,
    ChkList4EPI smallint,
    ChkList5EPI smallint,
    Tipo_AtivLev smallint,
    Posicao smallint,
    Opc_Adendo smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 3,
    Insalubre smallint,
    InsalubrePct smallint,
    Periculoso smallint,
    PericulosoPct smallint,
    ID_Levantamento smallint NOT NULL DEFAULT 0,
    ID_Adendo smallint NOT NULL DEFAULT 0,
    ID_AdendoSeq smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRCargos PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo),
    CONSTRAINT FK_Cli_MRCargos_Cli_MRLotacoes FOREIGN KEY (ID_MapRisco, ID_Lotacao)
        REFERENCES Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRCargos_Cli_Cargos FOREIGN KEY (ID_Cargo) REFERENCES Cli_Cargos (ID_Cargo)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MRCargos_Cargo ON Cli_MRCargos (ID_Cargo);

CREATE TABLE IF NOT EXISTS Cli_MRCargosAd (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    Ativ_Lev text,
    metErg text,
    obsRegAmb text,
    Conc_LTCAT text,
    Foto_01 smallint,
    Foto_02 smallint,
    Foto_03 smallint,
    Foto_04 smallint,
    Foto_Legenda01 varchar(15),
    Foto_Legenda02 varchar(15),
    Foto_Legenda03 varchar(15),
    Foto_Legenda04 varchar(15),
    CONSTRAINT PK_Cli_MRCargosAd PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo),
    CONSTRAINT FK_Cli_MRCargosAd_Cli_MRCargos FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo)
        REFERENCES Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Cli_MRCargosAtivPI (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_AtivPericInsal smallint NOT NULL,
    CONSTRAINT PK_Cli_MRCargosAtivPI PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_AtivPericInsal),
    CONSTRAINT FK_Cli_MRCargosAtivPI_Cli_MRCargos FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo)
        REFERENCES Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRCargosAtivPI_AtivPericInsal FOREIGN KEY (ID_AtivPericInsal)
        REFERENCES AtivPericInsal (ID_AtivPericInsal)
);

-- An agent of a position (ID_Cargo 0 with tpLevFatRiscos 1: of the
-- environment's homogeneous exposure group) in one survey. Status: 0 active,
-- 1 finished, 2 in progress. Orig_Registro 1 PPRA survey, 2 LTCAT.
CREATE TABLE IF NOT EXISTS Cli_MRRiscos (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_Risco smallint NOT NULL,
    tpAval smallint,
    Nivel_Obtido1 double precision,
    Nivel_Obtido2 double precision,
    ID_UniMedida smallint,
    ID_TecUtilizada smallint,
    ID_Equipamento smallint,
    Limite_Tolerancia double precision,
    Exposicao_Diaria smallint,
    Exp_Frequencia smallint,
    Exp_Intensidade smallint,
    Grau_Risco smallint,
    Insalubre smallint,
    Periculoso smallint,
    indAposentEsp smallint,
    InsalubrePct smallint,
    PericulosoPct smallint,
    utilizEPI smallint,
    utilizEPC smallint,
    eficEpc smallint,
    PPRA smallint,
    LTCAT smallint,
    PCMSO smallint,
    ASO smallint,
    PPP smallint,
    S2240 smallint,
    Orig_Registro smallint,
    Opc_Adendo smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 2,
    tpLevFatRiscos smallint NOT NULL DEFAULT 0,
    ID_Adendo smallint NOT NULL DEFAULT 0,
    ID_AdendoSeq smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRRiscos PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento),
    CONSTRAINT FK_Cli_MRRiscos_Cli_MRLotacoes FOREIGN KEY (ID_MapRisco, ID_Lotacao)
        REFERENCES Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRRiscos_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente),
    CONSTRAINT FK_Cli_MRRiscos_Riscos FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MRRiscos_Agente ON Cli_MRRiscos (ID_Agente);

CREATE TABLE IF NOT EXISTS Cli_MRRiscosAd (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    Conc_PPRA text,
    Conc_LTCAT text,
    Rec_PCMSO text,
    Conc_PCMAT text,
    CONSTRAINT PK_Cli_MRRiscosAd PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento),
    CONSTRAINT FK_Cli_MRRiscosAd_Cli_MRRiscos FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE
);

-- Evaluation points of a risk: the point's id is the database's. Corrigido is
-- Nivel_Obtido minus Atenuacao; Limite_Tolerancia a time hhmm; Consideracao
-- 0 below (or above the minimum), 1 within, 2 above (or below the minimum).
CREATE TABLE IF NOT EXISTS Cli_MRPontosAvaliacao (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_LocalAvaliado integer GENERATED BY DEFAULT AS IDENTITY,
    Descricao varchar(50) NOT NULL,
    Nivel_Obtido double precision NOT NULL,
    Atenuacao double precision NOT NULL,
    Corrigido double precision NOT NULL,
    Exposicao_Diaria smallint NOT NULL,
    Limite_Tolerancia double precision,
    Dose double precision,
    Consideracao smallint,
    CONSTRAINT PK_Cli_MRPontosAvaliacao
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_LocalAvaliado),
    CONSTRAINT FK_Cli_MRPontosAvaliacao_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE
);

-- Illumination points (read by the illumination annex).
CREATE TABLE IF NOT EXISTS Cli_MRIluminamento (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_LocalAvaliado integer GENERATED BY DEFAULT AS IDENTITY,
    Descricao varchar(50),
    Nivel_Obtido double precision,
    Exposicao_Diaria smallint,
    Min_Exigido double precision,
    Consideracao smallint,
    CONSTRAINT PK_Cli_MRIluminamento
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_LocalAvaliado),
    CONSTRAINT FK_Cli_MRIluminamento_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE
);

-- The catalogue lists of a risk (the item's description as the catalogue
-- gave it is read with the row).
CREATE TABLE IF NOT EXISTS Cli_MRFonGeradoras (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_FonGeradora smallint NOT NULL,
    CONSTRAINT PK_Cli_MRFonGeradoras
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_FonGeradora),
    CONSTRAINT FK_Cli_MRFonGeradoras_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRFonGeradoras_Fon_Geradoras FOREIGN KEY (ID_FonGeradora)
        REFERENCES Fon_Geradoras (ID_FonGeradora)
);

CREATE TABLE IF NOT EXISTS Cli_MRMeiPropagacao (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_MeiPropagacao smallint NOT NULL,
    CONSTRAINT PK_Cli_MRMeiPropagacao
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_MeiPropagacao),
    CONSTRAINT FK_Cli_MRMeiPropagacao_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRMeiPropagacao_Mei_Propagacao FOREIGN KEY (ID_MeiPropagacao)
        REFERENCES Mei_Propagacao (ID_MeiPropagacao)
);

CREATE TABLE IF NOT EXISTS Cli_MRViaPenetracao (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_ViaPenetracao smallint NOT NULL,
    CONSTRAINT PK_Cli_MRViaPenetracao
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_ViaPenetracao),
    CONSTRAINT FK_Cli_MRViaPenetracao_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRViaPenetracao_Via_Penetracao FOREIGN KEY (ID_ViaPenetracao)
        REFERENCES Via_Penetracao (ID_ViaPenetracao)
);

CREATE TABLE IF NOT EXISTS Cli_MRPosDanSaude (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_PosDanSaude smallint NOT NULL,
    CONSTRAINT PK_Cli_MRPosDanSaude
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_PosDanSaude),
    CONSTRAINT FK_Cli_MRPosDanSaude_Cli_MRRiscos
        FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRPosDanSaude_Pos_DanSaude FOREIGN KEY (ID_PosDanSaude)
        REFERENCES Pos_DanSaude (ID_PosDanSaude)
);

-- Personal protective equipment of a risk; Eficaz 0 yes; the check-list
-- answers 1 yes, 2 no.
CREATE TABLE IF NOT EXISTS Cli_MREPI (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_EPI integer NOT NULL,
    Eficaz smallint,
    medProtecao smallint,
    condFuncto smallint,
    usoInint smallint,
    przValid smallint,
    periodicTroca smallint,
    higienizacao smallint,
    CONSTRAINT PK_Cli_MREPI PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPI),
    CONSTRAINT FK_Cli_MREPI_Cli_MRRiscos FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MREPI_EPI FOREIGN KEY (ID_EPI) REFERENCES EPI (ID_EPI)
);

CREATE TABLE IF NOT EXISTS Cli_MREPC (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_EPC smallint NOT NULL,
    Eficaz smallint,
    CONSTRAINT PK_Cli_MREPC PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPC),
    CONSTRAINT FK_Cli_MREPC_Cli_MRRiscos FOREIGN KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)
        REFERENCES Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MREPC_EPC FOREIGN KEY (ID_EPC) REFERENCES EPC (ID_EPC)
);

-- Control measures: of the map (environment, position and agent 0, MR_Nivel
-- 1), of an environment (2), of a position (3) or of a risk (4). ST, SO: 0
-- listed among the safety measures, the health actions. Situacao 0
-- programmed, 1 done, 2 reprogrammed.
CREATE TABLE IF NOT EXISTS Cli_MRMedControle (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Levantamento smallint NOT NULL,
    ID_MedControle smallint NOT NULL,
    Dsc_MedControle varchar(100),
    MR_Nivel smallint NOT NULL,
    ST smallint,
    SO smallint,
    Prioridade_ST smallint,
    Prioridade_SO smallint,
    Situacao_ST smallint,
    Situacao_SO smallint,
    Dta_Execucao_ST date,
    Dta_Execucao_SO date,
    Metodologia_ST text,
    Metodologia_SO text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRMedControle
        PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_MedControle),
    CONSTRAINT FK_Cli_MRMedControle_Cli_MapRiscos FOREIGN KEY (ID_MapRisco)
        REFERENCES Cli_MapRiscos (ID_MapRisco) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRMedControle_Med_Controle FOREIGN KEY (ID_MedControle)
        REFERENCES Med_Controle (ID_MedControle),
    CONSTRAINT CK_Cli_MRMedControle_Nivel CHECK (MR_Nivel BETWEEN 1 AND 4)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MRMedControle_Medida ON Cli_MRMedControle (ID_MedControle);

-- Exams requested for a position (or group) under the PCMSO. Status: 0
-- active, 1 finished, 2 in progress.
CREATE TABLE IF NOT EXISTS Cli_MRExames (
    ID_MapRisco integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Exame integer NOT NULL,
    Tipo_Convocacao smallint,
    LimIdade1 smallint,
    Tipo_LimIdade1 smallint,
    RepIdade1 smallint,
    LimIdade2 smallint,
    RepLimInfIdade2 smallint,
    RepLimSupIdade2 smallint,
    LimInfIdade3 smallint,
    RepLimInfIdade3 smallint,
    RepLimInterIdade3 smallint,
    LimSupIdade3 smallint,
    RepLimSupIdade3 smallint,
    RepAposAdmissao smallint,
    Admissional smallint,
    Periodico smallint,
    RetTrabalho smallint,
    MudFuncao smallint,
    Demissional smallint,
    Tipo_ValAdmDem smallint,
    Val_AdmDem smallint,
    Tipo_ValPerDem smallint,
    Val_PerDem smallint,
    Exigencia smallint,
    Obrig_Dem smallint,
    ObrigDem_Exame smallint,
    PCMSO smallint,
    ASO smallint,
    PPP smallint,
    Rel_Anual smallint,
    Opc_Adendo smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 2,
    ID_Levantamento smallint NOT NULL DEFAULT 0,
    ID_Adendo smallint NOT NULL DEFAULT 0,
    ID_AdendoSeq smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_MRExames PRIMARY KEY (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame),
    CONSTRAINT FK_Cli_MRExames_Cli_MRLotacoes FOREIGN KEY (ID_MapRisco, ID_Lotacao)
        REFERENCES Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_MRExames_Produtos FOREIGN KEY (ID_Exame) REFERENCES Produtos (ID_Produto)
);
CREATE INDEX IF NOT EXISTS IX_Cli_MRExames_Exame ON Cli_MRExames (ID_Exame);


-- The map in force of a site (Cli_LotaSub) and of the client company (Cli_AD)
-- changes only while the server puts a PCMSO in force; any other change of
-- the column is refused. Migration 5102 marks the server's transactions in a
-- table of its own instead of the setting below.
CREATE OR REPLACE FUNCTION vemo_mapa_vigente_protegido() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.ID_MapRisco IS DISTINCT FROM OLD.ID_MapRisco
       AND COALESCE(current_setting('vemo.vigencia_pcmso', true), '') <> 'on' THEN
        RAISE EXCEPTION 'O mapeamento de riscos em vigência muda somente ao colocar um PCMSO em vigência.';
    END IF;
    RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS TR_Cli_LotaSub_MapaVigente ON Cli_LotaSub;
CREATE TRIGGER TR_Cli_LotaSub_MapaVigente BEFORE UPDATE OF ID_MapRisco ON Cli_LotaSub
    FOR EACH ROW EXECUTE FUNCTION vemo_mapa_vigente_protegido();
DROP TRIGGER IF EXISTS TR_Cli_AD_MapaVigente ON Cli_AD;
CREATE TRIGGER TR_Cli_AD_MapaVigente BEFORE UPDATE OF ID_MapRisco ON Cli_AD
    FOR EACH ROW EXECUTE FUNCTION vemo_mapa_vigente_protegido();
