-- The note of a booking (at most one row per booking).
CREATE TABLE IF NOT EXISTS Agendamento_Ad (
    ID_Agendamento integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Agendamento_Ad PRIMARY KEY (ID_Agendamento)
);

-- The management row of one attendance unit and one day: a block of the
-- agenda and an alert text shown on the scheduling form.
-- Bloqueo_Horario 0: the day has a block, 1 none. Bloqueo_DiaInteiro 0: the
-- block covers the whole day, 1 only Hora_IniBloqueo to Hora_FinBloqueo
-- (hours * 100 + minutes). App_SESMT 0: the alert is also shown to the
-- client companies' users.
CREATE TABLE IF NOT EXISTS Agendamento_Cfg (
    ID_UnidAtend integer NOT NULL,
    Dta_Agendamento date NOT NULL,
    Bloqueo_Horario smallint NOT NULL DEFAULT 1,
    Bloqueo_DiaInteiro smallint NOT NULL DEFAULT 1,
    Hora_IniBloqueo smallint,
    Hora_FinBloqueo smallint,
    Obs_Bloqueo text,
    Alerta text,
    App_SESMT smallint NOT NULL DEFAULT 1,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Agendamento_Cfg PRIMARY KEY (ID_UnidAtend, Dta_Agendamento)
);

-- A client's bookings of a day (the client's daily cap).
CREATE INDEX IF NOT EXISTS IX_Agendamento_Cliente ON Agendamento (ID_Cliente, Dta_Agendamento);
