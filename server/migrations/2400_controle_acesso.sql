-- The access rights editor draws a row per module and resource of the
-- reference tables: four boxes (view, edit, insert, delete) or, for the
-- modules and resources that are only an action, one enable box. Habilita 1
-- marks the latter.

ALTER TABLE Vemo_Modulos ADD COLUMN IF NOT EXISTS Habilita smallint NOT NULL DEFAULT 0;
ALTER TABLE Vemo_Recursos ADD COLUMN IF NOT EXISTS Habilita smallint NOT NULL DEFAULT 0;

UPDATE Vemo_Modulos SET Habilita = 1 WHERE (ID_Menu, ID_Modulo) IN (
    (2, 302),
    (3, 305), (3, 43),
    (4, 324), (4, 325), (4, 326), (4, 327), (4, 328),
    (5, 340), (5, 341), (5, 342),
    (6, 350),
    (7, 360), (7, 361), (7, 365), (7, 366),
    (8, 380), (8, 381), (8, 382), (8, 383), (8, 384), (8, 385), (8, 386), (8, 387), (8, 388), (8, 403), (8, 404),
    (9, 405),
    (10, 410), (10, 411),
    (30, 203));

UPDATE Vemo_Recursos SET Habilita = 1 WHERE (ID_Menu, ID_Modulo) IN (
    (2, 301), (3, 307), (3, 308), (4, 324), (4, 327), (7, 362), (7, 363), (7, 364), (7, 365), (30, 200));
UPDATE Vemo_Recursos SET Habilita = 1 WHERE ID_Menu = 4 AND ID_Modulo = 320 AND ID_Recurso IN (1, 2, 5, 6, 7, 8, 10, 11);

-- Two profiles cannot share a description.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Vemo_Perfis_Descricao ON Vemo_Perfis (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';
