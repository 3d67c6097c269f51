-- The suppliers' own rows beside their person: the settings row (what kind
-- of supplier it is and, for a laboratory, its attendance parameters) and the
-- price lists of the exams and services each supplier performs for a provider
-- company. The flags of For_Cfg read 0 as yes and 1 as no ("Laboratorio = 0"
-- selects the laboratories).

CREATE TABLE IF NOT EXISTS For_Cfg (
    ID_Fornecedor integer NOT NULL,
    Laboratorio smallint NOT NULL DEFAULT 1,
    Engenharia smallint NOT NULL DEFAULT 1,
    Atend_Hora_Ini smallint DEFAULT 800,
    Atend_Inter_Ini smallint DEFAULT 1200,
    Atend_Inter_Fin smallint DEFAULT 1300,
    Atend_Hora_Fin smallint DEFAULT 1800,
    Atend_Intervalo smallint DEFAULT 5,
    Atend_Max_Manha smallint DEFAULT 150,
    Atend_Max_Tarde smallint DEFAULT 150,
    Cons_Agen_Prz smallint DEFAULT 5,
    Cons_Canc_Prz smallint DEFAULT 2,
    CONSTRAINT PK_For_Cfg PRIMARY KEY (ID_Fornecedor),
    CONSTRAINT FK_For_Cfg_Pessoa FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

-- One row per provider company, supplier and product: exams (Tipo_Produto 0,
-- described in DscExame) and services and products (2, in DscProduto).
CREATE TABLE IF NOT EXISTS For_Produtos (
    ID_Empresa integer NOT NULL,
    ID_Fornecedor integer NOT NULL,
    ID_Produto integer NOT NULL,
    DscExame varchar(100),
    DscProduto varchar(100),
    Vlr_Custo numeric(13,2),
    Vlr_Venda numeric(13,2),
    Coberto smallint NOT NULL DEFAULT 1,
    Tipo_Produto smallint,
    CONSTRAINT PK_For_Produtos PRIMARY KEY (ID_Empresa, ID_Fornecedor, ID_Produto),
    CONSTRAINT FK_For_Produtos_Fornecedor FOREIGN KEY (ID_Fornecedor) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE,
    CONSTRAINT FK_For_Produtos_Produto FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto)
);

CREATE INDEX IF NOT EXISTS IX_For_Produtos_Produto ON For_Produtos (ID_Produto);
