-- One way of reading a text without accents: the key of the duplicate rules
-- (vemo_chave_texto: without case, accents and trailing blanks) is now the
-- searches' own vemo_unaccent over the lowered, right-trimmed text, so the
-- unaccent dictionary is named in one place (vemo_unaccent finds the
-- extension's schema; the key used to name public).
--
-- The key's results do not change (lower, rtrim, then the same unaccent
-- rules), so the unique indexes over it stay valid as they are. The name
-- stays: those indexes and the duplicate check call it.
CREATE OR REPLACE FUNCTION vemo_chave_texto(texto text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    RETURN vemo_unaccent(lower(rtrim(texto)));
