-- Payment conditions (key from the counter "ID_CondPgto"): how the amount
-- of a sale is split into instalments, each due some days after the start
-- with its exact share in percent (four decimals), the shares of a
-- condition adding up to 100 %; and, per provider company, whether the sale
-- generates charging (Financeiro), whether taxes are withheld (Impostos;
-- both 0 "Sim", 1 "Não") and the accounts that collect and that receive the
-- receipts. Conditions are deactivated (Status 1), never deleted.
CREATE TABLE IF NOT EXISTS Cond_Pgto (
    ID_CondPgto smallint NOT NULL,
    Descricao varchar(50) NOT NULL,
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cond_Pgto PRIMARY KEY (ID_CondPgto)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cond_Pgto_Descricao ON Cond_Pgto (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

CREATE TABLE IF NOT EXISTS Cond_PgtoParc (
    ID_CondPgto smallint NOT NULL,
    Qtde_Dias smallint NOT NULL,
    Percentual numeric(9,4) NOT NULL,
    CONSTRAINT PK_Cond_PgtoParc PRIMARY KEY (ID_CondPgto, Qtde_Dias),
    CONSTRAINT FK_Cond_PgtoParc_Cond FOREIGN KEY (ID_CondPgto) REFERENCES Cond_Pgto (ID_CondPgto) ON DELETE CASCADE,
    CONSTRAINT CK_Cond_PgtoParc_Valores CHECK (Qtde_Dias >= 0 AND Percentual > 0 AND Percentual <= 100)
);

CREATE TABLE IF NOT EXISTS Cond_PgtoEmp (
    ID_Empresa integer NOT NULL,
    ID_CondPgto smallint NOT NULL,
    ID_CtaBancaria smallint,
    ID_CtaRecibo smallint,
    Financeiro smallint NOT NULL DEFAULT 0,
    Impostos smallint NOT NULL DEFAULT 0,
    Percentual numeric(9,4) NOT NULL DEFAULT 0,
    Incremento smallint NOT NULL DEFAULT 0,
    Tipo_Pct smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cond_PgtoEmp PRIMARY KEY (ID_Empresa, ID_CondPgto),
    CONSTRAINT FK_Cond_PgtoEmp_Cond FOREIGN KEY (ID_CondPgto) REFERENCES Cond_Pgto (ID_CondPgto) ON DELETE CASCADE,
    CONSTRAINT FK_Cond_PgtoEmp_Empresa FOREIGN KEY (ID_Empresa) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Cond_PgtoEmp_Conta FOREIGN KEY (ID_CtaBancaria) REFERENCES Cta_Bancarias (ID_CtaBancaria),
    CONSTRAINT FK_Cond_PgtoEmp_Recibo FOREIGN KEY (ID_CtaRecibo) REFERENCES Cta_Bancarias (ID_CtaBancaria),
    CONSTRAINT CK_Cond_PgtoEmp_Opcoes CHECK (Financeiro IN (0, 1) AND Impostos IN (0, 1))
);
