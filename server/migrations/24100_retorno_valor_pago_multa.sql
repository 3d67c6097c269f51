-- A return's reading keeps what the payer paid apart from what the bank
-- credited (the credit is net of the bank's fee), and the fine the bank
-- gives apart from the interest.
ALTER TABLE Tit_ParcOcorrencias ADD COLUMN IF NOT EXISTS Vlr_Pago numeric(13,2);
ALTER TABLE Tit_ParcOcorrencias ADD COLUMN IF NOT EXISTS Vlr_MultaBx numeric(13,2) NOT NULL DEFAULT 0;
