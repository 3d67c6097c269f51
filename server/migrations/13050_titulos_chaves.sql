-- The titles point at the chart of accounts and at the bank accounts they are
-- drawn on and settled into: an entry or an account a title uses is not
-- deleted (the chart's delete reads these keys from the catalogue).
ALTER TABLE Titulos DROP CONSTRAINT IF EXISTS FK_Titulos_PlaConta;
ALTER TABLE Titulos ADD CONSTRAINT FK_Titulos_PlaConta FOREIGN KEY (ID_PlaConta) REFERENCES Pla_Contas (ID_PlaConta);
CREATE INDEX IF NOT EXISTS IX_Titulos_PlaConta ON Titulos (ID_PlaConta);

ALTER TABLE Tit_Parcelas DROP CONSTRAINT IF EXISTS FK_Tit_Parcelas_CtaOrigem;
ALTER TABLE Tit_Parcelas ADD CONSTRAINT FK_Tit_Parcelas_CtaOrigem FOREIGN KEY (ID_CtaOrigem)
    REFERENCES Cta_Bancarias (ID_CtaBancaria);
ALTER TABLE Tit_Parcelas DROP CONSTRAINT IF EXISTS FK_Tit_Parcelas_CtaOperacao;
ALTER TABLE Tit_Parcelas ADD CONSTRAINT FK_Tit_Parcelas_CtaOperacao FOREIGN KEY (ID_CtaOperacao)
    REFERENCES Cta_Bancarias (ID_CtaBancaria);
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_CtaOrigem ON Tit_Parcelas (ID_CtaOrigem);
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_CtaOperacao ON Tit_Parcelas (ID_CtaOperacao);
