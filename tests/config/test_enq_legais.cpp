// The legal-framework form against a real server: only the maintenance user
// picks what a framework cites, the regulation follows the body and the
// reference the kind, and other users keep the detail text.

#include "CadastrosTestSupport.h"

#include "config/UCadEnq_Legais.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixture for module 109's form. The first test to run puts the catalogue rows on the server and
// later tests reuse them, so a test must not change or delete rows 901 to 903. Each test opens the
// form through comForm, works its lists with escolhe and then reads the saved row back by SQL.
class EnqLegais : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        static bool criados = false;
        // exchange returns the old value while setting the flag, so the inserts run once: a second
        // pass would repeat the same ids.
        if (std::exchange(criados, true))
            return;
        criaManutencao();
        // The legal frameworks' catalogues ship empty (no public file): the
        // test's own rows, as the maintenance user would keep them.
        sql(QStringLiteral("INSERT INTO Orgaos (ID_Orgao, Siglas) VALUES (901, 'MTE'), (902, 'MPS')"));
        sql(QStringLiteral("INSERT INTO Enquadramentos (ID_Enquadramento, Descricao) VALUES"
                           " (901, 'Norma Regulamentadora'), (902, 'Lei')"));
        // Each regulation hangs on a body: one on 901 (MTE), two on 902 (MPS). The different
        // counts let the first test tell whose list is showing.
        sql(QStringLiteral("INSERT INTO Regulamentacoes (ID_Regulamentacao, ID_Orgao, Descricao) VALUES"
                           " (901, 901, 'Portaria 3.214'), (902, 902, 'Decreto 3.048'), (903, 902, 'Instrução Normativa')"));
        sql(QStringLiteral("INSERT INTO Referencias (ID_Referencia, ID_Enquadramento, Descricao) VALUES"
                           " (901, 901, 'NR-15'), (902, 902, 'Art. 19')"));
    }

    // Drops a list down and picks the item with that text.
    static void escolhe(DBLookupComboBox* cmb, const QString& texto)
    {
        // The drop-down signal goes first so that whatever the form loads in answer to it is in
        // the list before the text is looked up.
        Guard([&] { Q_EMIT cmb->dropDown(); });
        const int i = cmb->findText(texto);
        // A fatal assertion leaves only this helper; the calling test goes on with the list as it
        // was.
        ASSERT_GE(i, 0) << texto.toStdString();
        cmb->setCurrentIndex(i);
        // Qt emits activated only for a user's pick, not for setCurrentIndex, so the signal is
        // sent by hand.
        Guard([&] { Q_EMIT cmb->activated(i); });
    }
};

TEST_F(EnqLegais, MaintenanceUserPicksTheCitationsAndTheRegulationFollowsTheBody)
{
    // Must come before the form opens: the other test leaves this call out and finds the four
    // lists disabled.
    manutencao();
    comForm<TFrmCadEnq_Legais>(109, acIncluir, [&](TFrmCadEnq_Legais& f) {
        EXPECT_TRUE(f.CmbOrgao->isEnabled());
        // Body before regulation and kind before reference, because the second list of each pair
        // depends on the first.
        escolhe(f.CmbOrgao, QStringLiteral("MTE"));
        escolhe(f.CmbRegulamentacao, QStringLiteral("Portaria 3.214"));
        escolhe(f.CmbEnquadramento, QStringLiteral("Norma Regulamentadora"));
        escolhe(f.CmbReferencia, QStringLiteral("NR-15"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    // The new row is taken as the one with the highest id. On an empty table max gives NULL, which
    // turns into an empty string and stops the test at the assertion.
    const QString id = valorSql(QStringLiteral("SELECT max(ID_EnqLegal) FROM Enq_Legais")).toString();
    ASSERT_FALSE(id.isEmpty());
    const QString linha = QStringLiteral("ID_EnqLegal = %1").arg(id);
    EXPECT_EQ(linhas(QStringLiteral("Enq_Legais"), linha + QStringLiteral(" AND Siglas_Orgao = 'MTE' AND ID_Regulamentacao = 901"
                                                                         " AND Dsc_Regulamentacao = 'Portaria 3.214'"
                                                                         " AND Dsc_Referencia = 'NR-15'")),
              1);

    // The same body again keeps the regulation; another body clears it and
    // lists its own.
    dm.CdsEnq_Legais->Close();
    // The condition is set while the dataset is closed, so that Open brings just the saved row for
    // the edit.
    pSetDMModulo(109, linha, QString());
    dm.CdsEnq_Legais->Open();
    comForm<TFrmCadEnq_Legais>(109, acEditar, [&](TFrmCadEnq_Legais& f) {
        escolhe(f.CmbOrgao, QStringLiteral("MTE"));
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("ID_Regulamentacao"))->AsInteger(), 901);
        escolhe(f.CmbOrgao, QStringLiteral("MPS"));
        EXPECT_TRUE(f.Cadastro()->FieldByName(QStringLiteral("ID_Regulamentacao"))->IsNull());
        // Regulations 902 and 903, the two rows of body 902.
        EXPECT_EQ(f.CdsRegulamentacoes->RecordCount(), 2);
        EXPECT_EQ(f.CmbRegulamentacao->currentText(), QString());
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    // The id becomes NULL but its text becomes an empty string, which the SQL tells apart. The
    // reference stays, since only the body was changed.
    EXPECT_EQ(linhas(QStringLiteral("Enq_Legais"), linha + QStringLiteral(" AND Siglas_Orgao = 'MPS' AND ID_Regulamentacao IS NULL"
                                                                         " AND Dsc_Regulamentacao = ''"
                                                                         " AND Dsc_Referencia = 'NR-15'")),
              1);
}

TEST_F(EnqLegais, OtherUsersKeepTheDetailWithTheCitationsLockedAndCannotInclude)
{
    // Written straight to the table, because this test's user cannot include a row through the
    // form.
    sql(QStringLiteral("INSERT INTO Enq_Legais (ID_EnqLegal, ID_Orgao, ID_Enquadramento, ID_Regulamentacao, Siglas_Orgao,"
                       " Dsc_Enquadramento, Dsc_Regulamentacao, Status) VALUES"
                       " (950, 901, 901, 901, 'MTE', 'Norma Regulamentadora', 'Portaria 3.214', 0)"));
    dm.CdsEnq_Legais->Close();
    pSetDMModulo(109, QStringLiteral("ID_EnqLegal = 950"), QString());
    dm.CdsEnq_Legais->Open();
    comForm<TFrmCadEnq_Legais>(109, acEditar, [&](TFrmCadEnq_Legais& f) {
        for (DBLookupComboBox* c : {f.CmbOrgao, f.CmbEnquadramento, f.CmbRegulamentacao, f.CmbReferencia})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        // A locked list must still show the stored citation, though the user cannot drop it down.
        EXPECT_EQ(f.CmbOrgao->currentText(), QStringLiteral("MTE"));
        EXPECT_EQ(f.CmbRegulamentacao->currentText(), QStringLiteral("Portaria 3.214"));
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Detalhamento"))->SetAsString(QStringLiteral("Anexo 1"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Enq_Legais"), QStringLiteral("ID_EnqLegal = 950 AND Detalhamento = 'Anexo 1'")), 1);

    log.clear();
    Guard([&] { pManutencaoModulo(109, acIncluir); });
    // The whole list is compared, so the refusal has to be the one message logged.
    EXPECT_EQ(log.texts(), QStringList{fMsgCadastroBase()});
}

} // namespace
