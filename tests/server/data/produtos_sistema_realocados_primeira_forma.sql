-- Migration 23910 as installations of the release before ran it, before its
-- move went to migration 24300: the tests make such an installation with it.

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
-- tables, orders, invoices ...), and the system's product takes its id. A
-- product of the installation that already is the system's product (its
-- procedure code, or its very name) moves into the id instead of a second
-- one being made. Produtos_Realocados keeps what moved, so that a supervisor
-- is told at his next login.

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

-- Moves product de to the free id para, with every row that names it. The
-- keys that reach these columns are dropped while the ids change and made
-- again as they were, which checks every row once more.
CREATE OR REPLACE FUNCTION pg_temp.vemo_move_produto(de integer, para integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    colunas text[][];
    fk record;
    chaves text[] := '{}';
    defs text[] := '{}';
    i integer;
BEGIN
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

    UPDATE Produtos SET ID_Produto = para WHERE ID_Produto = de;
    FOR i IN 1 .. coalesce(array_length(colunas, 1), 0) LOOP
        EXECUTE format('UPDATE %s SET %I = $1 WHERE %I = $2', colunas[i][1], colunas[i][2], colunas[i][2]) USING para, de;
    END LOOP;

    FOR i IN 1 .. coalesce(array_length(chaves, 1), 0) LOOP
        EXECUTE chaves[i] || defs[i];
    END LOOP;
END
$$;

DO $$
DECLARE
    s record;
    atual record;
    proprio record;
    novo integer;
BEGIN
    FOR s IN
        SELECT * FROM (VALUES
            (1, 'Exame Médico', 0, '0295', NULL),
            (2, 'Exame Médico Admissional', 0, '0295', NULL),
            (3, 'Exame Médico Periódico', 0, '0295', NULL),
            (4, 'Exame Médico Retorno ao Trabalho', 0, '0295', NULL),
            (5, 'Exame Médico Mudança de Função', 0, '0295', NULL),
            (6, 'Exame Médico Demissional', 0, '0295', NULL),
            (7, 'Exame Médico Monitoração Pontual', 0, '0295', NULL),
            (8, 'Audiometria Ocupacional', 0, '0281', '%audiometr%'),
            (10, 'Avaliação da Acuidade Visual', 0, '0296', '%acuidade%'),
            (17, 'Exame Toxicológico', 0, NULL, '%toxicolog%'),
            (30, 'Serviços Médicos Ocupacionais', 2, NULL, '%servicos medicos%'))
            AS S (id, descricao, tipo, proc, parecido)
        ORDER BY id
    LOOP
        SELECT P.ID_Produto, P.Descricao, P.procRealizado, COALESCE(P.Tipo_Produto, 0) AS tipo INTO atual
          FROM Produtos P WHERE P.ID_Produto = s.id;
        IF FOUND THEN
            -- The system's product: its kind, and its procedure code where the
            -- system's row and this row have one, else a name like its own; a
            -- clinical exam (1 to 7) by its code or by being a medical exam.
            IF atual.tipo = s.tipo
               AND (CASE WHEN s.id <= 7
                         THEN COALESCE(rtrim(atual.procRealizado), '') = s.proc
                              OR vemo_chave_texto(atual.Descricao) LIKE '%exame%medic%'
                              OR vemo_chave_texto(atual.Descricao) LIKE '%clinic%'
                         WHEN s.proc IS NOT NULL AND COALESCE(rtrim(atual.procRealizado), '') <> ''
                         THEN rtrim(atual.procRealizado) = s.proc
                         ELSE vemo_chave_texto(atual.Descricao) LIKE s.parecido END) THEN
                CONTINUE;
            END IF;
            -- The installation's own: to the next free id of the products.
            SELECT GREATEST(COALESCE((SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'), 0),
                            (SELECT COALESCE(MAX(ID_Produto), 0) FROM Produtos)) + 1 INTO novo;
            PERFORM pg_temp.vemo_move_produto(s.id, novo);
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

        -- The id is free: the installation's own row of the system's product
        -- (its procedure code, else its very name and kind) moves into it;
        -- else the system's row is made.
        SELECT P.ID_Produto, P.Descricao, P.procRealizado INTO proprio
          FROM Produtos P
         WHERE COALESCE(P.Tipo_Produto, 0) = s.tipo
           AND P.ID_Produto NOT IN (1, 2, 3, 4, 5, 6, 7, 8, 10, 17, 30)
           AND ((s.proc IS NOT NULL AND s.id > 7 AND rtrim(P.procRealizado) = s.proc)
                OR vemo_chave_texto(P.Descricao) = vemo_chave_texto(s.descricao))
         ORDER BY (s.proc IS NOT NULL AND rtrim(P.procRealizado) = s.proc) DESC, P.ID_Produto
         LIMIT 1;
        IF FOUND THEN
            PERFORM pg_temp.vemo_move_produto(proprio.ID_Produto, s.id);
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
END
$$;
