-- The client company record: the client's additional data (Cli_AD), its
-- memos (Cli_Obs) and its PPP settings (Cli_PPPCfg), each keyed by the
-- client's ID_Pessoa.
ALTER TABLE Cli_AD
    ADD COLUMN IF NOT EXISTS ID_Midia integer,
    ADD COLUMN IF NOT EXISTS ID_Vendedor integer,
    ADD COLUMN IF NOT EXISTS ID_Gestor integer,
    ADD COLUMN IF NOT EXISTS ID_ContatoCml integer,
    ADD COLUMN IF NOT EXISTS ID_Prestadora integer,
    ADD COLUMN IF NOT EXISTS Qtde_Func integer,
    ADD COLUMN IF NOT EXISTS Tipo_Empresa smallint,
    ADD COLUMN IF NOT EXISTS ID_Matriz integer,
    ADD COLUMN IF NOT EXISTS Dia_Fechamento smallint,
    ADD COLUMN IF NOT EXISTS Dia_Vencimento smallint,
    ADD COLUMN IF NOT EXISTS Venc_APartir smallint,
    ADD COLUMN IF NOT EXISTS Venc_DiasUteis smallint,
    ADD COLUMN IF NOT EXISTS Tx_Adm smallint,
    ADD COLUMN IF NOT EXISTS Recibo smallint,
    ADD COLUMN IF NOT EXISTS Tributacao smallint,
    ADD COLUMN IF NOT EXISTS Deducao_ISS smallint,
    ADD COLUMN IF NOT EXISTS Deducao_IR smallint,
    ADD COLUMN IF NOT EXISTS Deducao_PCC smallint,
    ADD COLUMN IF NOT EXISTS Deducao_INSS smallint,
    ADD COLUMN IF NOT EXISTS Mes_Cronograma smallint,
    ADD COLUMN IF NOT EXISTS Mes_Periodico smallint,
    ADD COLUMN IF NOT EXISTS Mes_RelAnual smallint,
    ADD COLUMN IF NOT EXISTS Aproveit_Exame smallint,
    ADD COLUMN IF NOT EXISTS Cipa smallint,
    ADD COLUMN IF NOT EXISTS Cipa_Registro varchar(10),
    ADD COLUMN IF NOT EXISTS Dta_Cipa date,
    ADD COLUMN IF NOT EXISTS Logotipop smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_AreaAtuacao integer,
    ADD COLUMN IF NOT EXISTS tpAmb smallint,
    ADD COLUMN IF NOT EXISTS faixaFat smallint,
    ADD COLUMN IF NOT EXISTS dtInieSocial date,
    ADD COLUMN IF NOT EXISTS gerEveSocial smallint,
    ADD COLUMN IF NOT EXISTS procGerEveSocial smallint,
    ADD COLUMN IF NOT EXISTS Transmissor smallint,
    ADD COLUMN IF NOT EXISTS ID_Transmissor integer;

ALTER TABLE Cli_Obs
    ADD COLUMN IF NOT EXISTS Obs_Bloqueio text,
    ADD COLUMN IF NOT EXISTS Email_Financeiro text;

CREATE TABLE IF NOT EXISTS Cli_PPPCfg (
    ID_Cliente integer NOT NULL,
    ID_ReprLegal integer,
    Ini_Exposicao smallint NOT NULL DEFAULT 0,
    Ex_Resultados smallint NOT NULL DEFAULT 0,
    Obs text,
    CONSTRAINT PK_Cli_PPPCfg PRIMARY KEY (ID_Cliente),
    CONSTRAINT FK_Cli_PPPCfg_Pessoa FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);
