-- The return occurrences the installation ships, kept for every bank whose
-- files the system writes (server/data/SOURCES.md: banc_ocorrencias_retorno.csv
-- and banc_ocorrencias_retorno_layouts.csv): each bank the installation keeps
-- gets the codes it lacks now, and a bank registered later (the banks the
-- Central Bank's list no longer has: 151, 275, 291, 353, 356, 409) gets its
-- own when its row is saved. Without them a new installation's return of
-- that bank settles nothing until somebody types the bank's codes.
--
-- Cod_Comando is bank 001's command (its returns are looked up by command
-- and occurrence) and "240" for bank 104's CNAB 240 codes, which number the
-- occurrences otherwise than its CNAB 400 ones; empty for the rest. A code
-- or a text the installation already keeps for the bank stays as it is.
CREATE TABLE IF NOT EXISTS Banc_OcorrenciasPadrao (
    Cod_Banco varchar(3) NOT NULL,
    Cod_Comando varchar(3) NOT NULL DEFAULT '',
    Cod_Ocorrencia varchar(3) NOT NULL,
    Descricao varchar(100) NOT NULL,
    Tipo_Operacao smallint NOT NULL,
    CONSTRAINT PK_Banc_OcorrenciasPadrao PRIMARY KEY (Cod_Banco, Cod_Comando, Cod_Ocorrencia),
    CONSTRAINT CK_Banc_OcorrenciasPadrao_Operacao CHECK (Tipo_Operacao BETWEEN 0 AND 4)
);

CREATE TEMP TABLE Csv_OcorrenciasPadrao (
    cod_banco text, cod_ocorrencia text, descricao text, tipo_operacao smallint
) ON COMMIT DROP;
COPY Csv_OcorrenciasPadrao (cod_banco, cod_ocorrencia, descricao, tipo_operacao)
    FROM 'banc_ocorrencias_retorno.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Banc_OcorrenciasPadrao (Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao, Tipo_Operacao)
SELECT cod_banco, '', cod_ocorrencia, descricao, tipo_operacao FROM Csv_OcorrenciasPadrao
ON CONFLICT DO NOTHING;

CREATE TEMP TABLE Csv_OcorrenciasLayouts (
    cod_banco text, cod_comando text, cod_ocorrencia text, descricao text, tipo_operacao smallint
) ON COMMIT DROP;
COPY Csv_OcorrenciasLayouts (cod_banco, cod_comando, cod_ocorrencia, descricao, tipo_operacao)
    FROM 'banc_ocorrencias_retorno_layouts.csv' WITH (FORMAT csv, HEADER MATCH);
INSERT INTO Banc_OcorrenciasPadrao (Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao, Tipo_Operacao)
SELECT cod_banco, COALESCE(cod_comando, ''), cod_ocorrencia, descricao, tipo_operacao FROM Csv_OcorrenciasLayouts
ON CONFLICT DO NOTHING;

-- The shipped codes a bank lacks, added to its catalogue: keys after the
-- highest in use, taken under the lock of the catalogue's counter (so the
-- forms' next key never meets them), the counter moved past them. Runs as
-- the schema's owner: whoever saves a bank gets its codes, and no runtime
-- role reads the shipped list itself.
CREATE OR REPLACE FUNCTION vemo_ocorrencias_padrao(p_banco varchar) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    base integer;
    novas integer;
BEGIN
    INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_BancOcorrencia', 0)
        ON CONFLICT (ID_Empresa, Campo) DO NOTHING;
    SELECT ID_Campo INTO base FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_BancOcorrencia' FOR UPDATE;
    base := GREATEST(COALESCE(base, 0), COALESCE((SELECT max(ID_BancOcorrencia) FROM Banc_Ocorrencias), 0));
    INSERT INTO Banc_Ocorrencias (ID_BancOcorrencia, Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao,
                                  Tipo_Ocorrencia, Tipo_Operacao, Status, Dta_Cad, Hora_Cad)
    SELECT base + row_number() OVER (ORDER BY p.Cod_Comando, p.Cod_Ocorrencia), p.Cod_Banco,
           NULLIF(p.Cod_Comando, ''), p.Cod_Ocorrencia, p.Descricao, 2, p.Tipo_Operacao, 0, CURRENT_DATE,
           LOCALTIME(0)
    FROM Banc_OcorrenciasPadrao p
    WHERE p.Cod_Banco = p_banco
      AND NOT EXISTS (SELECT 1 FROM Banc_Ocorrencias O WHERE O.Cod_Banco = p.Cod_Banco AND O.Tipo_Ocorrencia = 2
                      AND COALESCE(O.Cod_Comando, '') = p.Cod_Comando
                      AND (vemo_chave_texto(O.Cod_Ocorrencia) = vemo_chave_texto(p.Cod_Ocorrencia)
                           OR vemo_chave_texto(O.Descricao) = vemo_chave_texto(p.Descricao)))
    ON CONFLICT DO NOTHING;
    GET DIAGNOSTICS novas = ROW_COUNT;
    UPDATE Nro_Seq SET ID_Campo = GREATEST(ID_Campo, COALESCE((SELECT max(ID_BancOcorrencia) FROM Banc_Ocorrencias), 0))
    WHERE ID_Empresa = 0 AND Campo = 'ID_BancOcorrencia';
    RETURN novas;
END $$;

SELECT vemo_ocorrencias_padrao(Cod_Banco) FROM Bancos
WHERE Cod_Banco IN (SELECT Cod_Banco FROM Banc_OcorrenciasPadrao) ORDER BY Cod_Banco;

CREATE OR REPLACE FUNCTION vemo_bancos_ocorrencias_padrao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    PERFORM vemo_ocorrencias_padrao(NEW.Cod_Banco);
    RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS TG_Bancos_OcorrenciasPadrao ON Bancos;
CREATE TRIGGER TG_Bancos_OcorrenciasPadrao AFTER INSERT ON Bancos
    FOR EACH ROW EXECUTE FUNCTION vemo_bancos_ocorrencias_padrao();
