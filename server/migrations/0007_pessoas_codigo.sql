-- The sequential code of a person's record (shown as "Código Cliente"),
-- which the person datasets and the person pre-check carry.
ALTER TABLE Pessoas ADD COLUMN IF NOT EXISTS Cod_Cliente integer;
