-- The exams the clinic's forms know by their id, as products 1 to 7: 8 the
-- audiometry (its form and audiogram), 10 the visual acuity (its form) and
-- 17 the toxicological exam of the S-2221 event, with the eSocial code of
-- the procedure where Tabela 27 has one. An installation that already has a
-- product of one of these ids, or a product of the same name, keeps it as it
-- is: the log says which, so that the clinic can look at it.
DO $$
DECLARE
    exame record;
    atual record;
BEGIN
    FOR exame IN
        SELECT * FROM (VALUES (8, 'Audiometria Ocupacional', '0281'),
                              (10, 'Avaliação da Acuidade Visual', '0296'),
                              (17, 'Exame Toxicológico', NULL)) AS E (id, descricao, proc)
    LOOP
        SELECT ID_Produto, Descricao, Tipo_Produto INTO atual FROM Produtos WHERE ID_Produto = exame.id;
        IF FOUND THEN
            IF atual.Tipo_Produto <> 0 OR vemo_chave_texto(atual.Descricao) <> vemo_chave_texto(exame.descricao) THEN
                RAISE NOTICE 'o produto % ("%") foi mantido; o sistema o trata como o exame "%"',
                    exame.id, atual.Descricao, exame.descricao;
            END IF;
            CONTINUE;
        END IF;
        SELECT ID_Produto, Descricao INTO atual FROM Produtos
         WHERE vemo_chave_texto(Descricao) = vemo_chave_texto(exame.descricao);
        IF FOUND THEN
            RAISE NOTICE 'o exame "%" não foi incluído com o código %: o produto % já tem esse nome e foi mantido',
                exame.descricao, exame.id, atual.ID_Produto;
            CONTINUE;
        END IF;
        INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status, Dta_Cad, Hora_Cad)
        VALUES (exame.id, exame.descricao, 0, exame.proc, 0, CURRENT_DATE, LOCALTIME(0));
    END LOOP;
END
$$;

-- The users' products are numbered after the system's own.
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
VALUES (0, 'ID_Produto', 17)
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
