-- Titles (receivable, payable, financial movements, transfers) and their
-- instalments. The server builds a receivable's instalments from the "I1"
-- command, books settlements ("B") and reversals ("E") and closes a title
-- whose instalments are all settled or cancelled (Status 1). The catalogues a
-- title points to (accounts, wallets, chart of accounts, histories) come in
-- later migrations: the providers check those references themselves.
CREATE TABLE IF NOT EXISTS Titulos (
    ID_Empresa integer NOT NULL,
    ID_Titulo integer NOT NULL,
    ID_Pessoa integer,
    ID_Local integer,
    Nro_Docto double precision,
    Dta_Emissao date,
    ID_PlaConta integer,
    ID_HistTitulo smallint,
    Vlr_Titulo numeric(13,2) NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    ID_CtoCusto smallint,
    Tipo_Titulo smallint NOT NULL DEFAULT 1,
    Operacao smallint NOT NULL DEFAULT 1,
    Orig_Registro smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Titulos PRIMARY KEY (ID_Titulo),
    CONSTRAINT FK_Titulos_Empresa FOREIGN KEY (ID_Empresa) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Titulos_Pessoa FOREIGN KEY (ID_Pessoa) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_Titulos_Tipo CHECK (Tipo_Titulo BETWEEN 0 AND 3),
    CONSTRAINT CK_Titulos_Status CHECK (Status IN (0, 1))
);
CREATE INDEX IF NOT EXISTS IX_Titulos_Empresa ON Titulos (ID_Empresa, Tipo_Titulo);

-- Parcela_Origem: the instalment whose underpaid settlement left this one
-- with the difference (reversing that settlement removes it again).
CREATE TABLE IF NOT EXISTS Tit_Parcelas (
    ID_Titulo integer NOT NULL,
    Parcela smallint NOT NULL,
    Dta_Emissao date,
    Dta_Vencimento date,
    Vlr_Parcela numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_Juros numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_Multa numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_TxAdm numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_Desconto numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_Liquido numeric(13,2) NOT NULL DEFAULT 0,
    Nosso_Numero bigint,
    ID_CtaOrigem smallint,
    ID_Carteira smallint,
    ID_EspecieDocumento smallint,
    Dta_Baixa date,
    Vlr_Operacao numeric(13,2) NOT NULL DEFAULT 0,
    ID_CtaOperacao smallint,
    ID_OperFinanceira smallint,
    Vlr_TxBancoBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_JurosBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_MultaBx numeric(13,2) NOT NULL DEFAULT 0,
    Vlr_DescontoBx numeric(13,2) NOT NULL DEFAULT 0,
    ID_Usu_Baixa integer,
    ID_Recibo integer,
    ID_MotCancTit smallint,
    Dta_Canc date,
    ID_Usu_Canc integer,
    ID_BancOcorrencia smallint,
    Dta_Remessa date,
    ID_LoteFatura integer,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    Orig_Registro smallint NOT NULL DEFAULT 0,
    Situacao smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    Parcela_Origem smallint,
    CONSTRAINT PK_Tit_Parcelas PRIMARY KEY (ID_Titulo, Parcela),
    CONSTRAINT FK_Tit_Parcelas_Titulo FOREIGN KEY (ID_Titulo) REFERENCES Titulos (ID_Titulo) ON DELETE CASCADE,
    CONSTRAINT FK_Tit_Parcelas_Motivo FOREIGN KEY (ID_MotCancTit) REFERENCES Mot_CancTit (ID_MotCancTit),
    CONSTRAINT CK_Tit_Parcelas_Status CHECK (Status BETWEEN 0 AND 2),
    CONSTRAINT CK_Tit_Parcelas_Parcela CHECK (Parcela BETWEEN 1 AND 255),
    CONSTRAINT CK_Tit_Parcelas_Especie CHECK (ID_EspecieDocumento IS NULL OR ID_EspecieDocumento BETWEEN 1 AND 31)
);
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Vencimento ON Tit_Parcelas (Dta_Vencimento);
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Baixa ON Tit_Parcelas (Dta_Baixa);
CREATE INDEX IF NOT EXISTS IX_Tit_Parcelas_Emissao ON Tit_Parcelas (Dta_Emissao);

CREATE TABLE IF NOT EXISTS Tit_Obs (
    ID_Titulo integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Tit_Obs PRIMARY KEY (ID_Titulo),
    CONSTRAINT FK_Tit_Obs_Titulo FOREIGN KEY (ID_Titulo) REFERENCES Titulos (ID_Titulo) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Tit_ParcObs (
    ID_Titulo integer NOT NULL,
    Parcela smallint NOT NULL,
    Obs text,
    Obs_Boleto text,
    CONSTRAINT PK_Tit_ParcObs PRIMARY KEY (ID_Titulo, Parcela),
    CONSTRAINT FK_Tit_ParcObs_Parcela FOREIGN KEY (ID_Titulo, Parcela) REFERENCES Tit_Parcelas (ID_Titulo, Parcela)
        ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Tit_Cheques (
    ID_Cheque integer NOT NULL,
    ID_Titulo integer NOT NULL,
    Parcela smallint NOT NULL,
    Cod_Banco char(3),
    Ag_Codigo varchar(6),
    Ag_Digito char(1),
    Cta_Numero varchar(12),
    Cta_Digito varchar(2),
    Nro_Cheque integer,
    Nominal varchar(50),
    Tipo_Nominal smallint,
    Dta_Entrega date,
    Dta_BomPara date,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    Status smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Tit_Cheques PRIMARY KEY (ID_Cheque),
    CONSTRAINT FK_Tit_Cheques_Parcela FOREIGN KEY (ID_Titulo, Parcela) REFERENCES Tit_Parcelas (ID_Titulo, Parcela)
        ON DELETE CASCADE,
    CONSTRAINT CK_Tit_Cheques_Status CHECK (Status BETWEEN 0 AND 2)
);
CREATE INDEX IF NOT EXISTS IX_Tit_Cheques_Parcela ON Tit_Cheques (ID_Titulo, Parcela);

-- The ways an instalment is settled; 3 is the cheque, which opens the
-- cheque data. Cta_Pagar 0: offered on the receivable side.
CREATE TABLE IF NOT EXISTS Oper_Financeira (
    ID_OperFinanceira smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Cta_Pagar smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Oper_Financeira PRIMARY KEY (ID_OperFinanceira)
);
INSERT INTO Oper_Financeira (ID_OperFinanceira, Descricao, Cta_Pagar) VALUES (3, 'Cheque', 0)
    ON CONFLICT DO NOTHING;

-- The movements of the accounts, written by the server only: a settlement
-- puts the amount received into the settlement account ("+"), its reversal
-- takes it out again ("-"), both under the settlement's receipt number. They
-- are the accounts' history and stay when a title is deleted.
CREATE TABLE IF NOT EXISTS Cta_BancMovimentos (
    ID_Movimento bigint GENERATED ALWAYS AS IDENTITY,
    ID_Empresa integer NOT NULL,
    ID_CtaBancaria smallint NOT NULL,
    Dta_Movimento date NOT NULL,
    Operacao char(1) NOT NULL,
    Vlr_Movimento numeric(15,2) NOT NULL,
    ID_Titulo integer,
    Parcela smallint,
    ID_Recibo integer,
    ID_Cheque integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cta_BancMovimentos PRIMARY KEY (ID_Movimento),
    CONSTRAINT CK_Cta_BancMovimentos_Operacao CHECK (Operacao IN ('+', '-'))
);
CREATE INDEX IF NOT EXISTS IX_Cta_BancMovimentos_Parcela ON Cta_BancMovimentos (ID_Titulo, Parcela);
