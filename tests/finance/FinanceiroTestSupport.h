#pragma once
// The finance catalogues against a real VemoServer: the record-form fixture
// with the finance forms registered, and a dataset of a provider of the
// suite's session for the applies the forms send.

#include "config/CadastrosTestSupport.h"

#include "finance/Financeiro.h"
#include "platform/data/Errors.h"

namespace vemo::test {

class FinanceiroServidor : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        config::registraForms();
        finance::registraForms();
    }
};

// A dataset of a provider on a provider connection of the shared data
// module, opened with its parameters in order.
inline void abreProvedor(ClientDataSet& ds, RemoteProviderConnection* conexao, const QString& provedor,
                         const QVariantList& parametros)
{
    ds.SetRemoteServer(conexao);
    ds.SetProviderName(provedor);
    ds.FetchParams();
    for (qsizetype i = 0; i < parametros.size(); ++i)
        ds.params()[i].value = parametros[i];
    ds.Open();
}

// Applies the datasets together with the owner data; the server's refusal,
// empty when the apply was kept.
inline QString aplicaComComando(const QList<ClientDataSet*>& conjuntos, const QString& comando)
{
    for (ClientDataSet* ds : conjuntos)
        ds->BeforeApplyUpdates = [comando](ClientDataSet&, QVariant& ownerData) {
            if (!comando.isEmpty())
                ownerData = comando;
        };
    QString recusa;
    for (ClientDataSet* ds : conjuntos)
        ds->OnReconcileError = [&recusa](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            recusa = e.message;
        };
    try {
        const int erros = ClientDataSet::ApplyUpdatesTogether(conjuntos);
        if (erros > 0 && recusa.isEmpty())
            recusa = QStringLiteral("erro sem mensagem");
    } catch (const Exception& e) {
        // A command refused after the rows were written fails the whole call.
        recusa = e.message();
    }
    return recusa;
}

} // namespace vemo::test
