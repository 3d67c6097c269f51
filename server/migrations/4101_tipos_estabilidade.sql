-- The kinds of job stability a period of an admission may be of
-- (Func_Estabilidade.ID_TipoEstabilidade). Type 1 is a new period's default;
-- type 2, the CIPA member's stability, asks for the end date and the
-- membership. Status 0: active.
CREATE TABLE IF NOT EXISTS Tipo_Estabilidade (
    ID_TipoEstabilidade smallint NOT NULL,
    Descricao varchar(80) NOT NULL,
    Status smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_Tipo_Estabilidade PRIMARY KEY (ID_TipoEstabilidade)
);
INSERT INTO Tipo_Estabilidade (ID_TipoEstabilidade, Descricao) VALUES
    (1, 'Estabilidade Provisória'),
    (2, 'Membro da CIPA')
ON CONFLICT (ID_TipoEstabilidade) DO NOTHING;
ALTER TABLE Func_Estabilidade DROP CONSTRAINT IF EXISTS FK_Func_Estabilidade_Tipo;
ALTER TABLE Func_Estabilidade ADD CONSTRAINT FK_Func_Estabilidade_Tipo FOREIGN KEY (ID_TipoEstabilidade)
    REFERENCES Tipo_Estabilidade (ID_TipoEstabilidade);
