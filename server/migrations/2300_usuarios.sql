-- The users' register: the columns of a user's employment, seller and pay
-- switches, the regulated professions and their council registrations, and
-- the doctor's week per logon company.
--
-- Yes/no columns store 0 for yes (ticked); Status 0 is active.

ALTER TABLE Usu_Ad
    ADD COLUMN IF NOT EXISTS Vlr_FixoMes numeric(15,2),
    ADD COLUMN IF NOT EXISTS Com_Vendedor smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Pct_Comissao double precision NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Pct_MaxDesconto double precision NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Pct_AbatComissao double precision NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FPgto_ComVdr smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Pgto_TSeg smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Pgto_Medico smallint NOT NULL DEFAULT 0;

-- ideOC: the doctor's council (1 CRM, 2 CRO, 3 RMS); ideOCSeg: the safety
-- engineer's (1 CREA, 2 CAU). Assinatura 0: documents use the scanned
-- signature Img_Assinatura.
ALTER TABLE Prof_Cfg
    ADD COLUMN IF NOT EXISTS Eng_Seguranca smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ideOCSeg smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Eng_Ambiental smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Tec_Seguranca smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Tecnologo_Seg smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS ideOC smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Med_Coordenador smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Ergonomista smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Bombeiro smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Enf_Trabalho smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Assinatura smallint NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Nro_CRM varchar(8),
    ADD COLUMN IF NOT EXISTS UF_CRM varchar(2),
    ADD COLUMN IF NOT EXISTS ID_Especialidade smallint,
    ADD COLUMN IF NOT EXISTS Med_NroRegistro varchar(8),
    ADD COLUMN IF NOT EXISTS UF_NroRegistro varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_CREASeg varchar(10),
    ADD COLUMN IF NOT EXISTS UF_CREASeg varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_CREAAmb varchar(10),
    ADD COLUMN IF NOT EXISTS UF_CREAAmb varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_SSST varchar(8),
    ADD COLUMN IF NOT EXISTS UF_SSST varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_CRQ varchar(10),
    ADD COLUMN IF NOT EXISTS Nro_CRFa varchar(8),
    ADD COLUMN IF NOT EXISTS UF_CRFa varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_CREFITO varchar(15),
    ADD COLUMN IF NOT EXISTS Nro_CNBC varchar(8),
    ADD COLUMN IF NOT EXISTS UF_CNBC varchar(2),
    ADD COLUMN IF NOT EXISTS Nro_COREN varchar(8),
    ADD COLUMN IF NOT EXISTS UF_COREN varchar(2),
    ADD COLUMN IF NOT EXISTS Img_Assinatura bytea;

-- The doctor's week at one logon company (Usu_Empresas kind 0): one row per
-- weekday (1 Sunday ... 7 Saturday). Times are hours * 100 + minutes.
-- Atende 0: the doctor attends that day.
CREATE TABLE IF NOT EXISTS Usu_MedHorario (
    ID_Usuario integer NOT NULL,
    ID_Empresa integer NOT NULL,
    Dia_Semana smallint NOT NULL,
    Atende smallint NOT NULL DEFAULT 1,
    Atend_Hora_Ini smallint,
    Atend_Inter_Ini smallint,
    Atend_Inter_Fin smallint,
    Atend_Hora_Fin smallint,
    Atend_Intervalo smallint,
    Atend_Max_Manha smallint,
    Atend_Max_Tarde smallint,
    Encaixes smallint,
    Atend_Recepcao smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Usu_MedHorario PRIMARY KEY (ID_Usuario, ID_Empresa, Dia_Semana),
    CONSTRAINT CK_Usu_MedHorario_Dia CHECK (Dia_Semana BETWEEN 1 AND 7)
);

-- The training background of a person responsible for trainings.
ALTER TABLE Pess_Obs ADD COLUMN IF NOT EXISTS formProf text;
