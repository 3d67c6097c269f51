-- Attendances: an employee's medical attendance at a client company (the
-- occupational exams and consultations, kinds 2 to 7, and the complementary
-- exams, kind 8), its details (exams, risk factors, diagnosed diseases,
-- medicines, physical examination with its questionnaire and notes, memo
-- texts), the employee's medical record with the client (one per client and
-- employee: questionnaire answers, notes, the evolution note of each
-- attendance), the standard opinions of the certificate and the referral
-- slips.
--
-- Codes: Tipo_Exame 2 Admissional, 3 Periódico, 4 Retorno ao Trabalho,
-- 5 Mudança de Função, 6 Demissional, 7 Monitoração Pontual / Consulta,
-- 8 Complementares. Status 0 open, 1 concluded. Atendimento 0 contract,
-- 1 walk-in, 2 partner. Yes/no columns store 0 for yes and 1 for no
-- (Resposta, UsoEPI1..3, Nexo, the exams' and risks' flags, the habits).
--
-- An attendance is the employee's history with the client: it refers to the
-- link (Cli_Funcionarios) with ON DELETE RESTRICT. Its details are a part of
-- it and go with it (ON DELETE CASCADE); the server deletes only an open
-- attendance, by its delete command (docs/server-methods.md).

-- The standard opinions of the certificate (ASO).
CREATE TABLE IF NOT EXISTS Atend_Parecer (
    ID_Parecer smallint NOT NULL,
    Descricao varchar(100) NOT NULL,
    CONSTRAINT PK_Atend_Parecer PRIMARY KEY (ID_Parecer)
);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_Atend_Parecer_Descricao ON Atend_Parecer (vemo_chave_texto(Descricao))
    WHERE rtrim(Descricao) <> '';
INSERT INTO Atend_Parecer (ID_Parecer, Descricao) VALUES
    (1, 'Apto para a função'),
    (2, 'Inapto para a função')
ON CONFLICT DO NOTHING;

CREATE TABLE IF NOT EXISTS Atendimentos (
    ID_Atendimento integer NOT NULL,
    ID_Empresa integer,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    Cod_Senha varchar(4),
    Tipo_Exame smallint NOT NULL,
    Atendimento smallint NOT NULL DEFAULT 0,
    Tipo_UnidAtend smallint NOT NULL DEFAULT 0,
    ID_UnidAtend integer,
    ID_Medico integer,
    ID_MedCoord integer,
    ID_RespTecnico integer,
    ID_Prestadora integer,
    -- 0 the client itself (its head office), else a work site of the client.
    ID_Local integer,
    ID_Lotacao integer,
    ID_Cargo integer,
    ID_Admissao integer,
    ID_Ocupacao integer,
    ID_MapRisco integer,
    Dta_IniAtend timestamp(0),
    Dta_FinAtend timestamp(0),
    -- The certificate's date; for a complementary attendance the closing date.
    Dta_Atestado date,
    Dta_Inicio date,
    Dta_Demissao date,
    Status smallint NOT NULL DEFAULT 0,
    Resultado smallint NOT NULL DEFAULT 0,
    ID_Parecer smallint,
    -- 0 opened at the reception, 1 from the employee record.
    Orig_Registro smallint,
    App smallint,
    eSocial smallint,
    ID_EvS2220 integer,
    ID_EvS2221 integer,
    ID_FrmProntuario smallint,
    ID_FrmExFisico smallint,
    ID_FrmASO smallint,
    ordExame smallint,
    Lota_Nova smallint,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Atendimentos PRIMARY KEY (ID_Atendimento),
    CONSTRAINT FK_Atendimentos_Cli_Funcionarios FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE RESTRICT,
    CONSTRAINT FK_Atendimentos_Parecer FOREIGN KEY (ID_Parecer) REFERENCES Atend_Parecer (ID_Parecer),
    CONSTRAINT CK_Atendimentos_Status CHECK (Status IN (0, 1))
);
-- The employee's attendances at the client, newest first (the record's list,
-- the newest attendance); the open ones (the check of a new attendance); the
-- attendances of an admission (one admissional exam per admission).
CREATE INDEX IF NOT EXISTS IX_Atendimentos_Funcionario ON Atendimentos (ID_Cliente, ID_Funcionario, ID_Atendimento DESC);
CREATE INDEX IF NOT EXISTS IX_Atendimentos_Abertos ON Atendimentos (ID_Cliente, ID_Funcionario) WHERE Status = 0;
CREATE INDEX IF NOT EXISTS IX_Atendimentos_Admissao ON Atendimentos (ID_Admissao) WHERE ID_Admissao IS NOT NULL;

-- The memo texts of an attendance.
CREATE TABLE IF NOT EXISTS Atend_Ad (
    ID_Atendimento integer NOT NULL,
    Anota_ExFisico text,
    DoencasDiag text,
    Anota_Medica text,
    Parecer_Medico text,
    CONSTRAINT PK_Atend_Ad PRIMARY KEY (ID_Atendimento),
    CONSTRAINT FK_Atend_Ad_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE
);

-- The exams (procedures) of an attendance: products of the catalogue.
-- Resultado 0 not done, 1 requested, 2 normal, 3 altered; Status 0 normal,
-- 1 package, 2 reused; Pgto 0 covered, 1 cash desk, 2 invoicing; Cobrado 0
-- charged.
CREATE TABLE IF NOT EXISTS Atend_Exames (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    DscExame varchar(100),
    procRealizado varchar(4),
    codSeqExame varchar(11),
    ID_Profissional integer,
    ID_UnidAtend integer,
    ID_Especialista integer,
    ID_Pedido integer,
    Dta_Exame date,
    Resultado smallint NOT NULL DEFAULT 0,
    Validade smallint,
    Status smallint NOT NULL DEFAULT 0,
    Pgto smallint,
    Cobrado smallint NOT NULL DEFAULT 1,
    Vlr_Exame numeric(13,2),
    Vlr_Custo numeric(13,2),
    Estavel smallint,
    Ocupacional smallint,
    ASO smallint,
    PPP smallint,
    Rel_Anual smallint,
    DeveLaudo smallint,
    Exigencia smallint,
    Realizacao smallint,
    indRecusa smallint,
    eSocial smallint,
    Tipo_UnidAtend smallint,
    Orig_Registro smallint,
    ordExame smallint,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Atend_Exames PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_Exames_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE,
    CONSTRAINT FK_Atend_Exames_Produtos FOREIGN KEY (ID_Exame) REFERENCES Produtos (ID_Produto)
);
CREATE INDEX IF NOT EXISTS IX_Atend_Exames_Exame ON Atend_Exames (ID_Exame);

-- The risk factors an attendance's employee is exposed to (ASO 0: shown on
-- the certificate).
CREATE TABLE IF NOT EXISTS Atend_Riscos (
    ID_Atendimento integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Risco smallint NOT NULL,
    codFatRisR varchar(10),
    codFatRisA varchar(10),
    ASO smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Atend_Riscos PRIMARY KEY (ID_Atendimento, ID_Agente),
    CONSTRAINT FK_Atend_Riscos_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE,
    CONSTRAINT FK_Atend_Riscos_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente),
    CONSTRAINT FK_Atend_Riscos_Riscos FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco)
);
CREATE INDEX IF NOT EXISTS IX_Atend_Riscos_Agente ON Atend_Riscos (ID_Agente);

-- Diagnosed diseases (Nexo 0: an epidemiological nexus with the workplace).
CREATE TABLE IF NOT EXISTS Atend_DoencasDiag (
    ID_Atendimento integer NOT NULL,
    Cod_CID10 varchar(4) NOT NULL,
    DscDoenca varchar(300),
    Nexo smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Atend_DoencasDiag PRIMARY KEY (ID_Atendimento, Cod_CID10),
    CONSTRAINT FK_Atend_DoencasDiag_Atendimentos FOREIGN KEY (ID_Atendimento)
        REFERENCES Atendimentos (ID_Atendimento) ON DELETE CASCADE,
    CONSTRAINT FK_Atend_DoencasDiag_CID10 FOREIGN KEY (Cod_CID10) REFERENCES CID10 (Cod_CID10)
);
CREATE INDEX IF NOT EXISTS IX_Atend_DoencasDiag_CID10 ON Atend_DoencasDiag (Cod_CID10);

-- The medicines of an attendance's prescription.
CREATE TABLE IF NOT EXISTS Atend_Medicamentos (
    ID_Atendimento integer NOT NULL,
    ID_Medicamento smallint NOT NULL,
    DscMedicamento varchar(100),
    CONSTRAINT PK_Atend_Medicamentos PRIMARY KEY (ID_Atendimento, ID_Medicamento),
    CONSTRAINT FK_Atend_Medicamentos_Atendimentos FOREIGN KEY (ID_Atendimento)
        REFERENCES Atendimentos (ID_Atendimento) ON DELETE CASCADE,
    CONSTRAINT FK_Atend_Medicamentos_Medicamentos FOREIGN KEY (ID_Medicamento)
        REFERENCES Medicamentos (ID_Medicamento)
);
CREATE INDEX IF NOT EXISTS IX_Atend_Medicamentos_Medicamento ON Atend_Medicamentos (ID_Medicamento);

-- The physical examination, one row per attendance. PAD holds the systolic
-- pressure and PAS the diastolic one. Class_PA 0-8, Class_IMC 0-6, Biotipo
-- 0-3, Class_DCV 0-4, Freq_BebAlcoolica 0-2.
CREATE TABLE IF NOT EXISTS Atend_ExFisico (
    ID_Atendimento integer NOT NULL,
    PAD smallint,
    PAS smallint,
    Class_PA smallint NOT NULL DEFAULT 0,
    Freq_Cardiaca smallint,
    Freq_Resp smallint,
    Temperatura double precision,
    Peso double precision,
    Altura double precision,
    IMC double precision,
    Class_IMC smallint NOT NULL DEFAULT 0,
    Biotipo smallint NOT NULL DEFAULT 0,
    Circ_Abdomen double precision,
    Circ_Cintura double precision,
    Circ_Quadril double precision,
    Rel_CintQuadril double precision,
    Class_DCV smallint NOT NULL DEFAULT 0,
    Ativ_Fisica smallint NOT NULL DEFAULT 1,
    Tipo_AtivFisica varchar(15),
    Freq_AtivFisica varchar(15),
    Beb_Alcoolica smallint NOT NULL DEFAULT 1,
    Temp_BebAlcoolica varchar(10),
    Freq_BebAlcoolica smallint NOT NULL DEFAULT 0,
    Fumante smallint NOT NULL DEFAULT 1,
    Temp_Fumante varchar(10),
    Freq_Fumante varchar(15),
    Usou_Droga smallint NOT NULL DEFAULT 1,
    Tipo_Droga varchar(15),
    Dta_IniDroga date,
    Dta_FinDroga date,
    Dta_DUM date,
    CONSTRAINT PK_Atend_ExFisico PRIMARY KEY (ID_Atendimento),
    CONSTRAINT FK_Atend_ExFisico_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE
);

-- The physical examination's questionnaire (Resposta 0 yes, 1 no), in the
-- order of its questionnaire's groups and questions, and its notes.
CREATE TABLE IF NOT EXISTS Atend_ExFisAnam (
    ID_Atendimento integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Resposta smallint NOT NULL DEFAULT 1,
    Pos_Grup smallint,
    Pos_Perg smallint,
    CONSTRAINT PK_Atend_ExFisAnam PRIMARY KEY (ID_Atendimento, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Atend_ExFisAnam_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE,
    CONSTRAINT FK_Atend_ExFisAnam_Grupo FOREIGN KEY (ID_PergGrupo) REFERENCES Perg_Grupos (ID_PergGrupo),
    CONSTRAINT FK_Atend_ExFisAnam_Pergunta FOREIGN KEY (ID_Pergunta) REFERENCES Perg_Anamnese (ID_Pergunta)
);
CREATE INDEX IF NOT EXISTS IX_Atend_ExFisAnam_Grupo ON Atend_ExFisAnam (ID_PergGrupo);
CREATE INDEX IF NOT EXISTS IX_Atend_ExFisAnam_Pergunta ON Atend_ExFisAnam (ID_Pergunta);

CREATE TABLE IF NOT EXISTS Atend_ExFisObs (
    ID_Atendimento integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Obs varchar(30),
    CONSTRAINT PK_Atend_ExFisObs PRIMARY KEY (ID_Atendimento, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Atend_ExFisObs_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE
);

-- The employee's medical record with the client: one per client and
-- employee, made with the attendance that first needed it (ID_Atendimento);
-- its last three jobs.
CREATE TABLE IF NOT EXISTS Prontuarios (
    ID_Prontuario integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_Atendimento integer,
    ID_AnamCFG smallint,
    Empresa1 varchar(60),
    Cargo1 varchar(60),
    Tempo1 varchar(20),
    UsoEPI1 smallint NOT NULL DEFAULT 1,
    Empresa2 varchar(60),
    Cargo2 varchar(60),
    Tempo2 varchar(20),
    UsoEPI2 smallint NOT NULL DEFAULT 1,
    Empresa3 varchar(60),
    Cargo3 varchar(60),
    Tempo3 varchar(20),
    UsoEPI3 smallint NOT NULL DEFAULT 1,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Prontuarios PRIMARY KEY (ID_Prontuario),
    CONSTRAINT UQ_Prontuarios_Funcionario UNIQUE (ID_Cliente, ID_Funcionario),
    CONSTRAINT FK_Prontuarios_Cli_Funcionarios FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE RESTRICT
);
CREATE INDEX IF NOT EXISTS IX_Prontuarios_Atendimento ON Prontuarios (ID_Atendimento);

-- The record's questionnaire answers (Resposta 0 yes, 1 no) and notes.
CREATE TABLE IF NOT EXISTS Pront_Anamnese (
    ID_Prontuario integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Resposta smallint NOT NULL DEFAULT 1,
    Pos_Grup smallint,
    Pos_Perg smallint,
    CONSTRAINT PK_Pront_Anamnese PRIMARY KEY (ID_Prontuario, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Pront_Anamnese_Prontuarios FOREIGN KEY (ID_Prontuario) REFERENCES Prontuarios (ID_Prontuario)
        ON DELETE CASCADE,
    CONSTRAINT FK_Pront_Anamnese_Grupo FOREIGN KEY (ID_PergGrupo) REFERENCES Perg_Grupos (ID_PergGrupo),
    CONSTRAINT FK_Pront_Anamnese_Pergunta FOREIGN KEY (ID_Pergunta) REFERENCES Perg_Anamnese (ID_Pergunta)
);
CREATE INDEX IF NOT EXISTS IX_Pront_Anamnese_Grupo ON Pront_Anamnese (ID_PergGrupo);
CREATE INDEX IF NOT EXISTS IX_Pront_Anamnese_Pergunta ON Pront_Anamnese (ID_Pergunta);

CREATE TABLE IF NOT EXISTS Pront_AnamObs (
    ID_Prontuario integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Obs varchar(30),
    CONSTRAINT PK_Pront_AnamObs PRIMARY KEY (ID_Prontuario, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Pront_AnamObs_Prontuarios FOREIGN KEY (ID_Prontuario) REFERENCES Prontuarios (ID_Prontuario)
        ON DELETE CASCADE
);

-- The evolution note of an attendance in the record: a part of both.
CREATE TABLE IF NOT EXISTS Pront_Evolucao (
    ID_Prontuario integer NOT NULL,
    ID_Atendimento integer NOT NULL,
    Obs text,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Pront_Evolucao PRIMARY KEY (ID_Prontuario, ID_Atendimento),
    CONSTRAINT FK_Pront_Evolucao_Prontuarios FOREIGN KEY (ID_Prontuario) REFERENCES Prontuarios (ID_Prontuario)
        ON DELETE CASCADE,
    CONSTRAINT FK_Pront_Evolucao_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS IX_Pront_Evolucao_Atendimento ON Pront_Evolucao (ID_Atendimento);

-- Referral slips: a record of their own (module 321), of the client's
-- employee, that may name the attendance it belongs to. Status 0 open,
-- 1 concluded; Orig_Registro 1 made from an attendance, 0 from the employee
-- record.
CREATE TABLE IF NOT EXISTS Guia_Enc (
    ID_GuiaEnc integer NOT NULL,
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    ID_Atendimento integer,
    ID_UnidAtend integer,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    Dta_Conclusao date,
    ID_MapRisco integer,
    ID_Admissao integer,
    ID_Ocupacao integer,
    ID_Local integer,
    ID_Lotacao integer,
    ID_Cargo integer,
    Tipo_Exame smallint,
    Orig_Registro smallint,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Guia_Enc PRIMARY KEY (ID_GuiaEnc),
    CONSTRAINT FK_Guia_Enc_Cli_Funcionarios FOREIGN KEY (ID_Cliente, ID_Funcionario)
        REFERENCES Cli_Funcionarios (ID_Cliente, ID_Funcionario) ON DELETE RESTRICT,
    CONSTRAINT FK_Guia_Enc_Atendimentos FOREIGN KEY (ID_Atendimento) REFERENCES Atendimentos (ID_Atendimento)
        ON DELETE RESTRICT
);
CREATE INDEX IF NOT EXISTS IX_Guia_Enc_Funcionario ON Guia_Enc (ID_Cliente, ID_Funcionario, ID_GuiaEnc);
CREATE INDEX IF NOT EXISTS IX_Guia_Enc_Atendimento ON Guia_Enc (ID_Atendimento) WHERE ID_Atendimento IS NOT NULL;

-- The medical exams the system manages itself (products 1 to 7, never
-- offered in the searches of exams): the clinical exam of a risk map's
-- position (1) and of each attendance kind (2 to 7), with the eSocial code of
-- the occupational clinical evaluation. A product of the same id or name
-- that an installation already has stays as it is.
INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status, Dta_Cad, Hora_Cad) VALUES
    (1, 'Exame Médico', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (2, 'Exame Médico Admissional', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (3, 'Exame Médico Periódico', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (4, 'Exame Médico Retorno ao Trabalho', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (5, 'Exame Médico Mudança de Função', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (6, 'Exame Médico Demissional', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0)),
    (7, 'Exame Médico Monitoração Pontual', 0, '0295', 0, CURRENT_DATE, LOCALTIME(0))
ON CONFLICT DO NOTHING;
