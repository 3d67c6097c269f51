-- Control measures: the preventive and corrective actions (Tipo_Medida 0)
-- and the control measures proposed against risk agents (Tipo_Medida 1)
-- share one table. Aplicacao: 0 safety and health, 1 safety, 2 health;
-- Responsavel: 0 the employer, 1 the provider; Prioridade: the index in the
-- priority (or periodicity) list; MPC, MCA, MOT, MPI: 0 when the measure is
-- of that nature. Names are unique, compared as names are compared
-- (vemo_chave_texto); blanks are left out.
CREATE TABLE IF NOT EXISTS Med_Controle (
    ID_MedControle smallint NOT NULL,
    Descricao varchar(100),
    Tipo_Medida smallint NOT NULL DEFAULT 0,
    Aplicacao smallint NOT NULL DEFAULT 0,
    Responsavel smallint NOT NULL DEFAULT 0,
    Prioridade smallint NOT NULL DEFAULT 3,
    MPC smallint NOT NULL DEFAULT 1,
    MCA smallint NOT NULL DEFAULT 1,
    MOT smallint NOT NULL DEFAULT 1,
    MPI smallint NOT NULL DEFAULT 1,
    Metodologia_ST text,
    Metodologia_SO text,
    Status smallint NOT NULL DEFAULT 0,
    Dta_Cad date,
    Hora_Cad time(0),
    ID_Usu_Cad integer,
    CONSTRAINT PK_Med_Controle PRIMARY KEY (ID_MedControle)
);

CREATE UNIQUE INDEX IF NOT EXISTS UQ_Med_Controle_Descricao ON Med_Controle (vemo_chave_texto(Descricao)) WHERE rtrim(Descricao) <> '';
