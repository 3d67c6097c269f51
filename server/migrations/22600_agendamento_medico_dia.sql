-- A doctor's bookings of a day at every unit (his time is his in all of them).
CREATE INDEX IF NOT EXISTS IX_Agendamento_Medico ON Agendamento (ID_Medico, Dta_Agendamento);
