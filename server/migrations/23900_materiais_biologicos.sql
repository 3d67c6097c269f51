-- The exams' biological materials get their entry in the register list and
-- their own rights (module 104 of "Cadastros"), right after the vaccination
-- campaigns: an installation fills the catalogue it ships empty.
UPDATE Vemo_Modulos SET Posicao = Posicao + 1
WHERE ID_Menu = 1 AND Posicao > 7
  AND NOT EXISTS (SELECT 1 FROM Vemo_Modulos WHERE ID_Menu = 1 AND ID_Modulo = 104);

INSERT INTO Vemo_Modulos (ID_Menu, ID_Modulo, Descricao, Posicao) VALUES (1, 104, 'Materiais Biológicos', 8)
ON CONFLICT (ID_Menu, ID_Modulo) DO NOTHING;
