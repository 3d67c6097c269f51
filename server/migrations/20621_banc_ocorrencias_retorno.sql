-- The return occurrences of the banks whose CNAB 400 returns the system
-- reads and names by code: code, text and what each means for the
-- instalment (Tipo_Operacao 1 entry confirmed, 2 settled, 3 written off,
-- 4 refused, 0 none of these). Without them a new installation's first
-- return settles nothing. Source and method: server/data/SOURCES.md
-- (banc_ocorrencias_retorno.csv). A code or a text a bank already has in the
-- catalogue stays as the installation keeps it; the new rows take their keys
-- after the highest key in use, and the counter moves past them.
CREATE TEMP TABLE Csv_Ocorrencias (
    cod_banco text, cod_ocorrencia text, descricao text, tipo_operacao smallint
) ON COMMIT DROP;
COPY Csv_Ocorrencias (cod_banco, cod_ocorrencia, descricao, tipo_operacao)
    FROM 'banc_ocorrencias_retorno.csv' WITH (FORMAT csv, HEADER MATCH);

INSERT INTO Banc_Ocorrencias (ID_BancOcorrencia, Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao, Tipo_Ocorrencia,
                              Tipo_Operacao, Status, Dta_Cad, Hora_Cad)
SELECT B.Base + row_number() OVER (ORDER BY c.cod_banco, c.cod_ocorrencia), c.cod_banco, NULL, c.cod_ocorrencia,
       c.descricao, 2, c.tipo_operacao, 0, CURRENT_DATE, LOCALTIME(0)
FROM Csv_Ocorrencias c
JOIN Bancos ON Bancos.Cod_Banco = c.cod_banco
CROSS JOIN (SELECT GREATEST(COALESCE((SELECT max(ID_BancOcorrencia) FROM Banc_Ocorrencias), 0),
                            COALESCE((SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0
                                      AND Campo = 'ID_BancOcorrencia'), 0)) AS Base) B
WHERE NOT EXISTS (SELECT 1 FROM Banc_Ocorrencias O WHERE O.Cod_Banco = c.cod_banco AND O.Tipo_Ocorrencia = 2
                  AND COALESCE(O.Cod_Comando, '') = ''
                  AND (vemo_chave_texto(O.Cod_Ocorrencia) = vemo_chave_texto(c.cod_ocorrencia)
                       OR vemo_chave_texto(O.Descricao) = vemo_chave_texto(c.descricao)))
ON CONFLICT DO NOTHING;

INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_BancOcorrencia', max(ID_BancOcorrencia) FROM Banc_Ocorrencias HAVING max(ID_BancOcorrencia) IS NOT NULL
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
