-- The municipalities of IBGE and the countries of eSocial (Tabela 06)
-- (server/data/SOURCES.md).

-- Municipios (created with the shared tables, 0004): Cod_Municipio the
-- seven-digit IBGE code.
CREATE TEMP TABLE Csv_Municipios (
    codigo_ibge integer, codigo_ibge6 text, nome text, uf text, codigo_uf text, capital text, codigo_siafi text,
    ddd text, latitude text, longitude text, fuso_horario text
) ON COMMIT DROP;
COPY Csv_Municipios (codigo_ibge, codigo_ibge6, nome, uf, codigo_uf, capital, codigo_siafi, ddd, latitude, longitude,
                     fuso_horario)
    FROM 'ibge_municipios.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Municipios (Cod_Municipio, Nome, UF)
SELECT codigo_ibge, nome, uf FROM Csv_Municipios
ON CONFLICT (Cod_Municipio) DO NOTHING;

CREATE INDEX IF NOT EXISTS IX_Municipios_Pesq_Nome ON Municipios
    USING gin (vemo_unaccent(lower(CAST(Nome AS text))) gin_trgm_ops);

-- Countries: Cod_Pais the eSocial code (105 Brasil); Dta_Criacao and
-- Dta_Extincao as the table gives them (empty: none).
CREATE TABLE IF NOT EXISTS Paises (
    Cod_Pais smallint NOT NULL,
    Descricao varchar(60) NOT NULL,
    Dta_Criacao date,
    Dta_Extincao date,
    CONSTRAINT PK_Paises PRIMARY KEY (Cod_Pais)
);
CREATE TEMP TABLE Csv_Paises (codigo smallint, nome text, data_criacao date, data_extincao date) ON COMMIT DROP;
COPY Csv_Paises (codigo, nome, data_criacao, data_extincao) FROM 'esocial_t06_paises.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Paises (Cod_Pais, Descricao, Dta_Criacao, Dta_Extincao)
SELECT codigo, nome, data_criacao, data_extincao FROM Csv_Paises
ON CONFLICT (Cod_Pais) DO NOTHING;
