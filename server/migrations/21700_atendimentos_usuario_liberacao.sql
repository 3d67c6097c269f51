-- Who released an occupational attendance's certificate (ASO): the logged
-- user, or the user whose release ("Liberação") the logged user's session
-- confirmed for it. Written by the server with the release and cleared when
-- the attendance is reopened; no client writes it.
ALTER TABLE Atendimentos ADD COLUMN IF NOT EXISTS ID_Usu_Lib integer;
