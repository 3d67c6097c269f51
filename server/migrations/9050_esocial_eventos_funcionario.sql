-- An employee's events of a client: the release of an attendance's
-- certificate looks for the employee's open S-2220, S-2221 and S-2240.
CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Funcionario ON eSocial_Eventos (ID_Cliente, ID_Funcionario, codEvento);
