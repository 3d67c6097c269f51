-- Signatures of the release files: the publisher's Ed25519 signature (base64)
-- of each file's statement (kind, name, date, SHA-256; docs/release.md). Rows
-- published before have none, and clients refuse their files until the
-- release is published again.
ALTER TABLE gateway.Release_Arquivos ADD COLUMN IF NOT EXISTS Assinatura varchar(88);
ALTER TABLE gateway.Cli_Pacotes ADD COLUMN IF NOT EXISTS Assinatura varchar(88);
