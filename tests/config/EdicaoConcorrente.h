#pragma once
// One row of a provider changed from two workstations at once, against the
// suite's real server (CadastrosTestSupport.h).

#include "CadastrosTestSupport.h"

#include <functional>

namespace vemo::test {

// One row of a provider changed from two workstations at once. Each of them
// (here, on conexao, and another one, on a session of its own) opened the row
// before anyone saved it. The first to save a column wins (the form's save,
// or primeiraGravacao: what else wrote it, a readjustment); the other one's save of
// that column is refused with the message of a row changed by another user
// and leaves it as the first stored it; a change of another column by the
// other workstation is kept beside it; the first one saves its own row again
// without a conflict.
struct EdicaoConcorrente {
    QString provedor;
    QList<QPair<QString, QVariant>> parametros; // the dataset's parameters by name
    QPair<QString, QVariant> linha;             // the row, located by a field's value
    QString campo;                              // the column both change
    QVariant primeiro, segundo;                 // its values: the first's, the other's
    QString outroCampo;                         // a column only the other one changes
    QVariant outroValor;
    QVariant denovo;                            // campo in the first one's second save
    std::function<void()> primeiraGravacao;     // in place of the first's save of campo
};

inline void abreConcorrente(ClientDataSet& ds, RemoteProviderConnection* conexao, const EdicaoConcorrente& e)
{
    ds.SetRemoteServer(conexao);
    ds.SetProviderName(e.provedor);
    ds.FetchParams();
    for (const auto& [nome, valor] : e.parametros)
        ds.params().ParamByName(nome).value = valor;
    ds.Open();
    ASSERT_TRUE(ds.Locate(e.linha.first, e.linha.second)) << e.provedor.toStdString();
}

inline QString gravaConcorrente(ClientDataSet& ds, const QString& campo, const QVariant& valor)
{
    ds.Edit();
    ds.FieldByName(campo)->SetValue(valor);
    ds.Post();
    return aplicaComComando({&ds}, QString());
}

inline void confereEdicaoConcorrente(RemoteProviderConnection* conexao, const EdicaoConcorrente& e)
{
    SCOPED_TRACE(e.provedor.toStdString());
    remote::RemoteConnection outra;
    conecta(outra);
    RemoteProviderConnection provedores(&outra, conexao->ServerClassName());
    ClientDataSet aqui, la, laOutro;
    abreConcorrente(aqui, conexao, e);
    abreConcorrente(la, &provedores, e);
    abreConcorrente(laOutro, &provedores, e);

    if (e.primeiraGravacao)
        e.primeiraGravacao();
    else
        EXPECT_EQ(gravaConcorrente(aqui, e.campo, e.primeiro), QString());
    const QString recusa = gravaConcorrente(la, e.campo, e.segundo);
    EXPECT_TRUE(recusa.contains(QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
        << recusa.toStdString();
    EXPECT_EQ(gravaConcorrente(laOutro, e.outroCampo, e.outroValor), QString());

    ClientDataSet gravado;
    abreConcorrente(gravado, conexao, e);
    EXPECT_EQ(gravado.FieldByName(e.campo)->Value(), e.primeiro);
    EXPECT_EQ(gravado.FieldByName(e.outroCampo)->Value(), e.outroValor);

    if (!e.primeiraGravacao) {
        EXPECT_EQ(gravaConcorrente(aqui, e.campo, e.denovo), QString());
        ClientDataSet denovo;
        abreConcorrente(denovo, conexao, e);
        EXPECT_EQ(denovo.FieldByName(e.campo)->Value(), e.denovo);
        EXPECT_EQ(denovo.FieldByName(e.outroCampo)->Value(), e.outroValor);
    }
}

} // namespace vemo::test
