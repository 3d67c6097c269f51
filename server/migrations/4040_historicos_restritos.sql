-- A delete never takes a history with it. The link of an employee with a
-- client (Cli_Funcionarios) is what the employee's history with that client
-- hangs on: its admissions, absences and work-accident notices. Their foreign
-- keys deleted them with the link (ON DELETE CASCADE); from here on they
-- refuse the delete of a link that still has them (ON DELETE RESTRICT), and
-- so does the person's key on the link itself, so that deleting a person
-- cannot take its links, and their histories, with it. The server refuses
-- such a delete first, with its own message, and also counts the link's
-- eSocial event rows, which name it by their columns (DspCli_Funcionarios,
-- server/funcionarios/Funcionarios.cpp). A later table of such a history
-- (the attendances) declares its own foreign key to Cli_Funcionarios with
-- ON DELETE RESTRICT, and the server counts it from that line on.
--
-- The cascades that stay delete only rows that are a part of their parent
-- row and mean nothing without it:
--   Pess_Fisica, Pess_Juridica, Pess_Obs, Pess_Contatos, Pess_CNAE, Pess_Certs,
--   Func_Ad, Func_Obs, Cli_PPPCfg, Parc_Cfg, For_Cfg, For_Produtos -> Pessoas
--       a person's own rows: its personal and company data, notes,
--       contacts, activities, certificate, and the settings and price list
--       of each of its roles
--   Cli_LotaSub, Cli_LotaObs -> Cli_Lotacoes     a site's own detail rows
--   Cfg_AnamGrupos -> Cfg_Anamnese, Cfg_AnamItens -> Cfg_AnamGrupos
--       a questionnaire's groups and a group's questions
--   Afast_Ad, Afast_InfoAtestado -> Afastamento  an absence's additional
--       data and medical certificates (an absence itself goes only as the
--       server allows: never once its event left the state "available")
--   CAT_Ad, CAT_Atestado, CAT_ParteAtiginda, CAT_AgenteCausador -> CAT
--       a notice's place, attendance, body parts and causing agents (the
--       same for the notice)
--   eSocial_EventosAd -> eSocial_Eventos         an event's rectification note
--   gateway.Release_Arquivos -> gateway.Releases a release's files
--
-- The constraints are found in the catalogue (every cascade onto the link,
-- and the person's onto the link) and made again with their own name and
-- definition, RESTRICT in place of CASCADE.
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN
        SELECT k.conrelid::regclass AS tabela, k.conname, pg_get_constraintdef(k.oid) AS definicao
          FROM pg_constraint k
         WHERE k.contype = 'f' AND k.confdeltype = 'c'
           AND (k.confrelid = 'cli_funcionarios'::regclass
                OR (k.conrelid = 'cli_funcionarios'::regclass AND k.confrelid = 'pessoas'::regclass))
    LOOP
        EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I, ADD CONSTRAINT %I %s', c.tabela, c.conname, c.conname,
                       replace(c.definicao, 'ON DELETE CASCADE', 'ON DELETE RESTRICT'));
    END LOOP;
END
$$;
