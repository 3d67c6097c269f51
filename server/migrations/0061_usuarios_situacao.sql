-- A user's Status (0 may log in, else blocked) changes only through
-- statements of a role that may update Pessoas.Usuario (the server's own,
-- after the users' register checked the caller's rights): another role may
-- still change the Status of people who are not users (clients, employees,
-- contacts), but blocking a user, or letting a blocked one in again, is the
-- users' register's. Inserting or deleting a user is refused already
-- (vemo_protege_tipo_usuario), so a user cannot be re-created with another
-- Status either.
CREATE OR REPLACE FUNCTION vemo_protege_situacao_usuario() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT has_column_privilege(TG_RELID, 'usuario', 'UPDATE') THEN
        RAISE EXCEPTION 'A situação de um usuário do sistema só pode ser alterada no cadastro de usuários.'
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS TG_Pessoas_Situacao_Usuario ON Pessoas;
CREATE TRIGGER TG_Pessoas_Situacao_Usuario BEFORE UPDATE OF Status ON Pessoas
    FOR EACH ROW WHEN (OLD.Usuario <> 0 AND NEW.Status IS DISTINCT FROM OLD.Status)
    EXECUTE FUNCTION vemo_protege_situacao_usuario();
