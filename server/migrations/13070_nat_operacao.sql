-- The natures of operation a service code invoices under (the municipal
-- service-invoice systems' own list, which varies by municipality). No
-- public table lists them: the table ships empty and each installation
-- registers the natures its municipality uses.
CREATE TABLE IF NOT EXISTS Nat_Operacao (
    ID_NatOperacao smallint NOT NULL,
    Descricao varchar(60) NOT NULL,
    Descricao_Abrev varchar(20) NOT NULL DEFAULT '',
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Nat_Operacao PRIMARY KEY (ID_NatOperacao)
);
