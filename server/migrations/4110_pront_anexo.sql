-- The digitised medical record of an employee: one row per scanned page or
-- document, its file in the file store under
-- Funcionarios\ID_Func<ID_Funcionario>\Prontuario_Anexo as
-- <ID_ProntAnexo>.<Extensao>.
--
-- Tipo_Docto: 1 "Ficha Clínica", 2 "Exame Físico", 3 "Proced. Diagnóstico",
-- 4 "Guia Encaminhamento", 5 "Anotações", 6 "Receituário Pontual", 7 "ASO",
-- 8 "Laudo", 9 "Atestado / Afastamento", 10 "Outros". ID_Atendimento: the
-- attendance that added it, when any. Extensao: the stored file's extension
-- without the dot ("pdf", "jpg"), empty before the first upload.
-- Orig_Registro: 0 added by hand, else by another function (type and date
-- then locked). App_SESMT 1: hidden from the client's own installation.
-- Status: 0 active, 2 deleted; rows are never removed (ID_Usu_Exc and
-- Dta_Exclusao say who deleted and when) and the employee's link with the
-- client cannot be deleted while it has rows here.
CREATE TABLE IF NOT EXISTS Pront_Anexo (
    ID_ProntAnexo integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_Atendimento integer,
    Descricao varchar(50) NOT NULL,
    Dta_Docto date NOT NULL,
    Tipo_Docto smallint NOT NULL,
    Dta_Vigencia date,
    Extensao char(4),
    App_SESMT smallint NOT NULL DEFAULT 0,
    Orig_Registro smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    ID_Usu_Exc integer,
    Dta_Exclusao timestamp,
    CONSTRAINT PK_Pront_Anexo PRIMARY KEY (ID_ProntAnexo),
    CONSTRAINT FK_Pront_Anexo_Vinculo FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE RESTRICT,
    CONSTRAINT CK_Pront_Anexo_Tipo CHECK (Tipo_Docto BETWEEN 1 AND 10),
    CONSTRAINT CK_Pront_Anexo_Status CHECK (Status IN (0, 2))
);
CREATE INDEX IF NOT EXISTS IX_Pront_Anexo_Funcionario ON Pront_Anexo (ID_Funcionario, ID_Cliente);
