-- Service orders of a provider company: one piece of work for a client
-- company, numbered per company (Nro_Seq under "ID_OS"). ID_Local 0 is the
-- client itself, any other value a site of the client (Cli_Lotacoes,
-- Tipo_Lotacao 1). ID_Pedido is the order the work belongs to, as typed.
-- Prioridade: 0 low, 1 normal, 2 high. Status: 0 not started, 1 in progress,
-- 2 concluded (only through a save that passes the conclusion checks, which
-- also sets Concluido, the completion percentage, to 100).
CREATE TABLE IF NOT EXISTS OS (
    ID_Empresa integer NOT NULL,
    ID_OS integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Local integer NOT NULL DEFAULT 0,
    ID_Pedido integer,
    ID_Contato integer,
    ID_Responsavel integer,
    Dta_Cad date,
    Hora_Cad time(0),
    Dta_Inicio date,
    Hora_Inicio time(0),
    Dta_Previsao date,
    Dta_Conclusao date,
    Hora_Conclusao time(0),
    Concluido double precision NOT NULL DEFAULT 0,
    Dta_Entrega date,
    Prioridade smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    CONSTRAINT PK_OS PRIMARY KEY (ID_Empresa, ID_OS),
    CONSTRAINT FK_OS_Cliente FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_OS_Contato FOREIGN KEY (ID_Contato) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_OS_Responsavel FOREIGN KEY (ID_Responsavel) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_OS_Concluido CHECK (Concluido BETWEEN 0 AND 100),
    CONSTRAINT CK_OS_Prioridade CHECK (Prioridade BETWEEN 0 AND 2),
    CONSTRAINT CK_OS_Status CHECK (Status BETWEEN 0 AND 2)
);
-- The desk's service orders of a client.
CREATE INDEX IF NOT EXISTS IX_OS_Cliente ON OS (ID_Empresa, ID_Cliente);

-- The request and the measures taken.
CREATE TABLE IF NOT EXISTS OS_Obs (
    ID_Empresa integer NOT NULL,
    ID_OS integer NOT NULL,
    Solicitacao text,
    Providencias text,
    CONSTRAINT PK_OS_Obs PRIMARY KEY (ID_Empresa, ID_OS),
    CONSTRAINT FK_OS_Obs_OS FOREIGN KEY (ID_Empresa, ID_OS) REFERENCES OS (ID_Empresa, ID_OS) ON DELETE CASCADE
);

-- The services of a service order. ID_Item is numbered by the server per
-- order. Orig_Registro: 0 from an order item (ID_Pedido, ID_ItemPedido = the
-- Ped_Itens row), 1 from the catalogue (ID_Pedido as typed). Renova: 0 not
-- applicable, 1 suggested, 2 mandatory. Status: 0 not started, 1 in progress,
-- 2 concluded, 3 cancelled (a cancelled item's order item is offered again).
CREATE TABLE IF NOT EXISTS OS_Itens (
    ID_Empresa integer NOT NULL,
    ID_OS integer NOT NULL,
    ID_Item integer NOT NULL,
    ID_Produto integer NOT NULL,
    ID_Pedido integer,
    ID_ItemPedido integer,
    Qtde smallint NOT NULL DEFAULT 1,
    Dta_Realizacao date,
    Dta_Validade date,
    Renova smallint NOT NULL DEFAULT 0,
    Orig_Registro smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_OS_Itens PRIMARY KEY (ID_Empresa, ID_OS, ID_Item),
    CONSTRAINT FK_OS_Itens_OS FOREIGN KEY (ID_Empresa, ID_OS) REFERENCES OS (ID_Empresa, ID_OS) ON DELETE CASCADE,
    CONSTRAINT FK_OS_Itens_Produtos FOREIGN KEY (ID_Produto) REFERENCES Produtos (ID_Produto),
    CONSTRAINT CK_OS_Itens_Qtde CHECK (Qtde > 0),
    CONSTRAINT CK_OS_Itens_Renova CHECK (Renova BETWEEN 0 AND 2),
    CONSTRAINT CK_OS_Itens_Orig_Registro CHECK (Orig_Registro IN (0, 1)),
    CONSTRAINT CK_OS_Itens_Status CHECK (Status BETWEEN 0 AND 3)
);
-- The order items already on a service order (the picker of order items
-- without one).
CREATE INDEX IF NOT EXISTS IX_OS_Itens_Pedido ON OS_Itens (ID_Empresa, ID_Pedido, ID_ItemPedido)
    WHERE ID_Pedido IS NOT NULL;
CREATE INDEX IF NOT EXISTS IX_OS_Itens_Produto ON OS_Itens (ID_Produto);

-- An item's observation.
CREATE TABLE IF NOT EXISTS OS_ItensObs (
    ID_Empresa integer NOT NULL,
    ID_OS integer NOT NULL,
    ID_Item integer NOT NULL,
    Obs text,
    CONSTRAINT PK_OS_ItensObs PRIMARY KEY (ID_Empresa, ID_OS, ID_Item),
    CONSTRAINT FK_OS_ItensObs_OS_Itens FOREIGN KEY (ID_Empresa, ID_OS, ID_Item)
        REFERENCES OS_Itens (ID_Empresa, ID_OS, ID_Item) ON DELETE CASCADE
);
