-- The transactions in which the server puts a PCMSO in force (the validity
-- methods): the server's role writes a row for the transaction's id from a
-- connection of its own before the map in force changes and takes it away
-- afterwards. No client statement reaches the table, and a transaction's id
-- never comes back, so a row left by a call that broke off marks nothing.
CREATE TABLE IF NOT EXISTS Vemo_TransacoesVigencia (
    Txid bigint NOT NULL,
    CONSTRAINT PK_Vemo_TransacoesVigencia PRIMARY KEY (Txid)
);

-- The map in force of a site (Cli_LotaSub) and of the client company (Cli_AD)
-- changes only in a transaction so marked; any other change of the column is
-- refused, whoever runs it. The function runs as its owner (who reads the
-- marks) with a fixed search path.
CREATE OR REPLACE FUNCTION vemo_mapa_vigente_protegido() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF NEW.ID_MapRisco IS DISTINCT FROM OLD.ID_MapRisco
       AND NOT EXISTS (SELECT 1 FROM Vemo_TransacoesVigencia WHERE Txid = txid_current()) THEN
        RAISE EXCEPTION 'O mapeamento de riscos em vigência muda somente ao colocar um PCMSO em vigência.';
    END IF;
    RETURN NEW;
END $$;
