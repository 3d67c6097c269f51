-- What the banks' return files said of each instalment: one row per reading
-- of a returned title that this system recognised, the same file read twice
-- included (the settlement itself happens once). The instalment keeps the
-- last occurrence in Tit_Parcelas.ID_BancOcorrencia. The log is history: it
-- names the instalment without a foreign key, so a title deleted later leaves
-- what the bank said of it.
CREATE TABLE IF NOT EXISTS Tit_ParcOcorrencias (
    ID_ParcOcorrencia bigint GENERATED ALWAYS AS IDENTITY,
    ID_Titulo integer NOT NULL,
    Parcela smallint NOT NULL,
    ID_CtaBancaria smallint NOT NULL,
    ID_BancOcorrencia smallint,
    Tipo_Operacao smallint NOT NULL DEFAULT 0,
    Nosso_Numero bigint,
    Dta_Credito date,
    Vlr_Credito numeric(13,2),
    Vlr_TxBancoBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_JurosBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_DescontoBx numeric(13,2) NOT NULL DEFAULT 0,
    Baixou smallint NOT NULL DEFAULT 0,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Tit_ParcOcorrencias PRIMARY KEY (ID_ParcOcorrencia),
    CONSTRAINT CK_Tit_ParcOcorrencias_Operacao CHECK (Tipo_Operacao BETWEEN 0 AND 4)
);
CREATE INDEX IF NOT EXISTS IX_Tit_ParcOcorrencias_Parcela ON Tit_ParcOcorrencias (ID_Titulo, Parcela);
