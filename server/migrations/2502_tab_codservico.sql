-- The municipal service codes under which each provider company invoices its
-- services (ISS rate, how the invoice shows its items and taxes, the fiscal
-- exceptions, the approximate tax burden). The codes are the company's own,
-- set by its municipality: no public table lists them, so the table starts
-- empty and each company registers its codes (module 204).

CREATE TABLE IF NOT EXISTS Tab_CodServico (
    ID_TabCodServico smallint NOT NULL,
    ID_Empresa integer NOT NULL,
    Cod_Servico varchar(15) NOT NULL,
    Descricao varchar(300) NOT NULL,
    Descricao_Simpl varchar(100),
    Pct_Aliquota double precision NOT NULL DEFAULT 0,
    ID_NatOperacao smallint,
    Cod_Atividade varchar(30),
    Tipo_ExibeItens smallint NOT NULL DEFAULT 0,
    Exibe_Impostos smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ExcFiscal_ISS smallint NOT NULL DEFAULT 1,
    ExcFiscal_IR smallint NOT NULL DEFAULT 1,
    ExcFiscal_PCC smallint NOT NULL DEFAULT 1,
    ExcFiscal_INSS smallint NOT NULL DEFAULT 1,
    TF_Codigo varchar(10),
    TF_PctFederal double precision,
    TF_PctImportado double precision,
    TF_PctEstadual double precision,
    TF_PctMunicipal double precision,
    TF_Chave varchar(10),
    TF_Fonte varchar(10),
    TF_Versao varchar(10),
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Tab_CodServico PRIMARY KEY (ID_TabCodServico)
);

CREATE INDEX IF NOT EXISTS IX_Tab_CodServico_Empresa ON Tab_CodServico (ID_Empresa, Descricao);
