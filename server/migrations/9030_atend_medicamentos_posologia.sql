-- The dosage the doctor writes for a medicine of an attendance's
-- prescription; when empty, the prescription prints the catalogue's default
-- dosage (Medicamentos.Posologia).
ALTER TABLE Atend_Medicamentos ADD COLUMN IF NOT EXISTS Posologia text;
