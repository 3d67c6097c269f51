// The main window over a fake application server: its module-list table,
// what choosing an entry does (grid, dispatcher, refusals, modules the server
// does not have yet), the search bar, the buttons, the start page, the grid's
// colours and the reminders timer.

#include "CoreTestSupport.h"

#include <algorithm>
#include "ModulosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UExcecoes.h"
#include "core/UConversoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "platform/packages/Package.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::test;

namespace {

// --- The module-list table -------------------------------------------------------------------------

struct Esperada {
    const char* lista;
    const char* legenda;
    qint16 menu, direito, recurso, operacao;
    TipoEntrada tipo;
    qint16 modulo;
    const char* dataset; // object name of the module dataset
    const char* campo;
};

constexpr auto G = TipoEntrada::Grade;
constexpr auto M = TipoEntrada::Manutencao;
constexpr auto R = TipoEntrada::Relatorio;

const Esperada kTabela[] = {
    {"LvCadastro", "CNAE", 1, 1, 0, 1, G, 1, "CdsCNAE", "Código"},
    {"LvCadastro", "CID-10", 1, 2, 0, 1, G, 2, "CdsCID10", "Código"},
    {"LvCadastro", "CBO", 1, 3, 0, 1, G, 3, "CdsCBO_Ocupacoes", "CBO"},
    {"LvCadastro", "Procedimentos Diagnósticos", 1, 4, 0, 1, G, 4, "CdsProdutos", "Descrição"},
    {"LvCadastro", "Vacinas", 1, 5, 0, 1, G, 5, "CdsProdutos", "Descrição"},
    {"LvCadastro", "Campanhas de Vacinação", 1, 6, 0, 1, G, 6, "CdsVac_Campanhas", "Descrição"},
    {"LvCadastro", "Materiais Biológicos", 1, 104, 0, 1, G, 104, "CdsMat_Biologicos", "Descrição"},
    {"LvCadastro", "EPI", 1, 7, 0, 1, G, 7, "CdsEPI", "Nº do CA"},
    {"LvCadastro", "EPC", 1, 8, 0, 1, G, 8, "CdsEPC", "Descrição"},
    {"LvCadastro", "Unidades de Medida", 1, 9, 0, 1, G, 9, "CdsUni_Medida", "Descrição"},
    {"LvCadastro", "Técnicas de Medição", 1, 10, 0, 1, G, 10, "CdsTec_Utilizadas", "Descrição"},
    {"LvCadastro", "Equipamentos", 1, 11, 0, 1, G, 11, "CdsEquipamentos", "Descrição"},
    {"LvCadastro", "Ações Preventivas e Corretivas", 1, 12, 0, 1, G, 12, "CdsMed_Controle",
     "Descrição"},
    {"LvCadastro", "Medidas de Controle Propostas", 1, 13, 0, 1, G, 13, "CdsMed_Controle",
     "Descrição"},
    {"LvCadastro", "Fatores de Riscos", 1, 14, 0, 1, G, 14, "CdsRiscos", "Grupo de Risco"},
    {"LvCadastro", "Serviços e Produtos", 1, 17, 0, 1, G, 17, "CdsProdutos", "Descrição"},
    {"LvCadastro", "Categorias de Produtos", 1, 121, 0, 1, G, 121, "CdsCtg_Produtos", "Descrição"},
    {"LvCadastro", "Fornecedores e Laboratórios", 1, 18, 0, 1, G, 18, "CdsFornecedores", "Nome"},
    {"LvCadastro", "Parceiros", 1, 19, 0, 1, G, 19, "CdsParceiros", "Nome"},
    {"LvCadastro", "Contas Bancárias", 1, 20, 0, 1, G, 20, "CdsCta_Bancarias", "Nº Agência"},
    {"LvCadastro", "Condições de Pagamento", 1, 21, 0, 1, G, 21, "CdsCond_Pgto", "Descrição"},
    {"LvCadastro", "Centros de Custo", 1, 22, 0, 1, G, 22, "CdsCto_Custos", "Descrição"},
    {"LvCadastro", "Plano de Contas", 1, 23, 0, 1, M, 23, "", ""},
    {"LvCadastro", "Contatos (Pessoas em Geral)", 1, 116, 0, 1, G, 116, "CdsContatos", "Nome"},
    {"LvCadastro", "Profissionais Técnicos", 1, 117, 0, 1, G, 117, "CdsProfissionais", "Nome"},
    {"LvCadastro", "Clientes - Empresas", 1, 24, 0, 1, G, 24, "CdsClientes", "Nome"},
    {"LvComercia", "Prospects", 3, 40, 0, 1, G, 40, "CdsProspects", "Nome"},
    {"LvComercia", "Planejamento de Vendas", 3, 305, 0, 5, M, 41, "", ""},
    {"LvComercia", "Tabelas de Preços", 3, 42, 0, 1, G, 42, "CdsTab_Precos",
     "Descrição"},
    {"LvAtendimento", "Agendamento de Consulta", 4, 324, 0, 5, M, 51, "", ""},
    {"LvAtendimento", "Recepção", 4, 325, 0, 5, M, 52, "", ""},
    {"LvAtendimento", "Resultado de Exames", 4, 320, 1, 2, M, 55, "", ""},
    {"LvAtendimento", "Consultório", 4, 326, 0, 5, M, 53, "", ""},
    {"LvAtendimento", "Caixa Recepção", 4, 327, 0, 5, M, 54, "", ""},
    {"LvFaturamento", "Pedidos de Vendas", 5, 340, 0, 5, M, 61, "", ""},
    {"LvFaturamento", "Contratos", 5, 341, 0, 5, M, 62, "", ""},
    {"LvFaturamento", "Boletos em Lote", 5, 342, 0, 5, M, 68, "", ""},
    {"LvNFe", "Recibo Provisório de Serviços – RPS", 6, 350, 0, 5, TipoEntrada::NFe, 0, "", ""},
    {"LvFinanceiro", "Remessa CNAB", 7, 360, 0, 5, M, 63, "", ""},
    {"LvFinanceiro", "Retorno CNAB", 7, 361, 0, 5, M, 64, "", ""},
    {"LvFinanceiro", "Contas a Pagar", 7, 362, 0, 1, M, 65, "", ""},
    {"LvFinanceiro", "Contas a Receber", 7, 363, 0, 1, M, 66, "", ""},
    {"LvFinanceiro", "Movimento Financeiro", 7, 364, 0, 1, M, 67, "", ""},
    {"LvFinanceiro", "Notas Fiscais Emitidas (NF-e)", 7, 365, 0, 5, M, 69, "", ""},
    {"LvFinanceiro", "Reajuste de Contratos", 7, 366, 0, 5, M, 70, "", ""},
    {"LvRelatorios", "Operacional", 8, 380, 0, 5, R, 1, "", ""},
    {"LvRelatorios", "Comercial", 8, 381, 0, 5, R, 2, "", ""},
    {"LvRelatorios", "Segurança do Trabalho", 8, 382, 0, 5, R, 3, "", ""},
    {"LvRelatorios", "Saúde Ocupacional", 8, 383, 0, 5, R, 4, "", ""},
    {"LvRelatorios", "QVT - Qualidade de Vida no Trabalho", 8, 384, 0, 5, R, 5, "", ""},
    {"LvRelatorios", "Faturamento", 8, 385, 0, 5, R, 6, "", ""},
    {"LvRelatorios", "Financeiro", 8, 386, 0, 5, R, 7, "", ""},
    {"LvRelatorios", "Administrativo", 8, 387, 0, 5, R, 8, "", ""},
    {"LvRelatorios", "Gráficos Gerenciais", 8, 388, 0, 5, R, 9, "", ""},
    {"LvRelatorios", "Controle de Convocações", 8, 403, 0, 5, M, 80, "", ""},
    {"LvRelatorios", "Relatório Anual", 8, 404, 0, 5, M, 81, "", ""},
    {"LvUtilitarios", "Vemo® q5 Upload™", 9, 405, 0, 5, TipoEntrada::Pacote, 0, "", ""},
    {"LveSocial", "Painel de Pendências", 10, 410, 0, 5, TipoEntrada::Janela, 0, "", ""},
    {"LvConfiguracoes", "Empresas - Unidades", 30, 200, 0, 1, G, 200, "CdsEmpresas", "Nome"},
    {"LvConfiguracoes", "Usuários", 30, 201, 0, 1, G, 201, "CdsUsuarios", "Nome"},
    {"LvConfiguracoes", "Perfis de Usuários", 30, 202, 0, 1, G, 202, "CdsVemo_Perfis", "Descrição"},
    {"LvConfiguracoes", "Configurações Gerais", 30, 203, 0, 5, M, 203, "", ""},
};

TEST(TabelaModulos, EveryEntryOfTheListsWithItsRightsDatasetAndSearch)
{
    TDM1 dm;
    const QList<EntradaModulo>& entradas = fEntradasModulos();
    ASSERT_EQ(entradas.size(), int(std::size(kTabela)));
    for (int i = 0; i < entradas.size(); ++i) {
        const EntradaModulo& e = entradas[i];
        const Esperada& x = kTabela[i];
        SCOPED_TRACE(x.legenda);
        EXPECT_STREQ(e.lista, x.lista);
        EXPECT_EQ(QString::fromUtf8(e.legenda), QString::fromUtf8(x.legenda));
        EXPECT_EQ(e.menu, x.menu);
        EXPECT_EQ(e.direito, x.direito);
        EXPECT_EQ(e.recurso, x.recurso);
        EXPECT_EQ(e.operacao, x.operacao);
        EXPECT_EQ(int(e.tipo), int(x.tipo));
        EXPECT_EQ(e.modulo, x.modulo);
        EXPECT_EQ(e.cds ? (dm.*e.cds)->objectName() : QString(), QString::fromLatin1(x.dataset));
        EXPECT_EQ(QString::fromUtf8(e.campoPadrao), QString::fromUtf8(x.campo));
    }
}

TEST(TabelaModulos, BankAccountsNameTheLoggedCompany)
{
    TDM1 dm;
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nro_Docto", FieldType::String, 15}};
    empresa.rows = {{5, QStringLiteral("11222333000181")}};
    dm.CdsEmpConn->SetData(empresa);
    const EntradaModulo* contas = nullptr;
    for (const EntradaModulo& e : fEntradasModulos())
        if (e.modulo == 20 && e.tipo == TipoEntrada::Grade)
            contas = &e;
    ASSERT_NE(contas, nullptr);
    const FiltroPesquisa filtro = fFiltroEntrada(*contas);
    EXPECT_EQ(filtro.nome, QString()) << "the module's own condition";
    EXPECT_EQ(filtro.valor, 5);
}

// --- Colours and the reminders timer -----------------------------------------------------------------------

struct CorCase {
    const char* nome;
    qint16 modulo;
    QVariantList valores; // Status, Bloqueado, Atendimento, Status_CC, Dta_Demissao, Afastado, Obito, Cobrar
    QVariant principal;   // the main grid's colour
    QVariant pesquisa;    // the search dialog's colour
};

class Cores : public ::testing::TestWithParam<CorCase> { };

TEST_P(Cores, RowColourOfTheMainGridAndOfTheSearchDialog)
{
    const CorCase& c = GetParam();
    ClientDataSet ds;
    DataPacket p;
    for (const char* nome : {"Status", "Bloqueado", "Atendimento", "Status_CC", "Afastado", "Obito", "Cobrar"})
        p.fields << FieldDef{QString::fromLatin1(nome), FieldType::SmallInt};
    p.fields.insert(4, FieldDef{"Dta_Demissao", FieldType::Date});
    Row linha;
    for (const QVariant& v : c.valores)
        linha << v;
    p.rows = {linha};
    ds.SetData(p);
    EXPECT_EQ(fCorLinhaPrincipal(c.modulo, ds, 0), c.principal);
    EXPECT_EQ(fCorLinhaPesquisa(c.modulo, ds, 0), c.pesquisa);
}

const QVariant nada;
const QVariant nulo = QVariant();
const QVariant hoje = QDate(2026, 12, 13);

INSTANTIATE_TEST_SUITE_P(
    Grades, Cores,
    ::testing::Values(
        CorCase{"ClientBlockedIsRed", 24, {0, 0, 1, 1, nulo, 1, 1, 0}, clRed(), clRed()},
        CorCase{"ClientWithoutContractIsBlue", 24, {0, 1, 1, 1, nulo, 1, 1, 0}, clBlue(), clBlue()},
        CorCase{"ClientWithContractInactiveIsMaroon", 24, {0, 1, 0, 1, nulo, 1, 1, 0}, clMaroon(), clMaroon()},
        CorCase{"ClientWithNothingToTell", 24, {0, 1, 0, 0, nulo, 1, 1, 0}, nada, nada},
        CorCase{"ClientWithoutAdditionalDataReadsZeroAsBlocked", 24, {0, nulo, nulo, nulo, nulo, 1, 1, 0}, clRed(),
                clRed()},
        CorCase{"InactiveClientGreyWinsInTheMainGridOnly", 24, {1, 0, 0, 0, nulo, 1, 1, 0}, clMedGray(), clRed()},
        CorCase{"InactiveRowOfAnyModule", 7, {1, 0, 0, 0, nulo, 1, 1, 0}, clMedGray(), clMedGray()},
        CorCase{"ActiveRowOfAnyModule", 7, {0, 0, 0, 0, nulo, 1, 1, 0}, nada, nada},
        CorCase{"InactiveEmployeeGrey", 160, {1, 1, 1, 1, hoje, 0, 0, 1}, clMedGray(), clGray()},
        CorCase{"DismissedEmployeeRed", 160, {0, 1, 1, 1, hoje, 0, 0, 1}, nada, clRed()},
        CorCase{"EmployeeOnLeaveMaroon", 161, {0, 1, 1, 1, nulo, 0, 0, 1}, nada, clMaroon()},
        CorCase{"DeceasedEmployeePurple", 160, {0, 1, 1, 1, nulo, 1, 0, 1}, nada, clPurple()},
        CorCase{"EmployeeChargedBlue", 160, {0, 1, 1, 1, nulo, 1, 1, 1}, nada, clBlue()},
        CorCase{"EmployeeWithNothingToTell", 160, {0, 1, 1, 1, nulo, 1, 1, 0}, nada, nada}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Lembretes, IntervalOfTheTimerByTheSettingsAndTheUser)
{
    EXPECT_EQ(fIntervaloLembrete("0", "0", 1), 60000);
    EXPECT_EQ(fIntervaloLembrete("0", "0", 15), 900000);
    EXPECT_EQ(fIntervaloLembrete("0", "0", 0), 0);
    EXPECT_EQ(fIntervaloLembrete("1", "0", 5), 0) << "the installation does not remind";
    EXPECT_EQ(fIntervaloLembrete("0", "1", 5), 0) << "the user does not want reminders";
    EXPECT_EQ(fIntervaloLembrete("", "0", 5), 0);
}

// --- The window ---------------------------------------------------------------------------------------------

// A fake server for the window: providers with one parameter and the rows
// of `linhas`; the rights caches of `modulos` (empty: everything granted);
// the modules of `ausentes` answer as a server without their provider.
struct Servidor {
    DataPacket linhas;
    std::vector<Row> modulos;
    QStringList ausentes;
};

class Principal : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60}};
        empresa.rows = {{1, QStringLiteral("Empresa Prestadora")}};
        dm.CdsEmpConn->SetData(empresa);
        logado(7, 1); // a supervisor: a user without rows of his own has no rights
        Servidor s;
        s.linhas.fields = {FieldDef{"ID", FieldType::Integer}, FieldDef{"Descricao", FieldType::String, 50},
                           FieldDef{"Status", FieldType::SmallInt}, FieldDef{"Cod_Produto", FieldType::Integer}};
        s.linhas.rows = {{1, QStringLiteral("Alfa"), 0, 10}, {2, QStringLiteral("Beta"), 1, 20}};
        s.ausentes = {QStringLiteral("TDMCNAE")};
        servidor(s);
        frm = std::make_unique<TFrmPrincipal>();
    }
    void TearDown() override { frm.reset(); }

    void logado(int id, int tipo)
    {
        DataPacket u;
        u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt},
                    FieldDef{"Lemb_Compromisso", FieldType::SmallInt}};
        u.rows = {{id, tipo, 0}};
        dm.CdsUsuConn->SetData(u);
        for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos})
            cache->SetTag(0);
    }

    void servidor(const Servidor& s)
    {
        server.setHandler([s](const Request& r) -> std::optional<Answer> {
            if (s.ausentes.contains(r.className))
                return FakeServer::error(QStringLiteral("Provider not exported: ") + r.method.section(u'.', 0, 0));
            if (r.method.endsWith(QLatin1String(".FetchParams"))) {
                Params p;
                p.add(QStringLiteral("Pesq_Valor"), FieldType::String);
                p.add(QStringLiteral("Pesq_Linhas"), FieldType::Integer);
                return FakeServer::ok({Value::params(p)});
            }
            if (r.method.endsWith(QLatin1String(".GetData")))
                return FakeServer::ok({Value::packet(s.linhas)});
            if (r.method == QLatin1String("fRetornaDataSet")) {
                const QString sql = r.params.value(0).toText();
                DataPacket p;
                if (sql.contains(QLatin1String("Usu_PerfModulos"))) {
                    for (const char* n : {"ID_Menu", "ID_Modulo", "CA", "Consultar", "Alterar", "Incluir", "Excluir"})
                        p.fields << FieldDef{QString::fromLatin1(n), FieldType::SmallInt};
                    p.rows = s.modulos;
                } else if (sql.contains(QLatin1String("Usu_PerfRecursos"))) {
                    for (const char* n : {"ID_Menu", "ID_Modulo", "ID_Recurso", "CA"})
                        p.fields << FieldDef{QString::fromLatin1(n), FieldType::SmallInt};
                } else if (sql.contains(QLatin1String("Usu_PerfMenus"))) {
                    p.fields = {FieldDef{"ID_Menu", FieldType::SmallInt}, FieldDef{"CA", FieldType::SmallInt}};
                    if (!s.modulos.empty())
                        for (int menu : {1, 3, 30})
                            p.rows.push_back({menu, 0});
                } else if (sql.contains(QLatin1String("FROM Compromissos C"))) {
                    // No reminder is due.
                    p.fields = {FieldDef{"ID_Compromisso", FieldType::Integer},
                                FieldDef{"Dta_Lembrete", FieldType::Date}, FieldDef{"Hora_Lembrete", FieldType::Time},
                                FieldDef{"Assunto", FieldType::String, 50},
                                FieldDef{"Dsc_TipoCompromisso", FieldType::String, 30}};
                } else {
                    p.fields = {FieldDef{"ID", FieldType::Integer}};
                }
                return FakeServer::ok({Value::packet(p)});
            }
            // The server's clock (the reminders read its date at each check).
            if (r.method == QLatin1String("fDtaDB"))
                return FakeServer::ok({Value::dateTime(QDateTime::currentDateTime())});
            return FakeServer::ok({Value::boolean(true)});
        });
    }

    // Gives the product catalogue a field list with searchable fields.
    void camposProdutos()
    {
        ClientDataSet* p = dm.CdsProdutos;
        p->AddField(QStringLiteral("ID"), FieldType::Integer)->SetDisplayLabel(QStringLiteral("ID"));
        Field* d = p->AddField(QStringLiteral("Descricao"), FieldType::String, 50);
        d->SetDisplayLabel(QStringLiteral("Descrição"));
        d->SetTag(1);
        Field* status = p->AddField(QStringLiteral("Status"), FieldType::SmallInt);
        status->SetVisible(false);
        Field* codigo = p->AddField(QStringLiteral("Cod_Produto"), FieldType::Integer);
        codigo->SetTag(1);
    }

    bool escolhe(const char* lista, const char* legenda)
    {
        auto* lv = frm->findChild<QListWidget*>(QString::fromLatin1(lista));
        const auto itens = lv->findItems(QString::fromUtf8(legenda), Qt::MatchExactly);
        if (itens.isEmpty())
            return false;
        lv->setCurrentItem(itens.first());
        Guard([&] { frm->LvClick(lv); });
        return true;
    }

    QList<Request> chamadas(const QString& metodo) const
    {
        QList<Request> r;
        for (const Request& c : server.calls())
            if (c.method == metodo)
                r << c;
        return r;
    }

    bool paginaInicial() const
    {
        return frm->WebBrowser1->isVisibleTo(frm.get()) && !frm->Panel_Pesquisa->isVisibleTo(frm.get())
               && !frm->DBGridPrincipal->isVisibleTo(frm.get());
    }

    std::unique_ptr<TFrmPrincipal> frm;
};

// A company without its municipality code: what is missing and where it is filled.
const QString kSemMunicipio = QStringLiteral("É obrigatório o preenchimento do código do município na empresa : Filial\n"
                                             "Preencha o campo \"Município\" da empresa em Configurações do Vemo® q5"
                                             " » Empresas - Unidades.");

TEST_F(Principal, ListsHoldTheirEntriesInOrder)
{
    for (const char* nome : {"LvCadastro", "LvComercia", "LvAtendimento", "LvFaturamento", "LvNFe", "LvFinanceiro",
                             "LvRelatorios", "LvUtilitarios", "LveSocial", "LvConfiguracoes"}) {
        SCOPED_TRACE(nome);
        auto* lv = frm->findChild<QListWidget*>(QString::fromLatin1(nome));
        ASSERT_NE(lv, nullptr);
        QStringList esperadas;
        for (const Esperada& e : kTabela)
            if (qstrcmp(e.lista, nome) == 0)
                esperadas << QString::fromUtf8(e.legenda);
        QStringList vistas;
        for (int i = 0; i < lv->count(); ++i)
            vistas << lv->item(i)->text();
        EXPECT_EQ(vistas, esperadas);
    }
    // The module column: 201 px at least, and as wide as its captions.
    EXPECT_GE(frm->CpgModulos->width(), 201);
    EXPECT_LE(frm->CpgModulos->width(), 300);
    EXPECT_EQ(frm->Panel_Agenda->width(), 227);
    EXPECT_TRUE(paginaInicial());
}

TEST_F(Principal, WindowFitsA1366By768ScreenWithAnyListOpen)
{
    // Not shown: showing it would log in. Its layout still decides its
    // minimum size.
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (e.tipo != TipoEntrada::Grade)
            continue;
        SCOPED_TRACE(e.legenda);
        ASSERT_TRUE(escolhe(e.lista, e.legenda));
        if (!frm->DBGridPrincipal->isVisibleTo(frm.get()))
            continue; // a module the fake server does not have
        frm->layout()->activate();
        frm->resize(1366, 768);
        EXPECT_LE(frm->minimumSizeHint().width(), 1366);
        EXPECT_EQ(frm->width(), 1366);
        EXPECT_LE(frm->minimumSizeHint().height(), 700);
    }
}

// The module column is as wide as its captions at 1366 x 768: none is cut
// (a caption that were cut would end in an ellipsis and show whole in its
// tooltip).
TEST_F(Principal, LeftColumnShowsEveryCaptionWhole)
{
    ModalScope semLogin([](QDialog*) { return int(mrCancel); }); // the first show's login
    frm->resize(1366, 768);
    frm->show();
    QCoreApplication::processEvents();
    for (TCategoryPanel* p : frm->Paineis)
        p->SetCollapsed(false);
    QCoreApplication::processEvents();

    QStringList cortadas;
    const int coluna = frm->CpgModulos->viewport()->width();
    for (TCategoryPanel* p : frm->Paineis) {
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_LE(p->width(), coluna);
        QToolButton* cabecalho = p->Cabecalho;
        const bool cabecalhoCortado = cabecalho->sizeHint().width() > cabecalho->width();
        EXPECT_EQ(cabecalho->toolTip(), cabecalhoCortado ? cabecalho->text() : QString());
        if (cabecalhoCortado)
            cortadas << cabecalho->text();
        QListWidget* lv = p->Lista;
        for (int i = 0; i < lv->count(); ++i) {
            QListWidgetItem* entrada = lv->item(i);
            SCOPED_TRACE(entrada->text().toStdString());
            EXPECT_LE(lv->visualItemRect(entrada).right(), lv->viewport()->width()) << "drawn within the list";
            if (!entrada->toolTip().isEmpty()) {
                EXPECT_EQ(entrada->toolTip(), entrada->text());
                cortadas << entrada->text();
            }
        }
    }
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(" | ").toStdString();
    frm->hide();
}

TEST_F(Principal, ProductEntriesShareTheDatasetWithTheirModuleAndCondition)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Procedimentos Diagnósticos"));
    EXPECT_EQ(dm.CdsProdutos->Tag(), 4);
    EXPECT_EQ(mainWindowState().CpgModulos.Tag, 4);
    EXPECT_EQ(frm->DSPrincipal->DataSet(), dm.CdsProdutos);
    EXPECT_FALSE(paginaInicial());
    EXPECT_EQ(frm->CmbDisplayLabel->currentText(), QStringLiteral("Descrição"));
    EXPECT_EQ(frm->DBGridPrincipal->ColumnField(0)->FieldName(), QStringLiteral("ID"));
    // The module, the field and the kind; the module's own condition is the
    // server's (no filter named), and no SQL travels.
    const QList<Request> busca = chamadas(QStringLiteral("fSetPesquisa"));
    ASSERT_EQ(busca.size(), 1);
    EXPECT_EQ(busca[0].params[0].toInt(), 4);
    EXPECT_EQ(busca[0].params[1].toText(), QStringLiteral("Descricao"));
    EXPECT_EQ(busca[0].params[2].toInt(), 1) << "anywhere in the text, the default kind";
    EXPECT_EQ(busca[0].params[3].toText(), QString());
    // Before the search the server learns the company and the price table
    // the products' values come from (no condition: the search brings its own).
    const QList<Request> contexto = chamadas(QStringLiteral("SetSQLProdutos"));
    ASSERT_EQ(contexto.size(), 1);
    EXPECT_EQ(contexto[0].params.size(), 4);
    EXPECT_EQ(contexto[0].params[0].toInt(), 1) << "the logged company";
    EXPECT_EQ(contexto[0].params[1].toInt(), 1) << "the price table the window sets";
    EXPECT_EQ(contexto[0].params[3].toText(), QString());
    const QList<Request> todas = server.calls();
    const auto posicao = [&](const QString& metodo) {
        return std::find_if(todas.begin(), todas.end(), [&](const Request& c) { return c.method == metodo; }) - todas.begin();
    };
    EXPECT_LT(posicao(QStringLiteral("SetSQLProdutos")), posicao(QStringLiteral("fSetPesquisa")));

    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    EXPECT_EQ(dm.CdsProdutos->Tag(), 17);
    EXPECT_EQ(mainWindowState().CpgModulos.Tag, 17);
    EXPECT_EQ(chamadas(QStringLiteral("fSetPesquisa")).last().params[0].toInt(), 17);
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Principal, SearchSendsTheTextByTheMatchKindAndCountsTheRows)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    // The text travels as typed; the kind is the server's statement's.
    for (int tipo = 0; tipo < 3; ++tipo) {
        frm->CmbTipoPesquisa->setCurrentIndex(tipo);
        frm->EdTextoPesquisa->setText(QStringLiteral("a'b%"));
        server.clear();
        Guard([&] { frm->BtnPesquisaClick(); });
        const QList<Request> dados = chamadas(QStringLiteral("DspProdutos.GetData"));
        ASSERT_EQ(dados.size(), 1);
        EXPECT_EQ(dados[0].params[1].toParams().ParamByName(QStringLiteral("Pesq_Valor")).value.toString(),
                  QStringLiteral("a'b%"));
    }
    EXPECT_EQ(frm->LbQtdeRegistros->text(), QStringLiteral("2 Registro(s)"));
    EXPECT_TRUE(frm->BtnEditar->isEnabled());
    EXPECT_TRUE(frm->BtnExcluir->isEnabled());

    frm->EdTextoPesquisa->clear();
    Guard([&] { frm->BtnPesquisaClick(); });
    EXPECT_EQ(log.texts(), QStringList{"Digite o que deseja pesquisar."});
}

TEST_F(Principal, ChangedQueryIsRebuiltBeforeTheNextSearchOnly)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    frm->EdTextoPesquisa->setText(QStringLiteral("x"));
    mainWindowState().BtnPesquisa.Tag = 1;
    server.clear();
    Guard([&] { frm->BtnPesquisaClick(); });
    EXPECT_EQ(chamadas(QStringLiteral("fSetPesquisa")).size(), 1);
    EXPECT_EQ(mainWindowState().BtnPesquisa.Tag, 0);
    server.clear();
    Guard([&] { frm->BtnPesquisaClick(); });
    EXPECT_EQ(chamadas(QStringLiteral("fSetPesquisa")).size(), 0);
}

TEST_F(Principal, ChoosingAnotherFieldRebuildsTheSearchForItAndKeepsTheText)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    frm->EdTextoPesquisa->setText(QStringLiteral("x"));
    frm->CmbDisplayLabel->setCurrentIndex(1); // Cod_Produto
    Guard([&] { frm->CmbDisplayLabelChange(); });
    EXPECT_EQ(chamadas(QStringLiteral("fSetPesquisa")).last().params[1].toText(), QStringLiteral("Cod_Produto"));
    EXPECT_EQ(frm->EdTextoPesquisa->text(), QStringLiteral("x"));
}

TEST_F(Principal, DeleteAsksAndTheDispatcherRefuses)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    frm->EdTextoPesquisa->setText(QStringLiteral("a"));
    Guard([&] { frm->BtnPesquisaClick(); });
    const QString pergunta = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");

    Guard([&] { frm->BtnIncluirClick(frm->BtnExcluir); }); // answered No (the default)
    EXPECT_EQ(log.texts(), QStringList{pergunta});
    EXPECT_EQ(log.last().defaultButton, int(mbNo));

    log.clear();
    log.answer(mbYes);
    Guard([&] { frm->BtnIncluirClick(frm->BtnExcluir); });
    EXPECT_EQ(log.texts(), (QStringList{pergunta, fMsgOperacaoNaoPermitida()}));
    EXPECT_EQ(dm.CdsProdutos->RecordCount(), 2);
    EXPECT_TRUE(frm->DBGridPrincipal->isEnabled()) << "the grid comes back after the refusal";
}

TEST_F(Principal, EditAndDeleteOnAnEmptyModuleDoNothing)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    FormsModulo forms({"TFrmCadProdutos"});
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    Guard([&] { frm->BtnIncluirClick(frm->BtnExcluir); });
    Guard([&] { frm->DBGridPrincipalDblClick(); });
    EXPECT_EQ(log.count(), 0);
    EXPECT_TRUE(forms.mostras.isEmpty());
    EXPECT_FALSE(frm->BtnEditar->isEnabled());
    EXPECT_EQ(frm->LbQtdeRegistros->text(), QStringLiteral("0 Registro(s)"));
}

TEST_F(Principal, RefusedViewRightShowsTheRefusalAndTheStartPage)
{
    Servidor s;
    s.linhas.fields = {FieldDef{"ID", FieldType::Integer}};
    for (int modulo : {1, 7})
        s.modulos.push_back({1, modulo, 0, modulo == 7 ? 1 : 0, 0, 0, 0}); // EPI: no view right
    servidor(s);
    logado(8, 2);
    ASSERT_TRUE(escolhe("LvCadastro", "EPI"));
    EXPECT_EQ(log.texts(), QStringList{fMsgSemPermissao()});
    EXPECT_TRUE(paginaInicial());
    EXPECT_EQ(mainWindowState().CpgModulos.Tag, 0);
}

TEST_F(Principal, ModuleTheServerDoesNotHaveYetSaysSoPlainly)
{
    ASSERT_TRUE(escolhe("LvCadastro", "CNAE"));
    EXPECT_EQ(log.texts(), QStringList{"O servidor de aplicação não tem o cadastro \"CNAE\": atualize o servidor do Vemo® q5 ou consulte o Suporte Técnico."});
    EXPECT_TRUE(paginaInicial());
    EXPECT_TRUE(frm->LvCadastro->selectedItems().isEmpty());
}

TEST_F(Principal, DispatcherEntriesOpenTheirWindowOverTheStartPage)
{
    FormsModulo forms({"TFrmGera_CNAB"});
    int moduloAtual = -1;
    bool inicio = false;
    forms.observa = [&] {
        moduloAtual = mainWindowState().CpgModulos.Tag;
        inicio = paginaInicial();
        return QString();
    };
    ASSERT_TRUE(escolhe("LvFinanceiro", "Retorno CNAB"));
    ASSERT_EQ(forms.mostras.size(), 1);
    EXPECT_EQ(forms.mostras[0].lbModulo, 1);
    EXPECT_EQ(moduloAtual, 64);
    EXPECT_TRUE(inicio);
}

TEST_F(Principal, ChoosingAnEntryClearsTheOtherListsAndCollapsingBringsTheStartPage)
{
    camposProdutos();
    frm->LvConfiguracoes->setCurrentRow(0);
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    EXPECT_TRUE(frm->LvConfiguracoes->selectedItems().isEmpty());
    ASSERT_FALSE(paginaInicial());

    // Faturamento is not one of the panels that bring the start page back.
    frm->Paineis[3]->SetCollapsed(true);
    EXPECT_FALSE(paginaInicial());
    frm->Paineis[0]->SetCollapsed(true);
    EXPECT_TRUE(paginaInicial());
    EXPECT_TRUE(frm->LvCadastro->selectedItems().isEmpty());
    EXPECT_EQ(mainWindowState().CpgModulos.Tag, 0);
    EXPECT_FALSE(dm.CdsProdutos->Active());
}

TEST_F(Principal, ReportsAndServiceInvoicesOpenTheGatewaysPagesInTheBrowser)
{
    MainWindowState& estado = mainWindowState();
    estado.Ajuda1.Hint = QStringLiteral("gateway.local");
    estado.Empresa1.Hint = QStringLiteral("10");
    estado.MinhaConta1.Hint = QStringLiteral("11222333000181");
    estado.FrmPrincipal.Hint = QStringLiteral("/nenhuma/pasta/");
    UrlRecorder urls;
    ASSERT_TRUE(escolhe("LvRelatorios", "Saúde Ocupacional"));
    const QString codigo = fCodigoAcessoWeb();
    EXPECT_TRUE(paginaInicial());

    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60},
                      FieldDef{"Cod_Municipio", FieldType::String, 7}, FieldDef{"App_NFe", FieldType::String, 1}};
    empresa.rows = {{3, QStringLiteral("Filial"), QString(), QStringLiteral("1")}};
    dm.CdsEmpConn->SetData(empresa);
    ASSERT_TRUE(escolhe("LvNFe", "Recibo Provisório de Serviços – RPS"));
    EXPECT_EQ(log.texts(), QStringList{kSemMunicipio});
    empresa.rows = {{3, QStringLiteral("Filial"), QStringLiteral("3550308"), QStringLiteral("1")}};
    dm.CdsEmpConn->SetData(empresa);
    ASSERT_TRUE(escolhe("LvNFe", "Recibo Provisório de Serviços – RPS"));
    // The package (the company's default, 0) checks the municipality as the page (1) does.
    empresa.rows = {{3, QStringLiteral("Filial"), QStringLiteral("  "), QStringLiteral("0")}};
    dm.CdsEmpConn->SetData(empresa);
    log.clear();
    ASSERT_TRUE(escolhe("LvNFe", "Recibo Provisório de Serviços – RPS"));
    EXPECT_EQ(log.texts(), QStringList{kSemMunicipio});
    empresa.rows = {{3, QStringLiteral("Filial"), QStringLiteral("3550308"), QStringLiteral("0")}};
    dm.CdsEmpConn->SetData(empresa);
    log.clear();
    ASSERT_TRUE(escolhe("LvNFe", "Recibo Provisório de Serviços – RPS"));
    EXPECT_EQ(log.texts(), QStringList{"Pacote não encontrado: /nenhuma/pasta/Packages/"
                                       + PackageFileName(QStringLiteral("tool_nfse_3550308.bpl"))});

    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_EQ(urls.urls[0].toString(), "http://gateway.local:8020/?key=10.11222333000181.4." + codigo);
    EXPECT_EQ(urls.urls[1].toString(), "http://gateway.local:8021/?key=10.11222333000181.3." + codigo);
    estado = MainWindowState();
}

TEST_F(Principal, WithoutABrowserTheUserIsToldWhereThePageIs)
{
    // The start page's link to the product's page.
    {
        SemNavegador semNavegador;
        log.clear();
        ASSERT_TRUE(frm->LbPaginaProduto->text().contains(QStringLiteral("href=\"https://www.vemoq5.com.br\"")));
        Q_EMIT frm->LbPaginaProduto->linkActivated(QStringLiteral("https://www.vemoq5.com.br"));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não foi possível abrir o navegador de internet. Acesse o"
                                                          " endereço:\nhttps://www.vemoq5.com.br")});
        UrlRecorder urls;
        Q_EMIT frm->LbPaginaProduto->linkActivated(QStringLiteral("https://www.vemoq5.com.br"));
        ASSERT_EQ(urls.urls.size(), 1);
        EXPECT_EQ(urls.urls[0].toString(), QStringLiteral("https://www.vemoq5.com.br"));
    }
    MainWindowState& estado = mainWindowState();
    estado.Ajuda1.Hint = QStringLiteral("gateway.local");
    const auto limpa = qScopeGuard([&] { estado = MainWindowState(); });
    SemNavegador semNavegador;
    // The nine management reports, then the service-invoice page.
    const char* relatorios[] = {"Operacional", "Comercial", "Segurança do Trabalho", "Saúde Ocupacional",
                                "QVT - Qualidade de Vida no Trabalho", "Faturamento", "Financeiro",
                                "Administrativo", "Gráficos Gerenciais"};
    for (const char* relatorio : relatorios) {
        SCOPED_TRACE(relatorio);
        log.clear();
        ASSERT_TRUE(escolhe("LvRelatorios", relatorio));
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.last().text.startsWith(
            QStringLiteral("Não foi possível abrir o navegador de internet. Acesse o endereço:\nhttp://gateway.local:8020/")))
            << log.last().text.toStdString();
        EXPECT_TRUE(paginaInicial());
    }
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60},
                      FieldDef{"Cod_Municipio", FieldType::String, 7}, FieldDef{"App_NFe", FieldType::String, 1}};
    empresa.rows = {{3, QStringLiteral("Filial"), QStringLiteral("3550308"), QStringLiteral("1")}};
    dm.CdsEmpConn->SetData(empresa);
    log.clear();
    ASSERT_TRUE(escolhe("LvNFe", "Recibo Provisório de Serviços – RPS"));
    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("http://gateway.local:8021/")));
}

TEST_F(Principal, ReminderTimerArmedBySettingsWithItsFloor)
{
    DataPacket cfg;
    cfg.fields = {FieldDef{"Lemb_Compromisso", FieldType::SmallInt}, FieldDef{"Lemb_MinAnt", FieldType::SmallInt}};
    cfg.rows = {{0, 1}};
    dm.CdsCfgConn->SetData(cfg);
    frm->pAtivaLembrete();
    EXPECT_TRUE(frm->fTimerAtivo(1));
    EXPECT_EQ(frm->fIntervaloTimer(1), 60000);

    cfg.rows = {{0, 100}};
    dm.CdsCfgConn->SetData(cfg);
    frm->pAtivaLembrete();
    EXPECT_EQ(frm->fIntervaloTimer(1), 100 * 60000) << "the settings keep minutes (01:40 is 100)";

    cfg.rows = {{0, 0}};
    dm.CdsCfgConn->SetData(cfg);
    frm->pAtivaLembrete();
    EXPECT_FALSE(frm->fTimerAtivo(1)) << "a lead time of 0 minutes never fires";

    frm->Timer(1, 29999, true);
    EXPECT_FALSE(frm->fTimerAtivo(1));
    frm->Timer(1, 30000, true);
    EXPECT_TRUE(frm->fTimerAtivo(1));
    frm->Timer(1, 60000, false);
    EXPECT_FALSE(frm->fTimerAtivo(1));
}

TEST_F(Principal, ReminderTicksAreIgnoredWhileSuspended)
{
    int devidos = 0;
    QObject::connect(frm.get(), &TFrmPrincipal::LembretesDevidos, [&] { ++devidos; });
    frm->TimerMensagem();
    EXPECT_EQ(devidos, 1);
    acoesAplicacao().SetTagLembretes(1);
    EXPECT_EQ(frm->CdsLembretes->Tag(), 1);
    frm->TimerMensagem();
    EXPECT_EQ(devidos, 1);
    acoesAplicacao().SetTagLembretes(0);
}

TEST_F(Principal, CloseFormsClosesEveryOtherWindowAndShowsTheStartPage)
{
    camposProdutos();
    ASSERT_TRUE(escolhe("LvCadastro", "Serviços e Produtos"));
    FormModulo aberto(QStringLiteral("TFrmCadEPI"));
    aberto.show();
    acoesAplicacao().pFechaForms();
    EXPECT_FALSE(aberto.isVisible());
    EXPECT_TRUE(paginaInicial());
}

} // namespace
