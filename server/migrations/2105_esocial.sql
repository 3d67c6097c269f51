-- eSocial tables (layout S-1.3; server/data/SOURCES.md) that the work-accident
-- notice, the addresses, the risk agents, the exams and the absence reasons
-- read. Shipped rows: Status 0 (active) and tabeSocial 0 (the row is the
-- eSocial table's); ids in code order, the counters after them.

-- Tabela 13: parts of the body hit.
CREATE TABLE IF NOT EXISTS ParteAtiginda (
    ID_ParteAtingida smallint NOT NULL,
    codParteAting varchar(10) NOT NULL,
    Descricao varchar(450) NOT NULL,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_ParteAtiginda PRIMARY KEY (ID_ParteAtingida)
);

-- Tabelas 14 and 15: causing agents of a work accident (tpAgenteCausador 1,
-- Tabela 14) and causing agents and situations of an occupational disease
-- (tpAgenteCausador 2, Tabela 15); the notice takes a code of either.
CREATE TABLE IF NOT EXISTS AgenteCausador (
    ID_AgenteCausador smallint NOT NULL,
    codAgntCausador varchar(10) NOT NULL,
    Descricao varchar(250) NOT NULL,
    tpAgenteCausador smallint NOT NULL,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_AgenteCausador PRIMARY KEY (ID_AgenteCausador)
);

-- Tabela 15: the situation that caused the accident or disease, with the
-- table's note on when it applies.
CREATE TABLE IF NOT EXISTS SitGeradora (
    ID_SitGeradora smallint NOT NULL,
    codSitGeradora varchar(10) NOT NULL,
    Descricao varchar(150) NOT NULL,
    Aplicacao text,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_SitGeradora PRIMARY KEY (ID_SitGeradora)
);

-- Tabela 17: nature of the injury (dscLesao is its code, as the event names it).
CREATE TABLE IF NOT EXISTS NatLesao (
    ID_NatLesao smallint NOT NULL,
    dscLesao varchar(10) NOT NULL,
    Descricao varchar(550) NOT NULL,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_NatLesao PRIMARY KEY (ID_NatLesao)
);

-- Kinds of work accident (tpAcid): no public file of them comes with the
-- system; the maintenance user fills it.
CREATE TABLE IF NOT EXISTS CodAcidTrab (
    ID_CodAcidTrab smallint NOT NULL,
    tpAcid varchar(6) NOT NULL,
    Descricao varchar(450) NOT NULL,
    tabeSocial smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_CodAcidTrab PRIMARY KEY (ID_CodAcidTrab)
);

-- Tabela 20: street types; Tipo_End the code as addresses store it.
CREATE TABLE IF NOT EXISTS Tipos_Logradouro (
    Tipo_End varchar(6) NOT NULL,
    Descricao varchar(30) NOT NULL,
    CONSTRAINT PK_Tipos_Logradouro PRIMARY KEY (Tipo_End)
);

-- Tabela 24: harmful agents. codAgNoc the published code (01.01.001);
-- codFatRis the same digits without points, as the risk groups and agents
-- keep it; Grupo_FatRis the code of its group (first four digits + 000).
CREATE TABLE IF NOT EXISTS Agentes_Nocivos (
    codAgNoc varchar(10) NOT NULL,
    codFatRis varchar(9) NOT NULL,
    Grupo_FatRis varchar(9) NOT NULL,
    Descricao varchar(200) NOT NULL,
    Categoria varchar(60),
    Subgrupo varchar(60),
    CONSTRAINT PK_Agentes_Nocivos PRIMARY KEY (codAgNoc)
);

-- Tabela 27: diagnostic procedures; procRealizado the four-digit code.
CREATE TABLE IF NOT EXISTS Proc_Diagnosticos (
    procRealizado varchar(4) NOT NULL,
    Descricao varchar(150) NOT NULL,
    CONSTRAINT PK_Proc_Diagnosticos PRIMARY KEY (procRealizado)
);

-- Tabela 18: absence reasons, the latest version of each code (Vigente "S":
-- in force). The system's absence reasons (MotAfast) are a catalogue of
-- their own; this is the table they come from.
CREATE TABLE IF NOT EXISTS eSocial_MotAfast (
    codMotAfast varchar(2) NOT NULL,
    Descricao varchar(350) NOT NULL,
    Dta_Inicio date,
    Dta_Termino date,
    Cod_Categ varchar(100),
    Vigente varchar(1) NOT NULL,
    CONSTRAINT PK_eSocial_MotAfast PRIMARY KEY (codMotAfast)
);

CREATE TEMP TABLE Csv_Esocial (codigo text, descricao text) ON COMMIT DROP;

COPY Csv_Esocial (codigo, descricao) FROM 'esocial_t13_parte_corpo_atingida.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO ParteAtiginda (ID_ParteAtingida, codParteAting, Descricao, tabeSocial, Status)
SELECT (SELECT COALESCE(max(ID_ParteAtingida), 0) FROM ParteAtiginda) + row_number() OVER (ORDER BY E.codigo),
       E.codigo, E.descricao, 0, 0
  FROM Csv_Esocial E
 WHERE NOT EXISTS (SELECT 1 FROM ParteAtiginda P WHERE P.codParteAting = E.codigo);
TRUNCATE Csv_Esocial;

COPY Csv_Esocial (codigo, descricao) FROM 'esocial_t14_agente_causador_acidente.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO AgenteCausador (ID_AgenteCausador, codAgntCausador, Descricao, tpAgenteCausador, tabeSocial, Status)
SELECT (SELECT COALESCE(max(ID_AgenteCausador), 0) FROM AgenteCausador) + row_number() OVER (ORDER BY E.codigo),
       E.codigo, E.descricao, 1, 0, 0
  FROM Csv_Esocial E
 WHERE NOT EXISTS (SELECT 1 FROM AgenteCausador A WHERE A.codAgntCausador = E.codigo);
TRUNCATE Csv_Esocial;

CREATE TEMP TABLE Csv_Esocial_T15 (codigo text, descricao text, aplicacao text) ON COMMIT DROP;
COPY Csv_Esocial_T15 (codigo, descricao, aplicacao) FROM 'esocial_t15_situacao_geradora.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO AgenteCausador (ID_AgenteCausador, codAgntCausador, Descricao, tpAgenteCausador, tabeSocial, Status)
SELECT (SELECT COALESCE(max(ID_AgenteCausador), 0) FROM AgenteCausador) + row_number() OVER (ORDER BY E.codigo),
       E.codigo, E.descricao, 2, 0, 0
  FROM Csv_Esocial_T15 E
 WHERE NOT EXISTS (SELECT 1 FROM AgenteCausador A WHERE A.codAgntCausador = E.codigo);
INSERT INTO SitGeradora (ID_SitGeradora, codSitGeradora, Descricao, Aplicacao, tabeSocial, Status)
SELECT (SELECT COALESCE(max(ID_SitGeradora), 0) FROM SitGeradora) + row_number() OVER (ORDER BY E.codigo),
       E.codigo, E.descricao, E.aplicacao, 0, 0
  FROM Csv_Esocial_T15 E
 WHERE NOT EXISTS (SELECT 1 FROM SitGeradora S WHERE S.codSitGeradora = E.codigo);

COPY Csv_Esocial (codigo, descricao) FROM 'esocial_t17_natureza_lesao.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO NatLesao (ID_NatLesao, dscLesao, Descricao, tabeSocial, Status)
SELECT (SELECT COALESCE(max(ID_NatLesao), 0) FROM NatLesao) + row_number() OVER (ORDER BY E.codigo),
       E.codigo, E.descricao, 0, 0
  FROM Csv_Esocial E
 WHERE NOT EXISTS (SELECT 1 FROM NatLesao N WHERE N.dscLesao = E.codigo);
TRUNCATE Csv_Esocial;

COPY Csv_Esocial (codigo, descricao) FROM 'esocial_t20_tipos_logradouro.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Tipos_Logradouro (Tipo_End, Descricao)
SELECT codigo, descricao FROM Csv_Esocial
ON CONFLICT (Tipo_End) DO NOTHING;
TRUNCATE Csv_Esocial;

COPY Csv_Esocial (codigo, descricao) FROM 'esocial_t27_procedimentos_diagnosticos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Proc_Diagnosticos (procRealizado, Descricao)
SELECT codigo, descricao FROM Csv_Esocial
ON CONFLICT (procRealizado) DO NOTHING;

CREATE TEMP TABLE Csv_Esocial_T24 (
    codigo text, descricao text, codigo_sem_pontos text, grupo_sem_pontos text, categoria text, subgrupo text
) ON COMMIT DROP;
COPY Csv_Esocial_T24 (codigo, descricao, codigo_sem_pontos, grupo_sem_pontos, categoria, subgrupo)
    FROM 'esocial_t24_agentes_nocivos.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Agentes_Nocivos (codAgNoc, codFatRis, Grupo_FatRis, Descricao, Categoria, Subgrupo)
SELECT codigo, codigo_sem_pontos, grupo_sem_pontos, descricao, categoria, subgrupo FROM Csv_Esocial_T24
ON CONFLICT (codAgNoc) DO NOTHING;

CREATE TEMP TABLE Csv_Esocial_T18 (
    codigo text, descricao text, inicio date, termino date, cod_categ text, vigente text
) ON COMMIT DROP;
COPY Csv_Esocial_T18 (codigo, descricao, inicio, termino, cod_categ, vigente)
    FROM 'esocial_t18_motivos_afastamento.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO eSocial_MotAfast (codMotAfast, Descricao, Dta_Inicio, Dta_Termino, Cod_Categ, Vigente)
SELECT codigo, descricao, inicio, termino, cod_categ, vigente FROM Csv_Esocial_T18
ON CONFLICT (codMotAfast) DO NOTHING;

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_ParteAtingida', COALESCE(max(ID_ParteAtingida), 0) FROM ParteAtiginda
UNION ALL SELECT 0, 'ID_AgenteCausador', COALESCE(max(ID_AgenteCausador), 0) FROM AgenteCausador
UNION ALL SELECT 0, 'ID_SitGeradora', COALESCE(max(ID_SitGeradora), 0) FROM SitGeradora
UNION ALL SELECT 0, 'ID_NatLesao', COALESCE(max(ID_NatLesao), 0) FROM NatLesao
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
