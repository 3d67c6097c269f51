-- The base price table ships with the installation: a client, quote or
-- attendance without a table of its own takes the prices of table 1, and
-- the tables a user makes are numbered from 4 on (2 and 3 stay reserved), so
-- none of them becomes a fixed table. An installation that already has a
-- table 1 keeps it.
INSERT INTO Tab_Precos (ID_TabPreco, Descricao, Status, Dta_Cad, Hora_Cad)
VALUES (1, 'Tabela Base', 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT DO NOTHING;
