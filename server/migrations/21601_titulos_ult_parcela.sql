-- The last instalment number a title ever gave: a new instalment takes the
-- next one, so a number of a deleted instalment is never given again (a bank
-- payment of its old slip would otherwise settle the new one).
ALTER TABLE Titulos ADD COLUMN IF NOT EXISTS Ult_Parcela INTEGER;
UPDATE Titulos T SET Ult_Parcela = (SELECT max(Parcela) FROM Tit_Parcelas TP WHERE TP.ID_Titulo = T.ID_Titulo)
    WHERE Ult_Parcela IS NULL;
