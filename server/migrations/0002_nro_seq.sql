-- Counters of the identifiers handed out by fRetornaID: one row per company
-- part (0 for identifiers numbered across companies) and key name. ID_Campo
-- is the last value handed out.
CREATE TABLE IF NOT EXISTS Nro_Seq (
    ID_Empresa integer NOT NULL,
    Campo varchar(60) NOT NULL,
    ID_Campo integer NOT NULL DEFAULT 0,
    CONSTRAINT PK_Nro_Seq PRIMARY KEY (ID_Empresa, Campo)
);
