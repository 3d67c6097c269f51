-- Each release is signed as a whole: Nro_Release is its number, which only
-- grows from one publication to the next (installations refuse a release
-- with a lower number than the one they hold), and Release_Listas keeps the
-- publisher's signature of the release's list of files for each installation
-- kind (App 1 to 4; 0 for any other kind), docs/release.md. Client packages
-- carry the size of their file, which their signature covers as the release
-- files' signatures do. Rows published before have neither, and clients
-- refuse them until they are published again.
ALTER TABLE gateway.Releases ADD COLUMN IF NOT EXISTS Nro_Release bigint;
ALTER TABLE gateway.Cli_Pacotes ADD COLUMN IF NOT EXISTS Tamanho bigint;

CREATE TABLE IF NOT EXISTS gateway.Release_Listas (
    ID_Release integer NOT NULL,
    App smallint NOT NULL,
    Assinatura varchar(88) NOT NULL,
    CONSTRAINT PK_Release_Listas PRIMARY KEY (ID_Release, App),
    CONSTRAINT FK_Release_Listas_Releases FOREIGN KEY (ID_Release) REFERENCES gateway.Releases (ID_Release)
        ON DELETE CASCADE
);
