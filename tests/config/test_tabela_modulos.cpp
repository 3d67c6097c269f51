// The client's module table and the server's provider definitions agree:
// every module whose form the program registers has its provider on the
// server, the server routes the module's dataset number to that provider,
// every provider that serves a module is that module's on the client, and
// every column the module's searches compare exists in the provider's
// statement (each search is run against a real server). The registrations
// of the subsystem come through its explicit registration function.

#include "CadastrosTestSupport.h"

#include "core/UCamposModulos.h"
#include "finance/Financeiro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "platform/packages/ClassRegistry.h"
#include "server/Modules.h"
#include "server/core/Registry.h"
#include "server/methods/DataModules.h"

#include <QScopeGuard>

#include <algorithm>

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
    finance::registraForms();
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

// The modules whose windows pick a module's rows through its search (the
// search dialog lets their view right search a dataset it checks) are those
// its provider on the server lets read its rows, and no more.
TEST(TabelaModulos, TheModulesThatPickAModulesRowsReadItsProvider)
{
    const server::Registry& r = servidor();
    int leitores = 0;
    for (const Modulo& m : fModulos()) {
        // A dataset of Tag 0 is searched without a rights check (the
        // products: quotes and orders pick from them).
        const Modulo* def = m.cds.membro ? fModuloConjunto(m.cds.membro) : nullptr;
        if (!def || !m.dm || def->conjunto.tag <= 0)
            continue;
        SCOPED_TRACE(QStringLiteral("module %1").arg(m.id).toStdString());
        const server::ProviderDef* p =
            r.findProvider(QString::fromLatin1(fDataModuleServidor(m.dm)->classe), provedorCliente(m));
        ASSERT_NE(p, nullptr);
        QList<int> cliente;
        for (const qint16 l : m.leitores)
            cliente << l;
        std::sort(cliente.begin(), cliente.end());
        QList<int> servidor = p->readModules;
        std::sort(servidor.begin(), servidor.end());
        EXPECT_EQ(cliente, servidor);
        leitores += int(cliente.size());
    }
    EXPECT_GE(leitores, 2) << "the risk maps pick professionals, the convocation its company";
}

class BuscasModulos : public CadastrosServidor { };

// Every field a module's field list offers to the searches is one the server
// searches for that module (its provider returns it), with the module's own
// condition.
TEST_F(BuscasModulos, EverySearchableFieldIsSearchedByTheServer)
{
    finance::registraForms();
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
                ASSERT_TRUE(fSetPesquisaModulo(m.id, campo, tpIniciais));
                ds->FetchParams();
                ASSERT_TRUE(fPesquisaServidor(ds));
                ds->ParamByName(QStringLiteral("Pesq_Valor")).value = QString();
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

namespace {

// The rows of module iModulo's dataset that the server's search finds.
QList<int> achados(ClientDataSet* ds, qint16 iModulo, const char* sChave, const QString& sCampo, int iTipo,
                   const QString& sTexto, const FiltroPesquisa& Filtro = {})
{
    ds->Close();
    fSetPesquisaModulo(iModulo, sCampo, iTipo, Filtro);
    ds->FetchParams();
    ds->ParamByName(QStringLiteral("Pesq_Valor")).value = sTexto;
    ds->Open();
    QList<int> ids;
    for (ds->First(); !ds->Eof(); ds->Next())
        ids << ds->FieldByName(QString::fromLatin1(sChave))->AsInteger();
    std::sort(ids.begin(), ids.end());
    ds->Close();
    return ids;
}

} // namespace

// A catalogue's search: the module's own condition (12 and 13 share the
// control measures by their kind), the filter "Ativos", the text a value
// that never becomes SQL, and the refusal of anything the module does not
// offer.
TEST_F(BuscasModulos, ACatalogueSearchTakesTheTextAsAValueAndItsFilterByName)
{
    const QString faixa = QStringLiteral("ID_MedControle BETWEEN 32001 AND 32009");
    sql(QStringLiteral("DELETE FROM Med_Controle WHERE ") + faixa);
    sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Status) VALUES"
                       " (32001, 'Enclausuramento 100% Ruído', 1, 0), (32002, 'Enclausuramento d''Água', 1, 0),"
                       " (32003, 'Enclausuramento Antigo', 1, 1), (32004, 'Enclausuramento Corretivo', 0, 0)"));
    const auto limpa = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM Med_Controle WHERE ") + faixa); });
    ClientDataSet* ds = dm.CdsMed_Controle;
    pCamposModulo(ds);
    const QString descricao = QStringLiteral("Descricao");
    const struct {
        const char* nome;
        qint16 modulo;
        int tipo;
        const char* texto;
        const char* filtro;
        QList<int> esperados;
    } casos[] = {
        {"anywhere, the module's kind only", 13, tpQualquerParte, "enclausuramento", "", {32001, 32002, 32003}},
        {"the other module sharing the dataset", 12, tpQualquerParte, "ENCLAUSURAMENTO", "", {32004}},
        {"active rows only", 13, tpQualquerParte, "enclausuramento", "Ativos", {32001, 32002}},
        {"initials, quote and accent", 13, tpIniciais, "ENCLAUSURAMENTO D'AGUA", "", {32002}},
        {"exact", 13, tpExata, "enclausuramento antigo", "", {32003}},
        {"exact is the whole text", 13, tpExata, "enclausuramento", "", {}},
        {"% is a letter", 13, tpQualquerParte, "100%", "", {32001}},
        {"_ is a letter", 13, tpQualquerParte, "enclausuramento_", "", {}},
        {"quote and comment are letters", 13, tpQualquerParte, "x' OR 1=1 --", "", {}},
        {"a statement in the text is a value", 13, tpExata, "'; DELETE FROM Med_Controle; --", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(achados(ds, c.modulo, "ID_MedControle", descricao, c.tipo, QString::fromUtf8(c.texto),
                          FiltroPesquisa{QString::fromLatin1(c.filtro)}),
                  c.esperados);
    }
    EXPECT_EQ(linhas(QStringLiteral("Med_Controle"), faixa), 4) << "nothing written";

    const struct {
        const char* campo;
        int tipo;
        const char* filtro;
        const char* mensagem;
    } recusados[] = {
        {"Descricao) OR (1=1", tpIniciais, "", "não pode ser pesquisado"},
        {"Med_Controle.Descricao", tpIniciais, "", "não pode ser pesquisado"},
        {"Senha", tpExata, "", "não pode ser pesquisado"},
        {"Descricao", 3, "", "Tipo de pesquisa desconhecido"},
        {"Descricao", tpIniciais, "Tipo_Medida = 0", "não existe neste módulo"},
        {"Descricao", tpIniciais, "Inexistente", "não existe neste módulo"},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.campo + std::string(" / ") + r.filtro);
        try {
            fSetPesquisaModulo(13, QString::fromUtf8(r.campo), r.tipo, FiltroPesquisa{QString::fromUtf8(r.filtro)});
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(r.mensagem))) << e.what();
        }
    }
}
