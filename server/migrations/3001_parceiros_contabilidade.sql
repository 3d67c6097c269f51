-- A partner's settings, as far as the client record reads them: whether the
-- partner is an accounting office (Contabilidade 0), which may transmit a
-- client's eSocial events with its own certificate. The partner record
-- adds its other columns.
CREATE TABLE IF NOT EXISTS Parc_Cfg (
    ID_Parceiro integer NOT NULL,
    Contabilidade smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Parc_Cfg PRIMARY KEY (ID_Parceiro),
    CONSTRAINT FK_Parc_Cfg_Pessoa FOREIGN KEY (ID_Parceiro) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);
ALTER TABLE Parc_Cfg ADD COLUMN IF NOT EXISTS Contabilidade smallint NOT NULL DEFAULT 1;
