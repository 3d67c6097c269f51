-- The release gateway's own tables, in the schema gateway: the maker's
-- records of its client providers (in the same shape as a provider's
-- database: PESSOAS, Cli_Ad, Cli_Contratos, MUNICIPIOS), the application
-- servers of each provider, the published releases with their files, the
-- packages of single clients, and the gateway's identifier counters. The
-- gateway's server methods run with search_path = gateway, so a server in the
-- role "both" keeps these apart from the application server's tables.
CREATE SCHEMA IF NOT EXISTS gateway;

CREATE TABLE IF NOT EXISTS gateway.Nro_Seq (
    Campo varchar(60) NOT NULL,
    ID_Campo integer NOT NULL DEFAULT 0,
    CONSTRAINT PK_Nro_Seq PRIMARY KEY (Campo)
);

CREATE TABLE IF NOT EXISTS gateway.MUNICIPIOS (
    Cod_Municipio varchar(7) NOT NULL,
    Municipio varchar(60) NOT NULL,
    UF char(2) NOT NULL,
    CONSTRAINT PK_MUNICIPIOS PRIMARY KEY (Cod_Municipio)
);

-- Cliente = 1: a provider that holds a contract with the maker.
CREATE TABLE IF NOT EXISTS gateway.PESSOAS (
    ID_Pessoa integer NOT NULL,
    Cliente smallint NOT NULL DEFAULT 0,
    Tipo_Pessoa char(1) NOT NULL DEFAULT 'J',
    Nome varchar(100) NOT NULL,
    Fantasia varchar(60),
    Nro_Docto varchar(15),
    IE_RG varchar(20),
    CCM_NIT varchar(20),
    Tipo_End varchar(20),
    Endereco varchar(100),
    End_Nro varchar(10),
    Complemento varchar(60),
    Bairro varchar(60),
    Cod_Municipio varchar(7),
    CEP varchar(8),
    Fone1 varchar(15),
    Email varchar(100),
    Site varchar(100),
    Status smallint NOT NULL DEFAULT 1,
    Dta_Cad timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    CONSTRAINT PK_PESSOAS PRIMARY KEY (ID_Pessoa)
);
CREATE INDEX IF NOT EXISTS IX_PESSOAS_Nro_Docto ON gateway.PESSOAS (Nro_Docto);

CREATE TABLE IF NOT EXISTS gateway.Cli_Ad (
    ID_Cliente integer NOT NULL,
    Status smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Cli_Ad PRIMARY KEY (ID_Cliente),
    CONSTRAINT FK_Cli_Ad_PESSOAS FOREIGN KEY (ID_Cliente) REFERENCES gateway.PESSOAS (ID_Pessoa)
);

CREATE TABLE IF NOT EXISTS gateway.Cli_Contratos (
    ID_Contrato integer NOT NULL,
    ID_Cliente integer NOT NULL,
    Dta_Inicio date,
    Dta_FinContrato date,
    Status smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Cli_Contratos PRIMARY KEY (ID_Contrato),
    CONSTRAINT FK_Cli_Contratos_Cli_Ad FOREIGN KEY (ID_Cliente) REFERENCES gateway.Cli_Ad (ID_Cliente)
);

-- The provider's application servers, tried by the client in Ordem.
CREATE TABLE IF NOT EXISTS gateway.Cli_Servidores (
    ID_Cliente integer NOT NULL,
    Ordem smallint NOT NULL,
    Host varchar(100) NOT NULL,
    Port integer NOT NULL,
    Atualizacao smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Cli_Servidores PRIMARY KEY (ID_Cliente, Ordem),
    CONSTRAINT FK_Cli_Servidores_Cli_Ad FOREIGN KEY (ID_Cliente) REFERENCES gateway.Cli_Ad (ID_Cliente)
);

-- A release: the latest one published is the one the feed names.
CREATE TABLE IF NOT EXISTS gateway.Releases (
    ID_Release serial NOT NULL,
    Dsc_Release varchar(60) NOT NULL,
    Dta_Publicacao timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
    CONSTRAINT PK_Releases PRIMARY KEY (ID_Release)
);

-- The files of a release (feed row kinds 2 to 5). Campo1: the compressed
-- file's name in the store ("VemoQ5.orvik"); App: for programs, the
-- installation kind they belong to (NULL: every kind); Atualizacao: the feed's
-- Update flag (rows other than 0 are left to the updater's later versions);
-- Hash_SHA256: the digest of the inflated file, which the client checks
-- before it installs the file.
CREATE TABLE IF NOT EXISTS gateway.Release_Arquivos (
    ID_Arquivo serial NOT NULL,
    ID_Release integer NOT NULL,
    Tipo_Registro smallint NOT NULL,
    App smallint,
    Campo1 varchar(120) NOT NULL,
    Dta_Arquivo timestamp(0) NOT NULL,
    Atualizacao smallint NOT NULL DEFAULT 0,
    Tamanho bigint NOT NULL,
    Hash_SHA256 varchar(64) NOT NULL,
    CONSTRAINT PK_Release_Arquivos PRIMARY KEY (ID_Arquivo),
    CONSTRAINT FK_Release_Arquivos_Releases FOREIGN KEY (ID_Release) REFERENCES gateway.Releases (ID_Release)
        ON DELETE CASCADE,
    CONSTRAINT CK_Release_Arquivos_Tipo CHECK (Tipo_Registro BETWEEN 2 AND 5)
);

-- Packages of one client (feed row kind 6), stored under
-- UpdateQ5\Packages\<ID_Cliente>.
CREATE TABLE IF NOT EXISTS gateway.Cli_Pacotes (
    ID_Cliente integer NOT NULL,
    Campo1 varchar(120) NOT NULL,
    Dta_Arquivo timestamp(0) NOT NULL,
    Atualizacao smallint NOT NULL DEFAULT 0,
    Hash_SHA256 varchar(64) NOT NULL,
    CONSTRAINT PK_Cli_Pacotes PRIMARY KEY (ID_Cliente, Campo1),
    CONSTRAINT FK_Cli_Pacotes_Cli_Ad FOREIGN KEY (ID_Cliente) REFERENCES gateway.Cli_Ad (ID_Cliente)
);
