-- Work-accident notices (CAT) of an employee of a client: the notice, the
-- place of the accident (CAT_Ad) and the medical attendance (CAT_Atestado),
-- one row each per notice, and the injured body parts and causing agents
-- picked from the eSocial catalogues. Byte flags: 0 yes, 1 no. eSocial 0:
-- the notice is reported (its first save carries the S-2210 command).
-- nrCat is written by the transmission side only.

CREATE TABLE IF NOT EXISTS CAT (
    ID_CAT integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_Admissao integer,
    ID_Ocupacao integer,
    nrCat varchar(40),
    Dta_Emissao date NOT NULL,
    dtAcid date NOT NULL,
    hrAcid time(0) NOT NULL,
    ID_CodAcidTrab smallint NOT NULL,
    hrsTrabAntesAcid smallint NOT NULL,
    tpCat smallint NOT NULL DEFAULT 1,
    indCatObito smallint NOT NULL DEFAULT 1,
    dtObito date,
    indComunPolicia smallint NOT NULL DEFAULT 1,
    ID_SitGeradora smallint NOT NULL,
    iniciatCAT smallint NOT NULL DEFAULT 1,
    tpLocal smallint NOT NULL DEFAULT 1,
    codCNES varchar(7),
    ID_NatLesao smallint,
    codCID varchar(4),
    dtCatOrig date,
    nrRecCatOrig varchar(40),
    Nexo smallint NOT NULL DEFAULT 1,
    ID_EvS2210 integer,
    eSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_CAT PRIMARY KEY (ID_CAT),
    CONSTRAINT FK_CAT_Vinculo FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE CASCADE,
    CONSTRAINT FK_CAT_CodAcidTrab FOREIGN KEY (ID_CodAcidTrab) REFERENCES CodAcidTrab (ID_CodAcidTrab),
    CONSTRAINT FK_CAT_SitGeradora FOREIGN KEY (ID_SitGeradora) REFERENCES SitGeradora (ID_SitGeradora),
    CONSTRAINT FK_CAT_NatLesao FOREIGN KEY (ID_NatLesao) REFERENCES NatLesao (ID_NatLesao)
);
CREATE INDEX IF NOT EXISTS IX_CAT_Funcionario ON CAT (ID_Cliente, ID_Funcionario);

CREATE TABLE IF NOT EXISTS CAT_Ad (
    ID_CAT integer NOT NULL,
    observacao text,
    dscLocal varchar(80),
    codAmb varchar(30),
    Tipo_End varchar(6) NOT NULL,
    dscLograd varchar(100) NOT NULL,
    nrLograd varchar(10) NOT NULL,
    complemento varchar(30),
    bairro varchar(90),
    codMunic integer,
    uf varchar(50),
    cep varchar(8),
    tpInscLocalAcid smallint NOT NULL DEFAULT 1,
    nrInscLocalAcid varchar(15),
    pais smallint,
    codPostal varchar(12),
    CONSTRAINT PK_CAT_Ad PRIMARY KEY (ID_CAT),
    CONSTRAINT FK_CAT_Ad_CAT FOREIGN KEY (ID_CAT) REFERENCES CAT (ID_CAT) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS CAT_Atestado (
    ID_CAT integer NOT NULL,
    dtAtendimento date,
    hrAtendimento time(0),
    indInternacao smallint NOT NULL DEFAULT 1,
    durTrat smallint,
    indAfast smallint NOT NULL DEFAULT 1,
    dscCompLesao text,
    diagProvavel text,
    observacao text,
    ASO_Externo smallint NOT NULL DEFAULT 1,
    ID_Medico integer,
    nmEmit varchar(70),
    ideOC smallint NOT NULL DEFAULT 1,
    nrOc varchar(14),
    ufOC varchar(2),
    CONSTRAINT PK_CAT_Atestado PRIMARY KEY (ID_CAT),
    CONSTRAINT FK_CAT_Atestado_CAT FOREIGN KEY (ID_CAT) REFERENCES CAT (ID_CAT) ON DELETE CASCADE
);

-- lateralidade: 0 not applicable, 1 left, 2 right, 3 both.
CREATE TABLE IF NOT EXISTS CAT_ParteAtiginda (
    ID_CAT integer NOT NULL,
    ID_ParteAtingida smallint NOT NULL,
    lateralidade smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_CAT_ParteAtiginda PRIMARY KEY (ID_CAT, ID_ParteAtingida),
    CONSTRAINT FK_CAT_ParteAtiginda_CAT FOREIGN KEY (ID_CAT) REFERENCES CAT (ID_CAT) ON DELETE CASCADE,
    CONSTRAINT FK_CAT_ParteAtiginda_Parte FOREIGN KEY (ID_ParteAtingida)
        REFERENCES ParteAtiginda (ID_ParteAtingida),
    CONSTRAINT CK_CAT_ParteAtiginda_Lado CHECK (lateralidade BETWEEN 0 AND 3)
);

CREATE TABLE IF NOT EXISTS CAT_AgenteCausador (
    ID_CAT integer NOT NULL,
    ID_AgenteCausador smallint NOT NULL,
    CONSTRAINT PK_CAT_AgenteCausador PRIMARY KEY (ID_CAT, ID_AgenteCausador),
    CONSTRAINT FK_CAT_AgenteCausador_CAT FOREIGN KEY (ID_CAT) REFERENCES CAT (ID_CAT) ON DELETE CASCADE,
    CONSTRAINT FK_CAT_AgenteCausador_Agente FOREIGN KEY (ID_AgenteCausador)
        REFERENCES AgenteCausador (ID_AgenteCausador)
);
