-- The absence reasons every installation starts with: the codes of eSocial's
-- Tabela 18 (eSocial_MotAfast) that the catalogue does not have yet, after
-- its rows, in code order. Ids 1 and 2 already hold "01" and "03" in the
-- system's own wording. A code no longer in force (Vigente "N") comes
-- disabled (Status 1): absences of the past may name it, new ones cannot
-- choose it. Kind and eSocial flag as the absence-reason form gives a new
-- reason (tpMotAfast 1, tabeSocial 1). A code or a description the
-- catalogue already has (a reason kept by the installation) is not added
-- again: descriptions are unique without regard to case and accents.
INSERT INTO MotAfast (ID_MotAfast, codMotAfast, Descricao, tpMotAfast, tabeSocial, Status, Dta_Cad, Hora_Cad)
SELECT (SELECT COALESCE(max(ID_MotAfast), 0) FROM MotAfast) + row_number() OVER (ORDER BY E.codMotAfast),
       E.codMotAfast, E.Descricao, 1, 1, CASE WHEN E.Vigente = 'S' THEN 0 ELSE 1 END, CURRENT_DATE, LOCALTIME(0)
  FROM eSocial_MotAfast E
 WHERE NOT EXISTS (SELECT 1 FROM MotAfast M
                    WHERE M.codMotAfast = E.codMotAfast
                       OR vemo_chave_texto(M.Descricao) = vemo_chave_texto(E.Descricao));

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_MotAfast', COALESCE(max(ID_MotAfast), 0) FROM MotAfast
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
