-- What the older statement package reads of a client and of a contract.
--
-- Cli_AD.RetemISS and RetemINSS: 0 the client withholds the tax (it comes
-- off the statement's net value), 1 it does not.
-- Cli_Contratos: three fixed-price services charged per employee, each when
-- its switch is 0 (the contract includes it) and its charge flag is 1:
-- coordination of the medical programme (PCMSO), the environmental risk
-- programme (PPRA) and the professional profile (PPP), at Vlr_* per employee.
ALTER TABLE Cli_AD
    ADD COLUMN IF NOT EXISTS RetemISS smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS RetemINSS smallint DEFAULT 1;

ALTER TABLE Cli_Contratos
    ADD COLUMN IF NOT EXISTS PCMSO smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_PCMSO smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Vlr_PCMSO numeric(13,2),
    ADD COLUMN IF NOT EXISTS PPRA smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_PPRA smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Vlr_PPRA numeric(13,2),
    ADD COLUMN IF NOT EXISTS PPP smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS Cobr_PPP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS Vlr_PPP numeric(13,2);
