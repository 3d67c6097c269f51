-- The general register of each sector's usual functions and risks, which the
-- elaboration editor's sector assistant offers for the current work
-- environment. A sector is a client's work environment (Cli_Lotacoes);
-- its functions are the job functions of the catalogue (Funcoes), each with
-- its CBO code; a risk is an agent given to one function of the sector
-- (Set_FunRiscos) or to the whole sector, that is, to every function of it
-- (Set_Riscos). No window of this version keeps these rows: the installer
-- adds them. They go with their environment.

CREATE TABLE IF NOT EXISTS Set_Funcoes (
    ID_Setor integer NOT NULL,
    ID_Funcao integer NOT NULL,
    Cod_CBO varchar(6),
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Set_Funcoes PRIMARY KEY (ID_Setor, ID_Funcao),
    CONSTRAINT FK_Set_Funcoes_Cli_Lotacoes FOREIGN KEY (ID_Setor)
        REFERENCES Cli_Lotacoes (ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Set_Funcoes_Funcoes FOREIGN KEY (ID_Funcao) REFERENCES Funcoes (ID_Funcao)
);

CREATE TABLE IF NOT EXISTS Set_FunRiscos (
    ID_Setor integer NOT NULL,
    ID_Funcao integer NOT NULL,
    ID_Risco smallint NOT NULL,
    ID_Agente smallint NOT NULL,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Set_FunRiscos PRIMARY KEY (ID_Setor, ID_Funcao, ID_Agente),
    CONSTRAINT FK_Set_FunRiscos_Set_Funcoes FOREIGN KEY (ID_Setor, ID_Funcao)
        REFERENCES Set_Funcoes (ID_Setor, ID_Funcao) ON DELETE CASCADE,
    CONSTRAINT FK_Set_FunRiscos_Riscos FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco),
    CONSTRAINT FK_Set_FunRiscos_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

CREATE TABLE IF NOT EXISTS Set_Riscos (
    ID_Setor integer NOT NULL,
    ID_Risco smallint NOT NULL,
    ID_Agente smallint NOT NULL,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Set_Riscos PRIMARY KEY (ID_Setor, ID_Agente),
    CONSTRAINT FK_Set_Riscos_Cli_Lotacoes FOREIGN KEY (ID_Setor)
        REFERENCES Cli_Lotacoes (ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Set_Riscos_Riscos FOREIGN KEY (ID_Risco) REFERENCES Riscos (ID_Risco),
    CONSTRAINT FK_Set_Riscos_Agentes FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);
CREATE INDEX IF NOT EXISTS IX_Set_FunRiscos_Agente ON Set_FunRiscos (ID_Agente);
CREATE INDEX IF NOT EXISTS IX_Set_Riscos_Agente ON Set_Riscos (ID_Agente);
