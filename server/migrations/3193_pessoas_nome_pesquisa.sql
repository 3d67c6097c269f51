-- The people's names as the searches compare them (lower case, without
-- accents), kept by the database in a column of their own. The name-ordered
-- index of 3192 was over the expression: PostgreSQL does not compare an
-- indexed expression's value when it filters index entries, it computes the
-- expression again from the name, so a search "anywhere in the name" for a
-- surname that fills a page only after some tens of thousands of entries
-- unaccented each of them once more. Over a stored column the entries are
-- compared as they are in the index.
--
-- The searches compare and order by Nome_Pesquisa; it is the expression the
-- indexes were over, so they find and order the same rows as before. The
-- column is written by the database alone (GENERATED ... STORED).
ALTER TABLE Pessoas ADD COLUMN IF NOT EXISTS Nome_Pesquisa text
    GENERATED ALWAYS AS (vemo_unaccent(lower(CAST(Nome AS text)))) STORED;

-- The trigram index of the name (searches that match few people) and the
-- name-ordered index with the role flags the people modules' conditions read
-- (the keys of a page from the index alone), now over the column.
DROP INDEX IF EXISTS IX_Pessoas_Nome_Pesquisa;
CREATE INDEX IX_Pessoas_Nome_Pesquisa ON Pessoas USING gin (Nome_Pesquisa gin_trgm_ops);

DROP INDEX IF EXISTS IX_Pessoas_Nome_Ordem;
CREATE INDEX IX_Pessoas_Nome_Ordem ON Pessoas (Nome_Pesquisa, ID_Pessoa)
    INCLUDE (Cliente, Fornecedor, Parceiro, Prospect, Empresa, Usuario, Contato, Profissional);

-- Which of the two indexes serves a search is the planner's choice from the
-- share of people whose name holds the text, read from the histogram of the
-- compared names. With the default statistics (100 entries) a surname one
-- person in a hundred carries was taken for one in ten thousand, and every
-- one of them was read by the trigram index and sorted (some hundreds of
-- milliseconds) instead of walking the name-ordered index to the page's end
-- (a few); with 1000 entries one rare surname in twenty (eight people in ten
-- thousand) was taken for three times as many and walked the name-ordered
-- index far (tens of milliseconds). 5000 entries tell both apart, for about a
-- millisecond more of planning. The column gets its statistics now, not at
-- the next automatic analyze.
ALTER TABLE Pessoas ALTER COLUMN Nome_Pesquisa SET STATISTICS 5000;
ANALYZE Pessoas;
