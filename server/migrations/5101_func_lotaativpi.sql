-- An occupation's hazardous or unhealthy activity is an entry of eSocial
-- table 28 (AtivPericInsal, migration 5100, after the occupations' tables of
-- migration 4100).
ALTER TABLE Func_LotaAtivPI DROP CONSTRAINT IF EXISTS FK_Func_LotaAtivPI_Atividade;
ALTER TABLE Func_LotaAtivPI ADD CONSTRAINT FK_Func_LotaAtivPI_Atividade FOREIGN KEY (ID_AtivPericInsal)
    REFERENCES AtivPericInsal (ID_AtivPericInsal);
