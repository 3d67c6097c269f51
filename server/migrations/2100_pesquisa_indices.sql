-- Searches compare texts without regard to case or accents. unaccent() cannot
-- take part in an index (its result depends on the search path, so it is
-- not IMMUTABLE); vemo_unaccent() names the extension's dictionary with its
-- schema and can. Searches built as
--
--   vemo_unaccent(lower(CAST(<column> AS text))) LIKE vemo_unaccent(lower(:value))
--
-- (and "=" for an exact search) are served by the trigram indexes (pg_trgm,
-- GIN) that the catalogue migrations create over that same expression: the
-- value between "%" (anywhere in the text), followed by "%" (initials) or
-- alone (exact). A search with fewer than three letters reads the table.
CREATE EXTENSION IF NOT EXISTS pg_trgm;

DO $$
DECLARE
    esquema text;
BEGIN
    SELECT n.nspname INTO esquema
      FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
     WHERE e.extname = 'unaccent';
    EXECUTE format('CREATE OR REPLACE FUNCTION vemo_unaccent(text) RETURNS text'
                   ' LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE'
                   ' RETURN %I.unaccent(%L::regdictionary, $1)',
                   esquema, quote_ident(esquema) || '.unaccent');
END
$$;
