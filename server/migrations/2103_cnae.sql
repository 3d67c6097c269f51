-- CNAE 2.3 (IBGE/CONCLA) with the NR-4 risk degree of each class
-- (server/data/SOURCES.md), and the NR-5 CIPA sizing, which the maintenance
-- user fills (no public file of it comes with the system).

-- Activities: the subclasses, Cod_CNAE the seven digits. Grau_Risco: the
-- NR-4 degree of the subclass's class. Pct_RAT: the RAT percentage, empty
-- until known. Versao 23: CNAE 2.3.
CREATE TABLE IF NOT EXISTS CNAE (
    ID_CNAE integer NOT NULL,
    Cod_CNAE varchar(7) NOT NULL,
    Descricao varchar(200) NOT NULL,
    Grau_Risco smallint NOT NULL,
    Pct_RAT double precision,
    Versao smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_CNAE PRIMARY KEY (ID_CNAE),
    CONSTRAINT UQ_CNAE_Cod_CNAE UNIQUE (Cod_CNAE)
);

-- CIPA groups of NR-5 (Cod_CIPAGrupo such as "C18", shown "C-18") and the
-- members per band of employees of each group.
CREATE TABLE IF NOT EXISTS CIPA_Grupos (
    ID_CIPAGrupo smallint NOT NULL,
    Cod_CIPAGrupo varchar(4) NOT NULL,
    Descricao varchar(150),
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_CIPA_Grupos PRIMARY KEY (ID_CIPAGrupo)
);

-- One row per band Qtde_De..Qtde_Ate; the last band of a group also says how
-- many members each further Qtde_Acima employees add.
CREATE TABLE IF NOT EXISTS CIPA_Dimen (
    ID_CIPAGrupo smallint NOT NULL,
    Qtde_De integer NOT NULL,
    Qtde_Ate integer,
    Qtde_Efetivos smallint NOT NULL DEFAULT 0,
    Qtde_Suplentes smallint NOT NULL DEFAULT 0,
    Qtde_Acima integer,
    Efetivos_Acima smallint,
    Suplentes_Acima smallint,
    CONSTRAINT PK_CIPA_Dimen PRIMARY KEY (ID_CIPAGrupo, Qtde_De),
    CONSTRAINT FK_CIPA_Dimen_Grupo FOREIGN KEY (ID_CIPAGrupo) REFERENCES CIPA_Grupos (ID_CIPAGrupo)
);

-- Classes: Cod_CNAEClasse the five digits (the first five of a subclass's
-- code), with the NR-4 degree and the CIPA group.
CREATE TABLE IF NOT EXISTS CNAE_Classes (
    Cod_CNAEClasse varchar(5) NOT NULL,
    Descricao varchar(200) NOT NULL,
    Grau_Risco smallint NOT NULL,
    ID_CIPAGrupo smallint,
    CONSTRAINT PK_CNAE_Classes PRIMARY KEY (Cod_CNAEClasse),
    CONSTRAINT FK_CNAE_Classes_CIPA FOREIGN KEY (ID_CIPAGrupo) REFERENCES CIPA_Grupos (ID_CIPAGrupo)
);

CREATE TEMP TABLE Csv_Nr04_Grau_Risco (classe text, classe_digitos text, denominacao text, grau_risco smallint)
    ON COMMIT DROP;
COPY Csv_Nr04_Grau_Risco (classe, classe_digitos, denominacao, grau_risco)
    FROM 'nr04_grau_risco_cnae.csv' WITH (FORMAT csv, HEADER MATCH);

CREATE TEMP TABLE Csv_Cnae_Classes (classe text, classe_digitos text, descricao text, grupo text, divisao text, secao text)
    ON COMMIT DROP;
COPY Csv_Cnae_Classes (classe, classe_digitos, descricao, grupo, divisao, secao)
    FROM 'cnae23_classes.csv' WITH (FORMAT csv, HEADER MATCH);
-- A class without its degree leaves Grau_Risco NULL, which stops the migration.
INSERT INTO CNAE_Classes (Cod_CNAEClasse, Descricao, Grau_Risco)
SELECT C.classe_digitos, C.descricao, R.grau_risco
  FROM Csv_Cnae_Classes C LEFT JOIN Csv_Nr04_Grau_Risco R ON R.classe_digitos = C.classe_digitos
ON CONFLICT (Cod_CNAEClasse) DO NOTHING;

CREATE TEMP TABLE Csv_Cnae_Subclasses (
    subclasse text, subclasse_digitos text, descricao text, classe text, classe_digitos text, grupo text,
    divisao text, secao text
) ON COMMIT DROP;
COPY Csv_Cnae_Subclasses (subclasse, subclasse_digitos, descricao, classe, classe_digitos, grupo, divisao, secao)
    FROM 'cnae23_subclasses.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO CNAE (ID_CNAE, Cod_CNAE, Descricao, Grau_Risco, Versao, Status)
SELECT (SELECT COALESCE(max(ID_CNAE), 0) FROM CNAE) + row_number() OVER (ORDER BY S.subclasse_digitos),
       S.subclasse_digitos, S.descricao, R.grau_risco, 23, 0
  FROM Csv_Cnae_Subclasses S LEFT JOIN Csv_Nr04_Grau_Risco R ON R.classe_digitos = S.classe_digitos
 WHERE NOT EXISTS (SELECT 1 FROM CNAE C WHERE C.Cod_CNAE = S.subclasse_digitos);

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_CNAE', COALESCE(max(ID_CNAE), 0) FROM CNAE
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);

CREATE INDEX IF NOT EXISTS IX_CNAE_Pesq_Cod ON CNAE USING gin (vemo_unaccent(lower(CAST(Cod_CNAE AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_CNAE_Pesq_Descricao ON CNAE
    USING gin (vemo_unaccent(lower(CAST(Descricao AS text))) gin_trgm_ops);
