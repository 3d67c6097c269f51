-- The receivables module lists a company's open instalments due up to a day
-- (its calendar, "Incluir Títulos Atrasados") or in a range of days (its
-- parameters). The company is the title's, the dates the instalment's: with
-- only the due-date index PostgreSQL read every instalment due before the day,
-- settled ones included, and joined them to the company's titles (half a
-- second among 1,000,000 instalments). The open instalments of each title by
-- due date let it go from the company's titles to their open instalments.
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Abertas ON Tit_Parcelas (ID_Titulo, Dta_Vencimento) WHERE Status = 0;
