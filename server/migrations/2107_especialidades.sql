-- Medical specialities (printed under a doctor's signature): no rows come
-- with the system.
CREATE TABLE IF NOT EXISTS Especialidades (
    ID_Especialidade smallint NOT NULL,
    CONSTRAINT PK_Especialidades PRIMARY KEY (ID_Especialidade)
);
ALTER TABLE Especialidades
    ADD COLUMN IF NOT EXISTS Descricao varchar(30),
    ADD COLUMN IF NOT EXISTS Status smallint NOT NULL DEFAULT 0;
