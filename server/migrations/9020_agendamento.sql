-- The clinic's appointment book: one row per booking of a doctor's slot at
-- an attendance unit (the provider's own clinic or an accredited partner),
-- or per reserved or blocked time range of the doctor's day.
--
-- Codes: Status 0 Agendado, 1 Aguardando, 2 Atendido, 3 Remarcou, 4 Não
-- Compareceu, 5 Cancelado (below 3 the booking occupies its slot).
-- Tipo_Agendamento 0 consult, 1 reserved range, 2 blocked range (the ranges
-- span Hora_IniAgendamento to Hora_FinAgendamento and may carry no client).
-- Tipo_Exame 2 to 8 as the attendances'. Encaixe 1 a regular booking on its
-- slot, 0 a fit-in. Tipo_UnidAtend 0 own unit, 1 partner's unit.
CREATE TABLE IF NOT EXISTS Agendamento (
    ID_Agendamento integer NOT NULL,
    ID_UnidAtend integer NOT NULL,
    ID_Cliente integer,
    ID_Funcionario integer,
    ID_MapRisco integer,
    -- 0 the client itself (its head office), else a work site of the client.
    ID_Local integer,
    ID_Lotacao integer,
    ID_Cargo integer,
    ID_Medico integer,
    Dta_Agendamento date NOT NULL,
    Tipo_Exame smallint,
    Encaixe smallint NOT NULL DEFAULT 1,
    Tipo_UnidAtend smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Tipo_Agendamento smallint NOT NULL DEFAULT 0,
    Hora_IniAgendamento time(0),
    Hora_FinAgendamento time(0),
    Orig_Registro smallint,
    indEnvEmail smallint,
    Dta_Email timestamp(0),
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Agendamento PRIMARY KEY (ID_Agendamento)
);
CREATE INDEX IF NOT EXISTS IX_Agendamento_Dia ON Agendamento (ID_UnidAtend, Dta_Agendamento, ID_Medico);
