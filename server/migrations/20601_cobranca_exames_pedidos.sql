-- What a contract billing charged besides its own lines: the exams it marked
-- charged and the instalment of each order linked to the contract that it
-- billed. The invoicing writes them; cancelling the billing's invoice gives
-- those exams and instalments back to the next billing of the period.
CREATE TABLE IF NOT EXISTS Cli_CobrExames (
    ID_Empresa integer NOT NULL,
    ID_Fatura integer NOT NULL,
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    CONSTRAINT PK_Cli_CobrExames PRIMARY KEY (ID_Empresa, ID_Fatura, ID_Atendimento, ID_Exame)
);
CREATE INDEX IF NOT EXISTS IX_Cli_CobrExames_Exame ON Cli_CobrExames (ID_Atendimento, ID_Exame);

CREATE TABLE IF NOT EXISTS Cli_CobrPedidos (
    ID_Empresa integer NOT NULL,
    ID_Fatura integer NOT NULL,
    ID_Pedido integer NOT NULL,
    Parcela smallint NOT NULL,
    CONSTRAINT PK_Cli_CobrPedidos PRIMARY KEY (ID_Empresa, ID_Fatura, ID_Pedido),
    CONSTRAINT FK_Cli_CobrPedidos_Pedidos FOREIGN KEY (ID_Empresa, ID_Pedido) REFERENCES Pedidos (ID_Empresa, ID_Pedido)
);
