-- A partner's client: a client company whose contract is held by a provider
-- partner. Its link with that partner, and the small PCMSO structure of its
-- own (environments, positions in each environment, and the risk agents and
-- requested exams of each environment and position).

-- The link: one row per company. Bloqueado 0 blocks attendance, 1 does not.
CREATE TABLE IF NOT EXISTS Cli_Parceiros (
    ID_Cliente integer NOT NULL,
    ID_Parceiro integer NOT NULL,
    ID_MedCoord integer,
    Bloqueado smallint NOT NULL DEFAULT 1,
    CONSTRAINT PK_Cli_Parceiros PRIMARY KEY (ID_Cliente),
    CONSTRAINT FK_Cli_Parceiros_Cliente FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_Parceiros_Parceiro FOREIGN KEY (ID_Parceiro) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT FK_Cli_Parceiros_MedCoord FOREIGN KEY (ID_MedCoord) REFERENCES Pessoas (ID_Pessoa),
    CONSTRAINT CK_Cli_Parceiros_Bloqueado CHECK (Bloqueado IN (0, 1))
);
CREATE INDEX IF NOT EXISTS IX_Cli_Parceiros_Parceiro ON Cli_Parceiros (ID_Parceiro);

-- The structure's levels. Each level is a part of the level above it: an
-- environment taken out of the structure takes its positions, and a position
-- its risks and exams, in the same statement. The descriptions are copies
-- taken when the row is added.
CREATE TABLE IF NOT EXISTS Cli_ParLotacoes (
    ID_Cliente integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    Dsc_Lotacao varchar(80),
    CONSTRAINT PK_Cli_ParLotacoes PRIMARY KEY (ID_Cliente, ID_Lotacao),
    CONSTRAINT FK_Cli_ParLotacoes_Cliente FOREIGN KEY (ID_Cliente) REFERENCES Pessoas (ID_Pessoa) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_ParLotacoes_Lotacao FOREIGN KEY (ID_Lotacao) REFERENCES Cli_Lotacoes (ID_Lotacao)
);

CREATE TABLE IF NOT EXISTS Cli_ParCargos (
    ID_Cliente integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    Dsc_Cargo varchar(80),
    CONSTRAINT PK_Cli_ParCargos PRIMARY KEY (ID_Cliente, ID_Lotacao, ID_Cargo),
    CONSTRAINT FK_Cli_ParCargos_Lotacao FOREIGN KEY (ID_Cliente, ID_Lotacao)
        REFERENCES Cli_ParLotacoes (ID_Cliente, ID_Lotacao) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_ParCargos_Cargo FOREIGN KEY (ID_Cargo) REFERENCES Cli_Cargos (ID_Cargo)
);

CREATE TABLE IF NOT EXISTS Cli_ParRiscos (
    ID_Cliente integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Agente smallint NOT NULL,
    ID_Risco smallint,
    Dsc_Risco varchar(50),
    Dsc_Agente varchar(50),
    Tipo_Risco smallint,
    CorRisco varchar(10),
    CONSTRAINT PK_Cli_ParRiscos PRIMARY KEY (ID_Cliente, ID_Lotacao, ID_Cargo, ID_Agente),
    CONSTRAINT FK_Cli_ParRiscos_Cargo FOREIGN KEY (ID_Cliente, ID_Lotacao, ID_Cargo)
        REFERENCES Cli_ParCargos (ID_Cliente, ID_Lotacao, ID_Cargo) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_ParRiscos_Agente FOREIGN KEY (ID_Agente) REFERENCES Agentes (ID_Agente)
);

CREATE TABLE IF NOT EXISTS Cli_ParExames (
    ID_Cliente integer NOT NULL,
    ID_Lotacao integer NOT NULL,
    ID_Cargo integer NOT NULL,
    ID_Exame integer NOT NULL,
    Dsc_Exame varchar(100),
    CONSTRAINT PK_Cli_ParExames PRIMARY KEY (ID_Cliente, ID_Lotacao, ID_Cargo, ID_Exame),
    CONSTRAINT FK_Cli_ParExames_Cargo FOREIGN KEY (ID_Cliente, ID_Lotacao, ID_Cargo)
        REFERENCES Cli_ParCargos (ID_Cliente, ID_Lotacao, ID_Cargo) ON DELETE CASCADE,
    CONSTRAINT FK_Cli_ParExames_Exame FOREIGN KEY (ID_Exame) REFERENCES Produtos (ID_Produto)
);
