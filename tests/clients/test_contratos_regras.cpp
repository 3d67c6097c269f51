// The decisions of a client's contract without a screen: the controls the
// occupational medical services leave enabled, the contract's and the last
// charge's dates, the billing checks, the item rules and the documents'
// names.

#include "clients/UContratosRegras.h"
#include "core/rules/UDatas.h"

#include <gtest/gtest.h>

using namespace vemo::clients;

namespace {

// Box "Prestação de Serviços Médicos Ocupacionais" x billing combo x discount
// kind (with "Cobrança Por Período" and the combo's own rule where they
// matter) -> the enabled controls and the value's label.
TEST(ContratosRegras, MedicalServicesRulesTable)
{
    struct Caso {
        bool servMed;
        int cobr;      // 0 per employee, 1 per attendance
        int tabDesc;   // 0 "Funcionário", 1 "Pacote"
        bool periodo;  // "Cobrança Por Período" ticked
        bool porCombo; // applied after a combo's change
        ServMedControles esperado;
    };
    const QString perCapta = QStringLiteral("Valor Per Capta");
    const QString exame = QStringLiteral("Valor Exame Médico");
    // rotulo, combo/buttons/exams, value, per capita block, excess, period, adm a parte, other a parte
    const Caso casos[] = {
        {true, 0, 0, false, false, {perCapta, true, true, true, false, false, true, true}},
        {true, 0, 1, false, false, {perCapta, true, true, true, true, false, true, true}},
        {true, 1, 0, false, false, {perCapta, true, false, false, false, true, false, false}},
        {true, 1, 1, false, false, {perCapta, true, false, false, false, true, false, false}},
        // per capita with the period box left ticked: the admission exam's box stays locked on show ...
        {true, 0, 0, true, false, {perCapta, true, true, true, false, false, false, true}},
        // ... but a combo's change follows the per-attendance test alone.
        {true, 0, 0, true, true, {perCapta, true, true, true, false, false, true, true}},
        {true, 1, 0, false, true, {perCapta, true, false, false, false, true, false, false}},
        // without medical services (billing forced to attendance): the exam value is typed, nothing else.
        {false, 1, 0, false, false, {exame, false, true, false, false, false, false, false}},
        {false, 1, 1, false, false, {exame, false, true, false, false, false, false, false}},
        {false, 0, 1, false, false, {exame, false, true, false, false, false, false, false}},
    };
    for (const Caso& c : casos) {
        const ServMedControles r = fServMedControles({c.servMed, c.cobr, c.tabDesc, c.periodo, c.porCombo});
        const std::string caso = std::to_string(c.servMed) + "/" + std::to_string(c.cobr) + "/"
            + std::to_string(c.tabDesc) + "/" + std::to_string(c.periodo) + "/" + std::to_string(c.porCombo);
        EXPECT_EQ(r.rotuloValor, c.esperado.rotuloValor) << caso;
        EXPECT_EQ(r.cobrServMed, c.esperado.cobrServMed) << caso;
        EXPECT_EQ(r.valorEditavel, c.esperado.valorEditavel) << caso;
        EXPECT_EQ(r.perCapita, c.esperado.perCapita) << caso;
        EXPECT_EQ(r.adicionaExcedente, c.esperado.adicionaExcedente) << caso;
        EXPECT_EQ(r.periodo, c.esperado.periodo) << caso;
        EXPECT_EQ(r.cobradoAParteAdm, c.esperado.cobradoAParteAdm) << caso;
        EXPECT_EQ(r.cobradoAParte, c.esperado.cobradoAParte) << caso;
    }
}

TEST(ContratosRegras, TheContractEndsTwelveMonthsLessADayAfterItsStart)
{
    const std::pair<QDate, QDate> casos[] = {
        {QDate(2024, 1, 31), QDate(2025, 1, 30)},
        {QDate(2024, 2, 29), QDate(2025, 2, 27)}, // 28/02/2025 less a day
        {QDate(2024, 3, 1), QDate(2025, 2, 28)},
        {QDate(2023, 3, 1), QDate(2024, 2, 29)},
        {QDate(2024, 12, 31), QDate(2025, 12, 30)},
    };
    for (const auto& [inicio, fim] : casos)
        EXPECT_EQ(fFimContrato(inicio), fim) << inicio.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(fFimContrato(QDate()).isValid());
}

TEST(ContratosRegras, TheLastChargeTakesTheClosingDayCappedAtTheMonthsEnd)
{
    struct Caso {
        int ano, mes, dia;
        QDate esperado;
    };
    const Caso casos[] = {
        {2024, 2, 31, QDate(2024, 2, 29)}, {2023, 2, 30, QDate(2023, 2, 28)}, {2024, 3, 30, QDate(2024, 3, 30)},
        {2024, 4, 31, QDate(2024, 4, 30)}, {2024, 5, 10, QDate(2024, 5, 10)}, {2024, 5, 1, QDate(2024, 5, 1)},
        // no closing day, or no month: nothing to write
        {2024, 5, 0, QDate()},             {2024, 13, 10, QDate()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fDataUltCobranca(c.ano, c.mes, c.dia), c.esperado) << c.ano << "/" << c.mes << " dia " << c.dia;
    EXPECT_EQ(fComandoUltCobranca(15, {{1, QDate(2024, 2, 29)}, {7, QDate(2024, 3, 10)}}),
              QStringLiteral("U15;1;2024-02-29;7;2024-03-10;"));
    EXPECT_TRUE(fComandoUltCobranca(15, {}).isEmpty());
}

TEST(ContratosRegras, TheBillingLookupsFollowThePlace)
{
    struct Caso {
        int local, tipoEmpresa, localFatura;
        bool habilitado, verificado;
    };
    const Caso casos[] = {
        {0, 3, 0, true, true},   // the client as a whole, even a branch billed by its head office
        {5, 0, 1, true, true},   // a site billed by itself
        {5, 2, 0, false, false}, // a site billed with the head office
        {5, 3, 1, false, true},  // a branch billed by its head office: locked, but its site bills by itself
        {5, 3, 0, false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fFaturamentoHabilitado(c.local, c.tipoEmpresa, c.localFatura), c.habilitado)
            << c.local << "/" << c.tipoEmpresa << "/" << c.localFatura;
        EXPECT_EQ(fFaturamentoVerificado(c.local, c.localFatura), c.verificado) << c.local << "/" << c.localFatura;
    }
}

TEST(ContratosRegras, TheFiveBillingChecksInTheirOrder)
{
    const QString empresaMed = QStringLiteral("É obrigatório o preenchimento da empresa que será gerada o faturamento dos "
                                              "serviços médicos ocupacionais.");
    const QString contaMed = QStringLiteral("É obrigatório o preenchimento da conta bancária que será gerada o faturamento "
                                            "dos serviços médicos ocupacionais.");
    const QString empresaMT = QStringLiteral("É obrigatório o preenchimento da empresa que será gerada o faturamento dos "
                                             "serviços de medicina e segurança do trabalho.");
    const QString contaMT = QStringLiteral("É obrigatório o preenchimento da conta bancária que será gerada o faturamento "
                                           "dos serviços de medicina e segurança do trabalho.");
    const QString mesma = QStringLiteral("A conta bancária usada para faturamento de serviços médicos deve ser a mesma "
                                         "para faturamento de medicina e segurança do trabalho.");
    struct Caso {
        FaturamentoEstado e;
        QString mensagem;
        CampoFaturamento campo;
    };
    const Caso casos[] = {
        {{true, 0, 0, 0, 0}, empresaMed, CampoFaturamento::EmpServMed},
        {{true, 1, 0, 1, 3}, contaMed, CampoFaturamento::CtaServMed},
        {{true, 1, 3, 0, 3}, empresaMT, CampoFaturamento::EmpServMT},
        {{true, 1, 3, 1, 0}, contaMT, CampoFaturamento::CtaServMT},
        // one company with two accounts is refused; with one account, or two companies, accepted
        {{true, 1, 3, 1, 4}, mesma, CampoFaturamento::CtaServMT},
        {{true, 1, 3, 1, 3}, QString(), CampoFaturamento::Nenhum},
        {{true, 1, 3, 2, 4}, QString(), CampoFaturamento::Nenhum},
        // lookups disabled by the place: nothing asked
        {{false, 0, 0, 0, 0}, QString(), CampoFaturamento::Nenhum},
    };
    for (const Caso& c : casos) {
        const Recusa r = fRecusaFaturamento(c.e);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.e.empServMed << "/" << c.e.ctaServMed << "/" << c.e.empServMT << "/"
                                          << c.e.ctaServMT;
        EXPECT_EQ(r.campo, c.campo);
        // A company or an account not chosen is one the installation may
        // lack: the form says where it is registered.
        EXPECT_EQ(r.falta, r.mensagem.startsWith(QStringLiteral("É obrigatório"))) << r.mensagem.toStdString();
    }
    EXPECT_EQ(fCadastroFaturamento(CampoFaturamento::CtaServMT).iModulo, 20);
    EXPECT_EQ(fCadastroFaturamento(CampoFaturamento::CtaServMed).sCadastro, QStringLiteral("uma conta bancária"));
    EXPECT_EQ(fCadastroFaturamento(CampoFaturamento::EmpServMed).iModulo, 200);
    // The last charge not chosen: its "Alterar", and before it the client's
    // closing day when it has none.
    const QString vazio = QStringLiteral("É obrigatório o preenchimento do Mês e Ano da última cobrança.");
    EXPECT_EQ(fComoEscolherUltCobranca(vazio, true),
              vazio + QStringLiteral(" Clique em \"Alterar\" ao lado de \"Última Cobrança\" e escolha o mês."));
    EXPECT_TRUE(fComoEscolherUltCobranca(vazio, false).contains(QStringLiteral("dia de fechamento do cliente")));
    const QDate hoje(2024, 6, 15);
    EXPECT_EQ(fRecusaUltCobranca(true, true, QDate(), hoje),
              QStringLiteral("É obrigatório o preenchimento do Mês e Ano da última cobrança."));
    EXPECT_EQ(fRecusaUltCobranca(true, false, QDate(2024, 7, 1), hoje),
              QStringLiteral("A data da última cobrança não pode ser maior que a data do sistema."));
    EXPECT_TRUE(fRecusaUltCobranca(true, false, QDate(2024, 6, 1), hoje).isEmpty());
    // The month counts, not the day: the current month with closing day 31
    // passes on the 15th, as the server takes it.
    for (const auto& [data, recusada] : {std::pair{fDataUltCobranca(2024, 6, 31), false},
                                         std::pair{QDate(2024, 6, 30), false}, std::pair{QDate(2024, 5, 31), false},
                                         std::pair{QDate(2023, 12, 31), false}, std::pair{QDate(2024, 7, 1), true},
                                         std::pair{QDate(2025, 1, 1), true}}) {
        EXPECT_EQ(!fRecusaUltCobranca(true, false, data, hoje).isEmpty(), recusada) << data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(vemo::fUltCobrancaFutura(data, hoje), recusada) << data.toString(Qt::ISODate).toStdString();
    }
    // a picker only shown (not changed by "Alterar") is not compared with today
    EXPECT_TRUE(fRecusaUltCobranca(false, false, QDate(2024, 7, 1), hoje).isEmpty());
}

TEST(ContratosRegras, ItemRules)
{
    const QString venda = QStringLiteral("É obrigatório o preenchimento do valor de venda.");
    const QString mes = QStringLiteral("É obrigatório o preenchimento correto do mês da cobrança.");
    struct Caso {
        ItemContrato item;
        QString mensagem;
        QVariant venda, mes; // stored when accepted
    };
    const Caso casos[] = {
        // covered: the value typed becomes 0, no month
        {{0, 150.0, 5, 30.0}, QString(), 0.0, QVariant()},
        {{0, QVariant(), QVariant(), QVariant()}, QString(), 0.0, QVariant()},
        {{1, QVariant(), QVariant(), QVariant()}, venda, {}, {}},
        {{2, 0.0, QVariant(), QVariant()}, venda, {}, {}},
        {{1, 80.0, 4, 12.0}, QString(), 80.0, QVariant()}, // a fixed value forgets the month
        {{3, 900.0, 0, QVariant()}, mes, {}, {}},
        {{3, 900.0, 13, QVariant()}, mes, {}, {}},
        {{3, 900.0, QVariant(), QVariant()}, mes, {}, {}},
        {{3, 900.0, 12, 40.0}, QString(), 900.0, 12},
    };
    for (const Caso& c : casos) {
        ItemContrato item = c.item;
        const RecusaItem r = fConfirmaItem(item);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.item.tipoCobr;
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(item.vlrVenda.toDouble(), c.venda.toDouble()) << c.item.tipoCobr;
            EXPECT_EQ(item.mesCobr.isNull() || !item.mesCobr.isValid(), c.mes.isNull() || !c.mes.isValid());
            if (c.mes.isValid()) {
                EXPECT_EQ(item.mesCobr.toInt(), c.mes.toInt());
            }
            // the cost is always 0, also an item that came with the product's cost
            EXPECT_EQ(item.vlrCusto.toDouble(), 0.0);
        } else {
            EXPECT_EQ(r.campo, c.mensagem == mes ? CampoItem::MesCobr : CampoItem::VlrVenda);
            EXPECT_EQ(item.vlrVenda, c.item.vlrVenda); // a refusal leaves the item as it was
        }
    }
    for (int tipo = 0; tipo < 4; ++tipo) {
        EXPECT_EQ(fItemValorEditavel(tipo), tipo > 0);
        EXPECT_EQ(fItemMesEditavel(tipo), tipo == 3);
    }
    EXPECT_EQ(fItensTipoCobranca().value(3), QStringLiteral("Anual"));
    EXPECT_EQ(fItensMeses().first(), QStringLiteral("01"));
    EXPECT_EQ(fItensMeses().last(), QStringLiteral("12"));
}

TEST(ContratosRegras, DocumentNamesAndExtensions)
{
    EXPECT_EQ(fNomeDocumento(fPrefixoContrato(15, 240), QStringLiteral("pdf")), QStringLiteral("Contrato_15_240.pdf"));
    EXPECT_EQ(fPastaDocumentos(77), QStringLiteral("Documentos\\ID_CLI77\\Doctos_Anexo"));
    const std::pair<const char*, const char*> casos[] = {
        {"/tmp/SCAN.PDF", "pdf"}, {"/tmp/contrato.pdf", "pdf"}, {"C:/x/Foto.JPG", "jpg"}, {"/tmp/a.b.jpg", "jpg"},
        {"/tmp/scan.png", ""},    {"/tmp/scan.jpeg", ""},       {"/tmp/semextensao", ""}, {"/tmp/scan.pdf.exe", ""},
    };
    for (const auto& [arquivo, ext] : casos)
        EXPECT_EQ(fExtensaoDocumento(QString::fromLatin1(arquivo)), QString::fromLatin1(ext)) << arquivo;
}

} // namespace
