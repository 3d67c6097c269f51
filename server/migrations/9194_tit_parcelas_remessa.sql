-- The remittance screen lists the open receivable instalments of one
-- collecting account that wait for a remittance (Situacao 1); once remitted
-- they leave the list (Situacao 2, with the remittance date).
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Remessa ON Tit_Parcelas (ID_CtaOrigem, Dta_Vencimento)
    WHERE Status = 0 AND Situacao = 1;
