-- A resource with four boxes in the rights editor (view, edit, insert,
-- delete) is reached while it grants view: the forms ask for its access
-- flag (the client's pages "Comercial", "Financeiro" and "Operacional"), and
-- the editor now writes it with the view box. The rows written before take
-- it from their view flag, so that what the editor shows is what holds.

UPDATE Usu_PerfRecursos U SET CA = U.Consultar
FROM Vemo_Recursos R
WHERE R.ID_Menu = U.ID_Menu AND R.ID_Modulo = U.ID_Modulo AND R.ID_Recurso = U.ID_Recurso AND R.Habilita = 0
  AND U.CA IS DISTINCT FROM U.Consultar;

UPDATE Vemo_PerfRecursos U SET CA = U.Consultar
FROM Vemo_Recursos R
WHERE R.ID_Menu = U.ID_Menu AND R.ID_Modulo = U.ID_Modulo AND R.ID_Recurso = U.ID_Recurso AND R.Habilita = 0
  AND U.CA IS DISTINCT FROM U.Consultar;
