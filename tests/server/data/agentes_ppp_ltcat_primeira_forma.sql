-- Migration 23300 as installations of the release before ran it: it ticked
-- both boxes of every shipped agent. The tests make such an installation with it.

-- The agents of Tabela 24 that the system ships are exactly those the PPP
-- and the special retirement (the LTCAT) report: they show in both. An
-- agent the user made is left as it is.
UPDATE Agentes A SET PPP = 0, LTCAT = 0
  FROM Agentes_Nocivos N
 WHERE A.tabeSocial = 0 AND A.codFatRis = N.codFatRis AND A.ID_Usu_Cad IS NULL
   AND (A.PPP IS DISTINCT FROM 0 OR A.LTCAT IS DISTINCT FROM 0);
