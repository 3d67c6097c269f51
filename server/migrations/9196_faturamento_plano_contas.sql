-- The chart-of-accounts entry of the receivable titles that the invoicing of
-- contracts and orders writes, per provider company (none: the titles go
-- without an entry).
ALTER TABLE Emp_Cfg ADD COLUMN IF NOT EXISTS ID_PlaContaContratos integer;
ALTER TABLE Emp_Cfg DROP CONSTRAINT IF EXISTS FK_Emp_Cfg_PlaContaContratos;
ALTER TABLE Emp_Cfg ADD CONSTRAINT FK_Emp_Cfg_PlaContaContratos FOREIGN KEY (ID_PlaContaContratos)
    REFERENCES Pla_Contas (ID_PlaConta);
