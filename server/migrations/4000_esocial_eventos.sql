-- eSocial events as the system keeps them: one row per event, written by the
-- record forms that give rise to it and picked up by the transmission
-- component outside the system, which builds, signs and sends the XML in
-- batches and writes back the batch, the receipt and the processing return.

-- Answer codes of the eSocial web service (Tipo: 1 sending of a batch,
-- 2 processing of a batch, 3 an event).
CREATE TABLE IF NOT EXISTS eSocial_TabResposta (
    ID_TabResposta integer NOT NULL,
    Tipo smallint NOT NULL DEFAULT 3,
    cdResposta integer,
    descResposta varchar(600),
    CONSTRAINT PK_eSocial_TabResposta PRIMARY KEY (ID_TabResposta)
);

-- A batch sent by the transmission component.
CREATE TABLE IF NOT EXISTS eSocial_Lotes (
    ID_LoteEvento integer NOT NULL,
    protocoloEnvio varchar(40),
    dtGeracao date,
    hrGeracao time,
    ID_Usu_Cad integer,
    tpAmb smallint,
    AppGeracao smallint,
    dhRecepcao timestamp,
    ID_TabResposta integer,
    cdResposta integer,
    descResposta varchar(150),
    nmTrm varchar(100),
    nrInscTrm varchar(15),
    Evento_XML bytea,
    Protocolo_XML bytea,
    Retorno_XML bytea,
    CONSTRAINT PK_eSocial_Lotes PRIMARY KEY (ID_LoteEvento)
);

CREATE TABLE IF NOT EXISTS eSocial_Eventos (
    ID_EveSocial integer NOT NULL,
    codEvento integer NOT NULL,
    tpOperacao smallint,
    Situacao smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 1,
    indRetif smallint NOT NULL DEFAULT 1,
    nrReciboRetif varchar(40),
    Orig_Registro smallint,
    ID_Empresa integer,
    ID_Cliente integer,
    ID_Local integer,
    ID_Funcionario integer,
    ID_Registro integer,
    ID_RegFilho integer,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    Id varchar(36),
    nrRecibo varchar(40),
    cdRespostaEvento integer,
    descRespostaEvento varchar(150),
    ID_TabResposta integer,
    ID_LoteEvento integer,
    CONSTRAINT PK_eSocial_Eventos PRIMARY KEY (ID_EveSocial),
    CONSTRAINT FK_eSocial_Eventos_Lote FOREIGN KEY (ID_LoteEvento) REFERENCES eSocial_Lotes (ID_LoteEvento)
);
-- The events of one source row (the editor's list of them, the openers'
-- check for an open event).
CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Registro ON eSocial_Eventos (codEvento, ID_Registro, ID_RegFilho);

-- The observation of a rectification, one row per event.
CREATE TABLE IF NOT EXISTS eSocial_EventosAd (
    ID_EveSocial integer NOT NULL,
    Obs_Retificacao text,
    CONSTRAINT PK_eSocial_EventosAd PRIMARY KEY (ID_EveSocial),
    CONSTRAINT FK_eSocial_EventosAd_Evento FOREIGN KEY (ID_EveSocial) REFERENCES eSocial_Eventos (ID_EveSocial)
        ON DELETE CASCADE
);
