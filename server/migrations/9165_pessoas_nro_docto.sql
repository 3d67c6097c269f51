-- A person looked up by his document number (the spreadsheet upload finds
-- each employee's person by CPF, the document checks find the holders of a
-- number) compares Nro_Docto as it is stored. Without an index each look-up
-- read every person: an upload of 20,000 employees read the whole table
-- 20,000 times, and the table holds every employee of every client.
CREATE INDEX IF NOT EXISTS IX_Pessoas_Nro_Docto ON Pessoas (Nro_Docto);
