-- The key of a typed name as the system compares names: without regard to
-- case, accents and trailing blanks. The record forms' duplicate check
-- (TServerMethods.fExisteCadastro) compares with it, and the unique indexes
-- that back the duplicate rules index it, so two workstations cannot both
-- save the same name.
--
-- unaccent() is only STABLE (its dictionary could change), so an index cannot
-- use it directly; this wrapper names the dictionary and is declared
-- IMMUTABLE, which holds as long as the unaccent rules of the installation
-- are not edited.
CREATE OR REPLACE FUNCTION vemo_chave_texto(texto text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT public.unaccent('public.unaccent'::regdictionary, lower(rtrim(texto))) $$;
