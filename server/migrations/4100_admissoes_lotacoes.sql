-- An admission's additional data and job-stability periods; its occupations
-- (a position in a work environment of one of the client's sites, from a
-- start to an end date) with their descriptive row, hazardous or unhealthy
-- activities, responsibles for the environmental records and risk factors
-- with their personal (PPE) and collective (EPC) protection.
--
-- What a delete may take: the additional row goes with its admission; an
-- occupation's descriptive row, activities, responsibles and risk factors,
-- and a risk factor's protection, go with their parent (parts of it). An
-- admission keeps its occupations and stability periods (history): it is
-- deleted only once they are gone.

-- The registration number is required only when the employee record
-- requires the NIT, which the record form checks.
ALTER TABLE Func_Admissoes ALTER COLUMN Matricula DROP NOT NULL;

-- The observation the PPP needs. One row per admission.
CREATE TABLE IF NOT EXISTS Func_AdmissoesAd (
    ID_Admissao integer NOT NULL,
    Obs_PPP text,
    CONSTRAINT PK_Func_AdmissoesAd PRIMARY KEY (ID_Admissao),
    CONSTRAINT FK_Func_AdmissoesAd_Admissao FOREIGN KEY (ID_Admissao) REFERENCES Func_Admissoes (ID_Admissao)
        ON DELETE CASCADE
);

-- Occupations. ID_Local: 0 the client's head office, else the ID_Lotacao of
-- one of its work sites (Cli_Lotacoes, Tipo_Lotacao 1). ID_MapRisco: the risk
-- map of the site the occupation follows (none without one). Status: 0
-- active, 1 finalised. GFIP: the exposure code (99 not applicable).
-- Cargo_Chefia: 0 head position, 1 not. ChkList1EPI..5: the PPP's PPE check
-- list, 0 not applicable, 1 yes, 2 no. S2240: 1 not to transmit, 2 already
-- transmitted, 3 to transmit; ID_EvS2240 the current S-2240 event and its
-- operation, situation and status copied.
CREATE TABLE IF NOT EXISTS Func_Lotacoes (
    ID_Admissao integer NOT NULL,
    ID_Ocupacao integer NOT NULL,
    ID_Local integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_MapRisco integer,
    ID_CBO integer,
    Dta_Inicio date NOT NULL,
    Dta_Final date,
    Status smallint NOT NULL DEFAULT 0,
    Tipo_Jornada smallint NOT NULL DEFAULT 1,
    Jornada_Diaria smallint NOT NULL DEFAULT 800,
    Tipo_Reveza smallint NOT NULL DEFAULT 0,
    RegRevezaX smallint,
    RegRevezaY smallint,
    GFIP smallint NOT NULL DEFAULT 99,
    Cargo_Chefia smallint NOT NULL DEFAULT 1,
    ChkList1EPI smallint NOT NULL DEFAULT 0,
    ChkList2EPI smallint NOT NULL DEFAULT 0,
    ChkList3EPI smallint NOT NULL DEFAULT 0,
    ChkList4EPI smallint NOT NULL DEFAULT 0,
    ChkList5EPI smallint NOT NULL DEFAULT 0,
    ID_MedCoord integer,
    ID_ReprLegal integer,
    ID_RespAmbPPP integer,
    S2240 smallint,
    ID_EvS2240 integer,
    tpOperacaoS2240 smallint,
    SituacaoS2240 smallint,
    StatusS2240 smallint,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Func_Lotacoes PRIMARY KEY (ID_Admissao, ID_Ocupacao),
    CONSTRAINT UQ_Func_Lotacoes_Ocupacao UNIQUE (ID_Ocupacao),
    CONSTRAINT FK_Func_Lotacoes_Admissao FOREIGN KEY (ID_Admissao) REFERENCES Func_Admissoes (ID_Admissao),
    CONSTRAINT FK_Func_Lotacoes_Ambiente FOREIGN KEY (ID_Lotacao) REFERENCES Cli_Lotacoes (ID_Lotacao),
    CONSTRAINT FK_Func_Lotacoes_Cargo FOREIGN KEY (ID_Cargo) REFERENCES Cli_Cargos (ID_Cargo),
    CONSTRAINT FK_Func_Lotacoes_Mapa FOREIGN KEY (ID_MapRisco) REFERENCES Cli_MapRiscos (ID_MapRisco),
    CONSTRAINT FK_Func_Lotacoes_CBO FOREIGN KEY (ID_CBO) REFERENCES CBO_Ocupacoes (ID_CBO),
    CONSTRAINT CK_Func_Lotacoes_Status CHECK (Status IN (0, 1)),
    CONSTRAINT CK_Func_Lotacoes_Final CHECK (Dta_Final IS NULL OR Dta_Final >= Dta_Inicio)
);
CREATE INDEX IF NOT EXISTS IX_Func_Lotacoes_Mapa ON Func_Lotacoes (ID_MapRisco, ID_Lotacao, ID_Cargo);
CREATE INDEX IF NOT EXISTS IX_Func_Lotacoes_Ambiente ON Func_Lotacoes (ID_Lotacao);

-- The admission's main occupation is one of its own; deleting it leaves the
-- admission without one. Checked at the commit, so that an occupation and
-- the admission that takes it as main may be written in either order.
ALTER TABLE Func_Admissoes DROP CONSTRAINT IF EXISTS FK_Func_Admissoes_Principal;
ALTER TABLE Func_Admissoes ADD CONSTRAINT FK_Func_Admissoes_Principal FOREIGN KEY (ID_Admissao, ID_Ocupacao)
    REFERENCES Func_Lotacoes (ID_Admissao, ID_Ocupacao) ON DELETE SET NULL (ID_Ocupacao)
    DEFERRABLE INITIALLY DEFERRED;

-- The occupation's descriptive row: the methodology of the ergonomic survey,
-- the environmental observations and the activity description.
CREATE TABLE IF NOT EXISTS Func_LotacoesAd (
    ID_Ocupacao integer NOT NULL,
    metErg text,
    obsRegAmb text,
    Ativ_Lev text,
    CONSTRAINT PK_Func_LotacoesAd PRIMARY KEY (ID_Ocupacao),
    CONSTRAINT FK_Func_LotacoesAd_Ocupacao FOREIGN KEY (ID_Ocupacao) REFERENCES Func_Lotacoes (ID_Ocupacao)
        ON DELETE CASCADE
);

-- The occupation's hazardous, unhealthy or special activities (eSocial table
-- 28; the key to its catalogue comes with the catalogue, migration 5101).
CREATE TABLE IF NOT EXISTS Func_LotaAtivPI (
    ID_Ocupacao integer NOT NULL,
    ID_AtivPericInsal smallint NOT NULL,
    codAtiv varchar(6),
    Dsc_AtivPericInsal varchar(200),
    CONSTRAINT PK_Func_LotaAtivPI PRIMARY KEY (ID_Ocupacao, ID_AtivPericInsal),
    CONSTRAINT FK_Func_LotaAtivPI_Ocupacao FOREIGN KEY (ID_Ocupacao) REFERENCES Func_Lotacoes (ID_Ocupacao)
        ON DELETE CASCADE
);

-- The technical responsibles for the occupation's environmental records.
-- Status: 0 active.
CREATE TABLE IF NOT EXISTS Func_LotaResp (
    ID_Ocupacao integer NOT NULL,
    ID_Responsavel integer NOT NULL,
    Nome_Responsavel varchar(100),
    tpResp smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Func_LotaResp PRIMARY KEY (ID_Ocupacao, ID_Responsavel),
    CONSTRAINT FK_Func_LotaResp_Ocupacao FOREIGN KEY (ID_Ocupacao) REFERENCES Func_Lotacoes (ID_Ocupacao)
        ON DELETE CASCADE,
    CONSTRAINT FK_Func_LotaResp_Responsavel FOREIGN KEY (ID_Responsavel) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Func_LotaResp_Responsavel ON Func_LotaResp (ID_Responsavel);

-- The risk factors of an occupation. Orig_Registro: 1 copied by the server
-- from the risk map of the occupation when it was included (ID_Origem the
-- map), 3 added from the risk picker; other values are set by their writers
-- (the attendance, with ID_Atendimento). Flags shown by a check box (S2240,
-- PPP) store 0 for yes.
CREATE TABLE IF NOT EXISTS Func_LotaRiscos (
    ID_Ocupacao integer NOT NULL,
    ID_OcupRisco integer NOT NULL,
    ID_Risco smallint,
    codFatRisR varchar(10),
    ID_Agente smallint,
    codFatRisA varchar(10),
    Dta_Inicio date NOT NULL,
    Dta_Final date,
    Nivel_Obtido1 double precision,
    Nivel_Obtido2 double precision,
    Limite_Tolerancia double precision,
    ID_UniMedida smallint,
    ID_TecUtilizada smallint,
    tpAval smallint,
    Insalubre smallint,
    InsalubrePct smallint,
    Periculoso smallint,
    PericulosoPct smallint,
    indAposentEsp smallint,
    utilizEPI smallint,
    utilizEPC smallint,
    eficEpc smallint,
    S2240 smallint,
    PPP smallint,
    Orig_Registro smallint,
    ID_Origem integer,
    ID_Atendimento integer,
    CONSTRAINT PK_Func_LotaRiscos PRIMARY KEY (ID_Ocupacao, ID_OcupRisco),
    CONSTRAINT UQ_Func_LotaRiscos_OcupRisco UNIQUE (ID_OcupRisco),
    CONSTRAINT FK_Func_LotaRiscos_Ocupacao FOREIGN KEY (ID_Ocupacao) REFERENCES Func_Lotacoes (ID_Ocupacao)
        ON DELETE CASCADE,
    CONSTRAINT FK_Func_LotaRiscos_Risco FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco),
    CONSTRAINT FK_Func_LotaRiscos_Agente FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);
CREATE INDEX IF NOT EXISTS IX_Func_LotaRiscos_Agente ON Func_LotaRiscos (ID_Agente);

-- The PPE used against a risk factor: Eficaz 0 effective, 1 not; the six
-- answers 1 yes, 2 no.
CREATE TABLE IF NOT EXISTS Func_LotaRiscosEPI (
    ID_OcupRisco integer NOT NULL,
    ID_EPI integer NOT NULL,
    Dsc_EPI varchar(100),
    Nro_CA varchar(10),
    Eficaz smallint NOT NULL DEFAULT 0,
    medProtecao smallint,
    condFuncto smallint,
    usoInint smallint,
    przValid smallint,
    periodicTroca smallint,
    higienizacao smallint,
    CONSTRAINT PK_Func_LotaRiscosEPI PRIMARY KEY (ID_OcupRisco, ID_EPI),
    CONSTRAINT FK_Func_LotaRiscosEPI_Risco FOREIGN KEY (ID_OcupRisco) REFERENCES Func_LotaRiscos (ID_OcupRisco)
        ON DELETE CASCADE,
    CONSTRAINT FK_Func_LotaRiscosEPI_EPI FOREIGN KEY (ID_EPI) REFERENCES EPI (ID_EPI)
);

-- The collective protection used against a risk factor: Eficaz 0 effective, 1 not.
CREATE TABLE IF NOT EXISTS Func_LotaRiscosEPC (
    ID_OcupRisco integer NOT NULL,
    ID_EPC smallint NOT NULL,
    Dsc_EPC varchar(100),
    Eficaz smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Func_LotaRiscosEPC PRIMARY KEY (ID_OcupRisco, ID_EPC),
    CONSTRAINT FK_Func_LotaRiscosEPC_Risco FOREIGN KEY (ID_OcupRisco) REFERENCES Func_LotaRiscos (ID_OcupRisco)
        ON DELETE CASCADE,
    CONSTRAINT FK_Func_LotaRiscosEPC_EPC FOREIGN KEY (ID_EPC) REFERENCES EPC (ID_EPC)
);

-- Job-stability periods of an admission. ID_TipoEstabilidade 2: a CIPA
-- member's stability (MembroCIPA 0 not applicable, 1 designated, 2
-- effective, 3 substitute). Status: 0 open, 1 finished. AutDemissional: 0 a
-- dismissal inside the period is authorised (by ID_Usu_Aut at Dta_AutDem),
-- 1 not. At most one open period of each type per admission.
CREATE TABLE IF NOT EXISTS Func_Estabilidade (
    ID_Admissao integer NOT NULL,
    ID_Estabilidade integer NOT NULL,
    ID_TipoEstabilidade smallint NOT NULL,
    Dsc_TipoEstabilidade varchar(80),
    Dta_Inicio date NOT NULL,
    Dta_Final date,
    MembroCIPA smallint NOT NULL DEFAULT 0,
    Observacao text,
    Status smallint NOT NULL DEFAULT 0,
    AutDemissional smallint NOT NULL DEFAULT 1,
    ID_Usu_Aut integer,
    Dta_AutDem timestamp(0),
    ObsAutDem text,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Func_Estabilidade PRIMARY KEY (ID_Estabilidade),
    CONSTRAINT FK_Func_Estabilidade_Admissao FOREIGN KEY (ID_Admissao) REFERENCES Func_Admissoes (ID_Admissao),
    CONSTRAINT CK_Func_Estabilidade_Final CHECK (Dta_Final IS NULL OR Dta_Final >= Dta_Inicio)
);
CREATE INDEX IF NOT EXISTS IX_Func_Estabilidade_Admissao ON Func_Estabilidade (ID_Admissao);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Func_Estabilidade_Aberta ON Func_Estabilidade (ID_Admissao, ID_TipoEstabilidade)
    WHERE Status = 0;
