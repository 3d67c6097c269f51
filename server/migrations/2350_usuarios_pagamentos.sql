-- The pay tables of a user: per service, what a member of the technical
-- staff is paid (a value per service and a package: the quantity of
-- services it covers and its value), and per procedure what a doctor or
-- speech therapist is paid for an attendance made in-house or outside.
-- The description shown beside each row is the product's own (Produtos).

CREATE TABLE IF NOT EXISTS Usu_PgtoTSeg (
    ID_Usuario integer NOT NULL,
    ID_Produto integer NOT NULL,
    Vlr_TSeg numeric(15,2) NOT NULL DEFAULT 0,
    Vlr_Pacote numeric(15,2) NOT NULL DEFAULT 0,
    Qtde_Coberto smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_PgtoTSeg PRIMARY KEY (ID_Usuario, ID_Produto)
);

CREATE TABLE IF NOT EXISTS Usu_PgtoMed (
    ID_Usuario integer NOT NULL,
    ID_Produto integer NOT NULL,
    Vlr_Interno numeric(15,2) NOT NULL DEFAULT 0,
    Vlr_Externo numeric(15,2) NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_PgtoMed PRIMARY KEY (ID_Usuario, ID_Produto)
);
