-- The searches of the eSocial pending-events panel: one employer's events
-- or every employer's by registration date, and the events of the batches
-- generated or received in a period.
CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Cliente_Cad ON eSocial_Eventos (ID_Cliente, Dta_Cad);
CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Cad ON eSocial_Eventos (Dta_Cad);
CREATE INDEX IF NOT EXISTS IX_eSocial_Eventos_Lote ON eSocial_Eventos (ID_LoteEvento);
CREATE INDEX IF NOT EXISTS IX_eSocial_Lotes_Geracao ON eSocial_Lotes (dtGeracao);
CREATE INDEX IF NOT EXISTS IX_eSocial_Lotes_Recepcao ON eSocial_Lotes (dhRecepcao);
