-- What only the server reaches: the users' password hashes, moved out of
-- Usu_Cfg so that the login settings can be read by the client's statements
-- while no statement of theirs reads a hash, and the users' login sessions
-- (the digest of each session's token, never the token itself).
CREATE TABLE IF NOT EXISTS Usu_Senhas (
    ID_Usuario integer NOT NULL,
    Senha_Hash varchar(255) NOT NULL,
    CONSTRAINT PK_Usu_Senhas PRIMARY KEY (ID_Usuario)
);
INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash)
SELECT ID_Usuario, Senha_Hash FROM Usu_Cfg WHERE Senha_Hash IS NOT NULL
ON CONFLICT (ID_Usuario) DO NOTHING;
ALTER TABLE Usu_Cfg DROP COLUMN IF EXISTS Senha_Hash;

-- Dta_Uso: the login or the last time a new connection took the session up.
CREATE TABLE IF NOT EXISTS Usu_Sessoes (
    Token_Hash bytea NOT NULL,
    ID_Usuario integer NOT NULL,
    Dta_Inicio timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    Dta_Uso timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    CONSTRAINT PK_Usu_Sessoes PRIMARY KEY (Token_Hash)
);
CREATE INDEX IF NOT EXISTS IX_Usu_Sessoes_Usuario ON Usu_Sessoes (ID_Usuario);

-- A person's user kind (Pessoas.Usuario) changes only through statements of
-- a role that may update that column (the server's own): column rights keep
-- the others from updating it, and this keeps them from inserting a person
-- who is a user or deleting one.
CREATE OR REPLACE FUNCTION vemo_protege_tipo_usuario() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF has_column_privilege(TG_RELID, 'usuario', 'UPDATE') THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF (TG_OP = 'INSERT' AND NEW.Usuario <> 0) OR (TG_OP = 'DELETE' AND OLD.Usuario <> 0) THEN
        RAISE EXCEPTION 'permission denied for column usuario of table pessoas'
            USING ERRCODE = '42501';
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;
DROP TRIGGER IF EXISTS TG_Pessoas_Tipo_Usuario ON Pessoas;
CREATE TRIGGER TG_Pessoas_Tipo_Usuario BEFORE INSERT OR DELETE ON Pessoas
    FOR EACH ROW EXECUTE FUNCTION vemo_protege_tipo_usuario();
