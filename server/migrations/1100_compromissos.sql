-- The users' appointments with the expenses of a visit and their three texts.
-- Yes/no columns hold 0 for yes and 1 for no. A reminder is pending while
-- Dta_Lembrete holds a date and Status is below 3 (3: concluded).
CREATE TABLE IF NOT EXISTS Compromissos (
    ID_Compromisso integer NOT NULL,
    ID_Empresa integer,
    ID_Proprietario integer NOT NULL,
    ID_TipoCompromisso smallint,
    Assunto varchar(50) NOT NULL,
    Interno smallint NOT NULL DEFAULT 1,
    ID_Pessoa integer,
    ID_Contato integer,
    ID_OS integer,
    ID_SAC integer,
    Dta_IniPlanej date,
    Hora_IniPlanej time(0),
    Dta_FinPlanej date,
    Hora_FinPlanej time(0),
    Dta_Prazo date,
    Hora_Prazo time(0),
    Dta_Inicio date NOT NULL,
    Hora_Inicio time(0) NOT NULL,
    Dta_Conclusao date,
    Hora_Conclusao time(0),
    Dia_Inteiro smallint NOT NULL DEFAULT 1,
    Lembrete smallint NOT NULL DEFAULT 1,
    Dta_Lembrete date,
    Hora_Lembrete time(0),
    Prioridade smallint NOT NULL DEFAULT 1,
    Particular smallint NOT NULL DEFAULT 1,
    Concluido double precision NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Compromissos PRIMARY KEY (ID_Compromisso),
    CONSTRAINT CK_Compromissos_Concluido CHECK (Concluido BETWEEN 0 AND 100)
);
-- The day list (by owner or creator and start date) and the due reminders.
CREATE INDEX IF NOT EXISTS IX_Compromissos_Proprietario ON Compromissos (ID_Proprietario, Dta_Inicio);
CREATE INDEX IF NOT EXISTS IX_Compromissos_Usu_Cad ON Compromissos (ID_Usu_Cad, Dta_Inicio);
CREATE INDEX IF NOT EXISTS IX_Compromissos_Lembrete ON Compromissos (ID_Proprietario, Dta_Lembrete)
    WHERE Status < 3 AND Dta_Lembrete IS NOT NULL;

CREATE TABLE IF NOT EXISTS Comp_Ad (
    ID_Compromisso integer NOT NULL,
    Km_Rodados double precision,
    Vlr_Combustivel numeric(13, 2),
    Vlr_Estacionamento numeric(13, 2),
    Vlr_Pedagio numeric(13, 2),
    Vlr_Transporte numeric(13, 2),
    Vlr_Hospedagem numeric(13, 2),
    Vlr_Refeicao numeric(13, 2),
    Vlr_Despesas numeric(13, 2),
    CONSTRAINT PK_Comp_Ad PRIMARY KEY (ID_Compromisso),
    CONSTRAINT FK_Comp_Ad_Compromissos FOREIGN KEY (ID_Compromisso) REFERENCES Compromissos (ID_Compromisso)
);

CREATE TABLE IF NOT EXISTS Comp_Obs (
    ID_Compromisso integer NOT NULL,
    Compromisso text,
    Providencia text,
    Visita text,
    CONSTRAINT PK_Comp_Obs PRIMARY KEY (ID_Compromisso),
    CONSTRAINT FK_Comp_Obs_Compromissos FOREIGN KEY (ID_Compromisso) REFERENCES Compromissos (ID_Compromisso)
);
