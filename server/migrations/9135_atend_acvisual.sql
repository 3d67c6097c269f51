-- The visual acuity exam of an attendance's exam row (exam 10): one row per
-- attendance and exam, and at most one row of its memos.
--
-- Oculos, Lente, TesteCorrecao, Teste_Perto, TesteCores: 0 yes, 1 no.
-- Rec_Verde, Rec_Amarelo, Rec_Vermelho, Rec_Azul: 1 the colour is not
-- recognised, 0 it is. ResultCores: 0 normal, 1 altered. The four acuities
-- are decimal fractions of the Snellen chart (0.1 for 20/200 ... 1 for
-- 20/20). Ex_Referencial: 1 when the employee already had a visual acuity
-- row at the same client when this one was made.
CREATE TABLE IF NOT EXISTS Atend_AcVisual (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    Ex_Referencial smallint NOT NULL DEFAULT 0,
    Oculos smallint NOT NULL DEFAULT 1,
    Lente smallint NOT NULL DEFAULT 1,
    TesteCorrecao smallint NOT NULL DEFAULT 1,
    ACOD_Longe double precision,
    ACOE_Longe double precision,
    Teste_Perto smallint NOT NULL DEFAULT 1,
    ACOD_Perto double precision,
    ACOE_Perto double precision,
    TesteCores smallint NOT NULL DEFAULT 0,
    ResultCores smallint NOT NULL DEFAULT 0,
    Rec_Verde smallint NOT NULL DEFAULT 0,
    Rec_Amarelo smallint NOT NULL DEFAULT 0,
    Rec_Vermelho smallint NOT NULL DEFAULT 0,
    Rec_Azul smallint NOT NULL DEFAULT 0,
    Status smallint NOT NULL DEFAULT 0,
    ID_Usu_Cad integer,
    Dta_Cad date NOT NULL DEFAULT CURRENT_DATE,
    Hora_Cad time(0) NOT NULL DEFAULT LOCALTIME(0),
    CONSTRAINT PK_Atend_AcVisual PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_AcVisual_Atend_Exames FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Exames (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);

-- The observations of each eye and the ophthalmological opinion.
CREATE TABLE IF NOT EXISTS Atend_ACVisualAD (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    ObsOD text,
    ObsOE text,
    Parecer text,
    CONSTRAINT PK_Atend_ACVisualAD PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_ACVisualAD_Atend_AcVisual FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_AcVisual (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);
