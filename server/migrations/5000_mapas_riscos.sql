-- The risk-map record: the rest of a map's additional data and the
-- professionals who elaborate its programmes.

-- One row per map (written with its header, deleted with it). The UpLoad_
-- columns of the programme documents: 0 the document belongs to the
-- programme (generated, its signed copy uploaded), 1 "Não Gerar"; the ID_Dig
-- columns: the attached document (Doctos_Anexo) holding the signed copy.
-- Revisao: reason of a revision; Obs_Revisao: its detail. Foto_Fachada: 0 a
-- facade photo is stored, 1 none. Conc_PPRA, Conc_LTCAT, Conc_PCMSO: the
-- programmes' general conclusions.
ALTER TABLE Cli_MRAd
    ADD COLUMN IF NOT EXISTS UpLoad_PPRABase smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PPRAAnexoI smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PPRAAnexoII smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PPRAAnexoIII smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_LTCATBase smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_LTCATAnexoI smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PCMSOAnexoI smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PCMSOAnexoII smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UpLoad_PCMSOAnexoIII smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ID_DigPPRABase integer,
    ADD COLUMN IF NOT EXISTS ID_DigPPRAAnexoI integer,
    ADD COLUMN IF NOT EXISTS ID_DigPPRAAnexoII integer,
    ADD COLUMN IF NOT EXISTS ID_DigPPRAAnexoIII integer,
    ADD COLUMN IF NOT EXISTS ID_DigLTCATBase integer,
    ADD COLUMN IF NOT EXISTS ID_DigLTCATAnexoI integer,
    ADD COLUMN IF NOT EXISTS ID_DigPCMSOAnexoI integer,
    ADD COLUMN IF NOT EXISTS ID_DigPCMSOAnexoII integer,
    ADD COLUMN IF NOT EXISTS ID_DigPCMSOAnexoIII integer,
    ADD COLUMN IF NOT EXISTS Revisao varchar(100),
    ADD COLUMN IF NOT EXISTS Obs_Revisao text,
    ADD COLUMN IF NOT EXISTS Foto_Fachada smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Conc_PPRA text,
    ADD COLUMN IF NOT EXISTS Conc_LTCAT text,
    ADD COLUMN IF NOT EXISTS Conc_PCMSO text;

-- A map's responsibles go with the map's delete (the maps' provider deletes
-- them, with its additional data, in the delete's transaction).

-- The PPRA's professionals: Elaboracao 0 takes part in the elaboration;
-- respReg 0 responsible for the environmental records (PPP). Flags 0 yes,
-- 1 no.
CREATE TABLE IF NOT EXISTS Cli_RespPPRA (
    ID_MapRisco integer NOT NULL,
    ID_Profissional integer NOT NULL,
    Elaboracao smallint NOT NULL DEFAULT 0,
    respReg smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_RespPPRA PRIMARY KEY (ID_MapRisco, ID_Profissional),
    CONSTRAINT FK_Cli_RespPPRA_Cli_MapRiscos FOREIGN KEY (ID_MapRisco)
        REFERENCES Cli_MapRiscos (ID_MapRisco),
    CONSTRAINT FK_Cli_RespPPRA_Pessoas FOREIGN KEY (ID_Profissional) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_RespPPRA_Profissional ON Cli_RespPPRA (ID_Profissional);

-- The PCMSO's physicians: Elaboracao 0 elaborates; Coordenacao 0 a
-- coordinating physician.
CREATE TABLE IF NOT EXISTS Cli_RespPCMSO (
    ID_MapRisco integer NOT NULL,
    ID_Profissional integer NOT NULL,
    Elaboracao smallint NOT NULL DEFAULT 0,
    Coordenacao smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cli_RespPCMSO PRIMARY KEY (ID_MapRisco, ID_Profissional),
    CONSTRAINT FK_Cli_RespPCMSO_Cli_MapRiscos FOREIGN KEY (ID_MapRisco)
        REFERENCES Cli_MapRiscos (ID_MapRisco),
    CONSTRAINT FK_Cli_RespPCMSO_Pessoas FOREIGN KEY (ID_Profissional) REFERENCES Pessoas (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_Cli_RespPCMSO_Profissional ON Cli_RespPCMSO (ID_Profissional);
