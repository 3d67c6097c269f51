-- A bank reference number (nosso número) names one instalment of its
-- collecting account: the server draws it once from the account's sequence
-- and two instalments of one account never share it.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Tit_Parcelas_NossoNumero ON Tit_Parcelas (ID_CtaOrigem, Nosso_Numero)
    WHERE Nosso_Numero IS NOT NULL AND Nosso_Numero <> 0;
