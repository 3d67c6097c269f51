-- The provider's accounts (key from the counter "ID_CtaBancaria"): bank
-- accounts and cash accounts (Tipo_CtaBancaria 0 "Conta Caixa", whose name
-- is kept in Ag_Codigo and which has no bank), each held by a provider
-- company, with what collection needs (beneficiary code, agreement, default
-- wallet) and the agency's address and contacts. Accounts are deactivated
-- (Status 1), never deleted. A bank account's bank, agency and number are
-- unique.
CREATE TABLE IF NOT EXISTS Cta_Bancarias (
    ID_CtaBancaria smallint NOT NULL,
    Tipo_CtaBancaria smallint NOT NULL DEFAULT 1,
    Cod_Banco varchar(3),
    Ag_Codigo varchar(6),
    Ag_Digito varchar(1),
    Ag_Nome varchar(30),
    Cta_Numero varchar(12),
    Cta_Digito varchar(2),
    ID_Correntista integer NOT NULL,
    Ced_Codigo varchar(12),
    Ced_Digito varchar(1),
    Nro_Contrato bigint,
    ID_Carteira smallint,
    Dta_Abertura date,
    Dta_SaldoInicial date,
    Vlr_SaldoInicial numeric(15,2) NOT NULL DEFAULT 0,
    Vlr_Limite numeric(15,2) NOT NULL DEFAULT 0,
    Impr_Cheque smallint NOT NULL DEFAULT 0,
    Tipo_End varchar(6),
    Endereco varchar(50),
    End_Nro varchar(5),
    Complemento varchar(20),
    Bairro varchar(20),
    Cod_Municipio integer,
    UF varchar(2),
    CEP varchar(8),
    Fone varchar(11),
    Fax varchar(11),
    Celular varchar(11),
    Contato varchar(30),
    Email varchar(50),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cta_Bancarias PRIMARY KEY (ID_CtaBancaria),
    CONSTRAINT FK_Cta_Bancarias_Banco FOREIGN KEY (Cod_Banco) REFERENCES Bancos (Cod_Banco),
    CONSTRAINT FK_Cta_Bancarias_Correntista FOREIGN KEY (ID_Correntista) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Cta_Bancarias_Carteira FOREIGN KEY (ID_Carteira) REFERENCES Banc_Carteiras (ID_Carteira),
    CONSTRAINT CK_Cta_Bancarias_Tipo CHECK (Tipo_CtaBancaria BETWEEN 0 AND 5),
    -- A cash account has no bank and no limit.
    CONSTRAINT CK_Cta_Bancarias_Caixa CHECK (Tipo_CtaBancaria <> 0 OR (Cod_Banco IS NULL AND Vlr_Limite = 0))
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cta_Bancarias_Conta ON Cta_Bancarias
    (Cod_Banco, vemo_chave_texto(Ag_Codigo), vemo_chave_texto(Cta_Numero)) WHERE Cod_Banco IS NOT NULL;

-- The collection settings of an account, one row each, part of it: the
-- counters of remittance files, bank references and cheques, the payment
-- place and instruction lines of the slips, and the file layout (0 CNAB400,
-- 1 CNAB240).
CREATE TABLE IF NOT EXISTS Cta_BancCfg (
    ID_CtaBancaria smallint NOT NULL,
    Nro_Remessa integer NOT NULL DEFAULT 0,
    Nro_RemessaDia integer NOT NULL DEFAULT 0,
    Dta_Remessa date,
    Nosso_Numero bigint NOT NULL DEFAULT 0,
    Nro_Cheque integer NOT NULL DEFAULT 0,
    Local_Pgto varchar(80),
    Instrucao1 varchar(80),
    Instrucao2 varchar(80),
    Instrucao3 varchar(80),
    LayoutArquivo smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cta_BancCfg PRIMARY KEY (ID_CtaBancaria),
    CONSTRAINT FK_Cta_BancCfg_Conta FOREIGN KEY (ID_CtaBancaria) REFERENCES Cta_Bancarias (ID_CtaBancaria)
        ON DELETE CASCADE,
    CONSTRAINT CK_Cta_BancCfg_Layout CHECK (LayoutArquivo IN (0, 1))
);

-- The balances of an account by date, written by the server (the opening
-- balance from the command of a new account, later the movements): the
-- latest row by date is the current balance. A history of the account.
CREATE TABLE IF NOT EXISTS Cta_BancSaldos (
    ID_CtaBancaria smallint NOT NULL,
    Dta_Saldo date NOT NULL,
    Vlr_Saldo numeric(15,2) NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Cta_BancSaldos PRIMARY KEY (ID_CtaBancaria, Dta_Saldo),
    CONSTRAINT FK_Cta_BancSaldos_Conta FOREIGN KEY (ID_CtaBancaria) REFERENCES Cta_Bancarias (ID_CtaBancaria)
);
