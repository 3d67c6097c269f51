// The client's module table and the server's provider definitions agree:
// every module whose form the program registers has its provider on the
// server, the server routes the module's dataset number to that provider,
// every provider that serves a module is that module's on the client, and
// every column the module's searches compare exists in the provider's
// statement (each search is run against a real server). The registrations
// of the subsystem come through its explicit registration function.

#include "CadastrosTestSupport.h"

#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "platform/packages/ClassRegistry.h"
#include "server/core/Modules.h"
#include "server/core/Registry.h"
#include "server/methods/DataModules.h"

using namespace vemo;
using namespace vemo::test;

namespace {

const server::Registry& servidor()
{
    static const server::Registry registry = [] {
        server::Registry r;
        server::registerAll(r);
        return r;
    }();
    return registry;
}

// The provider of a module's dataset (defined on its own row or another).
QString provedorCliente(const Modulo& m)
{
    const Modulo* def = m.cds.membro ? fModuloConjunto(m.cds.membro) : nullptr;
    return def ? QString::fromLatin1(def->conjunto.provedor) : QString();
}

bool abreForm(const Modulo& m)
{
    return m.classe && m.cds.membro && ClassRegistered(QString::fromLatin1(m.classe));
}

TEST(TabelaModulos, TheSubsystemRegistersItsFormsExplicitly)
{
    config::registraForms();
    config::registraForms(); // again: nothing more
    for (const char* classe : {"TFrmCadPadrao", "TFrmCadPadraoBasico", "TFrmCadUni_Medida", "TFrmCadTec_Utilizadas",
                               "TFrmCadEquipamentos", "TFrmCadEPI", "TFrmCadEPI_Fabricantes", "TFrmCadEPC",
                               "TFrmCadMed_Controle"}) {
        SCOPED_TRACE(classe);
        EXPECT_EQ(RegisteredClasses().count(QString::fromLatin1(classe)), 1);
    }
}

TEST(TabelaModulos, ModulesTheClientOpensHaveTheirProvidersOnTheServer)
{
    config::registraForms();
    const server::Registry& r = servidor();
    int abertos = 0;
    for (const Modulo& m : fModulos()) {
        if (!m.dm || m.numero < 0)
            continue;
        SCOPED_TRACE(QStringLiteral("module %1").arg(m.id).toStdString());
        const DataModuleServidor* d = fDataModuleServidor(m.dm);
        ASSERT_NE(d, nullptr);
        const QString classe = QString::fromLatin1(d->classe);
        const QString roteado =
            server::sqlDataSetProvider(r, classe, d->forma == FormaSetSQL::Condicao ? -1 : m.numero);
        if (abreForm(m)) {
            ++abertos;
            EXPECT_NE(r.findProvider(classe, provedorCliente(m)), nullptr) << provedorCliente(m).toStdString();
            EXPECT_EQ(roteado, provedorCliente(m)) << "the server routes the module's dataset number";
            EXPECT_EQ(r.findModule(m.id).first, classe) << "fSetSQLDataSet finds the module";
            const server::ProviderDef* p = r.findProvider(classe, provedorCliente(m));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->keyFields.contains(QString::fromLatin1(m.chave), Qt::CaseInsensitive));
        } else if (!roteado.isEmpty() && !provedorCliente(m).isEmpty()) {
            EXPECT_EQ(roteado, provedorCliente(m)) << "where the server has it, it routes the same";
        }
    }
    EXPECT_GE(abertos, 28) << "the generic catalogues, units, techniques and equipment";
}

TEST(TabelaModulos, EveryProviderServingAModuleIsThatModulesOnTheClient)
{
    const server::Registry& r = servidor();
    for (const QString& classe : r.classNames()) {
        for (const server::ProviderDef& p : r.findClass(classe)->providers) {
            for (const int id : p.modules) {
                SCOPED_TRACE(QStringLiteral("%1.%2 module %3").arg(classe, p.name).arg(id).toStdString());
                const Modulo* m = fModulo(qint16(id));
                ASSERT_NE(m, nullptr);
                ASSERT_NE(m->dm, nullptr);
                EXPECT_EQ(QString::fromLatin1(fDataModuleServidor(m->dm)->classe).toLower(), classe.toLower());
                // A module whose dataset is its form's own (162: the people an
                // appointment may concern) has no dataset of TDM1 to compare.
                if (m->cds.membro)
                    EXPECT_EQ(provedorCliente(*m), p.name);
            }
        }
    }
}

class BuscasModulos : public CadastrosServidor { };

TEST_F(BuscasModulos, EverySearchColumnExistsInTheProvidersStatement)
{
    const server::Registry& r = servidor();
    int buscas = 0;
    for (const Modulo& m : fModulos()) {
        if (!m.cds.membro || !m.dm || m.numero < 0)
            continue;
        const QString classe = QString::fromLatin1(fDataModuleServidor(m.dm)->classe);
        if (!abreForm(m) && !r.findProvider(classe, provedorCliente(m)))
            continue;
        ClientDataSet* ds = m.dataSet(dm);
        ds->Close();
        pCamposModulo(ds);
        for (const auto& f : ds->Fields()) {
            if (f->Tag() != 1)
                continue;
            const QString campo = f->FieldName();
            SCOPED_TRACE(QStringLiteral("module %1 field %2").arg(m.id).arg(campo).toStdString());
            try {
                ds->Close();
                pSetDMModulo(m.id, QString::fromUtf8(m.condicao)
                                       + fCondicaoPesquisa(fColunaPesquisa(m.id, campo), campo, tpIniciais),
                             QString());
                ds->FetchParams();
                ASSERT_FALSE(ds->params().isEmpty());
                ds->params()[0].value = QStringLiteral("%");
                ds->Open(); // the field list's fields must come back too
                ++buscas;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
        ds->Close();
    }
    EXPECT_GT(buscas, 60);
}

} // namespace
