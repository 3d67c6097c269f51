-- A cancelled cash receipt voids its payment: the attendance goes back to the
-- desk and can be paid again. Ped_Caixa keeps the receipt's state beside its
-- order's Situacao (the server writes both), so that only an issued receipt
-- makes an attendance "paid". The exams each payment paid are kept in
-- Ped_CaixaExames: a cancelled receipt keeps them for its reprint and the
-- day's closing, while the attendance's exams are free to be paid again.
ALTER TABLE Ped_Caixa ADD COLUMN IF NOT EXISTS Situacao smallint NOT NULL DEFAULT 0;
UPDATE Ped_Caixa PC SET Situacao = P.Situacao FROM Pedidos P
 WHERE P.ID_Empresa = PC.ID_Empresa AND P.ID_Pedido = PC.ID_Pedido AND PC.Situacao <> P.Situacao;
ALTER TABLE Ped_Caixa DROP CONSTRAINT IF EXISTS CK_Ped_Caixa_Situacao;
ALTER TABLE Ped_Caixa ADD CONSTRAINT CK_Ped_Caixa_Situacao CHECK (Situacao IN (0, 1));
-- An attendance has at most one issued receipt; cancelled ones stay beside it.
DROP INDEX IF EXISTS UQ_Ped_Caixa_Atendimento;
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Ped_Caixa_AtendEmitido ON Ped_Caixa (ID_Atendimento) WHERE Situacao = 0;
CREATE INDEX IF NOT EXISTS IX_Ped_Caixa_Atendimento ON Ped_Caixa (ID_Atendimento);

CREATE TABLE IF NOT EXISTS Ped_CaixaExames (
    ID_Empresa integer NOT NULL,
    ID_Pedido integer NOT NULL,
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    Vlr_Exame numeric(13,2),
    CONSTRAINT PK_Ped_CaixaExames PRIMARY KEY (ID_Empresa, ID_Pedido, ID_Exame),
    CONSTRAINT FK_Ped_CaixaExames_Caixa FOREIGN KEY (ID_Empresa, ID_Pedido) REFERENCES Ped_Caixa (ID_Empresa, ID_Pedido)
        ON DELETE CASCADE
);
INSERT INTO Ped_CaixaExames (ID_Empresa, ID_Pedido, ID_Atendimento, ID_Exame, Vlr_Exame)
SELECT PC.ID_Empresa, PC.ID_Pedido, AE.ID_Atendimento, AE.ID_Exame, AE.Vlr_Exame
  FROM Ped_Caixa PC
  JOIN Atend_Exames AE ON AE.ID_Atendimento = PC.ID_Atendimento AND AE.ID_Pedido = PC.ID_Pedido
ON CONFLICT DO NOTHING;
