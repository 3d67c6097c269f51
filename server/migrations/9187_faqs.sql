-- The sellers' frequently asked questions with their answers (the
-- commercial desk).
CREATE TABLE IF NOT EXISTS FAQs (
    ID_FAQ smallint NOT NULL,
    Pergunta varchar(100) NOT NULL,
    Resposta text NOT NULL,
    Departamento smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_FAQs PRIMARY KEY (ID_FAQ),
    CONSTRAINT CK_FAQs_Textos CHECK (rtrim(Pergunta) <> '' AND rtrim(Resposta) <> '')
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_FAQs_Pergunta ON FAQs (vemo_chave_texto(Pergunta))
    WHERE rtrim(Pergunta) <> '';
