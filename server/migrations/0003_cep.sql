-- The server's postal-code table, read by fRetornaCEP: the address of each
-- Brazilian postal code (eight digits, no mask).
CREATE TABLE IF NOT EXISTS CEP (
    Cep varchar(8) NOT NULL,
    Tipo_Logradouro varchar(20),
    Logradouro varchar(100),
    Bairro varchar(60),
    Cod_Municipio integer,
    Nome_Municipio varchar(60),
    UF varchar(2),
    CONSTRAINT PK_CEP PRIMARY KEY (Cep)
);
