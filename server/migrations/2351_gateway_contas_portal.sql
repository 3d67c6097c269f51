-- Portal accounts at the release gateway: accredited users with a login and
-- accountants of a provider get an account on the maker's portal, found by
-- their CPF or created there by the gateway's method fContaPortal.
--
-- The person of an account is a row of PESSOAS with Usu_VemoNET = 1 and the
-- CPF in Nro_Docto; ID_Usu_Cad is the provider (client id) that created it.
-- Usu_VemoNET keeps the portal login and only the Argon2id hash of its
-- password, a random one-time password the account must change at its first
-- use (Trocar_Senha = 1).
--
-- An installation proves its contract with the contract key given when the
-- provider was recorded (gateway-client); Cli_Ad keeps only its SHA-256.
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Prospect smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Credenciado smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Contabilidade smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Fornecedor smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Usuario smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS Usu_VemoNET smallint NOT NULL DEFAULT 0;
ALTER TABLE gateway.PESSOAS ADD COLUMN IF NOT EXISTS ID_Usu_Cad integer;

-- One portal person per CPF.
CREATE UNIQUE INDEX IF NOT EXISTS UX_PESSOAS_Usu_VemoNET ON gateway.PESSOAS (Nro_Docto) WHERE Usu_VemoNET = 1;

CREATE TABLE IF NOT EXISTS gateway.Usu_VemoNET (
    ID_Usuario integer NOT NULL,
    Usuario varchar(20) NOT NULL,
    Senha_Hash varchar(255) NOT NULL,
    Trocar_Senha smallint NOT NULL DEFAULT 1,
    Dta_Cad timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    CONSTRAINT PK_Usu_VemoNET PRIMARY KEY (ID_Usuario),
    CONSTRAINT UQ_Usu_VemoNET_Usuario UNIQUE (Usuario),
    CONSTRAINT FK_Usu_VemoNET_PESSOAS FOREIGN KEY (ID_Usuario) REFERENCES gateway.PESSOAS (ID_Pessoa)
);

ALTER TABLE gateway.Cli_Ad ADD COLUMN IF NOT EXISTS Chave_Hash varchar(64);
