-- The medical specialties recognised by the CFM (server/data/SOURCES.md).
-- Id 1 is occupational medicine ("Medicina do Trabalho"), which the
-- signatures and the professionals' register name on their own ("Médico(a)
-- do Trabalho", "Registro MTb"); id 2 is never offered by the lists, so it
-- gets no row; the other specialties follow from id 3 on in the file's
-- (alphabetical) order, after any row the table already had. A specialty an
-- installation already keeps (compared without case, accents and trailing
-- blanks) is not added again. The longest name has 40 characters.

ALTER TABLE Especialidades ALTER COLUMN Descricao TYPE varchar(50);

CREATE TEMP TABLE Csv_Cfm_Especialidades (ordem serial, nome text) ON COMMIT DROP;
COPY Csv_Cfm_Especialidades (nome) FROM 'cfm_especialidades.csv' WITH (FORMAT csv, HEADER MATCH);

INSERT INTO Especialidades (ID_Especialidade, Descricao, Status)
SELECT 1, C.nome, 0
  FROM Csv_Cfm_Especialidades C
 WHERE C.nome = 'Medicina do Trabalho'
   AND NOT EXISTS (SELECT 1 FROM Especialidades E WHERE E.ID_Especialidade = 1)
   AND NOT EXISTS (SELECT 1 FROM Especialidades E WHERE vemo_chave_texto(E.Descricao) = vemo_chave_texto(C.nome));

INSERT INTO Especialidades (ID_Especialidade, Descricao, Status)
SELECT (SELECT GREATEST(COALESCE(max(ID_Especialidade), 0), 2) FROM Especialidades)
       + row_number() OVER (ORDER BY C.ordem),
       C.nome, 0
  FROM Csv_Cfm_Especialidades C
 WHERE NOT EXISTS (SELECT 1 FROM Especialidades E WHERE vemo_chave_texto(E.Descricao) = vemo_chave_texto(C.nome));

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_Especialidade', COALESCE(max(ID_Especialidade), 0) FROM Especialidades
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
