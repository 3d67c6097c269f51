-- A login is one user's: compared as the login compares them (without case,
-- accents and trailing blanks), two users never hold the same one, even when
-- two supervisors save it at the same moment. An installation that already
-- holds such a pair keeps it (the login finds the first password that
-- matches) until a supervisor renames one; the log says which.
DO $$
DECLARE
    dup text;
BEGIN
    SELECT string_agg(Usuario, ', ' ORDER BY Usuario) INTO dup
    FROM (SELECT min(Usuario) AS Usuario FROM Usu_Cfg
          WHERE btrim(COALESCE(Usuario, '')) <> ''
          GROUP BY vemo_chave_texto(Usuario) HAVING count(*) > 1) d;
    IF dup IS NULL THEN
        CREATE UNIQUE INDEX IF NOT EXISTS UQ_Usu_Cfg_Usuario ON Usu_Cfg (vemo_chave_texto(Usuario))
            WHERE btrim(COALESCE(Usuario, '')) <> '';
    ELSE
        RAISE NOTICE 'logins usados por mais de um usuário, mantidos sem o índice único até que um deles mude: %', dup;
    END IF;
END
$$;
