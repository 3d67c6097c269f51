-- The audiological evaluation of an audiometry exam of an attendance: one
-- row per attendance and exam, with the meatoscopy of each ear, the hearing
-- thresholds by air (250 Hz to 8 kHz) and bone conduction (500 Hz to 4 kHz)
-- in dB, each with its masking mark (MC: 0 masked, 1 not) and its
-- no-response mark (AR: 0 no response, 1 response); the classification marks
-- (0 classified) and the audiometer. Columns: ear OD right / OE left,
-- conduction VA air / VO bone, then the frequency. The rows go with their
-- exam.
CREATE TABLE IF NOT EXISTS Atend_Audio (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    ID_Audiometro smallint,
    Ex_Referencial smallint NOT NULL DEFAULT 0,
    MeatoscopiaOD smallint NOT NULL DEFAULT 0,
    MeatoscopiaOE smallint NOT NULL DEFAULT 0,
    ODVA250 smallint, ODVA500 smallint, ODVA1k smallint, ODVA2k smallint,
    ODVA3k smallint, ODVA4k smallint, ODVA6k smallint, ODVA8k smallint,
    ODVO500 smallint, ODVO1k smallint, ODVO2k smallint, ODVO3k smallint, ODVO4k smallint,
    OEVA250 smallint, OEVA500 smallint, OEVA1k smallint, OEVA2k smallint,
    OEVA3k smallint, OEVA4k smallint, OEVA6k smallint, OEVA8k smallint,
    OEVO500 smallint, OEVO1k smallint, OEVO2k smallint, OEVO3k smallint, OEVO4k smallint,
    ODVAMC250 smallint NOT NULL DEFAULT 1, ODVAMC500 smallint NOT NULL DEFAULT 1,
    ODVAMC1k smallint NOT NULL DEFAULT 1, ODVAMC2k smallint NOT NULL DEFAULT 1,
    ODVAMC3k smallint NOT NULL DEFAULT 1, ODVAMC4k smallint NOT NULL DEFAULT 1,
    ODVAMC6k smallint NOT NULL DEFAULT 1, ODVAMC8k smallint NOT NULL DEFAULT 1,
    ODVOMC500 smallint NOT NULL DEFAULT 1, ODVOMC1k smallint NOT NULL DEFAULT 1,
    ODVOMC2k smallint NOT NULL DEFAULT 1, ODVOMC3k smallint NOT NULL DEFAULT 1, ODVOMC4k smallint NOT NULL DEFAULT 1,
    OEVAMC250 smallint NOT NULL DEFAULT 1, OEVAMC500 smallint NOT NULL DEFAULT 1,
    OEVAMC1k smallint NOT NULL DEFAULT 1, OEVAMC2k smallint NOT NULL DEFAULT 1,
    OEVAMC3k smallint NOT NULL DEFAULT 1, OEVAMC4k smallint NOT NULL DEFAULT 1,
    OEVAMC6k smallint NOT NULL DEFAULT 1, OEVAMC8k smallint NOT NULL DEFAULT 1,
    OEVOMC500 smallint NOT NULL DEFAULT 1, OEVOMC1k smallint NOT NULL DEFAULT 1,
    OEVOMC2k smallint NOT NULL DEFAULT 1, OEVOMC3k smallint NOT NULL DEFAULT 1, OEVOMC4k smallint NOT NULL DEFAULT 1,
    ODVAAR250 smallint NOT NULL DEFAULT 1, ODVAAR500 smallint NOT NULL DEFAULT 1,
    ODVAAR1k smallint NOT NULL DEFAULT 1, ODVAAR2k smallint NOT NULL DEFAULT 1,
    ODVAAR3k smallint NOT NULL DEFAULT 1, ODVAAR4k smallint NOT NULL DEFAULT 1,
    ODVAAR6k smallint NOT NULL DEFAULT 1, ODVAAR8k smallint NOT NULL DEFAULT 1,
    ODVOAR500 smallint NOT NULL DEFAULT 1, ODVOAR1k smallint NOT NULL DEFAULT 1,
    ODVOAR2k smallint NOT NULL DEFAULT 1, ODVOAR3k smallint NOT NULL DEFAULT 1, ODVOAR4k smallint NOT NULL DEFAULT 1,
    OEVAAR250 smallint NOT NULL DEFAULT 1, OEVAAR500 smallint NOT NULL DEFAULT 1,
    OEVAAR1k smallint NOT NULL DEFAULT 1, OEVAAR2k smallint NOT NULL DEFAULT 1,
    OEVAAR3k smallint NOT NULL DEFAULT 1, OEVAAR4k smallint NOT NULL DEFAULT 1,
    OEVAAR6k smallint NOT NULL DEFAULT 1, OEVAAR8k smallint NOT NULL DEFAULT 1,
    OEVOAR500 smallint NOT NULL DEFAULT 1, OEVOAR1k smallint NOT NULL DEFAULT 1,
    OEVOAR2k smallint NOT NULL DEFAULT 1, OEVOAR3k smallint NOT NULL DEFAULT 1, OEVOAR4k smallint NOT NULL DEFAULT 1,
    Clas_LK smallint NOT NULL DEFAULT 1,
    Clas_SS smallint NOT NULL DEFAULT 1,
    ID_FrmAudio smallint,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date DEFAULT CURRENT_DATE,
    Hora_Cad time(0) DEFAULT LOCALTIME(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Atend_Audio PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_Audio_Atend_Exames FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Exames (ID_Atendimento, ID_Exame) ON DELETE CASCADE,
    CONSTRAINT FK_Atend_Audio_Equipamentos FOREIGN KEY (ID_Audiometro) REFERENCES Equipamentos (ID_Equipamento),
    CONSTRAINT CK_Atend_Audio_Meatoscopia CHECK (MeatoscopiaOD BETWEEN 0 AND 3 AND MeatoscopiaOE BETWEEN 0 AND 3),
    CONSTRAINT CK_Atend_Audio_Limiares CHECK (
        ODVA250 BETWEEN -10 AND 130 AND ODVA500 BETWEEN -10 AND 130 AND ODVA1k BETWEEN -10 AND 130
        AND ODVA2k BETWEEN -10 AND 130 AND ODVA3k BETWEEN -10 AND 130 AND ODVA4k BETWEEN -10 AND 130
        AND ODVA6k BETWEEN -10 AND 130 AND ODVA8k BETWEEN -10 AND 130 AND ODVO500 BETWEEN -10 AND 130
        AND ODVO1k BETWEEN -10 AND 130 AND ODVO2k BETWEEN -10 AND 130 AND ODVO3k BETWEEN -10 AND 130
        AND ODVO4k BETWEEN -10 AND 130
        AND OEVA250 BETWEEN -10 AND 130 AND OEVA500 BETWEEN -10 AND 130 AND OEVA1k BETWEEN -10 AND 130
        AND OEVA2k BETWEEN -10 AND 130 AND OEVA3k BETWEEN -10 AND 130 AND OEVA4k BETWEEN -10 AND 130
        AND OEVA6k BETWEEN -10 AND 130 AND OEVA8k BETWEEN -10 AND 130 AND OEVO500 BETWEEN -10 AND 130
        AND OEVO1k BETWEEN -10 AND 130 AND OEVO2k BETWEEN -10 AND 130 AND OEVO3k BETWEEN -10 AND 130
        AND OEVO4k BETWEEN -10 AND 130)
);
CREATE INDEX IF NOT EXISTS IX_Atend_Audio_Audiometro ON Atend_Audio (ID_Audiometro);

-- The observations of each ear and the audiological opinion: at most one
-- row per audiometry, made when one of them is first written.
CREATE TABLE IF NOT EXISTS Atend_AudioAd (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    ObsOD text,
    ObsOE text,
    Parecer text,
    CONSTRAINT PK_Atend_AudioAd PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_AudioAd_Atend_Audio FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Audio (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);

-- The audiometry's anamnesis: one answer (0 yes, 1 no) per question of the
-- questionnaire that applied when the audiometry was first stored, written
-- then by the server in the questionnaire's order (Pos_Grup, Pos_Perg).
CREATE TABLE IF NOT EXISTS Atend_AudioAnam (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Resposta smallint NOT NULL DEFAULT 1,
    Pos_Grup smallint,
    Pos_Perg smallint,
    CONSTRAINT PK_Atend_AudioAnam PRIMARY KEY (ID_Atendimento, ID_Exame, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Atend_AudioAnam_Atend_Audio FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Audio (ID_Atendimento, ID_Exame) ON DELETE CASCADE,
    CONSTRAINT FK_Atend_AudioAnam_Grupo FOREIGN KEY (ID_PergGrupo) REFERENCES Perg_Grupos (ID_PergGrupo),
    CONSTRAINT FK_Atend_AudioAnam_Pergunta FOREIGN KEY (ID_Pergunta) REFERENCES Perg_Anamnese (ID_Pergunta)
);
CREATE INDEX IF NOT EXISTS IX_Atend_AudioAnam_Grupo ON Atend_AudioAnam (ID_PergGrupo);
CREATE INDEX IF NOT EXISTS IX_Atend_AudioAnam_Pergunta ON Atend_AudioAnam (ID_Pergunta);

-- The observation of an answer (up to 30 characters), at most one per
-- question.
CREATE TABLE IF NOT EXISTS Atend_AudioObs (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    ID_PergGrupo smallint NOT NULL,
    ID_Pergunta smallint NOT NULL,
    Obs varchar(30),
    CONSTRAINT PK_Atend_AudioObs PRIMARY KEY (ID_Atendimento, ID_Exame, ID_PergGrupo, ID_Pergunta),
    CONSTRAINT FK_Atend_AudioObs_Atend_Audio FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Audio (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);

