-- What a new installation needs before its first money day: the reasons and
-- natures that the order, the invoice and the service code require, the
-- ordinary ways an instalment is settled, and the per-capita product that
-- contract invoicing bills by its id. Rows an installation already has (the
-- same id or the same description) stay as they are.

-- Reasons for cancelling an order. No public table lists them: one neutral
-- reason, so that an order can be cancelled at all; the installation adds
-- its own beside it.
INSERT INTO Mot_CancPed (ID_MotCancPed, Descricao, Status, Dta_Cad, Hora_Cad) VALUES
    (1, 'Outros', 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT DO NOTHING;

-- Reasons for cancelling a service invoice: the cancellation codes of the
-- ABRASF national service-invoice model (element CodigoCancelamento of the
-- cancellation request, "1 - Erro na emissão, 2 - Serviço não prestado,
-- 3 - Erro de assinatura, 4 - Duplicidade da nota, 5 - Erro de
-- processamento"), under the same numbers. Source: server/data/SOURCES.md.
INSERT INTO Mot_CancNF (ID_MotCancNF, Descricao, Status, Dta_Cad, Hora_Cad) VALUES
    (1, 'Erro na emissão', 0, CURRENT_DATE, LOCALTIME(0)),
    (2, 'Serviço não prestado', 0, CURRENT_DATE, LOCALTIME(0)),
    (3, 'Erro de assinatura', 0, CURRENT_DATE, LOCALTIME(0)),
    (4, 'Duplicidade da nota', 0, CURRENT_DATE, LOCALTIME(0)),
    (5, 'Erro de processamento', 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT DO NOTHING;

-- Natures of operation: the ABRASF model's NaturezaOperacao codes 1 to 6,
-- under the same numbers, with a short form for the lists.
INSERT INTO Nat_Operacao (ID_NatOperacao, Descricao, Descricao_Abrev, Status)
SELECT v.ID, v.Descricao, v.Abrev, 0
FROM (VALUES (1, 'Tributação no município', 'No município'),
             (2, 'Tributação fora do município', 'Fora do município'),
             (3, 'Isenção', 'Isenção'),
             (4, 'Imune', 'Imune'),
             (5, 'Exigibilidade suspensa por decisão judicial', 'Susp. judicial'),
             (6, 'Exigibilidade suspensa por procedimento administrativo', 'Susp. administrativa'))
     AS v (ID, Descricao, Abrev)
WHERE NOT EXISTS (SELECT 1 FROM Nat_Operacao N WHERE vemo_chave_texto(N.Descricao) = vemo_chave_texto(v.Descricao))
ON CONFLICT DO NOTHING;

-- The ordinary ways of settling, beside the cheque (3). Both instalment
-- screens offer the rows with Cta_Pagar 0.
INSERT INTO Oper_Financeira (ID_OperFinanceira, Descricao, Cta_Pagar, Status, Dta_Cad, Hora_Cad)
SELECT v.ID, v.Descricao, 0, 0, CURRENT_DATE, LOCALTIME(0)
FROM (VALUES (1, 'Dinheiro'), (2, 'Boleto Bancário'), (4, 'Transferência Bancária'), (5, 'PIX'),
             (6, 'Cartão de Débito'), (7, 'Cartão de Crédito'))
     AS v (ID, Descricao)
WHERE NOT EXISTS (SELECT 1 FROM Oper_Financeira O WHERE vemo_chave_texto(O.Descricao) = vemo_chave_texto(v.Descricao))
ON CONFLICT DO NOTHING;

-- Product 30 bills the per-capita occupational services of a contract (an
-- order line and an invoice item of every contract invoicing). It is a
-- service; the users' products are numbered after it.
INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status, Dta_Cad, Hora_Cad) VALUES
    (30, 'Serviços Médicos Ocupacionais', 2, 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT DO NOTHING;
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
VALUES (0, 'ID_Produto', 30)
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
