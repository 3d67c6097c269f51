-- The chart of accounts as its screen keeps it: one tree for the whole
-- installation of three levels, the code digits only (group GG, subgroup
-- GGSS, account GGSSNNN), each code and each name unique; and each provider
-- company's accounting code of an entry (Pla_ContasEmp, part of the entry).
-- Titles and movements will post to level-3 accounts and refer to them with
-- a foreign key that does not cascade: while one does, the entry and the
-- group or subgroup above it cannot be deleted (the server looks the
-- references up in the catalogue).
ALTER TABLE Pla_Contas ALTER COLUMN Cod_PlaConta TYPE varchar(7);
ALTER TABLE Pla_Contas ALTER COLUMN Descricao TYPE varchar(50);
ALTER TABLE Pla_Contas ADD COLUMN IF NOT EXISTS ID_Empresa integer;
ALTER TABLE Pla_Contas DROP CONSTRAINT IF EXISTS CK_Pla_Contas_Codigo;
ALTER TABLE Pla_Contas ADD CONSTRAINT CK_Pla_Contas_Codigo CHECK (
    Nivel IN (1, 2, 3) AND Tipo_PlaConta IN (0, 1, 2)
    AND Cod_PlaConta ~ CASE Nivel WHEN 1 THEN '^[0-9]{2}$' WHEN 2 THEN '^[0-9]{4}$' ELSE '^[0-9]{7}$' END);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Pla_Contas_Codigo ON Pla_Contas (Cod_PlaConta);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Pla_Contas_Descricao ON Pla_Contas (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';

CREATE TABLE IF NOT EXISTS Pla_ContasEmp (
    ID_Empresa integer NOT NULL,
    ID_PlaConta integer NOT NULL,
    Cod_PlaConta varchar(15),
    CONSTRAINT PK_Pla_ContasEmp PRIMARY KEY (ID_Empresa, ID_PlaConta),
    CONSTRAINT FK_Pla_ContasEmp_Conta FOREIGN KEY (ID_PlaConta) REFERENCES Pla_Contas (ID_PlaConta) ON DELETE CASCADE,
    CONSTRAINT FK_Pla_ContasEmp_Empresa FOREIGN KEY (ID_Empresa) REFERENCES Pessoas (ID_Pessoa)
);
