-- The counters of an account's collection settings hold the last numbers
-- given (remittance files, bank references, cheques): a number given again
-- would repeat a remittance, a slip or a cheque. They only go up, whatever
-- statement writes them; only the schema's owner (a migration, the
-- installation's own repairs) may set one lower. Deleting the settings of an
-- account that still exists would start them again from zero: refused the
-- same way (deleting the account takes them with it).
CREATE OR REPLACE FUNCTION vemo_protege_contadores_conta() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    dono oid;
BEGIN
    SELECT relowner INTO dono FROM pg_class WHERE oid = TG_RELID;
    IF pg_has_role(dono, 'USAGE') THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'DELETE' THEN
        IF (OLD.Nro_Remessa > 0 OR OLD.Nosso_Numero > 0 OR OLD.Nro_Cheque > 0)
           AND EXISTS (SELECT 1 FROM Cta_Bancarias WHERE ID_CtaBancaria = OLD.ID_CtaBancaria) THEN
            RAISE EXCEPTION 'As configurações de cobrança da conta % guardam os últimos números dados (remessa, nosso número e cheque) e não podem ser excluídas.',
                OLD.ID_CtaBancaria;
        END IF;
        RETURN OLD;
    END IF;
    IF NEW.Nro_Remessa < OLD.Nro_Remessa THEN
        RAISE EXCEPTION 'O último número de remessa da conta % não pode voltar de % para %.',
            OLD.ID_CtaBancaria, OLD.Nro_Remessa, NEW.Nro_Remessa;
    END IF;
    IF NEW.Nosso_Numero < OLD.Nosso_Numero THEN
        RAISE EXCEPTION 'O último nosso número da conta % não pode voltar de % para %.',
            OLD.ID_CtaBancaria, OLD.Nosso_Numero, NEW.Nosso_Numero;
    END IF;
    IF NEW.Nro_Cheque < OLD.Nro_Cheque THEN
        RAISE EXCEPTION 'O último número de cheque da conta % não pode voltar de % para %.',
            OLD.ID_CtaBancaria, OLD.Nro_Cheque, NEW.Nro_Cheque;
    END IF;
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS TG_Cta_BancCfg_Contadores ON Cta_BancCfg;
CREATE TRIGGER TG_Cta_BancCfg_Contadores BEFORE UPDATE OR DELETE ON Cta_BancCfg
    FOR EACH ROW EXECUTE FUNCTION vemo_protege_contadores_conta();
