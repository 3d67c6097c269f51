-- The origin of a position's risk on a map surveyed by homogeneous exposure
-- groups: Orig_GHE 1 the row is the copy of its environment's group risk
-- (ID_Cargo 0) that finishing the PPRA made, 0 the position's own row. A new
-- finish replaces the copies and keeps the position's own rows.
ALTER TABLE Cli_MRRiscos ADD COLUMN IF NOT EXISTS Orig_GHE smallint NOT NULL DEFAULT 0;

-- The copies made before the column: on a map by groups the PPRA's survey
-- rows of a position in the initial survey come only from the copy (the PPRA
-- enters its risks on the environment, the LTCAT its own as Orig_Registro 2).
UPDATE Cli_MRRiscos R SET Orig_GHE = 1
    FROM Cli_MapRiscos CMR
    WHERE CMR.ID_MapRisco = R.ID_MapRisco AND CMR.tpLevFatRiscos = 1
      AND R.ID_Cargo <> 0 AND R.ID_Levantamento = 0 AND R.tpLevFatRiscos = 0 AND R.Orig_Registro = 1
      AND R.Orig_GHE = 0;
