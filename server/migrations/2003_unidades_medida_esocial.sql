-- The units of measure of the eSocial exposure event (its unMed domain),
-- shipped so that a risk's quantitative evaluation has its unit from the
-- first day. A unit whose code or name the catalogue already has is left as
-- the user keeps it. Tipo_Unidade 2: environment measurements.
CREATE TEMP TABLE Csv_UnMed (codigo text, descricao text, abreviatura text) ON COMMIT DROP;
COPY Csv_UnMed (codigo, descricao, abreviatura) FROM 'esocial_s2240_unmed.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Uni_Medida (ID_UniMedida, Descricao, Descricao_Abrev, unMed, Tipo_Unidade, Status)
SELECT (SELECT COALESCE(max(ID_UniMedida), 0) FROM Uni_Medida) + row_number() OVER (ORDER BY C.codigo::smallint),
       C.descricao, NULLIF(C.abreviatura, ''), C.codigo::smallint, 2, 0
  FROM Csv_UnMed C
 WHERE NOT EXISTS (SELECT 1 FROM Uni_Medida U WHERE U.unMed = C.codigo::smallint
                      OR vemo_chave_texto(U.Descricao) = vemo_chave_texto(C.descricao));
-- A new unit never takes a shipped unit's id.
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_UniMedida', max(ID_UniMedida) FROM Uni_Medida HAVING max(ID_UniMedida) IS NOT NULL
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
