// The reception cash desk's rules without a screen: the payment's checks by
// kind, the payment text and amount both ways (the desk writes them, the
// server reads them), the day's summary and the cancellation's adjustment in
// cents, and the print rules: receipt numbers, the means of payment, the
// receipt's statement and the closing's totals with issued and cancelled
// receipts apart.

#include "finance/UCaixaRecepcaoRegras.h"
#include "packages/financial/UCaixaImpressaoRegras.h"
#include "server/financeiro/Caixa.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vemo;
using namespace vemo::finance;

namespace {

Currency reais(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

TEST(PgtoCaixa, EachKindAsksForItsOwnItemsInOrder)
{
    struct Caso {
        const char* nome;
        PgtoCaixa p;
        const char* mensagem;  // nullptr: accepted
        const char* controle;
    };
    const auto cartao = [](const char* parcelas, const char* aut) {
        PgtoCaixa p;
        p.iTipo_Pgto = tpCartao;
        p.sParcelas = QString::fromLatin1(parcelas);
        p.sAutorizacao = QString::fromLatin1(aut);
        return p;
    };
    const auto cheque = [](const char* banco, const char* numero) {
        PgtoCaixa p;
        p.iTipo_Pgto = tpCheque;
        p.sBanco = QString::fromLatin1(banco);
        p.sCheque = QString::fromLatin1(numero);
        return p;
    };
    PgtoCaixa dinheiro;
    PgtoCaixa boleto;
    boleto.iTipo_Pgto = tpBoleto;
    boleto.sParcelas.clear();
    const Caso casos[] = {
        {"cash needs nothing", dinheiro, nullptr, ""},
        {"slip needs nothing, whatever the card edits hold", boleto, nullptr, ""},
        {"card complete", cartao("3", "123456"), nullptr, ""},
        {"card with instalments emptied", cartao("", "123456"),
         "É obrigatório o preenchimento do número de parcelas.", "DBEdCartao_Parcelas"},
        {"card with 0 instalments", cartao("0", "123456"), "É obrigatório o preenchimento do número de parcelas.",
         "DBEdCartao_Parcelas"},
        {"card: instalments are asked before the authorisation", cartao("0", ""),
         "É obrigatório o preenchimento do número de parcelas.", "DBEdCartao_Parcelas"},
        {"card without authorisation", cartao("1", "  "), "É obrigatório o preenchimento do número da autorização.",
         "DBEdCartao_Aut"},
        {"cheque complete", cheque("237", "000123"), nullptr, ""},
        {"cheque without bank", cheque("", "000123"), "É obrigatório o preenchimento do código do banco.",
         "DBEdCheq_Banco"},
        {"cheque with only the bank typed", cheque("237", ""), "É obrigatório o preenchimento do número do cheque.",
         "DBEdCheq_Numero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<ErroPgtoCaixa> erro = fValidaPgtoCaixa(c.p);
        if (!c.mensagem) {
            EXPECT_FALSE(erro.has_value());
            continue;
        }
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->sMensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(erro->sControle, QString::fromLatin1(c.controle));
    }
}

// What the desk sends is what the server reads back; what does not fit the
// kind is refused by the server.
TEST(PgtoCaixa, PaymentTextTravelsAsTypedAndTheServerReadsItStrictly)
{
    PgtoCaixa cartao;
    cartao.iTipo_Pgto = tpCartao;
    cartao.iBandeira = 6;
    cartao.iOperacao = 0;
    cartao.sParcelas = QStringLiteral("3");
    cartao.sAutorizacao = QStringLiteral("004512");
    EXPECT_EQ(fTextoPgtoCaixa(cartao), QStringLiteral("6;0;3;004512;"));
    PgtoCaixa cheque;
    cheque.iTipo_Pgto = tpCheque;
    cheque.sBanco = QStringLiteral("237");
    cheque.sCheque = QStringLiteral("850011");
    EXPECT_EQ(fTextoPgtoCaixa(cheque), QStringLiteral("237;850011;"));
    for (const int tipo : {tpDinheiro, tpBoleto}) {
        PgtoCaixa p = cartao;
        p.iTipo_Pgto = tipo;
        EXPECT_EQ(fTextoPgtoCaixa(p), QString()) << tipo;
    }

    const auto lido = server::fLeTextoPgtoCaixa(tpCartao, fTextoPgtoCaixa(cartao));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->iBandeira, 6);
    EXPECT_EQ(lido->iOperacao, 0);
    EXPECT_EQ(lido->iParcelas, 3);
    EXPECT_EQ(lido->dAutorizacao, 4512.0);
    const auto chequeLido = server::fLeTextoPgtoCaixa(tpCheque, fTextoPgtoCaixa(cheque));
    ASSERT_TRUE(chequeLido.has_value());
    EXPECT_EQ(chequeLido->sBanco, QStringLiteral("237"));
    EXPECT_EQ(chequeLido->sCheque, QStringLiteral("850011"));

    struct Recusa {
        int tipo;
        const char* texto;
    } recusas[] = {
        {tpDinheiro, "1;0;1;1;"},   // cash carries nothing
        {tpBoleto, ";"},
        {tpCartao, "0;0;1;55;"},    // no brand 0
        {tpCartao, "10;0;1;55;"},   // nor 10
        {tpCartao, "1;2;1;55;"},    // operation 0 or 1
        {tpCartao, "1;0;0;55;"},    // at least one instalment
        {tpCartao, "1;0;1;;"},      // authorisation required
        {tpCartao, "1;0;1;5A;"},    // a number
        {tpCartao, "1;0;1;55"},     // every value ends in ";"
        {tpCheque, ";123;"},
        {tpCheque, "237; ;"},
        {tpCheque, "2370;123;"},    // a bank code has three characters at most
        {4, ""},
    };
    for (const Recusa& r : recusas)
        EXPECT_FALSE(server::fLeTextoPgtoCaixa(r.tipo, QString::fromLatin1(r.texto)).has_value())
            << r.tipo << " " << r.texto;
}

// The amount goes with a point and two decimals whatever the workstation's
// locale; the server reads cents from it (or from a comma) and nothing else.
TEST(PgtoCaixa, AmountsTravelInOneFormWhateverTheLocale)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(fValorPgtoCaixa(reais("1234.5")), QStringLiteral("1234.50"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(fValorPgtoCaixa(reais("1234.5")), QStringLiteral("1234.50"));
    QLocale::setDefault(antes);
    EXPECT_EQ(fValorPgtoCaixa(reais("0.005")), QStringLiteral("0.01"));  // halves away from zero
    EXPECT_EQ(fValorPgtoCaixa(reais("80")), QStringLiteral("80.00"));

    struct Caso {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1234.50", 123450}, {"1234,5", 123450}, {"80", 8000}, {"0.01", 1},
        {"1.234,50", std::nullopt}, {"-10.00", std::nullopt}, {"10.005", std::nullopt}, {"", std::nullopt},
        {"R$ 10,00", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(server::fCentavosPgto(QString::fromLatin1(c.texto)), c.centavos) << c.texto;
    EXPECT_EQ(fMoedaCaixa(123450), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(fMoedaCaixa(0), QStringLiteral("R$ 0,00"));
}

// The summary counts every receipt under "Emitidos", the cancelled under
// "Cancelados" and the issued under "Total"; a cancellation moves exactly its
// cents, also with amounts that add up badly in binary floating point.
TEST(ResumoCaixa, TheDaySummaryAndACancellationInCents)
{
    const ResumoCaixa vazio = fResumoCaixa({});
    EXPECT_EQ(vazio.iQtdEmitidos + vazio.iQtdCancelados + vazio.iQtdTotal, 0);
    EXPECT_EQ(vazio.iVlrEmitidos + vazio.iVlrCancelados + vazio.iVlrTotal, 0);

    QList<ReciboDia> dia;
    for (int i = 0; i < 10; ++i)
        dia.append({0, fCentavos(reais("0.10"))});
    dia.append({1, 4550});
    dia.append({2, 1});  // any state but 0 is cancelled
    ResumoCaixa r = fResumoCaixa(dia);
    EXPECT_EQ(r.iQtdEmitidos, 12);
    EXPECT_EQ(r.iVlrEmitidos, 100 + 4550 + 1);
    EXPECT_EQ(r.iQtdCancelados, 2);
    EXPECT_EQ(r.iVlrCancelados, 4551);
    EXPECT_EQ(r.iQtdTotal, 10);
    EXPECT_EQ(r.iVlrTotal, 100);

    for (int i = 0; i < 10; ++i)
        pCancelaNoResumo(r, 10);
    EXPECT_EQ(r.iQtdTotal, 0);
    EXPECT_EQ(r.iVlrTotal, 0);
    EXPECT_EQ(r.iQtdCancelados, 12);
    EXPECT_EQ(r.iVlrCancelados, 4651);
    EXPECT_EQ(r.iQtdEmitidos, 12);
    EXPECT_EQ(r.iVlrEmitidos, 4651);
    EXPECT_EQ(fMoedaCaixa(r.iVlrTotal), QStringLiteral("R$ 0,00"));
}

// The search text: the first field of either page is a number (attendance
// or receipt), where the decimal key filter applies; the others take the key.
TEST(PesquisaCaixa, TheNumberFieldTakesDigitsAndTheDecimalComma)
{
    struct Caso {
        int campo;
        QChar tecla;
        QChar fica; // null: dropped
    } casos[] = {
        {0, u'7', u'7'}, {0, u',', u','}, {0, u'.', u','}, {0, u'\b', u'\b'},
        {0, u'a', QChar()}, {0, u'-', QChar()}, {0, u' ', QChar()},
        {1, u'a', u'a'}, {1, u'.', u'.'}, {2, u'-', u'-'}, {3, u'J', u'J'},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fTeclaPesquisaCaixa(c.campo, c.tecla), c.fica) << c.campo << " " << QString(c.tecla).toStdString();

    struct Numero {
        const char* texto;
        std::optional<qint64> valor;
    } numeros[] = {{"8621", 8621}, {"86,5", 86}, {",", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt}};
    for (const Numero& n : numeros)
        EXPECT_EQ(fNumeroPesquisaCaixa(QString::fromLatin1(n.texto)), n.valor) << n.texto;
}

TEST(TextosCaixa, ExamAndPaymentKinds)
{
    const char* exames[] = {"", "", "Admissional", "Periódico", "Ret. Trabalho", "Mud. Função", "Demissional",
                            "Consulta Médica", "Complemetares", ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fTipoExameCaixa(i), QString::fromUtf8(exames[i])) << i;
    EXPECT_EQ(fTipoPgtoCaixa(2), QStringLiteral("Cartão"));
    EXPECT_EQ(fTipoPgtoCaixa(4), QString());
    EXPECT_EQ(fBandeirasCartao().size(), 9);
    EXPECT_EQ(fBandeirasCartao().value(8), QStringLiteral("Cartão BNDES"));
}

} // namespace

namespace vemo::packs {
namespace {

TEST(ReciboCaixa, NumbersMeansOfPaymentAndStatement)
{
    EXPECT_EQ(fNumeroReciboCaixa(16), QStringLiteral("0000016"));
    EXPECT_EQ(fNumeroReciboCaixa(7), QStringLiteral("0000007"));
    EXPECT_EQ(fNumeroReciboCaixa(12345678), QStringLiteral("12345678"));

    struct Meio {
        const char* tipo;
        const char* operacao;
        int parcelas;
        const char* texto;
    } meios[] = {
        {"Dinheiro", "", 0, " em Dinheiro"},
        {"Cheque", "", 0, " em Cheque do banco 237 com numeração 850011"},
        {"Cartão", "Crédito", 3, " no Cartão de Crédito em 3 parcela(s) "},
        {"Cartão", "Débito", 1, " no Cartão de Débito"},
        {"Boleto", "", 0, " por Boleto"},
    };
    for (const Meio& m : meios)
        EXPECT_EQ(fMeioPagamentoCaixa(QString::fromUtf8(m.tipo), QStringLiteral("237"), QStringLiteral("850011"),
                                      QString::fromUtf8(m.operacao), m.parcelas),
                  QString::fromUtf8(m.texto));

    DadosReciboCaixa d;
    d.dData = QDate(2026, 12, 16);
    d.sCliente = QStringLiteral("Metalúrgica D'Ávila Ltda");
    d.sCNPJ = QStringLiteral("11.222.333/0001-81");
    d.sValor = QStringLiteral("R$ 45,50");
    d.sExtenso = QStringLiteral("QUARENTA E CINCO REAIS E CINQUENTA CENTAVOS");
    d.sMeio = fMeioPagamentoCaixa(QStringLiteral("Cartão"), {}, {}, QStringLiteral("Crédito"), 3);
    d.sTipoExame = QStringLiteral("Admissional");
    TextoRecibo t = fTextoReciboCaixa(d);
    EXPECT_EQ(t.texto, QStringLiteral("Recebemos no dia 16/12/2026 da empresa Metalúrgica D'Ávila Ltda, inscrita sob o"
                                      " CNPJ nº 11.222.333/0001-81 o pagamento da quantia de R$ 45,50 (QUARENTA E"
                                      " CINCO REAIS E CINQUENTA CENTAVOS) no Cartão de Crédito em 3 parcela(s)  referente"
                                      " ao Exame Admissional realizado que estão mencionados nesse recibo."));
    for (const char* n : {"no Cartão de Crédito em 3 parcela(s)", "16/12/2026", "R$ 45,50", "Exame Admissional"})
        EXPECT_TRUE(t.negritos.contains(QString::fromUtf8(n))) << n;
    d.bComplementares = true;
    d.iCod_NF = 1542;
    t = fTextoReciboCaixa(d);
    EXPECT_TRUE(t.texto.contains(QStringLiteral("Admissional e aos exames complementares realizados que estão")));
    EXPECT_TRUE(t.texto.endsWith(QStringLiteral("nesse recibo. Conforme nota fiscal emitida, RPS Nº 1542")));
}

// The closing totals each receipt once (its rows are its exams), issued and
// cancelled apart, with the net value when there is one.
TEST(FechamentoCaixa, TotalsBySectionAndReceiptValues)
{
    ReciboFechamento semNF{1, 0, 12550};
    ReciboFechamento comNF{2, 0, 10000, 9235, true, 200, 150, 0, 65, 300, 100};
    comNF.bDeducaoINSS = true;
    ReciboFechamento cancelado{3, 1, 8000};
    ReciboFechamento liquidoZero{4, 0, 4550, 0, true};
    EXPECT_EQ(fValorReciboFechamento(semNF), 12550);
    EXPECT_EQ(fValorReciboFechamento(comNF), 9235);
    EXPECT_EQ(fValorReciboFechamento(liquidoZero), 4550);
    EXPECT_EQ(fImpostosReciboFechamento(semNF), 0);
    EXPECT_EQ(fImpostosReciboFechamento(comNF), 200 + 150 + 65 + 300 + 100);
    ReciboFechamento tudoDeduzido = comNF;
    tudoDeduzido.bDeducaoISS = tudoDeduzido.bDeducaoIR = tudoDeduzido.bDeducaoPCC = true;
    EXPECT_EQ(fImpostosReciboFechamento(tudoDeduzido), 0);

    // Receipt 1 has two exams (two rows), receipt 3 is cancelled.
    const TotaisFechamento t = fTotaisFechamento({semNF, semNF, comNF, cancelado, cancelado, liquidoZero});
    EXPECT_EQ(t.emitidos.iQtde, 3);
    EXPECT_EQ(t.emitidos.iValor, 12550 + 9235 + 4550);
    EXPECT_EQ(t.cancelados.iQtde, 1);
    EXPECT_EQ(t.cancelados.iValor, 8000);
    const TotaisFechamento nada = fTotaisFechamento({});
    EXPECT_EQ(nada.emitidos.iQtde + nada.cancelados.iQtde, 0);
}

} // namespace
} // namespace vemo::packs
