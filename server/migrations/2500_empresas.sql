-- The provider companies' settings that the company register keeps beside
-- those of the login (0004), their service-invoice settings, and the printed
-- forms each document slot offers.

ALTER TABLE Emp_Cfg
    ADD COLUMN IF NOT EXISTS ID_RespPosVenda integer,
    ADD COLUMN IF NOT EXISTS ID_RespAgendamento integer,
    ADD COLUMN IF NOT EXISTS Pct_ComImplant double precision,
    ADD COLUMN IF NOT EXISTS Pct_ComRenova double precision,
    ADD COLUMN IF NOT EXISTS Masc_PlaContas varchar(20) DEFAULT '9.9.9.999.99999;0; ',
    ADD COLUMN IF NOT EXISTS Tipo_PCMAT smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ID_FrmPCMATBase smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ID_FrmPCMATAnexoI smallint DEFAULT 1;

-- A new company's document choices: the first form of every slot, the
-- word-processor kinds off (0: forms), the shipped questionnaires.
ALTER TABLE Emp_Cfg
    ALTER COLUMN Tipo_PPRA SET DEFAULT 0,
    ALTER COLUMN Tipo_LTCAT SET DEFAULT 0,
    ALTER COLUMN Tipo_PCMSO SET DEFAULT 0,
    ALTER COLUMN ID_FrmPPRABase SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRAAdendo SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRARenova SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRAAnexoI SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRAAnexoII SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRAAnexoIII SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPRAAnexoIV SET DEFAULT 1,
    ALTER COLUMN ID_FrmLTCATBase SET DEFAULT 1,
    ALTER COLUMN ID_FrmLTCATAnexoI SET DEFAULT 1,
    ALTER COLUMN ID_FrmPCMSOBase SET DEFAULT 1,
    ALTER COLUMN ID_FrmPCMSOAdendo SET DEFAULT 1,
    ALTER COLUMN ID_FrmPCMSORenova SET DEFAULT 1,
    ALTER COLUMN ID_FrmPCMSOAnexoI SET DEFAULT 1,
    ALTER COLUMN ID_FrmPCMSOAnexoII SET DEFAULT 1,
    ALTER COLUMN ID_FrmProntuario SET DEFAULT 1,
    ALTER COLUMN ID_FrmExFisico SET DEFAULT 1,
    ALTER COLUMN ID_FrmAudio SET DEFAULT 1,
    ALTER COLUMN ID_FrmASO SET DEFAULT 1,
    ALTER COLUMN ID_FrmGuiaEnc SET DEFAULT 1,
    ALTER COLUMN ID_FrmAnotMed SET DEFAULT 1,
    ALTER COLUMN ID_FrmReceitMed SET DEFAULT 1,
    ALTER COLUMN ID_FrmPPP SET DEFAULT 1,
    ALTER COLUMN ID_FrmRelAnual SET DEFAULT 1,
    ALTER COLUMN ID_AnamProntuario SET DEFAULT 1,
    ALTER COLUMN ID_AnamExFisico SET DEFAULT 2,
    ALTER COLUMN ID_AnamAudio SET DEFAULT 3;

-- The installation's first company (0005) takes the same choices where it
-- has none.
UPDATE Emp_Cfg SET
    Tipo_PPRA = COALESCE(Tipo_PPRA, 0), Tipo_PCMAT = COALESCE(Tipo_PCMAT, 0),
    Tipo_LTCAT = COALESCE(Tipo_LTCAT, 0), Tipo_PCMSO = COALESCE(Tipo_PCMSO, 0),
    ID_FrmPPRABase = COALESCE(ID_FrmPPRABase, 1), ID_FrmPPRAAdendo = COALESCE(ID_FrmPPRAAdendo, 1),
    ID_FrmPPRARenova = COALESCE(ID_FrmPPRARenova, 1), ID_FrmPPRAAnexoI = COALESCE(ID_FrmPPRAAnexoI, 1),
    ID_FrmPPRAAnexoII = COALESCE(ID_FrmPPRAAnexoII, 1), ID_FrmPPRAAnexoIII = COALESCE(ID_FrmPPRAAnexoIII, 1),
    ID_FrmPPRAAnexoIV = COALESCE(ID_FrmPPRAAnexoIV, 1), ID_FrmPCMATBase = COALESCE(ID_FrmPCMATBase, 1),
    ID_FrmPCMATAnexoI = COALESCE(ID_FrmPCMATAnexoI, 1), ID_FrmLTCATBase = COALESCE(ID_FrmLTCATBase, 1),
    ID_FrmLTCATAnexoI = COALESCE(ID_FrmLTCATAnexoI, 1), ID_FrmPCMSOBase = COALESCE(ID_FrmPCMSOBase, 1),
    ID_FrmPCMSOAdendo = COALESCE(ID_FrmPCMSOAdendo, 1), ID_FrmPCMSORenova = COALESCE(ID_FrmPCMSORenova, 1),
    ID_FrmPCMSOAnexoI = COALESCE(ID_FrmPCMSOAnexoI, 1), ID_FrmPCMSOAnexoII = COALESCE(ID_FrmPCMSOAnexoII, 1),
    ID_FrmProntuario = COALESCE(ID_FrmProntuario, 1), ID_FrmExFisico = COALESCE(ID_FrmExFisico, 1),
    ID_FrmAudio = COALESCE(ID_FrmAudio, 1), ID_FrmASO = COALESCE(ID_FrmASO, 1),
    ID_FrmGuiaEnc = COALESCE(ID_FrmGuiaEnc, 1), ID_FrmAnotMed = COALESCE(ID_FrmAnotMed, 1),
    ID_FrmReceitMed = COALESCE(ID_FrmReceitMed, 1), ID_FrmPPP = COALESCE(ID_FrmPPP, 1),
    ID_FrmRelAnual = COALESCE(ID_FrmRelAnual, 1),
    ID_AnamProntuario = COALESCE(ID_AnamProntuario, 1), ID_AnamExFisico = COALESCE(ID_AnamExFisico, 2),
    ID_AnamAudio = COALESCE(ID_AnamAudio, 3),
    Masc_PlaContas = COALESCE(Masc_PlaContas, '9.9.9.999.99999;0; ');

-- Service-invoice settings. Senha_NFe holds the web service's password
-- sealed by the server (never the clear text). Email_Auto 0: mail the
-- result automatically.
ALTER TABLE Emp_NFE
    ADD COLUMN IF NOT EXISTS Tipo_Geracao smallint DEFAULT 1,   -- 0 web service, 1 RPS file
    ADD COLUMN IF NOT EXISTS Tipo_Arquivo smallint DEFAULT 0,   -- 0 text, 1 XML, 2 CSV
    ADD COLUMN IF NOT EXISTS Web_Service varchar(150),
    ADD COLUMN IF NOT EXISTS Login_NFe varchar(50),
    ADD COLUMN IF NOT EXISTS Senha_NFe varchar(200),
    ADD COLUMN IF NOT EXISTS Email_Auto smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cod_LoteRPS integer,
    ADD COLUMN IF NOT EXISTS Qtde_Max_NFe smallint;

-- The printed forms of each document slot (ID_Pack below 40: a company's
-- document slots). ID_Form numbers the forms of a slot from 1; a company
-- stores the number of its choice (Emp_Cfg.ID_Frm*), so a form keeps its
-- number for good. Nome_Pack: the package that prints it.
CREATE TABLE IF NOT EXISTS Pack_Cfg (
    ID_Pack smallint NOT NULL,
    ID_Form smallint NOT NULL,
    Descricao varchar(60) NOT NULL,
    Nome_Pack varchar(60),
    CONSTRAINT PK_Pack_Cfg PRIMARY KEY (ID_Pack, ID_Form),
    CONSTRAINT CK_Pack_Cfg_Form CHECK (ID_Form >= 1)
);

INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao, Nome_Pack) VALUES
    (1, 1, 'Documento Base do PPRA - Padrão', 'rpt_ppra_base'),
    (2, 1, 'Adendo do PPRA - Padrão', 'rpt_ppra_addendum_base'),
    (3, 1, 'Renovação do PPRA - Padrão', 'rpt_ppra_base'),
    (4, 1, 'Anexo I do PPRA - Padrão', 'rpt_ppra_annex1'),
    (5, 1, 'Anexo II do PPRA - Padrão', 'rpt_ppra_annex2'),
    (6, 1, 'Anexo III do PPRA - Padrão', 'rpt_ppra_annex3'),
    (7, 1, 'Anexo IV do PPRA - Padrão', 'rpt_ppra_annex4'),
    (11, 1, 'Documento Base do PCMAT - Padrão', NULL),
    (12, 1, 'Anexo I do PCMAT - Padrão', NULL),
    (16, 1, 'Documento Base do LTCAT - Padrão', 'rpt_ltcat_base'),
    (17, 1, 'Anexo I do LTCAT - Padrão', 'rpt_ltcat_annex'),
    (21, 1, 'Documento Base do PCMSO - Padrão', 'rpt_pcmso_base'),
    (22, 1, 'Adendo do PCMSO - Padrão', 'rpt_pcmso_addendum_base'),
    (23, 1, 'Renovação do PCMSO - Padrão', 'rpt_pcmso_base'),
    (24, 1, 'Anexo I do PCMSO - Padrão', 'rpt_pcmso_annex1'),
    (25, 1, 'Anexo II (NR32) do PCMSO - Padrão', 'rpt_pcmso_annex2'),
    (31, 1, 'Prontuário Clínico - Padrão', 'rpt_medical_record'),
    (32, 1, 'Exame Físico - Padrão', 'rpt_physical_exam'),
    (33, 1, 'Ficha de Avaliação Audiológica - Padrão', 'rpt_audiometry'),
    (34, 1, 'Guia de Encaminhamento - Padrão', 'rpt_referral_slip'),
    (35, 1, 'Anotações Médicas - Padrão', 'rpt_medical_notes'),
    (36, 1, 'Receituário Médico - Padrão', 'rpt_prescription'),
    (37, 1, 'Atestado de Saúde Ocupacional (ASO) - Padrão', 'rpt_aso'),
    (38, 1, 'Perfil Profissiográfico Previdenciário (PPP) - Padrão', 'rpt_ppp'),
    (39, 1, 'Relatório Anual - Padrão', 'rpt_annual_report')
ON CONFLICT (ID_Pack, ID_Form) DO NOTHING;
