-- The first page of a people search by name: the names in the order the
-- search shows them (case and accents aside), with the people's roles, so
-- that the keys of a page are read from this index alone, stopping at the
-- page's end, instead of reading every person whose name matches to sort
-- them (a common surname matches thousands). The trigram index of the name
-- (3190) still serves the searches that match few people.
CREATE INDEX IF NOT EXISTS IX_Pessoas_Nome_Ordem
    ON Pessoas (vemo_unaccent(lower(CAST(Nome AS text))), ID_Pessoa)
    INCLUDE (Nome, Cliente, Fornecedor, Parceiro, Prospect, Empresa, Usuario);
