-- A person's sex may be unknown (an upload's sheet that does not say it):
-- empty, not male by default.
ALTER TABLE Pess_Fisica ALTER COLUMN Sexo DROP NOT NULL;
