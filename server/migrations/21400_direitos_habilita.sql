-- A module or resource that is only an action has one enable box in the
-- rights editor; the statements that use it check view, edit, insert and
-- delete. The box now writes the four flags with the access flag: the rows
-- written before, by the box or otherwise, take them from the access flag,
-- so that what the editor shows is what holds.

UPDATE Usu_PerfModulos U SET Consultar = U.CA, Alterar = U.CA, Incluir = U.CA, Excluir = U.CA
FROM Vemo_Modulos M
WHERE M.ID_Menu = U.ID_Menu AND M.ID_Modulo = U.ID_Modulo AND M.Habilita = 1;

UPDATE Vemo_PerfModulos U SET Consultar = U.CA, Alterar = U.CA, Incluir = U.CA, Excluir = U.CA
FROM Vemo_Modulos M
WHERE M.ID_Menu = U.ID_Menu AND M.ID_Modulo = U.ID_Modulo AND M.Habilita = 1;

UPDATE Usu_PerfRecursos U SET Consultar = U.CA, Alterar = U.CA, Incluir = U.CA, Excluir = U.CA
FROM Vemo_Recursos R
WHERE R.ID_Menu = U.ID_Menu AND R.ID_Modulo = U.ID_Modulo AND R.ID_Recurso = U.ID_Recurso AND R.Habilita = 1;

UPDATE Vemo_PerfRecursos U SET Consultar = U.CA, Alterar = U.CA, Incluir = U.CA, Excluir = U.CA
FROM Vemo_Recursos R
WHERE R.ID_Menu = U.ID_Menu AND R.ID_Modulo = U.ID_Modulo AND R.ID_Recurso = U.ID_Recurso AND R.Habilita = 1;
