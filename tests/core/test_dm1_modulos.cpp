// The module datasets of the shared data module on a fake server: what an
// apply sends as owner data, and which datasets turn a reconcile error into
// an exception.

#include "CoreTestSupport.h"

#include "core/MainWindowState.h"

#include <QDialog>

using namespace vemo;
using namespace vemo::test;

namespace {

// Drives the module datasets against a fake server that returns prepared answers by method name
// and records the calls it gets. A test prepares the answer with respondeApply, gives a dataset a
// pending change with alterado, then applies it and looks at the recorded parameters, the return
// value or the exception. The module panel's hint lives in the shared main window state, so the
// tests that set it clear it again. The remaining tests check how the datasets are wired, their
// calculated fields and the search for open forms.
class Modulos : public ServerFixture {
protected:
    // Opens the dataset on one row and changes it, so an apply has a delta.
    void alterado(ClientDataSet* ds)
    {
        // The row is loaded directly from a packet, so opening the dataset needs no answer from
        // the server.
        ds->SetData(packet({FieldDef{"ID", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 30}},
                           {{1, QStringLiteral("Alfa")}}));
        ds->SetTag(0); // no rights asked on edit
        ds->Edit();
        ds->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Beta"));
        // Post moves the edit into the change log; before that there would be no posted change to
        // apply.
        ds->Post();
    }

    void respondeApply(const QString& chave, const ApplyResult& resultado)
    {
        // The answer has the shape of a real apply reply: a single bytes value holding the encoded
        // result.
        answer(chave, {Value::bytes(remote::encodeApplyResult(resultado))});
    }
};

TEST_F(Modulos, ApplySendsTheModulePanelsHintAsOwnerDataEvenWhenEmpty)
{
    // A default ApplyResult stands for success, so the applies below return 0 errors.
    respondeApply(QStringLiteral("TDMClientes.DspClientes.ApplyUpdates"), ApplyResult{});
    // The second pass uses an empty hint, which must still travel as an empty text and not as
    // null. Each pass makes a new change, since the apply before it has already sent the last one.
    for (const QString& hint : {QStringLiteral("C;24;1;"), QString()}) {
        alterado(dm.CdsClientes);
        mainWindowState().CpgModulos.Hint = hint;
        EXPECT_EQ(dm.CdsClientes->ApplyUpdates(0), 0);
        const Request r = server.lastCall();
        ASSERT_EQ(r.params.size(), 3);
        // Owner data is the third parameter of the call.
        EXPECT_EQ(r.params[2], Value::text(hint));
    }
    mainWindowState().CpgModulos.Hint.clear();
}

TEST_F(Modulos, DatasetsWithoutOwnerDataSendNone)
{
    respondeApply(QStringLiteral("TDMEPI.DspEPI.ApplyUpdates"), ApplyResult{});
    // The hint is filled on purpose: were it sent for this dataset too, the null check below would
    // fail.
    mainWindowState().CpgModulos.Hint = QStringLiteral("C;24;1;");
    alterado(dm.CdsEPI);
    dm.CdsEPI->ApplyUpdates(0);
    mainWindowState().CpgModulos.Hint.clear();
    EXPECT_EQ(server.lastCall().params.value(2), Value::null());
}

TEST_F(Modulos, ReconcileErrorBecomesADatabaseErrorButForProspectsAndPartnerClients)
{
    ApplyResult erro;
    erro.committed = false;
    // All three providers return this same error, so any difference in outcome comes from the
    // datasets themselves.
    erro.errors << ReconcileError{0, QStringLiteral("field value required: column Nome, table pessoas"), 23502};
    respondeApply(QStringLiteral("TDMClientes.DspClientes.ApplyUpdates"), erro);
    respondeApply(QStringLiteral("TDMProspects.DspProspects.ApplyUpdates"), erro);
    respondeApply(QStringLiteral("TDMCli_Parceiros.DspPar_Clientes.ApplyUpdates"), erro);

    alterado(dm.CdsClientes);
    // The server's message reaches the exception unchanged.
    EXPECT_EQ(raised<DatabaseError>([&] { dm.CdsClientes->ApplyUpdates(0); }), erro.errors[0].message);
    for (ClientDataSet* ds : {dm.CdsProspects, dm.CdsPar_Clientes}) {
        alterado(ds);
        // These two datasets do not raise: the call returns the number of errors, and the change
        // stays pending in the dataset.
        EXPECT_EQ(ds->ApplyUpdates(0), 1) << ds->Name().toStdString();
        EXPECT_EQ(ds->ChangeCount(), 1);
    }
}

TEST_F(Modulos, ModuleDatasetsReachTheirProvidersWithTheirModuleIds)
{
    // Each row ties a dataset to its tag, its provider name and the connection it goes through.
    // Connections are shared, as with DMCadastros and DMAfastamento, so the provider name is what
    // tells their datasets apart.
    const struct {
        ClientDataSet* ds;
        int tag;
        const char* provedor;
        RemoteProviderConnection* dm;
    } casos[] = {
        {dm.CdsEmpresas, 200, "DspEmpresas", dm.DMEmpresas},
        {dm.CdsCBO_Ocupacoes, 3, "DspCBO_Ocupacoes", dm.DMCBO},
        {dm.CdsRec_Medicas, 115, "DspRec_Medicas", dm.DMCadastros},
        {dm.CdsAfastamento, 323, "DspAfastamento", dm.DMAfastamento},
        {dm.CdsCAT, 322, "DspCAT", dm.DMAfastamento},
        {dm.CdsCompromissos, 0, "DspCompromissos", dm.DMUsuarios},
        {dm.CdseSocial_Eventos, 8, "DspeSocial_Eventos", dm.DMCadastros},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        EXPECT_EQ(c.ds->Tag(), c.tag);
        EXPECT_EQ(c.ds->ProviderName(), QString::fromLatin1(c.provedor));
        // The cast makes both sides the same base type before the pointers are compared.
        EXPECT_EQ(c.ds->RemoteServer(), static_cast<ProviderConnection*>(c.dm));
    }
}

TEST_F(Modulos, CalculatedFieldsFollowTheirRulesWhenTheFieldListHasThem)
{
    ClientDataSet* ds = dm.CdsGuia_Enc;
    // The field list is built before the data arrives. The packet brings only the two stored
    // fields; the calculated ones are missing from it and must be filled by the dataset's own
    // rules.
    ds->AddField(QStringLiteral("Tipo_Exame"), FieldType::SmallInt);
    ds->AddField(QStringLiteral("Status"), FieldType::SmallInt);
    ds->AddField(QStringLiteral("Tipo_ExameCalc"), FieldType::String, 30, FieldKind::InternalCalc);
    ds->AddField(QStringLiteral("StatusCalc"), FieldType::String, 20, FieldKind::InternalCalc);
    ds->SetData(packet({FieldDef{"Tipo_Exame", FieldType::SmallInt}, FieldDef{"Status", FieldType::SmallInt}},
                       {{7, 0}, {5, 1}}));
    // Code 7 with status 0 reads "Consulta Médica" and "Em Aberto"; the second row, 5 with 1,
    // shows that the values are worked out for each record.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tipo_ExameCalc"))->AsString(), QStringLiteral("Consulta Médica"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("StatusCalc"))->AsString(), QStringLiteral("Em Aberto"));
    ds->Next();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tipo_ExameCalc"))->AsString(), QStringLiteral("Mudança de Função"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("StatusCalc"))->AsString(), QStringLiteral("Concluída"));
}

TEST_F(Modulos, FormAbertoFindsAnOpenFormByName)
{
    // The dialog is built but never shown, so it is found by its object name without being
    // visible.
    QDialog form;
    form.setObjectName(QStringLiteral("FrmLembretes"));
    EXPECT_EQ(dm.fFormAberto(QStringLiteral("FrmLembretes")), &form);
    EXPECT_EQ(dm.fFormAberto(QStringLiteral("FrmCompromissos")), nullptr);
}

} // namespace
