-- Accent-insensitive text comparison: unaccent(lower(col)) LIKE unaccent(lower(pattern)).
CREATE EXTENSION IF NOT EXISTS unaccent;
