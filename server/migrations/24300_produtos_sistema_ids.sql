-- The system's own products stand at the ids the program knows them by: the
-- clinical exams 1 to 7, the audiometry 8, the visual acuity 10, the
-- toxicological exam 17 and the per-capita occupational services 30. An
-- installation that had a product of its own at one of these ids before the
-- system shipped its row there kept it (the migrations that ship them insert
-- only where the id is free), and the program then took that product for the
-- system's (a "Hemograma" at 8 opened the audiometry, a product of the clinic
-- at 30 billed the per-capita lines).
--
-- Each such product of the installation moves to a new id, with every row
-- that names it (exams of attendances and their forms, contracts, price
-- tables, orders, invoices ...), and the system's product takes its id. The
-- row at an id is the system's by what was shipped, whatever it is called
-- now: the row the shipping migration made (no user created it, at the very
-- second that migration ran), its procedure code, or the rows of the form
-- the system opens for it (the audiometry's, the visual acuity's). A product
-- of the installation that already is the system's product (its procedure
-- code, or its very name) moves into the id instead of a second one being
-- made. Produtos_Realocados keeps what moved, so that a supervisor is told at
-- his next login; Paginas_Realocadas the result pages whose files the server
-- renames at its start (a page's file is named by attendance, exam and page).
-- The per-capita product that replaces one of the installation's takes its
-- service code in each company, as the per-capita lines were billed under it.
--
-- Migration 23910 did the move in an earlier form, before these lists and by
-- the products' names: it took a shipped row the clinic had renamed for the
-- clinic's own and moved it out, and left the result pages' files under the
-- former ids. An installation that ran it (its version is recorded) is not
-- moved again: the shipped rows it moved out come back to their ids, merged
-- with the row it made in their place, and its moved pages are renamed (a
-- file written after that update belongs to the exam that took the id, and
-- stays).

CREATE TABLE IF NOT EXISTS Produtos_Realocados (
    ID_Realocacao serial NOT NULL,
    ID_Produto_Ant integer NOT NULL,   -- the id the product had
    ID_Produto integer NOT NULL,       -- its id now
    Descricao varchar(100),
    procRealizado varchar(10),
    Dsc_ProdutoSistema varchar(100),   -- the system's product now at ID_Produto_Ant (NULL: the product is the system's)
    Dta_Realocacao timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
    Dta_Aviso timestamp(0),            -- when a supervisor was told (NULL: not yet)
    ID_Usu_Aviso integer,              -- the supervisor told
    CONSTRAINT PK_Produtos_Realocados PRIMARY KEY (ID_Realocacao)
);

-- A digitised result page (Atend_ExamesDig) whose exam moved: its file in
-- the client's result folder still bears the exam's former id. The server
-- renames the files at its start, before it serves anyone, and deletes each
-- row once its file has its name. Etapa 0: the file still has its former
-- name; 1: it waits under a temporary name (the new name followed by
-- ".realocando"), so that two pages that swap names never overwrite each
-- other. Dta_Realocacao, when set, is the time of a move made long before
-- the files are renamed: a file written after it is the page of the exam
-- that took the id since, never the moved one's.
CREATE TABLE IF NOT EXISTS Paginas_Realocadas (
    ID_Pagina serial NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Atendimento integer NOT NULL,
    ID_Exame_Ant integer NOT NULL,
    ID_Exame integer NOT NULL,
    Digitalizacao smallint NOT NULL,
    Extensao varchar(4) NOT NULL,
    Dta_Realocacao timestamptz,
    Etapa smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Paginas_Realocadas PRIMARY KEY (ID_Pagina)
);

-- The columns that hold a product's id. The foreign keys are read from the
-- catalogue; the rest name a product with no key of their own, or as part of
-- an exam of an attendance or of a contract.
CREATE OR REPLACE FUNCTION pg_temp.vemo_colunas_produto() RETURNS TABLE (tabela text, coluna text)
LANGUAGE sql AS $$
    SELECT DISTINCT c.conrelid::regclass::text, a.attname::text
      FROM pg_constraint c
      JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]
     WHERE c.contype = 'f' AND c.confrelid = 'produtos'::regclass AND cardinality(c.conkey) = 1
    UNION
    SELECT v.t, v.c FROM (VALUES
        ('age_exames', 'id_exame'), ('atend_exames', 'id_exame'), ('atend_examesad', 'id_exame'),
        ('atend_examesdig', 'id_exame'), ('atend_audio', 'id_exame'), ('atend_audioad', 'id_exame'),
        ('atend_audioanam', 'id_exame'), ('atend_audioobs', 'id_exame'), ('atend_acvisual', 'id_exame'),
        ('atend_acvisualad', 'id_exame'), ('cli_cobrexames', 'id_exame'), ('cli_contrexcompl', 'id_exame'),
        ('cli_excomplfor', 'id_exame'), ('cli_excomplprepago', 'id_exame'), ('cli_contritens', 'id_produto'),
        ('cli_mrexames', 'id_exame'), ('cli_parexames', 'id_exame'), ('guiaenc_exames', 'id_exame'),
        ('ped_caixaexames', 'id_exame'), ('ped_itens', 'id_produto'), ('os_itens', 'id_produto'),
        ('nf_itens', 'id_produto'), ('usu_pgtomed', 'id_produto'), ('usu_pgtotseg', 'id_produto'),
        ('usu_vdrcomprod', 'id_produto'), ('vac_campanhas', 'id_vacina'), ('prod_itenspac', 'id_pacote'),
        ('prod_itenspac', 'id_produto')) AS v (t, c)
     WHERE to_regclass(v.t) IS NOT NULL
       AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass(v.t) AND a.attname = v.c
                   AND NOT a.attisdropped)
$$;

-- Moves every row that names product de to para, and the product itself
-- (com_produto; para must be free) or not (para is a product already, which
-- takes de's rows). The keys that reach these columns are dropped while the
-- ids change and made again as they were, which checks every row once more.
-- The result pages of de wait for their files to be renamed; a page already
-- waiting keeps the name it had before its first move.
CREATE OR REPLACE FUNCTION pg_temp.vemo_realoca_produto(de integer, para integer, com_produto boolean DEFAULT true)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    colunas text[][];
    fk record;
    chaves text[] := '{}';
    defs text[] := '{}';
    i integer;
BEGIN
    UPDATE Paginas_Realocadas SET ID_Exame = para WHERE ID_Exame = de AND Etapa = 0;
    INSERT INTO Paginas_Realocadas (ID_Cliente, ID_Atendimento, ID_Exame_Ant, ID_Exame, Digitalizacao, Extensao)
    SELECT A.ID_Cliente, D.ID_Atendimento, de, para, D.Digitalizacao, D.Extensao
      FROM Atend_ExamesDig D
      JOIN Atendimentos A ON A.ID_Atendimento = D.ID_Atendimento
     WHERE D.ID_Exame = de
       AND NOT EXISTS (SELECT 1 FROM Paginas_Realocadas P
                        WHERE P.ID_Atendimento = D.ID_Atendimento AND P.ID_Exame = para
                          AND P.Digitalizacao = D.Digitalizacao AND P.Etapa = 0);
    DELETE FROM Paginas_Realocadas WHERE ID_Exame_Ant = ID_Exame AND Etapa = 0;

    -- Read before the keys are dropped: the keys name most of them.
    SELECT array_agg(ARRAY[p.tabela, p.coluna]) INTO colunas FROM pg_temp.vemo_colunas_produto() p;
    FOR fk IN
        SELECT DISTINCT c.conrelid::regclass::text AS tabela, c.conname::text AS nome,
               pg_get_constraintdef(c.oid) AS def
          FROM pg_constraint c
         WHERE c.contype = 'f'
           AND (c.confrelid = 'produtos'::regclass
                OR EXISTS (SELECT 1 FROM pg_temp.vemo_colunas_produto() p
                            JOIN pg_attribute a ON a.attname = p.coluna
                           WHERE (a.attrelid = c.conrelid AND a.attnum = ANY (c.conkey)
                                  AND c.conrelid = p.tabela::regclass)
                              OR (a.attrelid = c.confrelid AND a.attnum = ANY (c.confkey)
                                  AND c.confrelid = p.tabela::regclass)))
    LOOP
        EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', fk.tabela, fk.nome);
        chaves := chaves || format('ALTER TABLE %s ADD CONSTRAINT %I ', fk.tabela, fk.nome);
        defs := defs || fk.def;
    END LOOP;

    IF com_produto THEN
        UPDATE Produtos SET ID_Produto = para WHERE ID_Produto = de;
    END IF;
    FOR i IN 1 .. coalesce(array_length(colunas, 1), 0) LOOP
        EXECUTE format('UPDATE %s SET %I = $1 WHERE %I = $2', colunas[i][1], colunas[i][2], colunas[i][2]) USING para, de;
    END LOOP;

    FOR i IN 1 .. coalesce(array_length(chaves, 1), 0) LOOP
        EXECUTE chaves[i] || defs[i];
    END LOOP;
END
$$;

-- Whether a product row was made by one of the migrations named: no user
-- created it (ID_Usu_Cad), and its creation (Dta_Cad and Hora_Cad, the
-- migration's start rounded to the second) is when that migration ran.
CREATE OR REPLACE FUNCTION pg_temp.vemo_feito_pela_migracao(p produtos, versoes integer[]) RETURNS boolean
LANGUAGE sql AS $$
    SELECT p.ID_Usu_Cad IS NULL AND p.Dta_Cad IS NOT NULL AND p.Hora_Cad IS NOT NULL
       AND EXISTS (SELECT 1 FROM vemo_migrations m
                    WHERE m.version = ANY (versoes)
                      AND (abs(extract(epoch FROM (p.Dta_Cad + p.Hora_Cad) - m.applied_at)) <= 1
                           -- a start rounded up past midnight keeps the day before
                           OR abs(extract(epoch FROM (p.Dta_Cad + p.Hora_Cad + interval '1 day') - m.applied_at)) <= 1))
$$;

-- The next id no product has, nor the products' counter gave.
CREATE OR REPLACE FUNCTION pg_temp.vemo_proximo_produto() RETURNS integer
LANGUAGE sql AS $$
    SELECT GREATEST(COALESCE((SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'), 0),
                    (SELECT COALESCE(MAX(ID_Produto), 0) FROM Produtos)) + 1
$$;

DO $$
DECLARE
    s record;
    atual produtos;
    proprio record;
    novo integer;
    volta record;
    feito produtos;
    ultima integer;
BEGIN
    IF EXISTS (SELECT 1 FROM vemo_migrations WHERE version = 23910) THEN
        ultima := COALESCE((SELECT max(ID_Realocacao) FROM Produtos_Realocados), 0);
        -- The shipped rows it moved out as the clinic's: back to their ids,
        -- when the row there is the one it made in their place. Their pages
        -- kept their files' names; a page written since under the moved id
        -- is renamed back.
        -- Read first: the moves alter the tables a loop over them would hold.
        CREATE TEMP TABLE vemo_voltas ON COMMIT DROP AS
            SELECT R.*, P.Descricao AS Dsc_Atual, P.procRealizado AS Proc_Atual
              FROM Produtos_Realocados R
              JOIN Produtos P ON P.ID_Produto = R.ID_Produto
             WHERE R.Dsc_ProdutoSistema IS NOT NULL
               AND R.ID_Produto_Ant IN (1, 2, 3, 4, 5, 6, 7, 8, 10, 17, 30)
               AND pg_temp.vemo_feito_pela_migracao(P, ARRAY[9000, 20620, 20720]);
        FOR volta IN SELECT * FROM vemo_voltas ORDER BY ID_Realocacao LOOP
            SELECT * INTO feito FROM Produtos WHERE ID_Produto = volta.ID_Produto_Ant;
            IF NOT FOUND OR NOT pg_temp.vemo_feito_pela_migracao(feito, ARRAY[23910]) THEN
                RAISE NOTICE 'o produto % ("%") é o produto % do sistema, mas não voltou a esse código: o produto % ("%") não é o que a atualização anterior fez',
                    volta.ID_Produto, volta.Dsc_Atual, volta.ID_Produto_Ant, volta.ID_Produto_Ant, COALESCE(feito.Descricao, '');
                CONTINUE;
            END IF;
            BEGIN
                novo := pg_temp.vemo_proximo_produto();
                PERFORM pg_temp.vemo_realoca_produto(volta.ID_Produto_Ant, novo);
                PERFORM pg_temp.vemo_realoca_produto(volta.ID_Produto, volta.ID_Produto_Ant);
                PERFORM pg_temp.vemo_realoca_produto(novo, volta.ID_Produto_Ant, false);
                DELETE FROM Produtos WHERE ID_Produto = novo;
            EXCEPTION WHEN unique_violation THEN
                RAISE NOTICE 'o produto % ("%") é o produto % do sistema, mas não voltou a esse código: registros dele e do produto % ("%") se repetem (%)',
                    volta.ID_Produto, volta.Dsc_Atual, volta.ID_Produto_Ant, volta.ID_Produto_Ant, feito.Descricao, SQLERRM;
                CONTINUE;
            END;
            -- A supervisor told of the move is told of the return.
            IF volta.Dta_Aviso IS NULL THEN
                DELETE FROM Produtos_Realocados WHERE ID_Realocacao = volta.ID_Realocacao;
            ELSE
                INSERT INTO Produtos_Realocados (ID_Produto_Ant, ID_Produto, Descricao, procRealizado)
                VALUES (volta.ID_Produto, volta.ID_Produto_Ant, volta.Dsc_Atual, volta.Proc_Atual);
            END IF;
            RAISE NOTICE 'o produto % ("%") voltou ao código %: é o produto do sistema, renomeado pela instalação',
                volta.ID_Produto, volta.Dsc_Atual, volta.ID_Produto_Ant;
        END LOOP;

        -- The pages of the products that stay where it moved them: their
        -- files are renamed, unless written after that update.
        INSERT INTO Paginas_Realocadas (ID_Cliente, ID_Atendimento, ID_Exame_Ant, ID_Exame, Digitalizacao, Extensao,
                                        Dta_Realocacao)
        SELECT A.ID_Cliente, D.ID_Atendimento, R.ID_Produto_Ant, R.ID_Produto, D.Digitalizacao, D.Extensao,
               R.Dta_Realocacao
          FROM Produtos_Realocados R
          JOIN Atend_ExamesDig D ON D.ID_Exame = R.ID_Produto
          JOIN Atendimentos A ON A.ID_Atendimento = D.ID_Atendimento
         WHERE R.ID_Realocacao <= ultima AND R.ID_Produto_Ant <> R.ID_Produto;
    ELSE
        FOR s IN
            SELECT * FROM (VALUES
                (1, 'Exame Médico', 0, '0295'),
                (2, 'Exame Médico Admissional', 0, '0295'),
                (3, 'Exame Médico Periódico', 0, '0295'),
                (4, 'Exame Médico Retorno ao Trabalho', 0, '0295'),
                (5, 'Exame Médico Mudança de Função', 0, '0295'),
                (6, 'Exame Médico Demissional', 0, '0295'),
                (7, 'Exame Médico Monitoração Pontual', 0, '0295'),
                (8, 'Audiometria Ocupacional', 0, '0281'),
                (10, 'Avaliação da Acuidade Visual', 0, '0296'),
                (17, 'Exame Toxicológico', 0, NULL),
                (30, 'Serviços Médicos Ocupacionais', 2, NULL))
                AS S (id, descricao, tipo, proc)
            ORDER BY id
        LOOP
            SELECT * INTO atual FROM Produtos P WHERE P.ID_Produto = s.id;
            IF FOUND THEN
                -- The system's product: the row its migration shipped, else
                -- of its kind with its procedure code or with rows of its form.
                IF pg_temp.vemo_feito_pela_migracao(atual, ARRAY[9000, 20620, 20720])
                   OR (COALESCE(atual.Tipo_Produto, 0) = s.tipo
                       AND ((s.proc IS NOT NULL AND rtrim(atual.procRealizado) = s.proc)
                            OR (s.id = 8 AND (EXISTS (SELECT 1 FROM Atend_Audio WHERE ID_Exame = 8)
                                              OR EXISTS (SELECT 1 FROM Atend_AudioAd WHERE ID_Exame = 8)))
                            OR (s.id = 10 AND EXISTS (SELECT 1 FROM Atend_AcVisual WHERE ID_Exame = 10)))) THEN
                    CONTINUE;
                END IF;
                -- The installation's own: to the next free id of the products.
                novo := pg_temp.vemo_proximo_produto();
                PERFORM pg_temp.vemo_realoca_produto(s.id, novo);
                INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_Produto', novo)
                ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
                -- A product moved before (into an id it has now left) keeps one line.
                UPDATE Produtos_Realocados SET ID_Produto = novo, Dsc_ProdutoSistema = s.descricao
                 WHERE ID_Produto = s.id AND Dta_Aviso IS NULL;
                IF NOT FOUND THEN
                    INSERT INTO Produtos_Realocados (ID_Produto_Ant, ID_Produto, Descricao, procRealizado, Dsc_ProdutoSistema)
                    VALUES (s.id, novo, atual.Descricao, atual.procRealizado, s.descricao);
                END IF;
                RAISE NOTICE 'o produto % ("%") passou a ser o produto %; o código % é do produto "%" do sistema',
                    s.id, atual.Descricao, novo, s.id, s.descricao;
            END IF;

            -- The id is free: the installation's own row of the system's
            -- product (its procedure code, else its very name and kind) moves
            -- into it; else the system's row is made.
            SELECT P.ID_Produto, P.Descricao, P.procRealizado INTO proprio
              FROM Produtos P
             WHERE COALESCE(P.Tipo_Produto, 0) = s.tipo
               AND P.ID_Produto NOT IN (1, 2, 3, 4, 5, 6, 7, 8, 10, 17, 30)
               AND ((s.proc IS NOT NULL AND s.id > 7 AND rtrim(P.procRealizado) = s.proc)
                    OR vemo_chave_texto(P.Descricao) = vemo_chave_texto(s.descricao))
             ORDER BY (s.proc IS NOT NULL AND rtrim(P.procRealizado) = s.proc) DESC, P.ID_Produto
             LIMIT 1;
            IF FOUND THEN
                PERFORM pg_temp.vemo_realoca_produto(proprio.ID_Produto, s.id);
                UPDATE Produtos_Realocados SET ID_Produto = s.id
                 WHERE ID_Produto = proprio.ID_Produto AND Dta_Aviso IS NULL;
                IF NOT FOUND THEN
                    INSERT INTO Produtos_Realocados (ID_Produto_Ant, ID_Produto, Descricao, procRealizado)
                    VALUES (proprio.ID_Produto, s.id, proprio.Descricao, proprio.procRealizado);
                END IF;
                RAISE NOTICE 'o produto % ("%") passou a ser o produto % do sistema', proprio.ID_Produto,
                    proprio.Descricao, s.id;
            ELSE
                INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status, Dta_Cad, Hora_Cad)
                VALUES (s.id, s.descricao, s.tipo, s.proc, 0, CURRENT_DATE, LOCALTIME(0))
                ON CONFLICT DO NOTHING;
            END IF;
        END LOOP;
    END IF;

    -- The per-capita lines were billed under the product at 30 and its
    -- service code in each company: the product that now bills them takes
    -- the code of the installation's product that left the id, where it has
    -- none of its own.
    INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico)
    SELECT DISTINCT ON (PE.ID_Empresa) PE.ID_Empresa, 30, PE.ID_TabCodServico
      FROM Produtos_Realocados R
      JOIN Prod_Emp PE ON PE.ID_Produto = R.ID_Produto
     WHERE R.ID_Produto_Ant = 30 AND R.Dsc_ProdutoSistema IS NOT NULL AND PE.ID_TabCodServico IS NOT NULL
       AND EXISTS (SELECT 1 FROM Produtos P WHERE P.ID_Produto = 30)
     ORDER BY PE.ID_Empresa, R.ID_Realocacao DESC
    ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET ID_TabCodServico = EXCLUDED.ID_TabCodServico
     WHERE Prod_Emp.ID_TabCodServico IS NULL;
END
$$;
