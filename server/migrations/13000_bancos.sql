-- The banks the provider collects with, their collection wallets and their
-- occurrence codes of remittance and return files.
--
-- Bancos comes filled with the codes and names of the Central Bank's list
-- (server/data/bancos_compe.csv, SOURCES.md): Nome holds 150 characters, as
-- 162 names of that list are longer than 50. The collection parameters are
-- exact numbers: amounts with two decimals, the fine and the late interest
-- (percentages shown with three decimals) with three; each unit column holds
-- 0 "%" or 1 "R$". Banks are deactivated (Status 1), never deleted.
CREATE TABLE IF NOT EXISTS Bancos (
    Cod_Banco varchar(3) NOT NULL,
    Nome varchar(150) NOT NULL,
    Site varchar(50),
    Logotipo bytea,
    Abat_Ate numeric(13,2) NOT NULL DEFAULT 0,
    Uni_AbatAte smallint NOT NULL DEFAULT 0,
    Dias_AbatAte smallint,
    Abat_AteVenc numeric(13,2) NOT NULL DEFAULT 0,
    Uni_AbatAteVenc smallint NOT NULL DEFAULT 0,
    Desc_AteVenc numeric(13,2) NOT NULL DEFAULT 0,
    Uni_DescAteVenc smallint NOT NULL DEFAULT 0,
    Multa_AposVenc numeric(13,3) NOT NULL DEFAULT 0,
    Uni_MultaAposVenc smallint NOT NULL DEFAULT 0,
    Juros_DiaAtraso numeric(13,3) NOT NULL DEFAULT 0,
    Uni_JurosDiaAtraso smallint NOT NULL DEFAULT 0,
    Dias_Protestar smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Bancos PRIMARY KEY (Cod_Banco),
    CONSTRAINT CK_Bancos_Codigo CHECK (Cod_Banco ~ '^[0-9A-Za-z]{1,3}$'),
    CONSTRAINT CK_Bancos_Unidades CHECK (Uni_AbatAte IN (0, 1) AND Uni_AbatAteVenc IN (0, 1) AND Uni_DescAteVenc IN (0, 1)
        AND Uni_MultaAposVenc IN (0, 1) AND Uni_JurosDiaAtraso IN (0, 1)),
    -- The two abatements exclude each other: early payment, or payment up
    -- to the due date.
    CONSTRAINT CK_Bancos_Abatimento CHECK (Abat_Ate = 0 OR Abat_AteVenc = 0)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Bancos_Nome ON Bancos (vemo_chave_texto(Nome)) WHERE rtrim(Nome) <> '';

CREATE TEMP TABLE Csv_Bancos (
    compe text, ispb text, cnpj text, nome text, nome_curto text, tipo text, rede text
) ON COMMIT DROP;
COPY Csv_Bancos (compe, ispb, cnpj, nome, nome_curto, tipo, rede)
    FROM 'bancos_compe.csv' WITH (FORMAT csv, HEADER MATCH);
-- A code or a name an installation already keeps is not added again.
INSERT INTO Bancos (Cod_Banco, Nome)
SELECT c.compe, c.nome FROM Csv_Bancos c
WHERE NOT EXISTS (SELECT 1 FROM Bancos b WHERE vemo_chave_texto(b.Nome) = vemo_chave_texto(c.nome))
ON CONFLICT (Cod_Banco) DO NOTHING;

-- A bank's collection wallets (key from the counter "ID_Carteira"): the code
-- at the bank, unique per bank; the variation of bank "001"; the default
-- document species (1 to 31) and the yes/no switches (0 "Sim", 1 "Não";
-- Impr_Boleto 0 the company, 1 the bank issues the slips).
CREATE TABLE IF NOT EXISTS Banc_Carteiras (
    ID_Carteira smallint NOT NULL,
    Cod_Banco varchar(3) NOT NULL,
    Cod_Carteira varchar(3) NOT NULL,
    Cod_Variacao varchar(3),
    Descricao varchar(50) NOT NULL,
    Vlr_TxBancoBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_TxAdm numeric(13,2) NOT NULL DEFAULT 0,
    Obs text,
    ID_EspecieDocumento smallint NOT NULL DEFAULT 13,
    CNAB_Remessa smallint NOT NULL DEFAULT 0,
    CNAB_Retorno smallint NOT NULL DEFAULT 0,
    Aceite_Docto smallint NOT NULL DEFAULT 0,
    Impr_Boleto smallint NOT NULL DEFAULT 0,
    Prz_Compensacao smallint NOT NULL DEFAULT 2,
    Com_Registro smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Banc_Carteiras PRIMARY KEY (ID_Carteira),
    CONSTRAINT FK_Banc_Carteiras_Banco FOREIGN KEY (Cod_Banco) REFERENCES Bancos (Cod_Banco),
    CONSTRAINT CK_Banc_Carteiras_Especie CHECK (ID_EspecieDocumento BETWEEN 1 AND 31)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Banc_Carteiras_Codigo ON Banc_Carteiras (Cod_Banco, vemo_chave_texto(Cod_Carteira));

-- Occurrence codes of a bank (key from the counter "ID_BancOcorrencia"):
-- Tipo_Ocorrencia 1 remittance, 2 return; Tipo_Operacao 0 "Não Aplicável",
-- 1 "Entrada", 2 "Liquidação", 3 "Baixa", 4 "Rejeitado". A code is unique
-- per bank, kind and command, and so is a description.
CREATE TABLE IF NOT EXISTS Banc_Ocorrencias (
    ID_BancOcorrencia smallint NOT NULL,
    Cod_Banco varchar(3) NOT NULL,
    Cod_Comando varchar(3),
    Cod_Ocorrencia varchar(3) NOT NULL,
    Descricao varchar(100) NOT NULL,
    Tipo_Ocorrencia smallint NOT NULL,
    Tipo_Operacao smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Banc_Ocorrencias PRIMARY KEY (ID_BancOcorrencia),
    CONSTRAINT FK_Banc_Ocorrencias_Banco FOREIGN KEY (Cod_Banco) REFERENCES Bancos (Cod_Banco),
    CONSTRAINT CK_Banc_Ocorrencias_Tipo CHECK (Tipo_Ocorrencia IN (1, 2) AND Tipo_Operacao BETWEEN 0 AND 4)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Banc_Ocorrencias_Codigo ON Banc_Ocorrencias
    (Cod_Banco, Tipo_Ocorrencia, vemo_chave_texto(COALESCE(Cod_Comando, '')), vemo_chave_texto(Cod_Ocorrencia));
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Banc_Ocorrencias_Descricao ON Banc_Ocorrencias
    (Cod_Banco, Tipo_Ocorrencia, vemo_chave_texto(COALESCE(Cod_Comando, '')), vemo_chave_texto(Descricao));
