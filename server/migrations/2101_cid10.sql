-- CID-10 (DATASUS, edition 2008; server/data/SOURCES.md): the chapters, the
-- groups of categories and the subcategories, shipped read-only (the CID-10
-- module refuses every change), and the NTEP intervals, which the maintenance
-- user fills (no public file of them comes with the system).

-- Chapters: CAP is the chapter's Roman numeral (the NTEP report prints
-- "(GRUPO " + CAP + " DA CID-10)"), NUMERO its number, CAT1..CAT2 its
-- categories.
CREATE TABLE IF NOT EXISTS CID10_CAP (
    CAP varchar(5) NOT NULL,
    NUMERO smallint NOT NULL,
    CAT1 varchar(3) NOT NULL,
    CAT2 varchar(3) NOT NULL,
    DESCRICAO varchar(150) NOT NULL,
    DESCRABREV varchar(60),
    CONSTRAINT PK_CID10_CAP PRIMARY KEY (CAP)
);

-- Intervals of categories with their chapter: the groups of the CID-10 (the
-- NTEP report finds an interval's chapter here).
CREATE TABLE IF NOT EXISTS CID10_INTER (
    CAT1 varchar(3) NOT NULL,
    CAT2 varchar(3) NOT NULL,
    CAP varchar(5) NOT NULL,
    DESCRICAO varchar(200),
    DESCRABREV varchar(60),
    CONSTRAINT PK_CID10_INTER PRIMARY KEY (CAT1, CAT2)
);

-- Subcategories (and the categories that have none), the code without its
-- point. RESTRSEXO: "5" both sexes, "3" women only, "1" men only (the
-- published file marks "F", "M" or nothing).
CREATE TABLE IF NOT EXISTS CID10 (
    Cod_CID10 varchar(4) NOT NULL,
    CAT varchar(3) NOT NULL,
    DESCR varchar(300) NOT NULL,
    DESCRABREV varchar(60),
    CLASSIF varchar(1),
    RESTRSEXO varchar(1) NOT NULL,
    CAUSAOBITO varchar(1),
    REFER varchar(60),
    EXCLUIDOS varchar(60),
    CAP varchar(5),
    CONSTRAINT PK_CID10 PRIMARY KEY (Cod_CID10)
);

-- NTEP (Decreto 3.048, Anexo II, Lista C): the CID-10 intervals CAT1..CAT2
-- linked to a CNAE class (its first four digits).
CREATE TABLE IF NOT EXISTS CID10_CNAE (
    Cod_CNAE varchar(4) NOT NULL,
    CAT1 varchar(3) NOT NULL,
    CAT2 varchar(3) NOT NULL,
    CONSTRAINT PK_CID10_CNAE PRIMARY KEY (Cod_CNAE, CAT1, CAT2)
);

CREATE TEMP TABLE Csv_Cid10_Capitulos (
    numero smallint, romano text, cat_inicio text, cat_fim text, descricao text, descricao_abrev text
) ON COMMIT DROP;
COPY Csv_Cid10_Capitulos (numero, romano, cat_inicio, cat_fim, descricao, descricao_abrev)
    FROM 'cid10_capitulos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO CID10_CAP (CAP, NUMERO, CAT1, CAT2, DESCRICAO, DESCRABREV)
SELECT romano, numero, cat_inicio, cat_fim, descricao, descricao_abrev FROM Csv_Cid10_Capitulos
ON CONFLICT (CAP) DO NOTHING;

CREATE TEMP TABLE Csv_Cid10_Grupos (
    cat_inicio text, cat_fim text, descricao text, descricao_abrev text, capitulo smallint
) ON COMMIT DROP;
COPY Csv_Cid10_Grupos (cat_inicio, cat_fim, descricao, descricao_abrev, capitulo)
    FROM 'cid10_grupos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO CID10_INTER (CAT1, CAT2, CAP, DESCRICAO, DESCRABREV)
SELECT G.cat_inicio, G.cat_fim, C.romano, G.descricao, G.descricao_abrev
  FROM Csv_Cid10_Grupos G JOIN Csv_Cid10_Capitulos C ON C.numero = G.capitulo
ON CONFLICT (CAT1, CAT2) DO NOTHING;

CREATE TEMP TABLE Csv_Cid10_Subcategorias (
    codigo text, codigo_pontuado text, categoria text, descricao text, descricao_abrev text, classif text,
    restr_sexo text, causa_obito text, refer text, excluidos text, capitulo smallint
) ON COMMIT DROP;
COPY Csv_Cid10_Subcategorias (codigo, codigo_pontuado, categoria, descricao, descricao_abrev, classif, restr_sexo,
                              causa_obito, refer, excluidos, capitulo)
    FROM 'cid10_subcategorias.csv' WITH (FORMAT csv, HEADER MATCH);
-- An unknown sex mark leaves RESTRSEXO NULL, which stops the migration.
INSERT INTO CID10 (Cod_CID10, CAT, DESCR, DESCRABREV, CLASSIF, RESTRSEXO, CAUSAOBITO, REFER, EXCLUIDOS, CAP)
SELECT S.codigo, S.categoria, S.descricao, S.descricao_abrev, S.classif,
       CASE WHEN S.restr_sexo IS NULL THEN '5' WHEN S.restr_sexo = 'F' THEN '3' WHEN S.restr_sexo = 'M' THEN '1' END,
       S.causa_obito, S.refer, S.excluidos, C.romano
  FROM Csv_Cid10_Subcategorias S LEFT JOIN Csv_Cid10_Capitulos C ON C.numero = S.capitulo
ON CONFLICT (Cod_CID10) DO NOTHING;

-- The main window's searches (2100_pesquisa_indices.sql).
CREATE INDEX IF NOT EXISTS IX_CID10_Pesq_Cod ON CID10 USING gin (vemo_unaccent(lower(CAST(Cod_CID10 AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_CID10_Pesq_DESCR ON CID10 USING gin (vemo_unaccent(lower(CAST(DESCR AS text))) gin_trgm_ops);
