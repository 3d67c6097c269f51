-- The commercial side of the products: services (Tipo_Produto 2) and
-- packages (4) with their category and subcategory and legal framework; the
-- sale values by headcount band and risk degree of each provider company
-- (Prod_VlrGR: a band holds the companies with up to Qtde_Func employees;
-- Prod_Emp's four values apply above the last band); where a product applies
-- by the client company's risk degree (Prod_GrauRisco: Aplicacao 0 not
-- applicable, 1 recommended, 2 mandatory, from Qtde_Func employees on); and
-- the items of a package per provider company (Prod_ItensPac), whose sum the
-- server keeps as the package's value in Prod_Emp.Vlr_Venda.
CREATE TABLE IF NOT EXISTS Ctg_Produtos (
    ID_CtgProduto smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Ctg_Produtos PRIMARY KEY (ID_CtgProduto)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Ctg_Produtos_Descricao ON Ctg_Produtos (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

CREATE TABLE IF NOT EXISTS CtgSub_Produtos (
    ID_SubCtgProduto smallint NOT NULL,
    ID_CtgProduto smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_CtgSub_Produtos PRIMARY KEY (ID_SubCtgProduto),
    CONSTRAINT FK_CtgSub_Produtos_Ctg FOREIGN KEY (ID_CtgProduto) REFERENCES Ctg_Produtos (ID_CtgProduto)
);
CREATE INDEX IF NOT EXISTS IX_CtgSub_Produtos_Ctg ON CtgSub_Produtos (ID_CtgProduto);

ALTER TABLE Produtos
    ADD COLUMN IF NOT EXISTS ID_CtgProduto smallint REFERENCES Ctg_Produtos (ID_CtgProduto),
    ADD COLUMN IF NOT EXISTS ID_SubCtgProduto smallint REFERENCES CtgSub_Produtos (ID_SubCtgProduto),
    ADD COLUMN IF NOT EXISTS ID_EnqLegal smallint REFERENCES Enq_Legais (ID_EnqLegal);
CREATE INDEX IF NOT EXISTS IX_Produtos_CodServico ON Produtos (Cod_Produto) WHERE Tipo_Produto = 2;

CREATE TABLE IF NOT EXISTS Prod_VlrGR (
    ID_Empresa integer NOT NULL,
    ID_Produto integer NOT NULL,
    Qtde_Func smallint NOT NULL,
    Vlr_VendaGR1 numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_VendaGR2 numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_VendaGR3 numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_VendaGR4 numeric(13,2) NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Prod_VlrGR PRIMARY KEY (ID_Empresa, ID_Produto, Qtde_Func),
    CONSTRAINT FK_Prod_VlrGR_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto),
    CONSTRAINT CK_Prod_VlrGR_Qtde CHECK (Qtde_Func > 0)
);

CREATE TABLE IF NOT EXISTS Prod_GrauRisco (
    ID_Produto integer NOT NULL,
    Grau_Risco smallint NOT NULL,
    Aplicacao smallint NOT NULL DEFAULT 0,
    Qtde_Func smallint,
    CONSTRAINT PK_Prod_GrauRisco PRIMARY KEY (ID_Produto, Grau_Risco),
    CONSTRAINT FK_Prod_GrauRisco_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto),
    CONSTRAINT CK_Prod_GrauRisco_Grau CHECK (Grau_Risco BETWEEN 1 AND 4),
    CONSTRAINT CK_Prod_GrauRisco_Aplicacao CHECK (Aplicacao BETWEEN 0 AND 2)
);

CREATE TABLE IF NOT EXISTS Prod_ItensPac (
    ID_Empresa integer NOT NULL,
    ID_Pacote integer NOT NULL,
    ID_Produto integer NOT NULL,
    DscItem varchar(60),
    Qtde smallint NOT NULL,
    Vlr_Venda numeric(13,2),
    Vlr_Unitario numeric(13,2) NOT NULL,
    Vlr_SubTotal numeric(13,2),
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Prod_ItensPac PRIMARY KEY (ID_Empresa, ID_Pacote, ID_Produto),
    CONSTRAINT FK_Prod_ItensPac_Pacote FOREIGN KEY (ID_Pacote) REFERENCES Produtos (ID_Produto),
    CONSTRAINT FK_Prod_ItensPac_Produto FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto),
    CONSTRAINT CK_Prod_ItensPac_Valores CHECK (Qtde > 0 AND Vlr_Unitario > 0)
);
CREATE INDEX IF NOT EXISTS IX_Prod_ItensPac_Produto ON Prod_ItensPac (ID_Produto);
