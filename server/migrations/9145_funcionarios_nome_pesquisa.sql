-- The employee searches (module 160: the reception's, the employee search
-- dialog's) compare the employee's name as his link row keeps it
-- (Cli_Funcionarios.Nome_Funcionario), lower case and without accents, and
-- list the rows in that order. Without an index a search across every
-- company read and unaccented every link row (one and a half seconds among
-- 1,000,000 employees); over the expression an index walked in the name's
-- order still unaccents each entry again to filter it (see 3193). As for the
-- people's names, the compared text is kept by the database in a column of
-- its own, which the search compares and orders by (<field>_Pesquisa, read
-- by sqlModulo).
ALTER TABLE Cli_Funcionarios ADD COLUMN IF NOT EXISTS Nome_Funcionario_Pesquisa text
    GENERATED ALWAYS AS (vemo_unaccent(lower(CAST(Nome_Funcionario AS text)))) STORED;

-- The trigram index finds the rows of a name few employees carry; the
-- name-ordered index walks a common one to the page's end. The statistics
-- tell the two apart (as 3193's for the people).
CREATE INDEX IF NOT EXISTS IX_Cli_Funcionarios_Nome_Pesquisa ON Cli_Funcionarios
    USING gin (Nome_Funcionario_Pesquisa gin_trgm_ops);
CREATE INDEX IF NOT EXISTS IX_Cli_Funcionarios_Nome_Ordem ON Cli_Funcionarios (Nome_Funcionario_Pesquisa, ID_Cliente);
ALTER TABLE Cli_Funcionarios ALTER COLUMN Nome_Funcionario_Pesquisa SET STATISTICS 5000;
ANALYZE Cli_Funcionarios;
