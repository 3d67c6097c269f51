-- The employee counts of the contract invoicing and of the financial
-- statement take each admission's latest occupation and then its row by
-- ID_Ocupacao alone: without this index every count read the whole table.
CREATE INDEX IF NOT EXISTS IX_Func_Lotacoes_Ocupacao ON Func_Lotacoes (ID_Ocupacao);
