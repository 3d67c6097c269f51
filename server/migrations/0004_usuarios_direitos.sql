-- Persons, users, provider companies, settings and access rights: what the
-- login, the logged-in context and the rights check read.
--
-- Tables that several areas of the system share (Pessoas, Municipios,
-- Cli_AD, Cli_Contratos) are created with their key and get each column
-- only when it is missing, so that the order in which the areas' migrations
-- first create them does not matter.
--
-- Yes/no columns store 0 for yes unless a comment says otherwise; Status 0
-- is active.

-- Every person and company the provider keeps. The role flags (Empresa,
-- Cliente, ...) store 1 for yes; Usuario holds the user kind (0: not a user,
-- 1 supervisor, 2 normal, 3 client-company account, 4 and 5 accredited
-- partner, 6 accountant).
CREATE TABLE IF NOT EXISTS Pessoas (
    ID_Pessoa integer NOT NULL,
    CONSTRAINT PK_Pessoas PRIMARY KEY (ID_Pessoa)
);
ALTER TABLE Pessoas
    ADD COLUMN IF NOT EXISTS Nome varchar(100),
    ADD COLUMN IF NOT EXISTS Fantasia varchar(30),
    ADD COLUMN IF NOT EXISTS Tipo_Pessoa smallint,
    ADD COLUMN IF NOT EXISTS Nro_Docto varchar(15),
    ADD COLUMN IF NOT EXISTS IE_RG varchar(15),
    ADD COLUMN IF NOT EXISTS CCM_NIT varchar(15),
    ADD COLUMN IF NOT EXISTS Tipo_End varchar(6),
    ADD COLUMN IF NOT EXISTS Endereco varchar(50),
    ADD COLUMN IF NOT EXISTS End_Nro varchar(5),
    ADD COLUMN IF NOT EXISTS Complemento varchar(20),
    ADD COLUMN IF NOT EXISTS Bairro varchar(20),
    ADD COLUMN IF NOT EXISTS Cep varchar(8),
    ADD COLUMN IF NOT EXISTS Cod_Municipio integer,
    ADD COLUMN IF NOT EXISTS UF varchar(2),
    ADD COLUMN IF NOT EXISTS ID_Regiao smallint,
    ADD COLUMN IF NOT EXISTS Fone1 varchar(11),
    ADD COLUMN IF NOT EXISTS Fone2 varchar(11),
    ADD COLUMN IF NOT EXISTS Email varchar(50),
    ADD COLUMN IF NOT EXISTS Site varchar(50),
    ADD COLUMN IF NOT EXISTS Usuario smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Empresa smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Prospect smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cliente smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Fornecedor smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Parceiro smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Cli_Parceiro smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Contato smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Profissional smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Funcionario smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS NroDocto_Obrig smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Status smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Dta_Cad date,
    ADD COLUMN IF NOT EXISTS Hora_Cad time(0),
    ADD COLUMN IF NOT EXISTS ID_Usu_Cad integer;

CREATE TABLE IF NOT EXISTS Municipios (
    Cod_Municipio integer NOT NULL,
    CONSTRAINT PK_Municipios PRIMARY KEY (Cod_Municipio)
);
ALTER TABLE Municipios
    ADD COLUMN IF NOT EXISTS Nome varchar(60),
    ADD COLUMN IF NOT EXISTS UF varchar(2);

-- A user's login settings. The password is kept only as its Argon2id hash
-- (Senha_Hash, written and checked by the server); there is no column with
-- the password itself. Senha_Expira 0: the account expires at Dta_Expiracao.
-- Alt_Senha 1: the user may not change the password. Deve_AltSenha 0: the
-- password must be changed. The Lemb_* switches turn the user's reminders on
-- (0).
CREATE TABLE IF NOT EXISTS Usu_Cfg (
    ID_Usuario integer NOT NULL,
    Usuario varchar(20),
    Senha_Hash varchar(255),
    Senha_Expira smallint NOT NULL DEFAULT 1,
    Dta_Expiracao timestamp,
    Alt_Senha smallint NOT NULL DEFAULT 1,
    Deve_AltSenha smallint NOT NULL DEFAULT 1,
    ID_Parceiro integer,
    Obs_Bloqueio varchar(200),
    Lemb_Compromisso smallint NOT NULL DEFAULT 1,
    Lemb_Contratos smallint NOT NULL DEFAULT 1,
    Lemb_PPRA smallint NOT NULL DEFAULT 1,
    Lemb_PCMAT smallint NOT NULL DEFAULT 1,
    Lemb_LTCAT smallint NOT NULL DEFAULT 1,
    Lemb_PCMSO smallint NOT NULL DEFAULT 1,
    Lemb_CroAcoesMetas smallint NOT NULL DEFAULT 1,
    Lemb_CIPA smallint NOT NULL DEFAULT 1,
    Lemb_Vacinas smallint NOT NULL DEFAULT 1,
    Lemb_Servicos smallint NOT NULL DEFAULT 1,
    Lemb_ConvCli smallint NOT NULL DEFAULT 1,
    Lemb_ExMedPer smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Usu_Cfg PRIMARY KEY (ID_Usuario)
);

-- A user's employment and seller attributes.
CREATE TABLE IF NOT EXISTS Usu_Ad (
    ID_Usuario integer NOT NULL,
    Vinculo smallint NOT NULL DEFAULT 0,
    Vendedor smallint NOT NULL DEFAULT 1,
    Vdr_Carteira smallint NOT NULL DEFAULT 1,
    Vdr_Regioes smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Usu_Ad PRIMARY KEY (ID_Usuario)
);

-- A user's regulated profession.
CREATE TABLE IF NOT EXISTS Prof_Cfg (
    ID_Profissional integer NOT NULL,
    Medico smallint NOT NULL DEFAULT 1,
    Fonoaudiologo smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Prof_Cfg PRIMARY KEY (ID_Profissional)
);

-- The companies a user may reach: Tipo_Empresa 0 the provider companies the
-- user may log in to, 1 client companies. Status 1: blocked for that company.
CREATE TABLE IF NOT EXISTS Usu_Empresas (
    ID_Usuario integer NOT NULL,
    ID_Empresa integer NOT NULL,
    Tipo_Empresa smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Usu_Empresas PRIMARY KEY (ID_Usuario, ID_Empresa)
);

-- The settings of a provider company. Percentages are stored as the percent
-- number; times as hhmm.
CREATE TABLE IF NOT EXISTS Emp_Cfg (
    ID_Empresa integer NOT NULL,
    ID_RespTecnico integer,
    ID_GerenteCml integer,
    Tipo_PPRA smallint,
    ID_FrmPPRABase smallint,
    ID_FrmPPRAAdendo smallint,
    ID_FrmPPRARenova smallint,
    ID_FrmPPRAAnexoI smallint,
    ID_FrmPPRAAnexoII smallint,
    ID_FrmPPRAAnexoIII smallint,
    ID_FrmPPRAAnexoIV smallint,
    Tipo_LTCAT smallint,
    ID_FrmLTCATBase smallint,
    ID_FrmLTCATAnexoI smallint,
    Tipo_PCMSO smallint,
    ID_FrmPCMSOBase smallint,
    ID_FrmPCMSOAdendo smallint,
    ID_FrmPCMSORenova smallint,
    ID_FrmPCMSOAnexoI smallint,
    ID_FrmPCMSOAnexoII smallint,
    ID_AnamProntuario integer,
    ID_FrmProntuario smallint,
    ID_AnamExFisico integer,
    ID_FrmExFisico smallint,
    ID_AnamAudio integer,
    ID_FrmAudio smallint,
    ID_FrmASO smallint,
    ID_FrmGuiaEnc smallint,
    ID_FrmAnotMed smallint,
    ID_FrmReceitMed smallint,
    ID_FrmPPP smallint,
    ID_FrmRelAnual smallint,
    Atend_Hora_Ini smallint DEFAULT 800,
    Atend_Max_Manha smallint DEFAULT 150,
    Atend_Inter_Ini smallint DEFAULT 1200,
    Atend_Inter_Fin smallint DEFAULT 1300,
    Atend_Hora_Fin smallint DEFAULT 1800,
    Atend_Max_Tarde smallint DEFAULT 150,
    Atend_Intervalo smallint DEFAULT 10,
    Cons_Agen_Prz smallint DEFAULT 5,
    Cons_Canc_Prz smallint DEFAULT 2,
    Atend_Recepcao smallint DEFAULT 0,
    Encaixes smallint,
    Pct_IR double precision DEFAULT 1.5,
    Vlr_IR numeric(15,2) DEFAULT 10.00,
    Pct_CSLL double precision DEFAULT 1,
    Pct_PIS double precision DEFAULT 0.65,
    Pct_Cofins double precision DEFAULT 3,
    Vlr_Contrib numeric(15,2) DEFAULT 5000.00,
    Pct_INSS double precision DEFAULT 11,
    Pct_Reajuste double precision DEFAULT 5,
    ID_TabCodServico smallint DEFAULT 1,
    NFe smallint DEFAULT 1,        -- 0: the company issues electronic invoices
    Tipo_NF smallint DEFAULT 0,    -- 1: invoices by service code
    Baixa_Cheque smallint DEFAULT 2,
    Logotipop smallint DEFAULT 1,  -- 0: a logo is stored
    CONSTRAINT PK_Emp_Cfg PRIMARY KEY (ID_Empresa)
);

-- The service-invoice settings of a provider company.
CREATE TABLE IF NOT EXISTS Emp_NFE (
    ID_Empresa integer NOT NULL,
    App_NFe smallint DEFAULT 0,    -- 0 package, 1 web
    CONSTRAINT PK_Emp_NFE PRIMARY KEY (ID_Empresa)
);

-- The installation's general settings: one row, ID_Empresa 1. Flags store 0
-- when their box is ticked, except Atend_AltMR, Atend_Avulso, Atend_SemMR,
-- Nro_AcessoCli and RetTrabConvoca (1 when ticked); lists store the item
-- index. Lemb_MinAnt and Comp_MinAnt hold the time box's digits (hhmm).
CREATE TABLE IF NOT EXISTS Vemo_Cfg (
    ID_Empresa integer NOT NULL,
    Servidor_SMTP varchar(50),
    Autent_SMTP smallint DEFAULT 1,
    Porta_SMTP integer,
    Login_SMTP varchar(50),
    Senha_SMTP varchar(60),
    Email_Gestor smallint DEFAULT 1,
    Email_Compromisso smallint DEFAULT 1,
    Lemb_Compromisso smallint DEFAULT 1,
    Lemb_MinAnt smallint DEFAULT 0,
    Comp_MinAnt smallint DEFAULT 0,
    Lemb_CliInativos smallint DEFAULT 1,
    Contratos_DiasAnt smallint DEFAULT 30,
    PPRA_DiasAnt smallint DEFAULT 30,
    PCMAT_DiasAnt smallint DEFAULT 30,
    LTCAT_DiasAnt smallint DEFAULT 30,
    PCMSO_DiasAnt smallint DEFAULT 30,
    CroAcoesMetas_DiasAnt smallint DEFAULT 30,
    CIPA_DiasAnt smallint DEFAULT 30,
    Vacinas_DiasAnt smallint DEFAULT 30,
    Servicos_DiasAnt smallint DEFAULT 30,
    ConvCli_DiasAnt smallint DEFAULT 30,
    ExMedPer_DiasAnt smallint DEFAULT 30,
    Map_PedSenha smallint DEFAULT 1,
    Atend_Avulso smallint DEFAULT 0,
    Atend_SemMR smallint DEFAULT 0,
    Atend_AltMR smallint DEFAULT 0,
    Atend_Alterar smallint DEFAULT 1,
    PPP_Exames smallint DEFAULT 1,
    ASO_ExSemRes smallint DEFAULT 0,
    ASO_ExAlt smallint DEFAULT 0,
    ASO_ImprExSemRes smallint DEFAULT 1,
    Val_DemReint smallint,
    Val_ExCompl smallint,
    Pesq_CEP smallint DEFAULT 1,
    NroDocto_Obrig smallint DEFAULT 1,
    NroCPF_Obrig smallint DEFAULT 1,
    CA_CadGeral smallint DEFAULT 1,
    Tipo_RetImpostos smallint DEFAULT 0,
    Cobr_BaseVenc smallint DEFAULT 0,
    Cobr_DiaNaoUtil smallint DEFAULT 0,
    BloqCli_Inadimpl smallint DEFAULT 1,
    Dias_BloqCli smallint,
    Cml_ValProposta smallint,
    Cml_AltVlrUnitario smallint DEFAULT 0,
    Exibe_Desconto smallint DEFAULT 0,
    gerEveSocial smallint DEFAULT 1,
    Nro_AcessoCli smallint DEFAULT 0,
    Nro_AcessoCred smallint DEFAULT 1,
    tpLevFatRiscos smallint DEFAULT 0,
    tpDocumentacao smallint DEFAULT 0,
    ProntAnexo smallint DEFAULT 1,
    RetTrabConvoca smallint DEFAULT 0,
    CONSTRAINT PK_Vemo_Cfg PRIMARY KEY (ID_Empresa)
);

-- Client companies' settings and their contracts, as far as the client
-- settings of the shared data module and the due-date reminders read them.
CREATE TABLE IF NOT EXISTS Cli_AD (
    ID_Cliente integer NOT NULL,
    CONSTRAINT PK_Cli_AD PRIMARY KEY (ID_Cliente)
);
ALTER TABLE Cli_AD
    ADD COLUMN IF NOT EXISTS ID_TabPreco integer,
    ADD COLUMN IF NOT EXISTS Atendimento smallint,
    ADD COLUMN IF NOT EXISTS ID_Contrato integer,
    ADD COLUMN IF NOT EXISTS ID_MapRisco integer,
    ADD COLUMN IF NOT EXISTS Bloqueado smallint,
    ADD COLUMN IF NOT EXISTS Tipo_Prontuario smallint,
    ADD COLUMN IF NOT EXISTS ID_AnamProntuario integer,
    ADD COLUMN IF NOT EXISTS ID_FrmProntuario smallint,
    ADD COLUMN IF NOT EXISTS Tipo_ExFisico smallint,
    ADD COLUMN IF NOT EXISTS ID_AnamExFisico integer,
    ADD COLUMN IF NOT EXISTS ID_FrmExFisico smallint,
    ADD COLUMN IF NOT EXISTS Tipo_Audio smallint,
    ADD COLUMN IF NOT EXISTS ID_AnamAudio integer,
    ADD COLUMN IF NOT EXISTS ID_FrmAudio smallint,
    ADD COLUMN IF NOT EXISTS Tipo_ASO smallint,
    ADD COLUMN IF NOT EXISTS ID_FrmASO smallint,
    ADD COLUMN IF NOT EXISTS Tipo_GuiaEnc smallint,
    ADD COLUMN IF NOT EXISTS ID_FrmGuiaEnc smallint,
    ADD COLUMN IF NOT EXISTS Ass_MedCoord smallint,
    ADD COLUMN IF NOT EXISTS Ass_MedExam smallint,
    ADD COLUMN IF NOT EXISTS Ass_ProfTec smallint,
    ADD COLUMN IF NOT EXISTS Atend_Max_Dia smallint,
    ADD COLUMN IF NOT EXISTS SESMT_UnidAtend smallint,
    ADD COLUMN IF NOT EXISTS eSocial smallint,
    ADD COLUMN IF NOT EXISTS gerEvS2230 smallint;

-- Status 0: an active contract.
CREATE TABLE IF NOT EXISTS Cli_Contratos (
    ID_Contrato integer NOT NULL,
    CONSTRAINT PK_Cli_Contratos PRIMARY KEY (ID_Contrato)
);
ALTER TABLE Cli_Contratos
    ADD COLUMN IF NOT EXISTS ID_Cliente integer,
    ADD COLUMN IF NOT EXISTS ID_Empresa integer,
    ADD COLUMN IF NOT EXISTS Dta_FinContrato timestamp,
    ADD COLUMN IF NOT EXISTS Status smallint NOT NULL DEFAULT 0;

-- Alerts shown when a client's employee is attended or an ASO is released.
CREATE TABLE IF NOT EXISTS Cli_Obs (
    ID_Cliente integer NOT NULL,
    Alerta_Atend text,
    Alerta_ASO text,
    CONSTRAINT PK_Cli_Obs PRIMARY KEY (ID_Cliente)
);
CREATE TABLE IF NOT EXISTS Cli_FuncObs (
    ID_Cliente integer NOT NULL,
    ID_Funcionario integer NOT NULL,
    Alerta_Atend text,
    Alerta_ASO text,
    CONSTRAINT PK_Cli_FuncObs PRIMARY KEY (ID_Cliente, ID_Funcionario)
);

-- Access rights. Reference data: the menu groups, their modules and the
-- resources of each module. Rights of a user and of an access profile, one
-- row per menu group, module and resource: every flag is 0 for granted and
-- any other value for refused; a NULL grants.
CREATE TABLE IF NOT EXISTS Vemo_Menus (
    ID_Menu smallint NOT NULL,
    Descricao varchar(60),
    Posicao smallint,
    CONSTRAINT PK_Vemo_Menus PRIMARY KEY (ID_Menu)
);
CREATE TABLE IF NOT EXISTS Vemo_Modulos (
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    Descricao varchar(100),
    Posicao smallint,
    Nome_Form varchar(60),
    CONSTRAINT PK_Vemo_Modulos PRIMARY KEY (ID_Menu, ID_Modulo)
);
CREATE TABLE IF NOT EXISTS Vemo_Recursos (
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    ID_Recurso smallint NOT NULL,
    Descricao varchar(100),
    Posicao smallint,
    Nome_Form varchar(60),
    CONSTRAINT PK_Vemo_Recursos PRIMARY KEY (ID_Menu, ID_Modulo, ID_Recurso)
);

CREATE TABLE IF NOT EXISTS Usu_PerfMenus (
    ID_Usuario integer NOT NULL,
    ID_Menu smallint NOT NULL,
    CA smallint,
    Atalho smallint,
    CONSTRAINT PK_Usu_PerfMenus PRIMARY KEY (ID_Usuario, ID_Menu)
);
CREATE TABLE IF NOT EXISTS Usu_PerfModulos (
    ID_Usuario integer NOT NULL,
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    CA smallint,
    Consultar smallint,
    Alterar smallint,
    Incluir smallint,
    Excluir smallint,
    Atalho smallint,
    CONSTRAINT PK_Usu_PerfModulos PRIMARY KEY (ID_Usuario, ID_Menu, ID_Modulo)
);
CREATE TABLE IF NOT EXISTS Usu_PerfRecursos (
    ID_Usuario integer NOT NULL,
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    ID_Recurso smallint NOT NULL,
    CA smallint,
    Consultar smallint,
    Alterar smallint,
    Incluir smallint,
    Excluir smallint,
    Atalho smallint,
    CONSTRAINT PK_Usu_PerfRecursos PRIMARY KEY (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso)
);

-- Access profiles (Status 0 active, 1 deactivated) and their members.
CREATE TABLE IF NOT EXISTS Vemo_Perfis (
    ID_Perfil smallint NOT NULL,
    Descricao varchar(50),
    Obs text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Vemo_Perfis PRIMARY KEY (ID_Perfil)
);
CREATE TABLE IF NOT EXISTS Vemo_PerfUsuarios (
    ID_Perfil smallint NOT NULL,
    ID_Usuario integer NOT NULL,
    CONSTRAINT PK_Vemo_PerfUsuarios PRIMARY KEY (ID_Perfil, ID_Usuario)
);
CREATE TABLE IF NOT EXISTS Vemo_PerfMenus (
    ID_Perfil smallint NOT NULL,
    ID_Menu smallint NOT NULL,
    CA smallint,
    Atalho smallint,
    CONSTRAINT PK_Vemo_PerfMenus PRIMARY KEY (ID_Perfil, ID_Menu)
);
CREATE TABLE IF NOT EXISTS Vemo_PerfModulos (
    ID_Perfil smallint NOT NULL,
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    CA smallint,
    Consultar smallint,
    Alterar smallint,
    Incluir smallint,
    Excluir smallint,
    Atalho smallint,
    CONSTRAINT PK_Vemo_PerfModulos PRIMARY KEY (ID_Perfil, ID_Menu, ID_Modulo)
);
CREATE TABLE IF NOT EXISTS Vemo_PerfRecursos (
    ID_Perfil smallint NOT NULL,
    ID_Menu smallint NOT NULL,
    ID_Modulo smallint NOT NULL,
    ID_Recurso smallint NOT NULL,
    CA smallint,
    Consultar smallint,
    Alterar smallint,
    Incluir smallint,
    Excluir smallint,
    Atalho smallint,
    CONSTRAINT PK_Vemo_PerfRecursos PRIMARY KEY (ID_Perfil, ID_Menu, ID_Modulo, ID_Recurso)
);
