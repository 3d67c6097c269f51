-- The agents of Tabela 24 that the system ships are exactly those the PPP
-- and the special retirement (the LTCAT) report: they show in both. They
-- shipped in neither (PPP 1 and LTCAT 1); only the agents still so are
-- ticked: a shipped agent whose PPP or LTCAT the installation already set
-- keeps its choice, and an agent the user made is left as it is.
-- Agentes_Marcados keeps the agents ticked, so that a supervisor is told at
-- his next login (a new installation, which has no user yet, has nothing to
-- be told).
--
-- Migration 23300 ticked them in an earlier form, both boxes of every
-- shipped agent whatever the installation had chosen, and kept no list. An
-- installation that ran it (its version is recorded) is ticked no more; its
-- supervisor is told once what that update did (a row without an agent).

CREATE TABLE IF NOT EXISTS Agentes_Marcados (
    ID_Marcacao serial NOT NULL,
    ID_Agente smallint,                -- NULL: every shipped agent, by migration 23300's first form
    Dta_Marcacao timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
    Dta_Aviso timestamp(0),            -- when a supervisor was told (NULL: not yet)
    ID_Usu_Aviso integer,              -- the supervisor told
    CONSTRAINT PK_Agentes_Marcados PRIMARY KEY (ID_Marcacao)
);

DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM vemo_migrations WHERE version = 23300) THEN
        INSERT INTO Agentes_Marcados (ID_Agente) SELECT NULL WHERE EXISTS (SELECT 1 FROM Usu_Cfg);
        RETURN;
    END IF;
    WITH marcados AS (
        UPDATE Agentes A SET PPP = 0, LTCAT = 0
          FROM Agentes_Nocivos N
         WHERE A.tabeSocial = 0 AND A.codFatRis = N.codFatRis AND A.ID_Usu_Cad IS NULL
           AND A.PPP = 1 AND A.LTCAT = 1
        RETURNING A.ID_Agente)
    INSERT INTO Agentes_Marcados (ID_Agente)
    SELECT ID_Agente FROM marcados WHERE EXISTS (SELECT 1 FROM Usu_Cfg);
END
$$;
