-- What the client record reads before a new risk map of a client whose maps
-- have customised programme documents: the map's additional data (whether
-- the PCMSO in force comes as an uploaded file and which attached document
-- holds it) and the attached documents of a client's records. The risk-map
-- forms write both.

-- UpLoad_PCMSOBase: 0 when the PCMSO in force was uploaded as a file.
-- ID_DigPCMSOBase: the attached document (Doctos_Anexo) of the signed PCMSO.
CREATE TABLE IF NOT EXISTS Cli_MRAd (
    ID_MapRisco integer NOT NULL,
    UpLoad_PCMSOBase smallint,
    ID_DigPCMSOBase integer,
    CONSTRAINT PK_Cli_MRAd PRIMARY KEY (ID_MapRisco)
);

-- A scanned or signed document of a client's record, its file in the file
-- store (Documentos\ID_CLI<ID_Cliente>\Doctos_Anexo). ID_Registro: the owning
-- record (a contract's ID_Contrato, a risk map's ID_MapRisco); ID_RegFilho: a
-- child of it (a risk-map addendum). Tipo_Docto: 1 contract, 2 "Programa",
-- 3 "Laudo", 4 "Perícia", 5 "Outros". Orig_Registro: 0 created by the
-- document list, else by the programme-document functions. Extensao: the
-- stored file's extension without the dot ("pdf", "jpg"), empty before the
-- first upload. App_SESMT 1: hidden from the client's human-resources
-- module. Status: 0 active, 2 deleted (rows are never removed).
CREATE TABLE IF NOT EXISTS Doctos_Anexo (
    ID_DoctoAnexo integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Registro integer NOT NULL,
    ID_RegFilho integer,
    Tipo_Docto smallint,
    Tipo_Registro smallint,
    Orig_Registro smallint,
    Descricao varchar(70) NOT NULL,
    Dta_Docto date NOT NULL,
    Dta_Vigencia date,
    Extensao char(4),
    App_SESMT smallint DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Exc integer,
    Dta_Exclusao timestamp,
    CONSTRAINT PK_Doctos_Anexo PRIMARY KEY (ID_DoctoAnexo)
);
CREATE INDEX IF NOT EXISTS IX_Doctos_Anexo_Registro ON Doctos_Anexo (ID_Cliente, ID_Registro, Tipo_Docto);
