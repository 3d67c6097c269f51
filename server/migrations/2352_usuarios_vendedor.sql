-- A seller's tables (the user's page "Comissões e Metas"): the commission per
-- service or product, the commission per billing band (Vlr_Faixa: the upper
-- limit of billing for its percentages), the goals per period and the sales
-- regions. The descriptions shown beside products and regions are their
-- catalogues' own.

CREATE TABLE IF NOT EXISTS Usu_VdrComProd (
    ID_Usuario integer NOT NULL,
    ID_Produto integer NOT NULL,
    Pct_Comissao double precision NOT NULL DEFAULT 0,
    Pct_MaxDesconto double precision NOT NULL DEFAULT 0,
    Pct_AbatComissao double precision NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_VdrComProd PRIMARY KEY (ID_Usuario, ID_Produto)
);

CREATE TABLE IF NOT EXISTS Usu_VdrComFaixas (
    ID_Usuario integer NOT NULL,
    Vlr_Faixa numeric(13,2) NOT NULL,
    Pct_Comissao double precision NOT NULL DEFAULT 0,
    Pct_MaxDesconto double precision NOT NULL DEFAULT 0,
    Pct_AbatComissao double precision NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_VdrComFaixas PRIMARY KEY (ID_Usuario, Vlr_Faixa)
);

CREATE TABLE IF NOT EXISTS Usu_VdrMetas (
    ID_Usuario integer NOT NULL,
    Dta_Inicial date NOT NULL,
    Dta_Final date,
    Vlr_Meta numeric(13,2) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_VdrMetas PRIMARY KEY (ID_Usuario, Dta_Inicial)
);

CREATE TABLE IF NOT EXISTS Usu_VdrRegioes (
    ID_Usuario integer NOT NULL,
    ID_Regiao integer NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_VdrRegioes PRIMARY KEY (ID_Usuario, ID_Regiao)
);
