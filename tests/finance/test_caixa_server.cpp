// The reception cash desk on a real server: the attendances to pay, a
// payment of each kind with its order, receipt number, exams and billing
// link (and the slip's title), the server's refusals (a changed amount,
// another client, a payment text that does not fit, an attendance already
// paid), two workstations paying the same attendance at once, the day's
// receipts and a cancellation under its right; and the desk walked through
// as the reception does it (VEMO_CAPTURAS: a folder for the pictures).

#include "FinanceiroTestSupport.h"

#include "../config/PercursoTestSupport.h"
#include "../core/UtilTestSupport.h"
#include "../packages/PackageConnectionSupport.h"
#include "../support/PdfTexts.h"

#include "finance/UCaixaRecepcao.h"
#include "finance/UCaixaRecepcaoPgto.h"
#include "finance/UCaixaRecepcaoRegras.h"

#include "packages/support/VOSystem.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <thread>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

constexpr int kCliente = 8601;
constexpr int kFuncionario = 8602;
constexpr int kOutroCliente = 8603;
constexpr int kExame1 = 8611;
constexpr int kExame2 = 8612;
constexpr int kAtend1 = 8621;
constexpr int kAtend2 = 8622;
constexpr int kAtendOutraEmpresa = 8623;
constexpr int kConta = 86;       // company 1's collecting account
constexpr int kCarteira = 8631;  // its wallet, the slip issued by the company
constexpr int kContaCaixa = 87;  // company 1's cash account, the desk's

struct Pagamento {
    int atendimento = kAtend1;
    int cliente = kCliente;
    int local = 0;
    const char* valor = "125.50";
    const char* texto = "";
    qint16 fatura = 0;
    qint16 tipo = 0;
};

class CaixaServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        limpaPagamentos();
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Cod_Variacao, Descricao)"
                           " VALUES (%1, '001', '17', '019', 'Cobrança Simples') ON CONFLICT DO NOTHING")
                .arg(kCarteira));
        sql(QStringLiteral("UPDATE Banc_Carteiras SET Status = 0, Impr_Boleto = 0 WHERE ID_Carteira = %1").arg(kCarteira));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, Ced_Codigo, Ced_Digito, Nro_Contrato, ID_Correntista, ID_Carteira)"
                           " VALUES (%1, 1, '001', '1234', '5', '98765', '4', '445566', '7', 1234567, 1, %2)"
                           " ON CONFLICT DO NOTHING")
                .arg(kConta)
                .arg(kCarteira));
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Status = 0, Tipo_CtaBancaria = 1, ID_Carteira = %2"
                           " WHERE ID_CtaBancaria = %1")
                .arg(kConta)
                .arg(kCarteira));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, ID_Correntista) VALUES (%1, 0, 1)"
                           " ON CONFLICT DO NOTHING")
                .arg(kContaCaixa));
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Status = 0, Tipo_CtaBancaria = 0 WHERE ID_CtaBancaria = %1")
                .arg(kContaCaixa));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa, Nro_Docto, Status) VALUES"
                           " (%1, 'Metalúrgica D''Ávila Ltda', 1, 1, '11222333000181', 0),"
                           " (%2, 'Ana Souza', 0, 0, '52998224725', 0), (%3, 'Outra Cliente', 1, 1, NULL, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                           " (%1, 'Audiometria Tonal', 0), (%2, 'Hemograma Completo', 0) ON CONFLICT DO NOTHING")
                .arg(kExame1)
                .arg(kExame2));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento IN (%1, %2, %3)")
                .arg(kAtend1)
                .arg(kAtend2)
                .arg(kAtendOutraEmpresa));
        // Two walk-in attendances of company 1 and one of another company.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Cod_Senha,"
                           " Tipo_Exame, Atendimento, ID_Local) VALUES (%1, 1, %4, %5, 'A012', 2, 1, 0),"
                           " (%2, 1, %4, %5, 'A013', 8, 1, 0), (%3, 2, %4, %5, 'B001', 2, 1, 0)")
                .arg(kAtend1)
                .arg(kAtend2)
                .arg(kAtendOutraEmpresa)
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Pgto, Vlr_Exame) VALUES"
                           " (%1, %3, 1, 45.50), (%1, %4, 1, 80.00), (%2, %3, 1, 60.00), (%2, %4, 0, 99.00),"
                           " (%5, %3, 1, 10.00)")
                .arg(kAtend1)
                .arg(kAtend2)
                .arg(kExame1)
                .arg(kExame2)
                .arg(kAtendOutraEmpresa));
    }

    // No payment taken yet: no order, receipt, invoice or title of the
    // client, the exams unpaid, the receipts numbered from 1 again.
    static void limpaPagamentos()
    {
        sql(QStringLiteral("DELETE FROM NF_Itens WHERE ID_NF IN (SELECT ID_NF FROM NF WHERE ID_Cliente = %1)")
                .arg(kCliente));
        sql(QStringLiteral("DELETE FROM Ped_Fatura"));
        sql(QStringLiteral("DELETE FROM NF WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Ped_Caixa"));
        sql(QStringLiteral("UPDATE Atend_Exames SET ID_Pedido = NULL"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE Orig_Registro = 2"));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Nro_Seq WHERE Campo = 'ID_ReciboCaixa'"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kContaCaixa));
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kContaCaixa));
    }

    // The payment's order, or the server's refusal as text.
    std::variant<int, QString> paga(const Pagamento& p, remote::RemoteConnection* conexao = nullptr)
    {
        try {
            return TDMComercialClient(conexao ? conexao : dm.SQLConn)
                .fPgto_Caixa(1, p.cliente, p.atendimento, p.local, 1, QString::fromLatin1(p.valor),
                             QString::fromLatin1(p.texto), p.fatura, p.tipo, 0);
        } catch (const Exception& e) {
            return e.message();
        }
    }

    static int pedido(const std::variant<int, QString>& r)
    {
        if (const QString* erro = std::get_if<QString>(&r))
            ADD_FAILURE() << erro->toStdString();
        return std::holds_alternative<int>(r) ? std::get<int>(r) : 0;
    }

    static QString recusa(const std::variant<int, QString>& r)
    {
        if (std::holds_alternative<int>(r))
            ADD_FAILURE() << "accepted: order " << std::get<int>(r);
        return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QString();
    }

    // The company's invoice settings and a client whose ISS is withheld.
    static void configuraNF()
    {
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao,"
                           " Pct_Aliquota) VALUES (8601, 1, '4.03', 'Medicina do trabalho', 5) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 8601, Pct_IR = 1.5, Vlr_IR = 10, Vlr_Contrib = 5000"
                           " WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (%1) ON CONFLICT DO NOTHING").arg(kCliente));
        sql(QStringLiteral("UPDATE Cli_AD SET Deducao_ISS = 0, Deducao_IR = 0, Deducao_PCC = 0, Deducao_INSS = 1"
                           " WHERE ID_Cliente = %1")
                .arg(kCliente));
    }

    DataPacket aPagar() { return TDMComercialClient(dm.SQLConn).fAbri_CaixaRecepcao(1).decode(); }

    // Cancels the receipt of the order as the desk does (the day's receipts
    // of today); answers the server's refusal, empty when cancelled.
    QString cancelaRecibo(int iPedido)
    {
        QStringList erros;
        ClientDataSet dia;
        dia.SetRemoteServer(dm.DMComercial);
        dia.SetProviderName(QStringLiteral("DspPed_CaixaDia"));
        dia.OnReconcileError = [&erros](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            erros << e.message;
        };
        dia.FetchParams();
        dia.ParamByName(QStringLiteral("ID_Empresa")).value = 1;
        dia.ParamByName(QStringLiteral("Dta_Cad")).value = QDate::currentDate();
        dia.Open();
        if (!dia.Locate(QStringLiteral("ID_Pedido"), iPedido))
            return QStringLiteral("receipt not listed");
        dia.Edit();
        dia.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
        dia.Post();
        if (dia.ApplyUpdates(0) > 0)
            return erros.isEmpty() ? QStringLiteral("refused") : erros.join(u'|');
        return {};
    }
};

int coluna(const DataPacket& p, const char* nome)
{
    for (int i = 0; i < int(p.fields.size()); ++i) {
        if (p.fields[size_t(i)].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TEST_F(CaixaServidor, TheDeskListsTheCompanysAttendancesWithWhatIsLeftToPay)
{
    const DataPacket p = aPagar();
    ASSERT_EQ(p.rows.size(), 2u);
    const int id = coluna(p, "ID_Atendimento");
    const int total = coluna(p, "Vlr_Total");
    ASSERT_GE(id, 0);
    ASSERT_GE(total, 0);
    EXPECT_EQ(p.rows[0][size_t(id)].toInt(), kAtend1);
    EXPECT_EQ(fCentavos(p.rows[0][size_t(total)].value<Currency>()), 12550);
    // Only the exams left to the desk count.
    EXPECT_EQ(fCentavos(p.rows[1][size_t(total)].value<Currency>()), 6000);
    for (const char* c : {"Nome_Cliente", "Nome_Funcionario", "Cod_Senha", "Tipo_Exame", "Atendimento", "ID_Local"})
        EXPECT_GE(coluna(p, c), 0) << c;

    ASSERT_GT(pedido(paga({})), 0);
    const DataPacket depois = aPagar();
    ASSERT_EQ(depois.rows.size(), 1u);
    EXPECT_EQ(depois.rows[0][size_t(id)].toInt(), kAtend2);
}

// Each kind writes its order, its payment row with what the kind carries,
// the exams' link, the billing link; only the slip leaves a receivable
// title, in the billing's batch. Receipts are numbered one after the other.
TEST_F(CaixaServidor, EachKindOfPaymentWritesItsOrderAndReceipt)
{
    struct Caso {
        const char* nome;
        qint16 tipo;
        const char* texto;
        const char* linha;    // Ped_Caixa's kind columns as text
        const char* parcela;  // the title's instalment: status|drawn on|settled on|amount taken
        const char* caixa;    // the desk account's balance today after it
    } casos[] = {
        {"cash", 0, "", "0|||||", "1|87|87|125.50", "125.50"},
        {"credit card in 3 instalments", 2, "6;0;3;004512;", "2|||6|0|3", "1|87|87|125.50", "251.00"},
        {"cheque", 3, "237;850011;", "3|237|850011|||", "1|87|87|125.50", "376.50"},
        {"slip", 1, "", "1|||||", "0|86||0.00", "376.50"},
    };
    int recibo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM Ped_Caixa"));
        sql(QStringLiteral("DELETE FROM Ped_Fatura"));
        sql(QStringLiteral("UPDATE Atend_Exames SET ID_Pedido = NULL"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE Orig_Registro = 2"));
        Pagamento p;
        p.tipo = c.tipo;
        p.texto = c.texto;
        const int ped = pedido(paga(p));
        ASSERT_GT(ped, 0);
        ++recibo;
        const QString onde = QStringLiteral("ID_Empresa = 1 AND ID_Pedido = %1").arg(ped);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Pedido, Orig_Registro, Situacao, Vlr_Total,"
                                          " ID_Cliente, Dta_Cad = CURRENT_DATE) FROM Pedidos WHERE %1")
                               .arg(onde))
                      .toString(),
                  QStringLiteral("4|2|0|125.50|%1|t").arg(kCliente));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(Tipo_Pgto, '|', Cheq_Banco, '|', Cheq_Numero, '|',"
                                          " Cartao_Bandeira, '|', Cartao_Pgto, '|', Cartao_Parcelas) FROM Ped_Caixa"
                                          " WHERE %1")
                               .arg(onde))
                      .toString(),
                  QString::fromLatin1(c.linha));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Recibo FROM Ped_Caixa WHERE %1").arg(onde)).toInt(), recibo);
        EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido = %1").arg(ped)), 2);
        EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Atendimento = %1 AND ID_Pedido IS NULL")
                                                             .arg(kAtend2)),
                  2);
        EXPECT_EQ(linhas(QStringLiteral("Ped_Fatura"), onde), 1);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat(TP.Status, '|', TP.ID_CtaOrigem, '|', TP.ID_CtaOperacao,"
                                          " '|', TP.Vlr_Operacao), ' ') FROM Tit_Parcelas TP JOIN Titulos T"
                                          " ON T.ID_Titulo = TP.ID_Titulo WHERE T.ID_Pessoa = %1 AND TP.Vlr_Parcela = 125.50"
                                          " AND TP.ID_LoteFatura = (SELECT ID_LoteFatura FROM Ped_Fatura WHERE %2)")
                               .arg(kCliente)
                               .arg(onde))
                      .toString(),
                  QString::fromLatin1(c.parcela));
        // The money taken at the desk is in the desk's account.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo::text FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1"
                                          " AND Dta_Saldo = CURRENT_DATE").arg(kContaCaixa))
                      .toString(),
                  QString::fromLatin1(c.caixa));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT sum(Vlr_Movimento)::text FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1"
                                          " AND Operacao = '+'").arg(kContaCaixa))
                      .toString(),
                  QString::fromLatin1(c.caixa));
        if (c.tipo == 2) {
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Cartao_Aut FROM Ped_Caixa WHERE %1").arg(onde)).toDouble(), 4512.0);
        }
    }
}

// Without an active cash account the money taken at the desk would reach no
// account: cash, card and cheque are refused with what to do, nothing is
// written, and a slip is still taken.
TEST_F(CaixaServidor, WithoutACashAccountOnlyASlipIsTaken)
{
    sql(QStringLiteral("UPDATE Cta_Bancarias SET Status = 1 WHERE ID_CtaBancaria = %1").arg(kContaCaixa));
    for (const auto& [tipo, texto] : {std::pair<qint16, const char*>{0, ""}, {2, "6;0;3;004512;"}, {3, "237;850011;"}}) {
        Pagamento p;
        p.tipo = tipo;
        p.texto = texto;
        EXPECT_TRUE(recusa(paga(p)).contains(QStringLiteral("não tem conta caixa ativa"))) << tipo;
    }
    EXPECT_EQ(linhas(QStringLiteral("Ped_Caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa = %1").arg(kCliente)), 0);
    Pagamento boleto;
    boleto.tipo = 1;
    EXPECT_GT(pedido(paga(boleto)), 0);
}

// A billed payment issues its service invoice with the invoicing's taxes
// (ISS withheld by this client, IR below the company's threshold, PCC below
// its base), one line per exam, the billing link to it and a title of the
// net amount.
TEST_F(CaixaServidor, ABilledPaymentIssuesItsInvoiceWithTheTaxes)
{
    configuraNF();
    Pagamento p;
    p.fatura = 1;
    const int ped = pedido(paga(p));
    ASSERT_GT(ped, 0);
    // ISS 5 % of 125,50 = 6,275 -> 6,28; IR 1,88 is not above 10,00.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Vlr_Total, Vlr_ISS, Vlr_IR, Vlr_PIS, Vlr_INSS, Vlr_Liquido,"
                                      " Deducao_ISS, Deducao_INSS) FROM NF WHERE ID_Empresa = 1 AND ID_Pedido = %1")
                           .arg(ped))
                  .toString(),
              QStringLiteral("125.50|6.28|0.00|0.00|0.00|119.22|0|1"));
    EXPECT_EQ(linhas(QStringLiteral("NF_Itens"), QStringLiteral("ID_Pedido = %1").arg(ped)), 2);
    EXPECT_EQ(linhas(QStringLiteral("Ped_Fatura PF JOIN NF ON NF.ID_NF = PF.ID_NF"),
                     QStringLiteral("PF.ID_Pedido = %1 AND PF.Tipo_Fatura = 1").arg(ped)),
              1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(Tipo_Pedido, '|', Tipo_Fatura) FROM Pedidos WHERE ID_Empresa = 1"
                                      " AND ID_Pedido = %1")
                           .arg(ped))
                  .toString(),
              QStringLiteral("2|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT TP.Vlr_Parcela FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo ="
                                      " TP.ID_Titulo WHERE T.ID_Pessoa = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("119.22"));
}

// Refusals leave nothing written: the attendance stays to be paid.
TEST_F(CaixaServidor, TheServerRefusesWhatTheDeskDidNotShow)
{
    struct Caso {
        const char* nome;
        Pagamento p;
        const char* contem;
    } casos[] = {
        {"an amount that is no longer the exams' total", {kAtend1, kCliente, 0, "100.00"}, "é R$ 125,50, não R$ 100,00"},
        {"an amount in another form", {kAtend1, kCliente, 0, "1.125,50"}, "não é um valor válido"},
        {"another client", {kAtend1, kOutroCliente}, "não são os mostrados no caixa"},
        {"another site", {kAtend1, kCliente, 77}, "não são os mostrados no caixa"},
        {"an attendance of another company", {kAtendOutraEmpresa, kCliente, 0, "10.00"}, "não existe nesta unidade"},
        {"a card without authorisation", {kAtend1, kCliente, 0, "125.50", "1;0;1;;", 0, 2}, "incompletos ou inválidos"},
        {"a cheque text on cash", {kAtend1, kCliente, 0, "125.50", "237;1;", 0, 0}, "incompletos ou inválidos"},
        {"an unknown kind", {kAtend1, kCliente, 0, "125.50", "", 0, 5}, "Forma de pagamento desconhecida"},
        {"an unknown billing kind", {kAtend1, kCliente, 0, "125.50", "", 2, 0}, "Tipo de faturamento desconhecido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString erro = recusa(paga(c.p));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.contem))) << erro.toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Ped_Caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("Orig_Registro = 2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido IS NOT NULL")), 0);
    EXPECT_EQ(aPagar().rows.size(), 2u);
}

// A payment confirmed again (its first answer lost on the way, or a second
// click) is refused with the receipt the first one issued.
TEST_F(CaixaServidor, AnAttendanceIsPaidOnce)
{
    const int ped = pedido(paga({}));
    ASSERT_GT(ped, 0);
    const QString erro = recusa(paga({}));
    EXPECT_TRUE(erro.contains(QStringLiteral("já foi pago no caixa (recibo nº 1)"))) << erro.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Ped_Caixa")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("Orig_Registro = 2")), 1);
}

// Two workstations paying the same attendance at the same moment: one
// payment, one refusal.
TEST_F(CaixaServidor, TwoWorkstationsPayingTheSameAttendanceChargeOnce)
{
    for (int rodada = 0; rodada < 5; ++rodada) {
        SCOPED_TRACE(rodada);
        sql(QStringLiteral("DELETE FROM Ped_Caixa"));
        sql(QStringLiteral("DELETE FROM Ped_Fatura"));
        sql(QStringLiteral("UPDATE Atend_Exames SET ID_Pedido = NULL"));
        sql(QStringLiteral("DELETE FROM Pedidos WHERE Orig_Registro = 2"));
        std::variant<int, QString> resultados[2];
        remote::RemoteConnection conexoes[2];
        for (remote::RemoteConnection& c : conexoes)
            conecta(c);
        std::vector<std::thread> estacoes;
        for (int e = 0; e < 2; ++e)
            estacoes.emplace_back([this, e, &resultados, &conexoes] { resultados[e] = paga({}, &conexoes[e]); });
        for (std::thread& t : estacoes)
            t.join();
        int pagos = 0;
        for (const auto& r : resultados) {
            if (std::holds_alternative<int>(r))
                pagos += std::get<int>(r) > 0;
            else
                EXPECT_TRUE(std::get<QString>(r).contains(QStringLiteral("já foi pago")))
                    << std::get<QString>(r).toStdString();
        }
        EXPECT_EQ(pagos, 1);
        EXPECT_EQ(linhas(QStringLiteral("Ped_Caixa")), 1);
        EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido IS NOT NULL")), 2);
    }
}

// The day's receipts: a cancellation records the logged user and the
// server's date whatever the row says; a receipt is cancelled once, and
// nothing else of it changes.
TEST_F(CaixaServidor, AReceiptIsCancelledOnceByWhoMayCancel)
{
    ASSERT_GT(pedido(paga({})), 0);
    QStringList erros;
    // The day's receipts as a workstation reads them.
    const auto estacao = [&erros](ClientDataSet& dia, RemoteProviderConnection* servidor) {
        dia.SetRemoteServer(servidor);
        dia.SetProviderName(QStringLiteral("DspPed_CaixaDia"));
        dia.OnReconcileError = [&erros](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            erros << e.message;
        };
        dia.Close();
        if (dia.params().isEmpty())
            dia.FetchParams();
        dia.ParamByName(QStringLiteral("ID_Empresa")).value = 1;
        dia.ParamByName(QStringLiteral("Dta_Cad")).value = QDate::currentDate();
        dia.Open();
    };
    const auto cancela = [](ClientDataSet& dia, const QVariant& usuario, const QVariant& data) {
        dia.Edit();
        dia.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
        dia.FieldByName(QStringLiteral("ID_Usu_Canc"))->SetValue(usuario);
        dia.FieldByName(QStringLiteral("Dta_Canc"))->SetValue(data);
        dia.Post();
        return dia.ApplyUpdates(0);
    };
    ClientDataSet dia;
    ClientDataSet outra;
    estacao(dia, dm.DMComercial);
    estacao(outra, dm.DMComercial);
    ASSERT_EQ(dia.RecordCount(), 1);
    EXPECT_EQ(dia.FieldByName(QStringLiteral("Nome_Funcionario"))->AsString(), QStringLiteral("Ana Souza"));

    // Something else than the state: refused.
    dia.Edit();
    dia.FieldByName(QStringLiteral("Tipo_Fatura"))->SetAsInteger(1);
    dia.Post();
    EXPECT_GT(dia.ApplyUpdates(0), 0);
    EXPECT_TRUE(erros.join(u'|').contains(QStringLiteral("só pode ser cancelado"))) << erros.join(u'|').toStdString();
    dia.CancelUpdates();

    // The user and the date are the server's, whatever the row says.
    ASSERT_EQ(cancela(dia, 999, QDate(2020, 1, 1)), 0) << erros.join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(Situacao, '|', ID_Usu_Canc, '|', Dta_Canc = CURRENT_DATE)"
                                      " FROM Pedidos WHERE Orig_Registro = 2"))
                  .toString(),
              QStringLiteral("1|%1|t").arg(vemo::testing::TestServer::testUserId()));

    // Another workstation that still shows it issued cannot cancel it again.
    erros.clear();
    EXPECT_GT(cancela(outra, 1, QDate::currentDate()), 0);
    EXPECT_TRUE(erros.join(u'|').contains(QStringLiteral("já está cancelado"))) << erros.join(u'|').toStdString();

    // A cashier without resource 1 of the desk cannot cancel.
    sql(QStringLiteral("UPDATE Pedidos SET Situacao = 0, ID_Usu_Canc = NULL, Dta_Canc = NULL WHERE Orig_Registro = 2"));
    entraComoUsuario(8691, QStringLiteral("Caixa Sem Cancelamento"), 2, QStringLiteral("caixa86"),
                     QStringLiteral("c4ixa86"), [] {
                         direitosModulo(8691, 4, 327, {0, 0, 0, 0, 0}, 1, {1, 1, 1, 1, 1});
                     });
    ClientDataSet caixa;
    estacao(caixa, dm.DMComercial);
    ASSERT_EQ(caixa.RecordCount(), 1);
    erros.clear();
    EXPECT_GT(cancela(caixa, 8691, QDate::currentDate()), 0);
    EXPECT_TRUE(erros.join(u'|').contains(QStringLiteral("permissão"))) << erros.join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao FROM Pedidos WHERE Orig_Registro = 2")).toInt(), 0);
}

// A slip is drawn on the company's collecting account: its instalment
// carries the account and the wallet the slip run prints it with. Without
// such an account a payment by slip is refused and nothing is written.
TEST_F(CaixaServidor, ASlipPaymentIsDrawnOnTheCompanysCollectingAccount)
{
    sql(QStringLiteral("UPDATE Cta_Bancarias SET Status = 1 WHERE ID_Correntista = 1 AND ID_CtaBancaria <> %1")
            .arg(kConta));
    struct Caso {
        const char* nome;
        const char* ajuste;
        bool aceito;
    } casos[] = {
        {"an active account whose wallet's slip the company issues", "SELECT 1", true},
        {"the account deactivated", "UPDATE Cta_Bancarias SET Status = 1 WHERE ID_CtaBancaria = 86", false},
        {"a cash account", "UPDATE Cta_Bancarias SET Tipo_CtaBancaria = 0, Cod_Banco = NULL WHERE ID_CtaBancaria = 86",
         false},
        {"the account without a wallet", "UPDATE Cta_Bancarias SET ID_Carteira = NULL WHERE ID_CtaBancaria = 86", false},
        {"the wallet's slip issued by the bank", "UPDATE Banc_Carteiras SET Impr_Boleto = 1 WHERE ID_Carteira = 8631",
         false},
        {"the wallet deactivated", "UPDATE Banc_Carteiras SET Status = 1 WHERE ID_Carteira = 8631", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpaPagamentos();
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Status = 0, Tipo_CtaBancaria = 1, Cod_Banco = '001',"
                           " ID_Carteira = %2 WHERE ID_CtaBancaria = %1")
                .arg(kConta)
                .arg(kCarteira));
        sql(QStringLiteral("UPDATE Banc_Carteiras SET Status = 0, Impr_Boleto = 0 WHERE ID_Carteira = %1").arg(kCarteira));
        sql(QString::fromLatin1(c.ajuste));
        Pagamento p;
        p.tipo = 1;
        const auto r = paga(p);
        if (!c.aceito) {
            EXPECT_TRUE(recusa(r).contains(QStringLiteral("conta bancária de cobrança"))) << recusa(r).toStdString();
            EXPECT_EQ(linhas(QStringLiteral("Ped_Caixa")), 0);
            EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa = %1").arg(kCliente)), 0);
            continue;
        }
        ASSERT_GT(pedido(r), 0);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', TP.ID_CtaOrigem, TP.ID_Carteira, TP.Status,"
                                          " TP.Vlr_Parcela) FROM Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo ="
                                          " TP.ID_Titulo WHERE T.ID_Pessoa = %1")
                               .arg(kCliente))
                      .toString(),
                  QStringLiteral("%1|%2|0|125.50").arg(kConta).arg(kCarteira));
    }
}

// A cancelled receipt voids its payment in the same apply: the attendance is
// back at the desk with its exams unpaid and can be paid again (a new
// receipt, which is then the one that counts), the open instalment of its
// title is cancelled (a settled one stays), an invoice stays issued, and the
// cancelled receipt keeps the exams it paid for the closing.
TEST_F(CaixaServidor, ACancelledReceiptVoidsItsPayment)
{
    configuraNF();
    struct Caso {
        const char* nome;
        qint16 tipo;
        const char* texto;
        qint16 fatura;
        bool quitada;        // the instalment settled before the cancellation
        const char* parcela; // the title's instalment after it: Status (empty: no title)
        int notas;           // issued invoices left
        const char* caixa;   // the desk account's movements after it
    } casos[] = {
        {"cash: its settlement reversed", 0, "", 0, false, "2", 0, "+125.50 -125.50"},
        {"slip", 1, "", 0, false, "2", 0, ""},
        {"slip already paid at the bank: refused", 1, "", 0, true, "1", 0, ""},
        {"billed card: its settlement reversed", 2, "6;0;3;004512;", 1, false, "2", 1, "+125.50 -125.50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpaPagamentos();
        Pagamento p;
        p.tipo = c.tipo;
        p.texto = c.texto;
        p.fatura = c.fatura;
        const int ped = pedido(paga(p));
        ASSERT_GT(ped, 0);
        const QString titulos = QStringLiteral("Tit_Parcelas TP JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo");
        const QString doCliente = QStringLiteral("T.ID_Pessoa = %1").arg(kCliente);
        if (c.quitada)
            sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 1 WHERE ID_Titulo IN (SELECT ID_Titulo FROM Titulos"
                               " WHERE ID_Pessoa = %1)")
                    .arg(kCliente));
        ASSERT_EQ(aPagar().rows.size(), 1u);

        if (c.quitada) {
            // The slip's money is in the account: the receipt stays, and the
            // attendance is not charged again.
            const QString recusa = cancelaRecibo(ped);
            EXPECT_TRUE(recusa.contains(QStringLiteral("já foi paga e baixada. Estorne a baixa"))) << recusa.toStdString();
            EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(P.Situacao, '|', PC.Situacao) FROM Pedidos P JOIN Ped_Caixa PC"
                                              " ON PC.ID_Empresa = P.ID_Empresa AND PC.ID_Pedido = P.ID_Pedido"
                                              " WHERE P.ID_Pedido = %1")
                                   .arg(ped))
                          .toString(),
                      QStringLiteral("0|0"));
            EXPECT_EQ(aPagar().rows.size(), 1u);
            EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido = %1").arg(ped)), 2);
            continue;
        }
        ASSERT_EQ(cancelaRecibo(ped), QString());
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(P.Situacao, '|', PC.Situacao) FROM Pedidos P JOIN Ped_Caixa PC"
                                          " ON PC.ID_Empresa = P.ID_Empresa AND PC.ID_Pedido = P.ID_Pedido"
                                          " WHERE P.ID_Pedido = %1")
                               .arg(ped))
                      .toString(),
                  QStringLiteral("1|1"));
        // Back at the desk, at the exams' total.
        const DataPacket lista = aPagar();
        ASSERT_EQ(lista.rows.size(), 2u);
        EXPECT_EQ(lista.rows[0][size_t(coluna(lista, "ID_Atendimento"))].toInt(), kAtend1);
        EXPECT_EQ(fCentavos(lista.rows[0][size_t(coluna(lista, "Vlr_Total"))].value<Currency>()), 12550);
        EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido IS NOT NULL")), 0);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(string_agg(TP.Status::text, ','), '') FROM %1 WHERE %2")
                               .arg(titulos, doCliente))
                      .toString(),
                  QString::fromLatin1(c.parcela));
        // The money taken at the desk left the desk's account with the
        // cancellation; the account's history keeps both movements.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(string_agg(Operacao || Vlr_Movimento, ' ' ORDER BY ID_Movimento),"
                                          " '') FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kContaCaixa))
                      .toString(),
                  QString::fromLatin1(c.caixa));
        if (*c.caixa) {
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo::text FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1"
                                              " AND Dta_Saldo = CURRENT_DATE").arg(kContaCaixa))
                          .toString(),
                      QStringLiteral("0.00"));
        }
        if (QByteArray(c.parcela) == "2") {
            EXPECT_EQ(linhas(titulos, doCliente + QStringLiteral(" AND TP.Dta_Canc = CURRENT_DATE AND TP.ID_Usu_Canc = %1"
                                                                 " AND T.Status = 1")
                                          .arg(vemo::testing::TestServer::testUserId())),
                      1);
        }
        EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Cliente = %1 AND Situacao = 0").arg(kCliente)),
                  c.notas);
        // The closing still lists the cancelled receipt with its two exams.
        const auto fechamento = [this] {
            ClientDataSet d;
            abreProvedor(d, dm.DMComercial, QStringLiteral("DspFecha_Caixa"), {1, QDate::currentDate()});
            return d.RecordCount();
        };
        EXPECT_EQ(fechamento(), 2);

        // Paid again: receipt 2, which now makes the attendance paid.
        const int outro = pedido(paga(p));
        ASSERT_GT(outro, 0);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Recibo FROM Ped_Caixa WHERE ID_Pedido = %1").arg(outro)).toInt(), 2);
        EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Pedido = %1").arg(outro)), 2);
        EXPECT_TRUE(recusa(paga(p)).contains(QStringLiteral("já foi pago no caixa (recibo nº 2)")));
        EXPECT_EQ(fechamento(), 4);
    }
}

void captura(QWidget& w, const char* nome)
{
    const QByteArray pasta = qgetenv("VEMO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    w.grab().save(QString::fromLocal8Bit(pasta) + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

// The reception's walk: two attendances at the desk; the first paid by
// credit card in 3 instalments, the second by slip; the day's receipts with
// the summary; the first receipt cancelled and the summary moved by its
// amount.
TEST_F(CaixaServidor, TheReceptionWalksThroughTheDesk)
{
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 100}};
    empresa.rows = {{1, QStringLiteral("Clínica Vemo Centro")}};
    dm.CdsEmpConn->SetData(empresa);
    TFrmCaixaRecepcao f;
    f.resize(1366, 740);
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.CdsCaixaRecepcao->RecordCount(), 2);
    EXPECT_TRUE(f.BtnReciboPgto->isEnabled());
    EXPECT_EQ(f.EdEmpresa->text(), QStringLiteral("Metalúrgica D'Ávila Ltda"));
    EXPECT_EQ(f.EdEstabelecimento->text(), QStringLiteral("Metalúrgica D'Ávila Ltda (0)"));
    EXPECT_EQ(f.EdTipo_Exame->text(), QStringLiteral("Admissional"));
    EXPECT_EQ(f.EdAtendimento->text(), QStringLiteral("Avulso"));
    captura(f, "caixa_1_atendimentos");

    // The card payment: the panel shows for the kind; a missing authorisation
    // is asked for; then confirmed.
    int dialogos = 0;
    {
        ModalScope modal([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmCaixaRecepcaoPgto*>(d);
            if (!p)
                return int(mrCancel);
            ++dialogos;
            p->show();
            QApplication::processEvents();
            EXPECT_EQ(p->LbVlr_Total->text(), QStringLiteral("R$ 125,50"));
            EXPECT_FALSE(p->PnlCartao->isVisible());
            p->DBRgpTipo_Pgto->findChildren<QRadioButton*>().value(2)->click();
            QApplication::processEvents();
            EXPECT_TRUE(p->PnlCartao->isVisible());
            EXPECT_FALSE(p->PnlCheque->isVisible());
            p->DBEdCartao_Parcelas->setText(QStringLiteral("3"));
            p->DBEdCartao_Aut->clear();
            p->BtnConfirmar->click();
            EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("número da autorização")));
            EXPECT_EQ(p->IdPedido(), 0);
            p->DBEdCartao_Aut->setText(QStringLiteral("004512"));
            captura(*p, "caixa_2_pagamento_cartao");
            log.answer(mbYes);
            p->BtnConfirmar->click();
            EXPECT_GT(p->IdPedido(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(p->BtnReciboPgto->isEnabled());
            EXPECT_FALSE(p->BtnEmitirBoleto->isEnabled());
            EXPECT_FALSE(p->BtnConfirmar->isEnabled());
            EXPECT_EQ(p->CdsPed_Caixa->FieldByName(QStringLiteral("ID_Recibo"))->AsInteger(), 1);
            captura(*p, "caixa_3_pago_cartao");
            return int(mrCancel);
        });
        f.BtnReciboPgto->click();
    }
    EXPECT_EQ(dialogos, 1);
    ASSERT_EQ(f.CdsCaixaRecepcao->RecordCount(), 1);
    EXPECT_EQ(f.EdTipo_Exame->text(), QStringLiteral("Complemetares"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(Tipo_Pgto, '|', Cartao_Parcelas, '|', Cartao_Pgto) FROM Ped_Caixa"
                                      " WHERE ID_Atendimento = %1")
                           .arg(kAtend1))
                  .toString(),
              QStringLiteral("2|3|0"));

    // The slip payment leaves the slip button enabled.
    {
        ModalScope modal([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmCaixaRecepcaoPgto*>(d);
            if (!p)
                return int(mrCancel);
            p->show();
            QApplication::processEvents();
            p->DBRgpTipo_Pgto->findChildren<QRadioButton*>().value(1)->click();
            log.answer(mbYes);
            p->BtnConfirmar->click();
            EXPECT_GT(p->IdPedido(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(p->BtnEmitirBoleto->isEnabled());
            EXPECT_GT(p->CdsPed_Caixa->FieldByName(QStringLiteral("ID_Titulo"))->AsInteger(), 0);
            return int(mrCancel);
        });
        f.BtnReciboPgto->click();
    }
    EXPECT_EQ(f.CdsCaixaRecepcao->RecordCount(), 0);
    EXPECT_FALSE(f.BtnReciboPgto->isEnabled());

    // The day's receipts.
    f.PgCCaixaRecepcao->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(f.MonthCalendar1->maximumDate(), f.DataTrabalho());
    ASSERT_EQ(f.CdsPed_CaixaDia->RecordCount(), 2);
    EXPECT_EQ(f.EdQtdEmitidos->text(), QStringLiteral("2"));
    EXPECT_EQ(f.EdVlrEmitidos->text(), QStringLiteral("R$ 185,50"));
    EXPECT_EQ(f.EdVlrTotal->text(), QStringLiteral("R$ 185,50"));
    EXPECT_EQ(f.EdQtdCancelados->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.BtnCanc_Recibo->isEnabled());
    EXPECT_TRUE(f.BtnImp_Fechamento->isEnabled());
    f.CdsPed_CaixaDia->First();
    EXPECT_EQ(f.CdsPed_CaixaDia->FieldByName(QStringLiteral("Tipo_PgtoCalc"))->AsString(), QStringLiteral("Cartão"));
    captura(f, "caixa_4_movimento");

    // Cancel the first receipt: asked first, then the summary moves.
    log.answer(mbNo);
    f.BtnCanc_Recibo->click();
    EXPECT_EQ(f.EdQtdCancelados->text(), QStringLiteral("0"));
    log.answer(mbYes);
    f.BtnCanc_Recibo->click();
    EXPECT_EQ(f.EdQtdCancelados->text(), QStringLiteral("1")) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(f.EdVlrCancelados->text(), QStringLiteral("R$ 125,50"));
    EXPECT_EQ(f.EdQtdTotal->text(), QStringLiteral("1"));
    EXPECT_EQ(f.EdVlrTotal->text(), QStringLiteral("R$ 60,00"));
    EXPECT_EQ(f.EdQtdEmitidos->text(), QStringLiteral("2"));
    EXPECT_FALSE(f.BtnCanc_Recibo->isEnabled());
    EXPECT_FALSE(f.BtnReimp_Recibo->isEnabled());
    EXPECT_EQ(f.DBEdDta_Canc->text(), f.DataTrabalho().toString(QStringLiteral("dd/MM/yyyy")));
    captura(f, "caixa_5_cancelado");

    // A reload shows the same figures.
    f.MonthCalendar1Click(f.DataTrabalho());
    EXPECT_EQ(f.EdVlrCancelados->text(), QStringLiteral("R$ 125,50"));
    EXPECT_EQ(f.EdVlrTotal->text(), QStringLiteral("R$ 60,00"));
    // A day without receipts: zeros, the three buttons off.
    f.MonthCalendar1Click(f.DataTrabalho().addDays(-400));
    EXPECT_EQ(f.EdQtdEmitidos->text(), QStringLiteral("0"));
    EXPECT_EQ(f.EdVlrTotal->text(), QStringLiteral("R$ 0,00"));
    EXPECT_FALSE(f.BtnReimp_Recibo->isEnabled());
    EXPECT_FALSE(f.BtnImp_Fechamento->isEnabled());
    f.close();
}

// The reception's day from the main window at 1366x768 (VEMO_CAPTURAS/86:
// the pictures): "Caixa Recepção" lists the two walk-in attendances; the
// first is paid by credit card in 3 instalments and its receipt printed from
// the dialog (the PDF read back); the second is paid by slip and the slip
// previewed; in "Movimento do Caixa" the card receipt is cancelled ("Quem
// Cancelou" names the cashier at once) and "Imprimir Fechamento" prints the
// issued and the cancelled receipts apart.
TEST_F(CaixaServidor, TheReceptionsDayFromTheMainWindow)
{
    // The packages of this build on the suite's server; the printer a PDF file.
    QTemporaryDir pasta;
    const QString appPath = packs::gsAppPath;
    packs::gsAppPath = pasta.path() + u'/';
    const auto& servidor = vemo::testing::TestServer::shared();
    packagetest::writeConnectionFile(packs::gsAppPath, {{QStringLiteral("HostPack"), servidor.host()},
                                                        {QStringLiteral("PortPack"), QString::number(servidor.port())}});
    const QString pdf = pasta.path() + QStringLiteral("/impresso.pdf");
    SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("PDF")}; }, [] { return QStringLiteral("PDF"); },
                                   [pdf](QPrinter& printer, const QString&) {
                                       printer.setOutputFormat(QPrinter::PdfFormat);
                                       printer.setOutputFileName(pdf);
                                   }});
    const auto restaura = qScopeGuard([appPath] {
        SetPrinterSource({}, {});
        packs::gsAppPath = appPath;
    });
    sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110', Tipo_Pessoa = 1, Endereco = 'Paulista',"
                       " End_Nro = '1000', Bairro = 'Bela Vista', Cep = '01310100', UF = 'SP', Cod_Municipio = 3550308"
                       " WHERE ID_Pessoa = 1"));
    fCriaSupervisor(8692, QStringLiteral("Rita Recepção"), QStringLiteral("rita86"), QStringLiteral("R3cepc4o86"));
    RespostaLogin rita{QStringLiteral("rita86"), QStringLiteral("R3cepc4o86")};
    auto frm = fIniciaPrograma(rita);
    dm.SQLConnQRTN->SetTag(1);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);

    const char* const kPasta = "86";
    bool balcao = false;
    QStringList previas;   // the previews' titles, in order
    QStringList impressos; // the text of each PDF printed from a preview
    int paginasBoleto = 0;
    int pagamento = 0;     // 1: by card, 2: by slip
    // A preview: pictured; the slip's is looked at and closed, the packages'
    // printed to the PDF printer and read back.
    const auto previa = [&](ReportPreview* v) {
        previas << v->windowTitle();
        v->show();
        v->resize(kLarguraTela, kAlturaSobBarra);
        const QString nome = QStringLiteral("previa-%1").arg(previas.size());
        vemo::test::captura(v, kPasta, nome.toLatin1().constData());
        if (pagamento == 2 && previas.size() == 2) {
            paginasBoleto = int(v->Pages().size());
            return int(mrCancel);
        }
        QFile::remove(pdf);
        v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
        impressos << PaginasPdf(pdf).join(u' ');
        return int(mrCancel);
    };
    // The payment dialog: card in 3 instalments, then the receipt; or slip,
    // then the slip.
    const auto paga = [&](TFrmCaixaRecepcaoPgto* p) {
        p->show();
        QApplication::processEvents();
        if (pagamento == 1) {
            p->DBRgpTipo_Pgto->findChildren<QRadioButton*>().value(2)->click();
            p->DBEdCartao_Parcelas->setText(QStringLiteral("3"));
            p->DBEdCartao_Aut->setText(QStringLiteral("004512"));
        } else {
            p->DBRgpTipo_Pgto->findChildren<QRadioButton*>().value(1)->click();
        }
        log.answer(mbYes);
        p->BtnConfirmar->click();
        EXPECT_GT(p->IdPedido(), 0) << log.texts().join(u'|').toStdString();
        vemo::test::captura(p, kPasta, pagamento == 1 ? "02-pago-cartao" : "04-pago-boleto");
        if (pagamento == 1) {
            EXPECT_FALSE(p->BtnEmitirBoleto->isEnabled());
            p->BtnReciboPgto->click();
        } else {
            EXPECT_TRUE(p->BtnEmitirBoleto->isEnabled());
            p->BtnEmitirBoleto->click();
        }
        return int(mrCancel);
    };
    const auto caixa = [&](TFrmCaixaRecepcao* f) {
        balcao = true;
        f->setWindowState(Qt::WindowNoState);
        f->resize(kLarguraTela, kAlturaSobBarra);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->CdsCaixaRecepcao->RecordCount(), 2);
        vemo::test::captura(f, kPasta, "01-caixa");
        // The attendance number takes digits only: the letter is dropped, the
        // nearest row is the one typed.
        QTest::keyClicks(f->EdTextoPesquisa, QStringLiteral("86x22"));
        EXPECT_EQ(f->EdTextoPesquisa->text(), QStringLiteral("8622"));
        EXPECT_EQ(f->CdsCaixaRecepcao->FieldByName(QStringLiteral("ID_Atendimento"))->AsInteger(), kAtend2);
        f->EdTextoPesquisa->clear();
        for (pagamento = 1; pagamento <= 2; ++pagamento) {
            f->CdsCaixaRecepcao->First();
            f->BtnReciboPgto->click();
        }
        EXPECT_EQ(f->CdsCaixaRecepcao->RecordCount(), 0);

        f->PgCCaixaRecepcao->setCurrentIndex(1);
        QApplication::processEvents();
        ASSERT_EQ(f->CdsPed_CaixaDia->RecordCount(), 2);
        f->CdsPed_CaixaDia->First();
        log.answer(mbYes);
        f->BtnCanc_Recibo->click();
        EXPECT_EQ(f->EdQtdCancelados->text(), QStringLiteral("1")) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f->DBEdUsuario_Canc->text(), QStringLiteral("rita86"));
        EXPECT_EQ(f->EdVlrTotal->text(), QStringLiteral("R$ 60,00"));
        vemo::test::captura(f, kPasta, "05-cancelado");
        f->BtnImp_Fechamento->click();
        // The caption of a day with a long name shows whole, on two lines
        // when one does not hold it.
        Q_EMIT f->MonthCalendar1->clicked(QDate(2026, 9, 30));
        QApplication::processEvents();
        const QString resumo = f->LbResumo->text();
        EXPECT_EQ(resumo, QStringLiteral("Resumo do dia - quarta-feira, 30 de setembro de 2026"));
        const QRect area = f->LbResumo->contentsRect();
        const QRect precisa = f->LbResumo->fontMetrics().boundingRect(area, Qt::TextWordWrap, resumo);
        EXPECT_LE(precisa.width(), area.width()) << resumo.toStdString();
        EXPECT_LE(precisa.height(), area.height()) << resumo.toStdString();
    };
    ModalScope modal([&](QDialog* d) -> int {
        if (auto* v = qobject_cast<ReportPreview*>(d))
            return previa(v);
        if (auto* p = dynamic_cast<TFrmCaixaRecepcaoPgto*>(d))
            return paga(p);
        if (auto* f = dynamic_cast<TFrmCaixaRecepcao*>(d)) {
            caixa(f);
            return int(mrCancel);
        }
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Caixa Recepção"));
    ASSERT_TRUE(balcao) << log.texts().join(u'|').toStdString();

    // The receipt, the slip and the closing, in that order.
    ASSERT_EQ(previas.size(), 3) << previas.join(u'|').toStdString() << log.texts().join(u'|').toStdString();
    EXPECT_GE(paginasBoleto, 1);
    ASSERT_EQ(impressos.size(), 2);
    for (const char* esperado : {"RECIBO DO CAIXA", "CENTO E VINTE E CINCO REAIS", "3 parcela(s)"})
        EXPECT_TRUE(impressos[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << impressos[0].toStdString();
    for (const char* esperado : {"FECHAMENTO DO CAIXA DA RECEPÇÃO", "Recibos Cancelados", "R$ 60,00", "R$ 125,50"})
        EXPECT_TRUE(impressos[1].contains(QString::fromUtf8(esperado))) << esperado << "\n" << impressos[1].toStdString();
    // The cancelled card payment put its attendance back on the desk.
    EXPECT_EQ(aPagar().rows.size(), 1u);
}

} // namespace
