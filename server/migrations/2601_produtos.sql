-- Products: exams (Tipo_Produto 0) and vaccines (1) of the catalogues, and
-- later the services and packages of the commercial side; their free texts,
-- the values of each provider company and their prices in the price tables;
-- vaccine makers and vaccination campaigns.

CREATE TABLE IF NOT EXISTS Produtos (
    ID_Produto integer NOT NULL,
    Descricao varchar(100) NOT NULL,
    Tipo_Produto smallint NOT NULL DEFAULT 0,
    Cod_Produto integer,
    procRealizado varchar(4),
    Cod_AMB varchar(10),
    codTUSS varchar(10),
    ID_MatBiologico smallint,
    Sexo smallint NOT NULL DEFAULT 2,
    Obrig_Dem smallint NOT NULL DEFAULT 1,
    -- Vaccines: maker, dose scheme (0 single dose, 1 single dose without
    -- expiry, 2 several doses), the interval of the 2nd to 5th dose and its
    -- unit (0 days, 1 months, 2 years), immunisation period and its unit
    -- (0 months, 1 years), requirement (0 recommended, 1 mandatory), boosters.
    ID_VacFabricante smallint,
    Aplicacao_Dose smallint,
    Nro_Doses smallint,
    Senguda_Dose smallint,
    Terceira_Dose smallint,
    Quarta_Dose smallint,
    Quinta_Dose smallint,
    Uni_SegDose smallint,
    Uni_TerDose smallint,
    Uni_QuaDose smallint,
    Uni_QuiDose smallint,
    Imunizacao smallint,
    Uni_Imunizacao smallint,
    Exigencia smallint,
    Nro_DoseReforco smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Produtos PRIMARY KEY (ID_Produto)
);
-- One name for one product, whatever its kind.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Produtos_Descricao ON Produtos (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';
-- A vaccine code names one vaccine (an exam may carry the same number).
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Produtos_CodVacina ON Produtos (Cod_Produto)
    WHERE Tipo_Produto = 1 AND Cod_Produto IS NOT NULL;
CREATE INDEX IF NOT EXISTS IX_Produtos_Tipo ON Produtos (Tipo_Produto);
CREATE INDEX IF NOT EXISTS IX_Produtos_Descricao_Trgm ON Produtos
    USING gin (vemo_unaccent(lower(CAST(Descricao AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_Proc_Diagnosticos_Descricao_Trgm ON Proc_Diagnosticos
    USING gin (vemo_unaccent(lower(CAST(Descricao AS text))) gin_trgm_ops);

CREATE TABLE IF NOT EXISTS Prod_Ad (
    ID_Produto integer NOT NULL,
    Desc_Comercial text,
    Preparo text,
    Obs text,
    CONSTRAINT PK_Prod_Ad PRIMARY KEY (ID_Produto),
    CONSTRAINT FK_Prod_Ad_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto)
);

CREATE TABLE IF NOT EXISTS Prod_Emp (
    ID_Empresa integer NOT NULL,
    ID_Produto integer NOT NULL,
    ID_TabCodServico smallint,
    Tipo_Valor smallint NOT NULL DEFAULT 0,
    Vlr_Venda numeric(13,2),
    Vlr_VendaGR2 numeric(13,2),
    Vlr_VendaGR3 numeric(13,2),
    Vlr_VendaGR4 numeric(13,2),
    Vlr_Custo numeric(13,2),
    ID_ForPadrao integer,
    CONSTRAINT PK_Prod_Emp PRIMARY KEY (ID_Empresa, ID_Produto),
    CONSTRAINT FK_Prod_Emp_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto)
);

CREATE TABLE IF NOT EXISTS Tab_Precos (
    ID_TabPreco smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Tab_Precos PRIMARY KEY (ID_TabPreco)
);

-- The price of a product in a price table of a provider company; the rows
-- come from the price tables, the product's form edits the values only.
CREATE TABLE IF NOT EXISTS Tab_PrecosProd (
    ID_Empresa integer NOT NULL,
    ID_TabPreco smallint NOT NULL,
    ID_Produto integer NOT NULL,
    Vlr_Venda numeric(13,2),
    Pct_Comissao double precision,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date,
    Hora_Cad time(0),
    CONSTRAINT PK_Tab_PrecosProd PRIMARY KEY (ID_Empresa, ID_TabPreco, ID_Produto),
    CONSTRAINT FK_Tab_PrecosProd_Tab_Precos FOREIGN KEY (ID_TabPreco) REFERENCES Tab_Precos (ID_TabPreco),
    CONSTRAINT FK_Tab_PrecosProd_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto)
);

CREATE TABLE IF NOT EXISTS Vac_Fabricantes (
    ID_VacFabricante smallint NOT NULL,
    Nome varchar(50) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Vac_Fabricantes PRIMARY KEY (ID_VacFabricante)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Vac_Fabricantes_Nome ON Vac_Fabricantes (vemo_chave_texto(Nome))
    WHERE rtrim(Nome) <> '';

CREATE TABLE IF NOT EXISTS Vac_Campanhas (
    ID_VacCampanha integer NOT NULL,
    Descricao varchar(50) NOT NULL,
    ID_Vacina integer,
    Dta_Inicial date,
    Dta_Final date,
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Vac_Campanhas PRIMARY KEY (ID_VacCampanha),
    CONSTRAINT FK_Vac_Campanhas_Produtos FOREIGN KEY (ID_Vacina) REFERENCES Produtos (ID_Produto),
    CONSTRAINT CK_Vac_Campanhas_Periodo CHECK (Dta_Final IS NULL OR Dta_Inicial IS NULL OR Dta_Final >= Dta_Inicial)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Vac_Campanhas_Descricao ON Vac_Campanhas (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

-- Products 1 to 7 are the system's own (the searches of exams leave them
-- out): the users' products are numbered from 8.
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
VALUES (0, 'ID_Produto', 7)
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
