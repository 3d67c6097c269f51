-- An addendum's additional row: the details of its PPRA and PCMSO parts and
-- its eight documents. UpLoad_<doc>: '0' the document is part of the
-- addendum (generated, its signed copy uploaded), '1' not produced;
-- ID_Dig<doc>: the uploaded copy (Doctos_Anexo.ID_DoctoAnexo), NULL or 0
-- when none. Deleted with its addendum (addenda are never deleted).
CREATE TABLE IF NOT EXISTS Cli_MRAdendosAd (
    ID_MapRisco integer NOT NULL,
    ID_Adendo smallint NOT NULL,
    Obs_PPRA text,
    Obs_PCMSO text,
    UpLoad_PPRABase varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PPRAAnexoI varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PPRAAnexoII varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PPRAAnexoIII varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PCMSOBase varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PCMSOAnexoI varchar(1) NOT NULL DEFAULT '0',
    UpLoad_PCMSOAnexoII varchar(1) NOT NULL DEFAULT '1',
    UpLoad_PCMSOAnexoIII varchar(1) NOT NULL DEFAULT '0',
    ID_DigPPRABase integer,
    ID_DigPPRAAnexoI integer,
    ID_DigPPRAAnexoII integer,
    ID_DigPPRAAnexoIII integer,
    ID_DigPCMSOBase integer,
    ID_DigPCMSOAnexoI integer,
    ID_DigPCMSOAnexoII integer,
    ID_DigPCMSOAnexoIII integer,
    CONSTRAINT PK_Cli_MRAdendosAd PRIMARY KEY (ID_MapRisco, ID_Adendo),
    CONSTRAINT FK_Cli_MRAdendosAd_Cli_MRAdendos FOREIGN KEY (ID_MapRisco, ID_Adendo)
        REFERENCES Cli_MRAdendos (ID_MapRisco, ID_Adendo) ON DELETE CASCADE,
    CONSTRAINT CK_Cli_MRAdendosAd_UpLoad CHECK (
        UpLoad_PPRABase IN ('0', '1') AND UpLoad_PPRAAnexoI IN ('0', '1') AND UpLoad_PPRAAnexoII IN ('0', '1')
        AND UpLoad_PPRAAnexoIII IN ('0', '1') AND UpLoad_PCMSOBase IN ('0', '1') AND UpLoad_PCMSOAnexoI IN ('0', '1')
        AND UpLoad_PCMSOAnexoII IN ('0', '1') AND UpLoad_PCMSOAnexoIII IN ('0', '1'))
);
