// The anamnesis catalogue against a real server: a new question's defaults
// and its duplicate rule through the form, and a questionnaire's group that
// takes its questions with it when it is deleted.

#include "CadastrosTestSupport.h"

#include "config/UCadPerg_Anamnese.h"
#include "config/UCadPerg_Grupos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"

using namespace vemo;
using namespace vemo::test;

namespace {

TEST_F(CadastrosServidor, NewQuestionStartsForBothSexesNotChronicNoAlertNotRequiredAndItsTextIsUnique)
{
    comForm<TFrmCadPerg_Anamnese>(103, 0, [&](TFrmCadPerg_Anamnese& f) {
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Ambos"));
        for (const char* campo : {"Cronica", "Alerta", "Obrigatorio"})
            EXPECT_EQ(texto(dm.CdsPerg_Anamnese, campo), QStringLiteral("1")) << campo;
        EXPECT_FALSE(f.DBCkbCronica->isChecked());
        f.DBEdDescricao->setText(QStringLiteral("Sente dores de cabeça?"));
        dm.CdsPerg_Anamnese->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Sente dores de cabeça?"));
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Sexo || '/' || Cronica || '/' || Alerta || '/' || Obrigatorio || '/' || Status"
                                      " FROM Perg_Anamnese WHERE Descricao = 'Sente dores de cabeça?'"))
                  .toString(),
              QStringLiteral("2/1/1/1/0"));
    const QString id = valorSql(QStringLiteral("SELECT ID_Pergunta FROM Perg_Anamnese WHERE Descricao = 'Sente dores de cabeça?'"))
                           .toString();
    // The same text in another case and without its accent is refused.
    comForm<TFrmCadPerg_Anamnese>(103, 0, [&](TFrmCadPerg_Anamnese& f) {
        dm.CdsPerg_Anamnese->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("SENTE DORES DE CABECA?"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
    }, log);
    EXPECT_TRUE(log.texts().contains(QStringLiteral("Descrição já está cadastrado para o código ") + id))
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Perg_Anamnese")), 1);
}

TEST_F(CadastrosServidor, NewGroupIsForBothSexes)
{
    comForm<TFrmCadPerg_Grupos>(101, 0, [&](TFrmCadPerg_Grupos& f) {
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Ambos"));
        dm.CdsPerg_Grupos->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Ginecológicas"));
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Sexo FROM Perg_Grupos WHERE Descricao = 'Ginecológicas'")).toInt(), 2);
}

TEST_F(CadastrosServidor, DeletingAQuestionnairesGroupDeletesItsQuestionsInTheSameSave)
{
    sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (901, 'Cardíacas'), (902, 'Auditivas')"));
    sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao) VALUES (911, 'Pressão alta?'), (912, 'Zumbido?')"));
    sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (1, 901, 1), (1, 902, 2)"));
    sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES"
                       " (1, 901, 911, 1), (1, 902, 912, 1)"));
    remote::RemoteProviderConnection provedores(dm.SQLConn, QStringLiteral("TDMCfg_Anamnese"));
    ClientDataSet grupos;
    grupos.SetRemoteServer(&provedores);
    grupos.SetProviderName(QStringLiteral("DspCfg_AnamGrupos"));
    grupos.FetchParams();
    grupos.params()[0].value = 1;
    grupos.Open();
    ASSERT_EQ(grupos.RecordCount(), 2);
    EXPECT_EQ(texto(&grupos, "Descricao"), QStringLiteral("Cardíacas"));
    grupos.Delete();
    EXPECT_EQ(grupos.ApplyUpdates(0), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_PergGrupo = 901")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_PergGrupo = 902")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_AnamCFG = 1")), 1);
}

TEST_F(CadastrosServidor, ShippedQuestionnairesAreOneOfEachKind)
{
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_AnamCFG || ':' || Tipo_AnamCFG, ',' ORDER BY ID_AnamCFG)"
                                      " FROM Cfg_Anamnese"))
                  .toString(),
              QStringLiteral("1:0,2:1,3:2"));
}

} // namespace
