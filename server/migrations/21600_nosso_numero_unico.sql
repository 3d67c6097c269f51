-- A bank reference number (nosso número) names one instalment of its
-- collecting account: the server draws it once from the account's sequence
-- and two instalments of one account never share it.
--
-- An installation may already hold two instalments of one account with one
-- number (drawn twice before the server kept it). The first instalment that
-- took it (by its registration, then title and instalment) keeps it; the
-- later ones lose it, so that their next slip or remittance draws a number
-- of their own. No instalment is renumbered, and each number cleared is
-- logged.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN
        SELECT ID_Titulo, Parcela, ID_CtaOrigem, Nosso_Numero
        FROM (SELECT ID_Titulo, Parcela, ID_CtaOrigem, Nosso_Numero,
                     row_number() OVER (PARTITION BY ID_CtaOrigem, Nosso_Numero
                                        ORDER BY Dta_Cad NULLS FIRST, Hora_Cad NULLS FIRST, ID_Titulo, Parcela) AS ordem
              FROM Tit_Parcelas
              WHERE ID_CtaOrigem IS NOT NULL AND Nosso_Numero IS NOT NULL AND Nosso_Numero <> 0) duplicados
        WHERE ordem > 1
        ORDER BY ID_CtaOrigem, Nosso_Numero, ID_Titulo, Parcela
    LOOP
        UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo = r.ID_Titulo AND Parcela = r.Parcela;
        RAISE NOTICE 'a parcela % do título % perdeu o nosso número %, que outra parcela da conta % já tinha: o próximo boleto ou remessa dela gera outro',
            r.Parcela, r.ID_Titulo, r.Nosso_Numero, r.ID_CtaOrigem;
    END LOOP;
END
$$;

CREATE UNIQUE INDEX IF NOT EXISTS UQ_Tit_Parcelas_NossoNumero ON Tit_Parcelas (ID_CtaOrigem, Nosso_Numero)
    WHERE Nosso_Numero IS NOT NULL AND Nosso_Numero <> 0;
