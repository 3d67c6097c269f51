-- The federation's units of IBGE (server/data/SOURCES.md), the list every
-- state of an address or of a council registration is chosen from, and the
-- check that keeps any other value out of the people's addresses and the
-- users' council registrations, whoever writes them.

CREATE TABLE IF NOT EXISTS UFs (
    UF varchar(2) NOT NULL,
    Cod_UF smallint NOT NULL,
    Nome varchar(30) NOT NULL,
    Regiao varchar(20) NOT NULL,
    CONSTRAINT PK_UFs PRIMARY KEY (UF)
);
CREATE TEMP TABLE Csv_UFs (codigo_uf smallint, sigla text, nome text, regiao text) ON COMMIT DROP;
COPY Csv_UFs (codigo_uf, sigla, nome, regiao) FROM 'ibge_ufs.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO UFs (UF, Cod_UF, Nome, Regiao)
SELECT sigla, codigo_uf, nome, regiao FROM Csv_UFs
ON CONFLICT (UF) DO NOTHING;

-- The columns named as the trigger's arguments (in lower case) hold a unit
-- of the list, or nothing (NULL or blanks). A value written before this
-- check stays until the column is written again.
CREATE OR REPLACE FUNCTION vemo_confere_uf() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    linha jsonb := to_jsonb(NEW);
    coluna text;
    valor text;
BEGIN
    FOREACH coluna IN ARRAY TG_ARGV LOOP
        valor := linha ->> coluna;
        IF valor IS NOT NULL AND btrim(valor) <> '' AND NOT EXISTS (SELECT 1 FROM UFs WHERE UF = valor) THEN
            RAISE EXCEPTION 'A UF "%" não é uma unidade da federação. Escolha a UF na lista.', valor;
        END IF;
    END LOOP;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS TG_Pessoas_UF ON Pessoas;
CREATE TRIGGER TG_Pessoas_UF BEFORE INSERT OR UPDATE OF UF ON Pessoas
    FOR EACH ROW EXECUTE FUNCTION vemo_confere_uf('uf');
DROP TRIGGER IF EXISTS TG_Pess_Juridica_UF ON Pess_Juridica;
CREATE TRIGGER TG_Pess_Juridica_UF BEFORE INSERT OR UPDATE OF UF ON Pess_Juridica
    FOR EACH ROW EXECUTE FUNCTION vemo_confere_uf('uf');
DROP TRIGGER IF EXISTS TG_Prof_Cfg_UF ON Prof_Cfg;
CREATE TRIGGER TG_Prof_Cfg_UF
    BEFORE INSERT OR UPDATE OF UF_CRM, UF_NroRegistro, UF_CREASeg, UF_CREAAmb, UF_SSST, UF_CRFa, UF_CNBC, UF_COREN
    ON Prof_Cfg
    FOR EACH ROW EXECUTE FUNCTION vemo_confere_uf('uf_crm', 'uf_nroregistro', 'uf_creaseg', 'uf_creaamb', 'uf_ssst',
                                                  'uf_crfa', 'uf_cnbc', 'uf_coren');
