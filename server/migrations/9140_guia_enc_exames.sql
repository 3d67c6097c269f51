-- The exams of a referral slip: the catalogue's products the employee is sent
-- to the attendance unit for, each marked when it was performed (Status 0
-- performed, 1 not yet). They belong to their slip and go with it; a
-- concluded slip keeps them as they are (the server refuses their changes).
CREATE TABLE IF NOT EXISTS GuiaEnc_Exames (
    ID_GuiaEnc integer NOT NULL,
    ID_Exame integer NOT NULL,
    DscExame varchar(100),
    Status smallint NOT NULL DEFAULT 1,
    Orig_Registro smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_GuiaEnc_Exames PRIMARY KEY (ID_GuiaEnc, ID_Exame),
    CONSTRAINT FK_GuiaEnc_Exames_Guia_Enc FOREIGN KEY (ID_GuiaEnc) REFERENCES Guia_Enc (ID_GuiaEnc)
        ON DELETE CASCADE,
    CONSTRAINT FK_GuiaEnc_Exames_Produtos FOREIGN KEY (ID_Exame) REFERENCES Produtos (ID_Produto)
        ON DELETE RESTRICT,
    CONSTRAINT CK_GuiaEnc_Exames_Status CHECK (Status IN (0, 1))
);

-- A slip's status is open (0) or concluded (1).
ALTER TABLE Guia_Enc DROP CONSTRAINT IF EXISTS CK_Guia_Enc_Status;
ALTER TABLE Guia_Enc ADD CONSTRAINT CK_Guia_Enc_Status CHECK (Status IN (0, 1));

-- The slips' numbers come from the counter "ID_GuiaEnc" (company 0): it goes
-- past any slip already kept.
INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)
SELECT 0, 'ID_GuiaEnc', COALESCE(MAX(ID_GuiaEnc), 0) FROM Guia_Enc
ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo);
