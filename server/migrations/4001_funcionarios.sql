-- Employees: a person (Pessoas with its Pess_Fisica row) kept as an employee
-- of a client company. Func_Ad and Func_Obs are the employee's own rows,
-- keyed by the person's id; Cli_Funcionarios links the person with each
-- client that employs it; Func_Admissoes holds the admissions.

CREATE TABLE IF NOT EXISTS Func_Ad (
    ID_Funcionario integer NOT NULL,
    Cod_Municipio integer,
    Nat_UF varchar(2),
    Dta_Obito date,
    Obito smallint NOT NULL DEFAULT 1,
    Tipo_Sanguineo smallint NOT NULL DEFAULT 0,
    Raca smallint NOT NULL DEFAULT 0,
    Deficiencia smallint NOT NULL DEFAULT 0,
    Enq_Deficiencia smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Func_Ad PRIMARY KEY (ID_Funcionario),
    CONSTRAINT FK_Func_Ad_Pessoa FOREIGN KEY (ID_Funcionario) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS Func_Obs (
    ID_Funcionario integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Func_Obs PRIMARY KEY (ID_Funcionario),
    CONSTRAINT FK_Func_Obs_Pessoa FOREIGN KEY (ID_Funcionario) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE
);

-- The background of a person responsible for trainings.
ALTER TABLE Pess_Obs ADD COLUMN IF NOT EXISTS formProf text;

-- The link of an employee with a client. Status: 0 confirmed, 1
-- pre-registration. Vinculo 1: a worker without employment bond (codCateg
-- his category). Cobrar 1: not charged. Cliente: 1 the employer is a client
-- of the provider, 0 a partner's client. Afastado and Estabilidade: 0 yes,
-- 1 no. SituacaoFolha 1: inactive in the payroll since dtDesligFolha.
-- MembroCIPA: 0 none, 1 designated, 2 effective, 3 substitute. The name,
-- nickname, documents and birth date are copies kept for the lists.
CREATE TABLE IF NOT EXISTS Cli_Funcionarios (
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    Cod_Funcionario integer,
    Status smallint NOT NULL DEFAULT 1,
    Vinculo smallint NOT NULL DEFAULT 0,
    codCateg smallint,
    Cobrar smallint NOT NULL DEFAULT 0,
    Cliente smallint NOT NULL DEFAULT 1,
    Afastado smallint NOT NULL DEFAULT 1,
    Estabilidade smallint NOT NULL DEFAULT 1,
    SituacaoFolha smallint NOT NULL DEFAULT 0,
    dtDesligFolha date,
    MembroCIPA smallint NOT NULL DEFAULT 0,
    NroDocto_Obrig smallint NOT NULL DEFAULT 0,
    Nome_Funcionario varchar(100),
    Apelido_Funcionario varchar(30),
    CPF varchar(15),
    RG varchar(15),
    NIT varchar(15),
    Dta_Nascimento date,
    ID_Admissao integer,
    ID_Ocupacao integer,
    ID_Afastamento integer,
    dtIniAfast date,
    ID_EstabCIPA integer,
    Dta_EstabCIPA date,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Cli_Funcionarios PRIMARY KEY (ID_Cliente, ID_Funcionario),
    CONSTRAINT FK_Cli_Funcionarios_Cliente FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Cli_Funcionarios_Funcionario FOREIGN KEY (ID_Funcionario) REFERENCES Pessoas (ID_Pessoa)
        ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS IX_Cli_Funcionarios_Funcionario ON Cli_Funcionarios (ID_Funcionario);
-- An employee code is unique within its client.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Cli_Funcionarios_Codigo ON Cli_Funcionarios (ID_Cliente, Cod_Funcionario)
    WHERE Cod_Funcionario IS NOT NULL;

-- A link row stored without a code takes the client's highest code plus one
-- (1 for the first). The lock per client makes a second workstation wait
-- until the first one's row is committed, so both cannot take one code.
CREATE OR REPLACE FUNCTION vemo_cod_funcionario() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.Cod_Funcionario IS NULL OR NEW.Cod_Funcionario <= 0 THEN
        PERFORM pg_advisory_xact_lock(4001, NEW.ID_Cliente);
        SELECT COALESCE(MAX(Cod_Funcionario), 0) + 1 INTO NEW.Cod_Funcionario
          FROM Cli_Funcionarios WHERE ID_Cliente = NEW.ID_Cliente;
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS TG_Cli_Funcionarios_Codigo ON Cli_Funcionarios;
CREATE TRIGGER TG_Cli_Funcionarios_Codigo BEFORE INSERT ON Cli_Funcionarios
    FOR EACH ROW EXECUTE FUNCTION vemo_cod_funcionario();

-- Admissions of an employee by a client; Status 0: the admission is open.
CREATE TABLE IF NOT EXISTS Func_Admissoes (
    ID_Admissao integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    Dta_Admissao date NOT NULL,
    Matricula varchar(30) NOT NULL,
    Vlr_SalarioMes numeric(13, 2),
    Vlr_SalarioHora numeric(13, 2),
    Dta_Demissao date,
    ID_Ocupacao integer,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Func_Admissoes PRIMARY KEY (ID_Admissao),
    CONSTRAINT FK_Func_Admissoes_Vinculo FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS IX_Func_Admissoes_Funcionario ON Func_Admissoes (ID_Cliente, ID_Funcionario);
