-- The receivables module lists a company's open instalments due up to a day
-- (its calendar, "Incluir Títulos Atrasados") or in a range of days (its
-- parameters). The company is the title's, the dates the instalment's: with
-- only the due-date index PostgreSQL read every instalment due before the day,
-- settled ones included, and joined them to the company's titles (half a
-- second among 1,000,000 instalments). The open instalments of each title by
-- due date let it go from the company's titles to their open instalments.
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Abertas ON Tit_Parcelas (ID_Titulo, Dta_Vencimento) WHERE Status = 0;

-- Those searches then take a few milliseconds of work, but the planner split
-- them over a parallel worker, whose start took 350 to 450 ms on a busy
-- server: the titles' statements read one company's rows, and run without
-- parallel workers.
ALTER TABLE Titulos SET (parallel_workers = 0);
ALTER TABLE Tit_Parcelas SET (parallel_workers = 0);
