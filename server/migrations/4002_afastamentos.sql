-- Absences (temporary leaves) of an employee of a client, with their
-- additional data and medical certificates.
--
-- tpRegistro: 1 an initial absence, 2 the rectification of the motive of
-- an open absence (ID_RegAnt the absence it replaces, ID_RegOrigem the first
-- absence of the chain). Status: 0 open, 1 ended, 2 deactivated (a
-- rectification replaced it). eSocial: 0 reported to eSocial, 1 not, 3
-- locked. infoMesmoMtv: 0 yes, 1 no. tpAcidTransito: 0 not applicable,
-- 1 run over, 2 collision, 3 other. ID_EvS2230: the S-2230 event row last
-- linked to the absence (its operation, situation, status and receipt are
-- read from that row).
CREATE TABLE IF NOT EXISTS Afastamento (
    ID_Afastamento integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_Admissao integer,
    ID_Ocupacao integer,
    dtIniAfast date NOT NULL,
    hrIniAfast time(0),
    dtTermAfast date,
    hrTermAfast time(0),
    ID_MotAfast smallint,
    infoMesmoMtv smallint NOT NULL DEFAULT 1,
    tpAcidTransito smallint NOT NULL DEFAULT 0,
    origRetif smallint NOT NULL DEFAULT 1,
    tpProc smallint NOT NULL DEFAULT 1,
    nrProc varchar(21),
    ID_RegOrigem integer,
    ID_RegAnt integer,
    tpRegistro smallint NOT NULL DEFAULT 1,
    ID_EvS2230 integer,
    eSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Afastamento PRIMARY KEY (ID_Afastamento),
    CONSTRAINT FK_Afastamento_Vinculo FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE CASCADE,
    CONSTRAINT FK_Afastamento_Motivo FOREIGN KEY (ID_MotAfast) REFERENCES MotAfast (ID_MotAfast),
    CONSTRAINT CK_Afastamento_Termino CHECK (dtTermAfast IS NULL OR dtTermAfast >= dtIniAfast)
);
CREATE INDEX IF NOT EXISTS IX_Afastamento_Funcionario ON Afastamento (ID_Cliente, ID_Funcionario);

-- At most one row per absence.
CREATE TABLE IF NOT EXISTS Afast_Ad (
    ID_Afastamento integer NOT NULL,
    observacao text,
    cnpjCess varchar(14),
    infOnus smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Afast_Ad PRIMARY KEY (ID_Afastamento),
    CONSTRAINT FK_Afast_Ad_Afastamento FOREIGN KEY (ID_Afastamento) REFERENCES Afastamento (ID_Afastamento)
        ON DELETE CASCADE
);

-- Medical certificates of an absence. Nexo: 0 the CID has an NTEP nexus
-- with the employer's CNAE (confirmed by the user), 1 none. ASO_Externo:
-- 0 an external doctor (nmEmit, ideOC 1 CRM 2 CRO 3 RMS, nrOc, ufOC), 1 a
-- doctor of the provider (ID_Medico).
CREATE TABLE IF NOT EXISTS Afast_InfoAtestado (
    ID_InfoAtestado integer NOT NULL,
    ID_Afastamento integer NOT NULL,
    codCID varchar(4),
    Dsc_CID varchar(300),
    dtAtendimento date NOT NULL,
    Nome_Medico varchar(100),
    Nexo smallint NOT NULL DEFAULT 1,
    qtdDiasAfast smallint NOT NULL,
    ASO_Externo smallint NOT NULL DEFAULT 1,
    ID_Medico integer,
    nmEmit varchar(70),
    ideOC smallint,
    nrOc varchar(14),
    ufOC varchar(2),
    CONSTRAINT PK_Afast_InfoAtestado PRIMARY KEY (ID_InfoAtestado),
    CONSTRAINT FK_Afast_InfoAtestado_Afastamento FOREIGN KEY (ID_Afastamento) REFERENCES Afastamento (ID_Afastamento)
        ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS IX_Afast_InfoAtestado_Afastamento ON Afast_InfoAtestado (ID_Afastamento);
