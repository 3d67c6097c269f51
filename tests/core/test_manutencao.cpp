// The module dispatcher over a fake application server: its table of modules
// and actions (refusals and their texts, windows no subsystem registered, what it
// hands over to the forms in Tags), include on catalogues and the product
// chooser. The people modules, which need the person pre-check against a
// real server, are in test_modulos_server.cpp.

#include "CoreTestSupport.h"
#include "ModulosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "platform/packages/Package.h"
#include "platform/ui/EventGuard.h"

#include <QPointer>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kGeral = QStringLiteral(
    "Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo® ou o Suporte Técnico.");
const QString kDesativar = QStringLiteral("Exclusão não permitida. Voce deve desativar o cadastro.");
const QString kBase = fMsgCadastroBase();

// The catalogue providers of the fake server: one parameter, rows of an id,
// a description and the two kind columns that the dispatcher's Tags are about.
DataPacket linhasCatalogo(int quantas)
{
    DataPacket p;
    p.fields = {FieldDef{"ID", FieldType::Integer}, FieldDef{"Descricao", FieldType::String, 50},
                FieldDef{"Tipo_Produto", FieldType::SmallInt}, FieldDef{"Tipo_Medida", FieldType::SmallInt}};
    for (int i = 1; i <= quantas; ++i)
        p.rows.push_back({i, QStringLiteral("Linha %1").arg(i), 2, 0});
    return p;
}

class Despacho : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        server.setHandler([](const Request& r) -> std::optional<Answer> {
            if (r.method.endsWith(QLatin1String(".FetchParams"))) {
                Params p;
                p.add(QStringLiteral("ID"), FieldType::Integer);
                return FakeServer::ok({Value::params(p)});
            }
            if (r.method.endsWith(QLatin1String(".GetData")))
                return FakeServer::ok({Value::packet(linhasCatalogo(0))});
            // The rights caches: empty, so every right is granted.
            if (r.method == QLatin1String("fRetornaDataSet")) {
                DataPacket vazio;
                for (const char* n : {"ID_Menu", "ID_Modulo", "ID_Recurso", "CA", "Consultar", "Alterar", "Incluir",
                                      "Excluir"})
                    vazio.fields << FieldDef{QString::fromLatin1(n), FieldType::SmallInt};
                return FakeServer::ok({Value::packet(vazio)});
            }
            return FakeServer::ok({Value::boolean(true)});
        });
        DataPacket usuario;
        usuario.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt}};
        usuario.rows = {{7, 1}}; // a supervisor: a user without rows of his own has no rights
        dm.CdsUsuConn->SetData(usuario);
    }

    // The module dataset open on rows of its own (no provider involved).
    static void abre(ClientDataSet* ds, int linhas = 1) { ds->SetData(linhasCatalogo(linhas)); }

    int getDatas() const
    {
        int n = 0;
        for (const Request& r : server.calls())
            n += r.method.endsWith(QLatin1String(".GetData")) ? 1 : 0;
        return n;
    }
};

// --- Refusals and modules not handled --------------------------------------------------------------

struct RecusaCase {
    const char* nome;
    qint16 modulo;
    qint16 acao;
    QString mensagem; // empty: nothing shown
};

class Recusas : public Despacho, public ::testing::WithParamInterface<RecusaCase> { };

TEST_P(Recusas, EndsWithTheModulesMessageAndOpensNothing)
{
    const RecusaCase& c = GetParam();
    // Every form registered, so that only the refusal can stop the action.
    FormsModulo forms({"TFrmCadCNAE", "TFrmCadCBO", "TFrmCadRiscos", "TFrmCadEPI", "TFrmCadClientes",
                       "TFrmCadEmpresas", "TFrmCadFuncionarios", "TFrmCadProdutos", "TFrmCadTipoNovo",
                       "TFrmCadMed_Controle", "TFrmCadPadraoBasico"});
    bool abortou = true;
    Guard([&] {
        pManutencaoModulo(c.modulo, c.acao);
        abortou = false;
    });
    if (c.mensagem.isEmpty()) {
        EXPECT_FALSE(abortou);
        EXPECT_EQ(log.count(), 0);
    } else {
        EXPECT_TRUE(abortou) << "a refusal ends the caller's action too";
        EXPECT_EQ(log.texts(), QStringList{c.mensagem});
    }
    EXPECT_TRUE(forms.mostras.isEmpty());
    EXPECT_EQ(getDatas(), 0) << "no dataset was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Modulos, Recusas,
    ::testing::Values(RecusaCase{"CnaeDeleteAsksToDeactivate", 1, acExcluir, kDesativar},
                      RecusaCase{"CboDeleteAsksToDeactivate", 3, acExcluir, kDesativar},
                      RecusaCase{"Cid10RefusesInclude", 2, acIncluir, kBase},
                      RecusaCase{"Cid10RefusesEdit", 2, acEditar, kBase},
                      RecusaCase{"Cid10RefusesDelete", 2, acExcluir, kBase},
                      RecusaCase{"RiskGroupsRefuseInclude", 14, acIncluir, kBase},
                      RecusaCase{"RiskGroupsRefuseDelete", 14, acExcluir, kBase},
                      RecusaCase{"CatalogueDeleteGetsTheGeneralRefusal", 7, acExcluir, kGeral},
                      RecusaCase{"GenericCatalogueDelete", 22, acExcluir, kGeral},
                      RecusaCase{"MeasuresDelete", 13, acExcluir, kGeral},
                      RecusaCase{"ProductsDelete", 17, acExcluir, kGeral},
                      RecusaCase{"ClientsDelete", 24, acExcluir, kGeral},
                      RecusaCase{"CompaniesDelete", 200, acExcluir, kGeral},
                      RecusaCase{"EmployeesDelete", 160, acExcluir, kGeral},
                      RecusaCase{"ModuleZeroIsNotHandled", 0, acEditar, QString()},
                      RecusaCase{"Module119IsNotHandled", 119, acIncluir, QString()},
                      RecusaCase{"ModuleBetweenTheRangesIsNotHandled", 25, acExcluir, QString()},
                      RecusaCase{"ModuleAbove300IsNotHandled", 301, acEditar, QString()}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Windows no subsystem registered ------------------------------------------------------------------------

TEST_F(Despacho, ModuleWhoseFormIsNotRegisteredSaysSoPlainlyAndPreparesNothing)
{
    const struct {
        qint16 modulo;
        qint16 acao;
        const char* texto;
    } casos[] = {
        {7, acIncluir, "O cadastro \"EPI\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        {24, acIncluir, "O cadastro \"Clientes - Empresas\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        {110, acEditar, "O cadastro \"Fontes Geradoras\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        {23, acEditar, "A tela \"Plano de Contas\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        {41, acExcluir, "A tela \"Planejamento de Vendas\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
        {17, acIncluir, "O cadastro \"Serviços e Produtos\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou consulte o Suporte Técnico."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        log.clear();
        Guard([&] { pManutencaoModulo(c.modulo, c.acao); });
        EXPECT_EQ(log.texts(), QStringList{QString::fromUtf8(c.texto)});
    }
    EXPECT_FALSE(dm.CdsEPI->Active()) << "include did not open the dataset";
    EXPECT_FALSE(dm.CdsClientes->Active());
}

// --- What the forms receive -----------------------------------------------------------------------------

TEST_F(Despacho, IncludeOnAClosedCatalogueOpensItEmptyAndAppends)
{
    FormsModulo forms({"TFrmCadEPI"});
    forms.observa = [this] { return QString::number(int(dm.CdsEPI->State())); };
    pManutencaoModulo(7, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].classe, QStringLiteral("TFrmCadEPI"));
    EXPECT_EQ(forms.mostras[0].observado, QString::number(int(DataSetState::Insert)));
    EXPECT_EQ(getDatas(), 1);
    const Request fetch = server.calls().first();
    EXPECT_EQ(fetch.method, QStringLiteral("DspEPI.FetchParams"));
    bool achou = false;
    for (const Request& r : server.calls()) {
        if (r.method == QLatin1String("DspEPI.GetData")) {
            achou = true;
            EXPECT_EQ(r.params[1].toParams()[0].value.toString(), QStringLiteral("-1")) << "a key no record has";
        }
    }
    EXPECT_TRUE(achou);
}

TEST_F(Despacho, IncludeOnAnOpenCatalogueAppendsWithoutReopening)
{
    FormsModulo forms({"TFrmCadEPI"});
    abre(dm.CdsEPI, 3);
    forms.observa = [this] {
        return QStringLiteral("%1 %2").arg(dm.CdsEPI->RecordCount()).arg(int(dm.CdsEPI->State()));
    };
    pManutencaoModulo(7, acIncluir);
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("3 %1").arg(int(DataSetState::Insert)))
        << "the three rows kept, the new one being inserted";
    EXPECT_EQ(getDatas(), 0);
}

TEST_F(Despacho, EditOpensTheFormOnTheCurrentRowAndLeavesItInBrowse)
{
    FormsModulo forms({"TFrmCadEPI", "TFrmCadRiscos"});
    for (auto [modulo, ds] : {std::pair{qint16(7), dm.CdsEPI}, std::pair{qint16(14), dm.CdsRiscos}}) {
        abre(ds, 2);
        ds->Last();
        forms.observa = [ds] { return ds->FieldByName(QStringLiteral("ID"))->AsString() + u'/' + QString::number(int(ds->State())); };
        pManutencaoModulo(modulo, acEditar);
    }
    ASSERT_EQ(forms.mostras.size(), 2);
    const QString browse = QStringLiteral("2/") + QString::number(int(DataSetState::Browse));
    EXPECT_EQ(forms.mostras[0].observado, browse);
    EXPECT_EQ(forms.mostras[1].classe, QStringLiteral("TFrmCadRiscos")) << "risk groups open for edit";
    EXPECT_EQ(forms.mostras[1].observado, browse);
}

TEST_F(Despacho, LabelTagsHandedToTheGenericFormsAndTheCnabWindow)
{
    FormsModulo forms({"TFrmCadPadraoBasico", "TFrmCadPadrao", "TFrmGera_CNAB"});
    const struct {
        qint16 modulo;
        const char* classe;
        int lbID;
        int lbModulo;
    } casos[] = {
        {22, "TFrmCadPadraoBasico", 22, 0}, {104, "TFrmCadPadraoBasico", 104, 0}, {138, "TFrmCadPadraoBasico", 138, 0},
        {110, "TFrmCadPadrao", 110, 0},     {134, "TFrmCadPadrao", 134, 0},       {63, "TFrmGera_CNAB", 0, 0},
        {64, "TFrmGera_CNAB", 0, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        forms.mostras.clear();
        pManutencaoModulo(c.modulo, acEditar);
        ASSERT_EQ(forms.mostras.size(), 1);
        EXPECT_EQ(forms.mostras[0].classe, QString::fromLatin1(c.classe));
        EXPECT_EQ(forms.mostras[0].lbID, c.lbID);
        EXPECT_EQ(forms.mostras[0].lbModulo, c.lbModulo);
    }
}

TEST_F(Despacho, WindowModulesIgnoreTheAction)
{
    FormsModulo forms({"TFrmCadPla_Contas", "TFrmModComercial"});
    for (qint16 acao : {acIncluir, acEditar, acExcluir}) {
        pManutencaoModulo(23, acao);
        pManutencaoModulo(41, acao);
    }
    EXPECT_EQ(forms.mostras.size(), 6) << "delete on a window opens it like edit";
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Despacho, KindTagsOfProductsAndMeasures)
{
    FormsModulo forms({"TFrmCadExames", "TFrmCadVacinas", "TFrmCadMed_Controle"});
    dm.CdsProdutos->AddField(QStringLiteral("ID"), FieldType::Integer);
    dm.CdsProdutos->AddField(QStringLiteral("Descricao"), FieldType::String, 50);
    dm.CdsProdutos->AddField(QStringLiteral("Tipo_Produto"), FieldType::SmallInt);
    dm.CdsProdutos->AddField(QStringLiteral("Tipo_Medida"), FieldType::SmallInt);
    Field* tipoProduto = dm.CdsProdutos->FieldByName(QStringLiteral("Tipo_Produto"));
    forms.observa = [tipoProduto] { return QString::number(tipoProduto->Tag()); };
    tipoProduto->SetTag(9);
    pManutencaoModulo(4, acIncluir);
    dm.CdsProdutos->Cancel();
    pManutencaoModulo(5, acIncluir);
    dm.CdsProdutos->Cancel();
    ASSERT_EQ(forms.mostras.size(), 2);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("0")) << "exams";
    EXPECT_EQ(forms.mostras[1].observado, QStringLiteral("1")) << "vaccines";

    abre(dm.CdsMed_Controle);
    Field* tipoMedida = dm.CdsMed_Controle->FieldByName(QStringLiteral("Tipo_Medida"));
    pManutencaoModulo(13, acEditar);
    EXPECT_EQ(tipoMedida->Tag(), 1);
    pManutencaoModulo(12, acEditar);
    EXPECT_EQ(tipoMedida->Tag(), 0);
    tipoMedida->SetTag(5);
    Guard([&] { pManutencaoModulo(13, acExcluir); });
    EXPECT_EQ(tipoMedida->Tag(), 1) << "written before the action is looked at";
}

TEST_F(Despacho, MeasureKindReachesARegisteredFieldListOnTheFirstCall)
{
    // The measures' field list, registered as their subsystem does: the
    // dataset is closed and has no fields before the first call.
    RegistraCamposModulo(QStringLiteral("CdsMed_Controle"), [](ClientDataSet& ds) {
        ds.AddField(QStringLiteral("ID"), FieldType::Integer);
        ds.AddField(QStringLiteral("Tipo_Medida"), FieldType::SmallInt);
    });
    const auto semLista = qScopeGuard([] { RegistraCamposModulo(QStringLiteral("CdsMed_Controle"), {}); });
    FormsModulo forms({"TFrmCadMed_Controle"});
    ASSERT_EQ(dm.CdsMed_Controle->FieldCount(), 0);
    forms.observa = [this] {
        const Field* f = dm.CdsMed_Controle->FindField(QStringLiteral("Tipo_Medida"));
        return f ? QString::number(f->Tag()) : QStringLiteral("no field");
    };

    Guard([&] { pManutencaoModulo(13, acExcluir); });
    const Field* tipoMedida = dm.CdsMed_Controle->FindField(QStringLiteral("Tipo_Medida"));
    ASSERT_NE(tipoMedida, nullptr);
    EXPECT_EQ(tipoMedida->Tag(), 1) << "also for a refused action";
    pManutencaoModulo(12, acIncluir);
    dm.CdsMed_Controle->Cancel();
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].observado, QStringLiteral("0"));
}

TEST_F(Despacho, ProductChooserDecidesBetweenServiceAndPackage)
{
    FormsModulo forms({"TFrmCadTipoNovo", "TFrmCadProdutos", "TFrmCadPacotes"});
    forms.observa = [this] {
        const Field* f = dm.CdsProdutos->FindField(QStringLiteral("Tipo_Produto"));
        return f && dm.CdsProdutos->Active() ? f->AsString() : QString();
    };
    forms.itemTipoCadastro = 0;
    pManutencaoModulo(17, acIncluir);
    dm.CdsProdutos->Cancel();
    forms.itemTipoCadastro = 1;
    pManutencaoModulo(17, acIncluir);
    dm.CdsProdutos->Cancel();
    QStringList vistos;
    for (const Mostra& m : forms.mostras)
        vistos << m.classe + u':' + m.observado;
    EXPECT_EQ(vistos, (QStringList{"TFrmCadTipoNovo:", "TFrmCadProdutos:2", "TFrmCadTipoNovo:", "TFrmCadPacotes:4"}));

    // Cancelled chooser: nothing appended.
    forms.mostras.clear();
    forms.resultado = mrCancel;
    const int linhas = dm.CdsProdutos->RecordCount();
    bool abortou = true;
    Guard([&] {
        pManutencaoModulo(17, acIncluir);
        abortou = false;
    });
    EXPECT_TRUE(abortou);
    EXPECT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(dm.CdsProdutos->RecordCount(), linhas);
    EXPECT_EQ(dm.CdsProdutos->State(), DataSetState::Browse);
}

TEST_F(Despacho, ProductEditOpensTheFormOfTheRowsKind)
{
    FormsModulo forms({"TFrmCadProdutos", "TFrmCadPacotes"});
    DataPacket p = linhasCatalogo(3);
    p.rows[1][2] = 4;
    p.rows[2][2] = 0;
    dm.CdsProdutos->SetData(p);
    for (int linha = 1; linha <= 3; ++linha) {
        dm.CdsProdutos->SetRecNo(linha);
        pManutencaoModulo(17, acEditar);
    }
    ASSERT_EQ(forms.mostras.size(), 2) << "a row of another kind opens nothing";
    EXPECT_EQ(forms.mostras[0].classe, QStringLiteral("TFrmCadProdutos"));
    EXPECT_EQ(forms.mostras[1].classe, QStringLiteral("TFrmCadPacotes"));
}

TEST_F(Despacho, PackageToolsLookForTheirPackage)
{
    mainWindowState().FrmPrincipal.Hint = QStringLiteral("/nenhuma/pasta/");
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}};
    empresa.rows = {{3}};
    dm.CdsEmpConn->SetData(empresa);
    Guard([] { pManutencaoModulo(75, acEditar); });
    Guard([] { pManutencaoModulo(81, acIncluir); });
    const QString pasta = QStringLiteral("Pacote não encontrado: /nenhuma/pasta/Packages/");
    EXPECT_EQ(log.texts(), (QStringList{pasta + PackageFileName(QStringLiteral("tool_operations_admin.bpl")),
                                        pasta + PackageFileName(QStringLiteral("rpt_annual_report.bpl"))}));
    mainWindowState().FrmPrincipal.Hint.clear();
}

TEST_F(Despacho, ReleasesTheFormAlsoWhenItsShowFails)
{
    QPointer<FormBase> criado;
    const int registro = RegisterClass(QStringLiteral("TFrmCadEPC"), [&criado] {
        auto* f = new FormModulo(QStringLiteral("TFrmCadEPC"));
        criado = f;
        return static_cast<FormBase*>(f);
    });
    ModalScope falha([](QDialog*) -> int { throw DatabaseError(QStringLiteral("falhou")); });
    EXPECT_THROW(pManutencaoModulo(8, acEditar), DatabaseError);
    EXPECT_TRUE(criado.isNull());
    UnRegisterClass(registro);
}

} // namespace
