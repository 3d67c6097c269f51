-- The price table's validity and observation.
ALTER TABLE Tab_Precos
    ADD COLUMN IF NOT EXISTS Dta_Validade date,
    ADD COLUMN IF NOT EXISTS Obs text;
