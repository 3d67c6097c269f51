-- The result of one exam (procedure) of an attendance beyond its row: the
-- note written with the result, and the digitised result pages kept in the
-- file store (folder Documentos\ID_CLI<client>\Atendimentos\Resultado_De_Exame,
-- file <attendance>_<exam>_Pag<page>.<Extensao>). Both go with their exam.
CREATE TABLE IF NOT EXISTS Atend_ExamesAd (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    Obs text,
    CONSTRAINT PK_Atend_ExamesAd PRIMARY KEY (ID_Atendimento, ID_Exame),
    CONSTRAINT FK_Atend_ExamesAd_Atend_Exames FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Exames (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);

-- One row per digitised page (1 to 10) of an exam's result; Extensao is the
-- file's extension without its point, "pdf" or "jpg".
CREATE TABLE IF NOT EXISTS Atend_ExamesDig (
    ID_Atendimento integer NOT NULL,
    ID_Exame integer NOT NULL,
    Digitalizacao smallint NOT NULL,
    Extensao varchar(4) NOT NULL,
    Descricao varchar(100),
    CONSTRAINT PK_Atend_ExamesDig PRIMARY KEY (ID_Atendimento, ID_Exame, Digitalizacao),
    CONSTRAINT CK_Atend_ExamesDig_Pagina CHECK (Digitalizacao BETWEEN 1 AND 10),
    CONSTRAINT CK_Atend_ExamesDig_Extensao CHECK (Extensao IN ('pdf', 'jpg')),
    CONSTRAINT FK_Atend_ExamesDig_Atend_Exames FOREIGN KEY (ID_Atendimento, ID_Exame)
        REFERENCES Atend_Exames (ID_Atendimento, ID_Exame) ON DELETE CASCADE
);
