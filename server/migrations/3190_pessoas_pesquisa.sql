-- The searches of the people modules (name, trade name, document) without
-- case or accents, in any part of the text, by initials or exact, served by
-- trigram indexes over the expression the search condition uses (see
-- 2100_pesquisa_indices.sql). Clinics keep every employee of every client
-- here: hundreds of thousands of rows.
CREATE INDEX IF NOT EXISTS IX_Pessoas_Nome_Pesquisa
    ON Pessoas USING gin (vemo_unaccent(lower(CAST(Nome AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_Pessoas_Fantasia_Pesquisa
    ON Pessoas USING gin (vemo_unaccent(lower(CAST(Fantasia AS text))) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_Pessoas_Nro_Docto_Pesquisa
    ON Pessoas USING gin (vemo_unaccent(lower(CAST(Nro_Docto AS text))) gin_trgm_ops);
