-- NR-5's CIPA sizing (Quadro I, server/data/SOURCES.md): the members of each
-- representation by the NR-4 risk degree of the establishment and its
-- number of employees, read as this schema keeps it:
--
-- - one CIPA group per risk degree, Cod_CIPAGrupo "G01" to "G04" (shown
--   "G-01"), and every CNAE class that has no group yet in the group of its
--   NR-4 degree, so that an activity's CIPA table is the Quadro's column of
--   its degree;
-- - the thirteen bands of a degree in their order; a blank cell of the
--   Quadro (no CIPA: the employer names an NR-5 representative) is 0
--   members;
-- - the last band (5,001 to 10,000) carries the Quadro's last column: each
--   group of Qtde_Acima (2,500) employees above 10,000 adds Efetivos_Acima
--   and Suplentes_Acima. The norm does not say how an incomplete group
--   counts; this system reads one group for each 2,500 employees or part of
--   them (10,001 adds one group, 12,501 two).
--
-- A group whose code an installation already keeps, and a band it already
-- has, is left as it is.

CREATE TEMP TABLE Csv_Nr05_Dimensionamento (
    grau_risco smallint, faixa_min integer, faixa_max integer, efetivos smallint, suplentes smallint
) ON COMMIT DROP;
COPY Csv_Nr05_Dimensionamento (grau_risco, faixa_min, faixa_max, efetivos, suplentes)
    FROM 'nr05_dimensionamento.csv' WITH (FORMAT csv, HEADER MATCH);

CREATE TEMP TABLE Csv_Nr05_Acrescimo_Acima_10000 (
    grau_risco smallint, acima_de integer, grupo_empregados integer, efetivos_por_grupo smallint,
    suplentes_por_grupo smallint
) ON COMMIT DROP;
COPY Csv_Nr05_Acrescimo_Acima_10000 (grau_risco, acima_de, grupo_empregados, efetivos_por_grupo, suplentes_por_grupo)
    FROM 'nr05_acrescimo_acima_10000.csv' WITH (FORMAT csv, HEADER MATCH);

INSERT INTO CIPA_Grupos (ID_CIPAGrupo, Cod_CIPAGrupo, Descricao, Status)
SELECT (SELECT COALESCE(max(ID_CIPAGrupo), 0) FROM CIPA_Grupos) + row_number() OVER (ORDER BY G.grau_risco),
       'G0' || G.grau_risco, 'Grau de risco ' || G.grau_risco || ' (NR-4)', 0
  FROM (SELECT DISTINCT grau_risco FROM Csv_Nr05_Dimensionamento) G
 WHERE NOT EXISTS (SELECT 1 FROM CIPA_Grupos CG WHERE CG.Cod_CIPAGrupo = 'G0' || G.grau_risco);

INSERT INTO CIPA_Dimen (ID_CIPAGrupo, Qtde_De, Qtde_Ate, Qtde_Efetivos, Qtde_Suplentes, Qtde_Acima, Efetivos_Acima,
                        Suplentes_Acima)
SELECT CG.ID_CIPAGrupo, D.faixa_min, D.faixa_max, COALESCE(D.efetivos, 0), COALESCE(D.suplentes, 0),
       A.grupo_empregados, A.efetivos_por_grupo, A.suplentes_por_grupo
  FROM Csv_Nr05_Dimensionamento D
  INNER JOIN CIPA_Grupos CG ON CG.Cod_CIPAGrupo = 'G0' || D.grau_risco
  LEFT JOIN Csv_Nr05_Acrescimo_Acima_10000 A ON A.grau_risco = D.grau_risco AND A.acima_de = D.faixa_max
ON CONFLICT (ID_CIPAGrupo, Qtde_De) DO NOTHING;

UPDATE CNAE_Classes CC SET ID_CIPAGrupo = CG.ID_CIPAGrupo
  FROM CIPA_Grupos CG
 WHERE CC.ID_CIPAGrupo IS NULL AND CG.Cod_CIPAGrupo = 'G0' || CC.Grau_Risco;

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_CIPAGrupo', COALESCE(max(ID_CIPAGrupo), 0) FROM CIPA_Grupos
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
