-- Protective equipment: makers of personal protective equipment, the
-- equipment itself (identified by its certificate of approval, with the
-- attenuation table of hearing protectors) and collective protective
-- equipment. A certificate number, a maker's name and CNPJ and a collective
-- equipment's description belong to one row, compared as names are compared
-- (vemo_chave_texto); blanks are left out.

CREATE TABLE IF NOT EXISTS EPI_Fabricantes (
    ID_EPIFabricante smallint NOT NULL,
    Nome varchar(50),
    Nro_CNPJ varchar(15),
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_EPI_Fabricantes PRIMARY KEY (ID_EPIFabricante)
);

-- Natureza: 0 national, 1 imported. At_dB1..At_dB9 and Desv_Pd1..Desv_Pd9:
-- attenuation and its standard deviation at 125, 250, 500, 1000, 2000,
-- 3150, 4000, 6300 and 8000 Hz; At_dB10 and Desv_Pd10: the NRR.
CREATE TABLE IF NOT EXISTS EPI (
    ID_EPI integer NOT NULL,
    Nro_CA varchar(10),
    Descricao_Abrev varchar(100),
    Descricao text,
    Nro_Processo varchar(18),
    ID_EPITipo smallint,
    ID_EPIFabricante smallint,
    Dta_Emissao date,
    Dta_Validade date,
    Natureza smallint NOT NULL DEFAULT 0,
    Protecao smallint NOT NULL DEFAULT 0,
    At_dB1 double precision,
    Desv_Pd1 double precision,
    At_dB2 double precision,
    Desv_Pd2 double precision,
    At_dB3 double precision,
    Desv_Pd3 double precision,
    At_dB4 double precision,
    Desv_Pd4 double precision,
    At_dB5 double precision,
    Desv_Pd5 double precision,
    At_dB6 double precision,
    Desv_Pd6 double precision,
    At_dB7 double precision,
    Desv_Pd7 double precision,
    At_dB8 double precision,
    Desv_Pd8 double precision,
    At_dB9 double precision,
    Desv_Pd9 double precision,
    At_dB10 double precision,
    Desv_Pd10 double precision,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_EPI PRIMARY KEY (ID_EPI),
    CONSTRAINT FK_EPI_EPI_Tipos FOREIGN KEY (ID_EPITipo) REFERENCES EPI_Tipos (ID_EPITipo),
    CONSTRAINT FK_EPI_EPI_Fabricantes FOREIGN KEY (ID_EPIFabricante) REFERENCES EPI_Fabricantes (ID_EPIFabricante)
);

CREATE TABLE IF NOT EXISTS EPC (
    ID_EPC smallint NOT NULL,
    Descricao_Abrev varchar(100),
    Descricao text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_EPC PRIMARY KEY (ID_EPC)
);

CREATE UNIQUE INDEX IF NOT EXISTS UQ_EPI_Nro_CA ON EPI (vemo_chave_texto(Nro_CA)) WHERE rtrim(Nro_CA) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_EPI_Fabricantes_Nome ON EPI_Fabricantes (vemo_chave_texto(Nome)) WHERE rtrim(Nome) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_EPI_Fabricantes_Nro_CNPJ ON EPI_Fabricantes (vemo_chave_texto(Nro_CNPJ)) WHERE rtrim(Nro_CNPJ) <> '';
CREATE UNIQUE INDEX IF NOT EXISTS UQ_EPC_Descricao_Abrev ON EPC (vemo_chave_texto(Descricao_Abrev)) WHERE rtrim(Descricao_Abrev) <> '';
