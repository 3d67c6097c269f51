-- The consulting room's queue of one day at one attendance unit: the day's
-- attendances of the unit (of one doctor), and the day's exams of one kind
-- done at the unit (of one professional).
CREATE INDEX IF NOT EXISTS IX_Atendimentos_Fila ON Atendimentos (ID_UnidAtend, Dta_Cad, ID_Medico);
CREATE INDEX IF NOT EXISTS IX_Atend_Exames_Fila ON Atend_Exames (ID_UnidAtend, Dta_Cad, ID_Exame, ID_Profissional);
