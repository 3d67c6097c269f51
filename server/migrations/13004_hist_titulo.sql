-- The histories of titles and movements (key from the counter
-- "ID_HistTitulo"): a short description, unique, and where it may be used
-- (Cta_Pagar, Cta_Receber, Mov_Financeiro: 0 yes, 1 no).
CREATE TABLE IF NOT EXISTS Hist_Titulo (
    ID_HistTitulo smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Cta_Pagar smallint NOT NULL DEFAULT 0,
    Cta_Receber smallint NOT NULL DEFAULT 0,
    Mov_Financeiro smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Hist_Titulo PRIMARY KEY (ID_HistTitulo),
    CONSTRAINT CK_Hist_Titulo_Uso CHECK (Cta_Pagar IN (0, 1) AND Cta_Receber IN (0, 1) AND Mov_Financeiro IN (0, 1))
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Hist_Titulo_Descricao ON Hist_Titulo (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';
