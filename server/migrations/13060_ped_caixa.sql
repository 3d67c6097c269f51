-- The reception cash desk: one row per payment taken at the desk, beside the
-- cash-desk order (Pedidos, Tipo_Pedido 4, Orig_Registro 2) that the payment
-- creates. ID_Recibo is the receipt number, counted per provider company by
-- the counter 'ID_ReciboCaixa' of Nro_Seq inside the payment's transaction.
-- Tipo_Pgto: 0 cash, 1 bank slip, 2 card, 3 cheque. Cartao_Pgto: 0 credit,
-- 1 debit; Cartao_Bandeira 1 to 9. Tipo_Fatura: 0 receipt only, 1 billed.
-- The receipt's state (issued or cancelled) is the order's Situacao, with who
-- cancelled it and when; a cancelled receipt keeps its row and its exams.
CREATE TABLE IF NOT EXISTS Ped_Caixa (
    ID_Empresa integer NOT NULL,
    ID_Pedido integer NOT NULL,
    ID_Atendimento integer NOT NULL,
    ID_Recibo integer NOT NULL,
    Tipo_Pgto smallint NOT NULL DEFAULT 0,
    Tipo_Fatura smallint NOT NULL DEFAULT 0,
    Cheq_Banco varchar(3),
    Cheq_Numero varchar(10),
    Cartao_Bandeira smallint,
    Cartao_Operadora smallint,
    Cartao_Pgto smallint,
    Cartao_Parcelas smallint,
    Cartao_Aut double precision,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Ped_Caixa PRIMARY KEY (ID_Empresa, ID_Pedido),
    CONSTRAINT FK_Ped_Caixa_Pedidos FOREIGN KEY (ID_Empresa, ID_Pedido) REFERENCES Pedidos (ID_Empresa, ID_Pedido),
    CONSTRAINT FK_Ped_Caixa_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento),
    CONSTRAINT UQ_Ped_Caixa_Recibo UNIQUE (ID_Empresa, ID_Recibo),
    CONSTRAINT CK_Ped_Caixa_Tipo_Pgto CHECK (Tipo_Pgto BETWEEN 0 AND 3),
    CONSTRAINT CK_Ped_Caixa_Tipo_Fatura CHECK (Tipo_Fatura IN (0, 1)),
    CONSTRAINT CK_Ped_Caixa_Cartao CHECK (Tipo_Pgto <> 2 OR (Cartao_Bandeira BETWEEN 1 AND 9
        AND Cartao_Pgto IN (0, 1) AND Cartao_Parcelas >= 1 AND Cartao_Aut IS NOT NULL)),
    CONSTRAINT CK_Ped_Caixa_Cheque CHECK (Tipo_Pgto <> 3 OR (rtrim(Cheq_Banco) <> '' AND rtrim(Cheq_Numero) <> ''))
);
-- An attendance is paid once: a second payment of the same attendance,
-- from another workstation or a repeated call, finds this row.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Ped_Caixa_Atendimento ON Ped_Caixa (ID_Atendimento);

-- The day's receipts of a company (the desk's movement and the closing).
CREATE INDEX IF NOT EXISTS IX_Pedidos_Caixa ON Pedidos (ID_Empresa, Dta_Cad) WHERE Orig_Registro = 2;
-- The exams an order paid.
CREATE INDEX IF NOT EXISTS IX_Atend_Exames_Pedido ON Atend_Exames (ID_Pedido) WHERE ID_Pedido IS NOT NULL;
