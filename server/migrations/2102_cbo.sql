-- CBO 2002 (Ministry of Labour; server/data/SOURCES.md): the families, the
-- occupations and their synonyms, which are the job functions (Funcoes) that
-- carry an occupation's code. Shipped rows have no creation audit; new rows
-- take their ids from the counters, which start after the shipped ones.

-- Families: the first four digits of an occupation's code. The published
-- file gives the title only; the description memos are the maintenance
-- user's.
CREATE TABLE IF NOT EXISTS CBO_Familia (
    Cod_Familia varchar(4) NOT NULL,
    Tit_Familia text,
    Descr_Familia text,
    Cond_Exerc text,
    Form_Exp text,
    Descr_Excecao text,
    CONSTRAINT PK_CBO_Familia PRIMARY KEY (Cod_Familia)
);

-- Occupations: Cod_CBO the six digits. Versao: the table's version shown
-- when above 0 (none for the shipped rows: the source gives none).
CREATE TABLE IF NOT EXISTS CBO_Ocupacoes (
    ID_CBO integer NOT NULL,
    Cod_CBO varchar(6) NOT NULL,
    Sgl_Ocup varchar(3),
    Cod_GH varchar(3),
    Cod_Gp_Base_CIUO88 varchar(4),
    Nom_Ocup varchar(150) NOT NULL,
    Versao smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_CBO_Ocupacoes PRIMARY KEY (ID_CBO),
    CONSTRAINT UQ_CBO_Ocupacoes_Cod_CBO UNIQUE (Cod_CBO)
);

-- Job functions: the synonyms of the CBO under their occupation's code, and
-- the functions the provider adds.
CREATE TABLE IF NOT EXISTS Funcoes (
    ID_Funcao integer NOT NULL,
    CONSTRAINT PK_Funcoes PRIMARY KEY (ID_Funcao)
);
ALTER TABLE Funcoes
    ADD COLUMN IF NOT EXISTS Descricao varchar(100),
    ADD COLUMN IF NOT EXISTS Cod_CBO varchar(6),
    ADD COLUMN IF NOT EXISTS Status smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Dta_Cad date,
    ADD COLUMN IF NOT EXISTS Hora_Cad time(0),
    ADD COLUMN IF NOT EXISTS ID_Usu_Cad integer;
CREATE INDEX IF NOT EXISTS IX_Funcoes_Cod_CBO ON Funcoes (Cod_CBO);

CREATE TEMP TABLE Csv_Cbo_Familias (codigo text, titulo text) ON COMMIT DROP;
COPY Csv_Cbo_Familias (codigo, titulo) FROM 'cbo2002_familias.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO CBO_Familia (Cod_Familia, Tit_Familia)
SELECT codigo, titulo FROM Csv_Cbo_Familias
ON CONFLICT (Cod_Familia) DO NOTHING;

CREATE TEMP TABLE Csv_Cbo_Ocupacoes (codigo text, codigo_formatado text, titulo text, familia text) ON COMMIT DROP;
COPY Csv_Cbo_Ocupacoes (codigo, codigo_formatado, titulo, familia)
    FROM 'cbo2002_ocupacoes.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup, Status)
SELECT (SELECT COALESCE(max(ID_CBO), 0) FROM CBO_Ocupacoes) + row_number() OVER (ORDER BY O.codigo),
       O.codigo, O.titulo, 0
  FROM Csv_Cbo_Ocupacoes O
 WHERE NOT EXISTS (SELECT 1 FROM CBO_Ocupacoes C WHERE C.Cod_CBO = O.codigo);

-- Synonyms in the file's order (by occupation).
CREATE TEMP TABLE Csv_Cbo_Sinonimos (Linha serial, codigo_ocupacao text, titulo text) ON COMMIT DROP;
COPY Csv_Cbo_Sinonimos (codigo_ocupacao, titulo) FROM 'cbo2002_sinonimos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Funcoes (ID_Funcao, Descricao, Cod_CBO, Status)
SELECT (SELECT COALESCE(max(ID_Funcao), 0) FROM Funcoes) + row_number() OVER (ORDER BY S.Linha),
       S.titulo, S.codigo_ocupacao, 0
  FROM Csv_Cbo_Sinonimos S
 WHERE NOT EXISTS (SELECT 1 FROM Funcoes F WHERE F.Cod_CBO = S.codigo_ocupacao AND F.Descricao = S.titulo);

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_CBO', COALESCE(max(ID_CBO), 0) FROM CBO_Ocupacoes
UNION ALL
SELECT 0, 'ID_Funcao', COALESCE(max(ID_Funcao), 0) FROM Funcoes
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);

CREATE INDEX IF NOT EXISTS IX_CBO_Ocupacoes_Pesq_Cod ON CBO_Ocupacoes
    USING gin (vemo_unaccent(lower(CAST(Cod_CBO AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_CBO_Ocupacoes_Pesq_Nom ON CBO_Ocupacoes
    USING gin (vemo_unaccent(lower(CAST(Nom_Ocup AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_Funcoes_Pesq_Descricao ON Funcoes
    USING gin (vemo_unaccent(lower(CAST(Descricao AS text))) gin_trgm_ops);
