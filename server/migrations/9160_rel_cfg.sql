-- The administrative and operational reports the operations report launcher
-- (module 75) lists: ID_RelModulo 1, each naming the form class that prints
-- it (without its leading "T"). Opc_* switches read 0 as yes; Opc_Ordem holds
-- the sort choices, each ended by ";".
CREATE TABLE IF NOT EXISTS Rel_Cfg (
    ID_RelModulo smallint NOT NULL,
    ID_Relatorio integer NOT NULL,
    Descricao varchar(100) NOT NULL,
    Nome_Form varchar(60) NOT NULL,
    Tipo_Form smallint NOT NULL DEFAULT 0,
    Opc_Empresa smallint NOT NULL DEFAULT 1,
    Opc_Contrato smallint NOT NULL DEFAULT 1,
    Opc_Data smallint NOT NULL DEFAULT 1,
    Opc_Cliente smallint NOT NULL DEFAULT 1,
    Opc_Fornecedor smallint NOT NULL DEFAULT 1,
    Opc_Produto smallint NOT NULL DEFAULT 1,
    Opc_CtaBancaria smallint NOT NULL DEFAULT 1,
    Opc_Excel smallint NOT NULL DEFAULT 1,
    Opc_Ordem varchar(200),
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Rel_Cfg PRIMARY KEY (ID_RelModulo, ID_Relatorio)
);

-- The people lists the launcher's own package prints (its Tag: 1 clients,
-- 2 accredited clinics, 3 service providers).
INSERT INTO Rel_Cfg (ID_RelModulo, ID_Relatorio, Descricao, Nome_Form, Opc_Excel) VALUES
    (1, 1, 'Listagem de Clientes - Empresas', 'QRFrm_ListPessoas', 0),
    (1, 2, 'Listagem de Credenciadas', 'QRFrm_ListPessoas', 0),
    (1, 3, 'Listagem de Prestadoras', 'QRFrm_ListPessoas', 0)
ON CONFLICT (ID_RelModulo, ID_Relatorio) DO NOTHING;
