// The finance catalogues' rules without a screen or a server: the banks'
// abatements, the percentage total of a payment condition, the chart of
// accounts' next codes and commands, and the owner-data commands as the
// program writes them and as the server reads them.

#include "finance/UFinanceiroRegras.h"
#include "finance/UNFRegras.h"

#include "platform/data/Errors.h"
#include "server/financeiro/RegrasFinanceiro.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;

namespace {

Currency valor(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

TEST(RegrasBancos, TheTwoAbatementsExcludeEachOther)
{
    struct Caso {
        const char* nome;
        const char* antecipado;
        int dias;
        const char* vencimento;
        AbatimentosEditaveis editaveis;
    } casos[] = {
        {"nothing typed: both open", "0", 0, "0", {true, true}},
        {"early amount closes the due-date one", "5", 0, "0", {true, false}},
        {"early days alone close the due-date one", "0", 3, "0", {true, false}},
        {"early amount back to 0 with days 0 opens it again", "0", 0, "0", {true, true}},
        {"negative days count as none", "0", -1, "0", {true, true}},
        {"due-date amount closes the early one", "0", 0, "2,5", {false, true}},
        {"both typed (an old row): neither may grow", "1", 2, "3", {false, false}},
        {"a cent is an amount", "0,01", 0, "0", {true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fAbatimentosEditaveis(valor(c.antecipado), c.dias, valor(c.vencimento)), c.editaveis);
    }
    EXPECT_TRUE(fVariacaoObrigatoria(QStringLiteral("001")));
    EXPECT_FALSE(fVariacaoObrigatoria(QStringLiteral("237")));
    EXPECT_EQ(fItensEspecieDocumento().size(), 31);
    EXPECT_EQ(fItensEspecieDocumento().value(12), QStringLiteral("Duplicata de Serviço - DS")) << "id 13";
}

TEST(RegrasCondicoes, ThePercentageTotalIsExactAndShownWithTwoDecimals)
{
    struct Caso {
        const char* nome;
        QList<const char*> parcelas;
        const char* mostrado;
        bool vermelho;
        const char* recusa;
    } casos[] = {
        {"30/60 at 50 % each", {"50", "50"}, "100,00", false, ""},
        {"three thirds of 33,3333 show 100,00", {"33,3333", "33,3333", "33,3333"}, "100,00", false, ""},
        {"99,995 rounds up to 100,00", {"49,9975", "49,9975"}, "100,00", false, ""},
        {"100,01 is above", {"50", "50,01"}, "100,01", true, "Percentual total superior a 100%."},
        {"100,005 shows 100,01 and is above", {"50,0025", "50,0025"}, "100,01", true,
         "Percentual total superior a 100%."},
        {"99,99 is below", {"33,33", "33,33", "33,33"}, "99,99", false, "Percentual total menor que 100%."},
        {"no instalment", {}, "", false, "Obrigatório o preenchimento das parcelas."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<Currency> percentuais;
        for (const char* p : c.parcelas)
            percentuais << valor(p);
        const Currency total = fTotalPercentual(percentuais);
        if (!percentuais.isEmpty())
            EXPECT_EQ(fTotalPercentualTexto(total), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(fTotalAcima(total), c.vermelho);
        EXPECT_EQ(fMsgTotalParcelas(int(percentuais.size()), total), QString::fromUtf8(c.recusa));
        // The server's own check agrees with what the screen accepts.
        if (!percentuais.isEmpty())
            EXPECT_EQ(server::fTotalParcelasCompleto(total), QString::fromUtf8(c.recusa).isEmpty());
    }
}

TEST(RegrasPlanoContas, NextCodeOfEachLevelAndTheLevelsLimits)
{
    struct Caso {
        const char* nome;
        int nivel;
        const char* pai;
        const char* ultimo;
        const char* codigo; // empty: refused
    } casos[] = {
        {"empty chart: group 01", 1, "", "", "01"},
        {"group after 09", 1, "", "09", "10"},
        {"group after 98", 1, "", "98", "99"},
        {"no group after 99", 1, "", "99", ""},
        {"first subgroup of 01", 2, "01", "", "0101"},
        {"subgroup after 0109", 2, "01", "0109", "0110"},
        {"no subgroup after 0199", 2, "01", "0199", ""},
        {"first account of 0101", 3, "0101", "", "0101001"},
        {"account after 0101009", 3, "0101", "0101009", "0101010"},
        {"account after 0101099", 3, "0101", "0101099", "0101100"},
        {"no account after 0101999", 3, "0101", "0101999", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ProximoCodigo p = fProximoCodigoPlano(c.nivel, QString::fromLatin1(c.pai), QString::fromLatin1(c.ultimo));
        EXPECT_EQ(p.sCodigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(p.sErro.isEmpty(), *c.codigo != '\0') << p.sErro.toStdString();
    }
    EXPECT_EQ(fProximoCodigoPlano(3, QStringLiteral("0101"), QStringLiteral("0101999")).sErro,
              QStringLiteral("O subgrupo 01.01 já tem a última conta possível (01.01.999)."));

    EXPECT_EQ(fTextoNoPlano(QStringLiteral("0101001"), QStringLiteral("Consultas")), QStringLiteral("01.01.001 - Consultas"));
    for (const auto& [texto, profundidade, codigo] :
         {std::tuple{"01 - Receitas", 0, "01"}, std::tuple{"01.02 - Serviços", 1, "0102"},
          std::tuple{"01.02.003 - Exames", 2, "0102003"}})
        EXPECT_EQ(fCodigoDoNo(QString::fromUtf8(texto), profundidade), QString::fromLatin1(codigo)) << texto;
    EXPECT_EQ(fMascaraPlano(3), QStringLiteral("99.99.999;0; "));
    EXPECT_EQ(fComandoRecodificaPlano(1, QStringLiteral("01"), QStringLiteral("05")), QStringLiteral("A1;01;05;"));
    EXPECT_EQ(fComandoExcluiPlano(2, QStringLiteral("0102 ")), QStringLiteral("E2;0102;"));
    EXPECT_EQ(fComandoNovoPlano(3, QStringLiteral("0102 ")), QStringLiteral("N3;0102;"));
    EXPECT_EQ(fComandoNovoPlano(1, QString()), QStringLiteral("N1;;"));
}

// The command of a new account is the same text whatever the workstation's
// regional settings, and the server reads back what the program writes.
TEST(ComandoContaNova, WrittenWithDayMonthYearAndADecimalCommaWhateverTheLocale)
{
    const QLocale antes;
    const auto volta = qScopeGuard([antes] { QLocale::setDefault(antes); });
    for (const QLocale::Language idioma : {QLocale::English, QLocale::German, QLocale::Portuguese}) {
        QLocale::setDefault(QLocale(idioma));
        SCOPED_TRACE(QLocale().name().toStdString());
        const QString comando = fComandoContaNova(7, QDate(2025, 3, 1), valor("1234,5"));
        EXPECT_EQ(comando, QStringLiteral("I7;01/03/2025;1234,50;"));
        const auto lido = server::fLeComandoContaNova(comando);
        ASSERT_TRUE(lido.has_value());
        EXPECT_EQ(lido->iConta, 7);
        EXPECT_EQ(lido->dSaldo, QDate(2025, 3, 1));
        EXPECT_EQ(lido->vSaldo, valor("1234,5"));
    }
    EXPECT_EQ(fComandoContaNova(3, QDate(2025, 12, 31), valor("-10")), QStringLiteral("I3;31/12/2025;-10,00;"));
}

TEST(ComandosServidor, ReadStrictlyAndRefusedWhenMalformed)
{
    const auto recusa = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_FALSE(server::fLeComandoContaNova(QString()).has_value()) << "a plain save";
    for (const char* texto : {"I7;01/03/2025;1000,00", "I7;1/3/2025;1000,00;", "I7;2025-03-01;1000,00;",
                              "I7;31/02/2025;1000,00;", "I7;01/03/2025;1.000,00;", "I7;01/03/2025;1000.00;",
                              "I7;01/03/2025;1000,001;", "I;01/03/2025;10;", "I0;01/03/2025;10;",
                              "I7;01/03/2025;10;E1;01;", "A1;01;05;", "I7;01/03/2025; 10;"}) {
        SCOPED_TRACE(texto);
        const QString m = recusa([&] { server::fLeComandoContaNova(QString::fromLatin1(texto)); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("INIComando da conta bancária recusado: "))) << m.toStdString();
    }

    struct Plano {
        const char* texto;
        char operacao;
        int nivel;
        const char* codigo;
        const char* novo;
    } aceitos[] = {{"A1;01;05;", 'A', 1, "01", "05"}, {"A2;0102;0301;", 'A', 2, "0102", "0301"},
                   {"E1;07;", 'E', 1, "07", ""}, {"E2;0102;", 'E', 2, "0102", ""}, {"N1;;", 'N', 1, "", ""},
                   {"N2;01;", 'N', 2, "01", ""}, {"N3;0102;", 'N', 3, "0102", ""}};
    for (const Plano& p : aceitos) {
        SCOPED_TRACE(p.texto);
        const auto c = server::fLeComandoPlanoContas(QString::fromLatin1(p.texto));
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->cOperacao, QChar::fromLatin1(p.operacao));
        EXPECT_EQ(c->iNivel, p.nivel);
        EXPECT_EQ(c->sCodigo, QString::fromLatin1(p.codigo));
        EXPECT_EQ(c->sNovo, QString::fromLatin1(p.novo));
    }
    for (const char* texto : {"A3;0101001;0101002;", "E3;0101001;", "A1;1;5;", "A1;01;0105;", "A2;01;0105;",
                              "A1;01;01;", "E2;01;", "A1;01;05", "E1;01;02;", "X1;01;", "I7;01/03/2025;10,00;",
                              "N1;01;", "N2;;", "N3;01;", "N4;010203;", "N3;0102"}) {
        SCOPED_TRACE(texto);
        const QString m = recusa([&] { server::fLeComandoPlanoContas(QString::fromLatin1(texto)); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("INIComando do plano de contas recusado: "))) << m.toStdString();
    }
}

} // namespace

// --- Issued invoices --------------------------------------------------------------------------

TEST(RegrasNF, TheSearchFilterAndItsRefusals)
{
    const QDate d1(2026, 3, 1), d2(2026, 3, 31);
    struct Caso {
        const char* nome;
        TipoPesquisaNF tipo;
        QDate ini, fim;
        const char* nIni;
        const char* nFim;
        qint64 cliente;
        QString recusa;
        QStringList nomes; // the named values sent, in order
    } casos[] = {
        {"emission period", TipoPesquisaNF::DataEmissao, d1, d2, "", "", 0, {},
         {"Dta_EmissaoInicial", "Dta_EmissaoFinal", "ID_Empresa"}},
        {"one picker emptied, no client", TipoPesquisaNF::DataEmissao, d1, {}, "", "", 0,
         "Informe o que deseja pesquisar.", {}},
        {"one picker emptied, a client", TipoPesquisaNF::DataFatura, {}, d2, "", "", 7, {}, {"ID_Cliente", "ID_Empresa"}},
        {"period upside down", TipoPesquisaNF::DataFatura, d2, d1, "", "", 0,
         "A data início do filtro não pode ser maior que a data final.", {}},
        {"numbers, only a client", TipoPesquisaNF::NumeroRPS, {}, {}, "", "", 7, {}, {"ID_Cliente", "ID_Empresa"}},
        {"numbers, none and no client", TipoPesquisaNF::NumeroNFe, {}, {}, "", "5", 0,
         "É obrigatório o preenchimento dos números.", {}},
        {"numbers upside down", TipoPesquisaNF::NumeroRPS, {}, {}, "9", "5", 0,
         "O número inicial não pode ser maior que o número final.", {}},
        {"one number", TipoPesquisaNF::NumeroNFe, {}, {}, "12", "", 0, {}, {"Cod_NFeInicial", "Cod_NFeFinal", "ID_Empresa"}},
    };
    for (const Caso& c : casos) {
        PesquisaNF p;
        p.Tipo = c.tipo;
        p.Inicio = c.ini;
        p.Fim = c.fim;
        p.NumeroInicial = QString::fromLatin1(c.nIni);
        p.NumeroFinal = QString::fromLatin1(c.nFim);
        p.Cliente = c.cliente;
        p.Empresa = 1;
        const FiltroNF f = fFiltroNFEmitidas(p);
        EXPECT_EQ(f.Recusa, c.recusa) << c.nome;
        QStringList nomes;
        for (const Param& x : f.Filtro.items())
            nomes << x.name;
        EXPECT_EQ(nomes, c.nomes) << c.nome;
    }
    PesquisaNF um;
    um.Tipo = TipoPesquisaNF::NumeroNFe;
    um.NumeroInicial = QStringLiteral("12");
    const FiltroNF f = fFiltroNFEmitidas(um);
    EXPECT_EQ(f.Filtro.items().value(1).value.toLongLong(), 12) << "a start alone is one number";
}

TEST(RegrasNF, CancellationDates)
{
    const QDate cad(2026, 3, 2), emissao(2026, 3, 5), hoje(2026, 3, 20);
    struct Caso {
        QDate canc;
        int status;
        const char* recusa;
    } casos[] = {
        {{}, 2, "É obrigatório o preenchimento da data do cancelamento."},
        {QDate(2026, 3, 1), 2, "A data do cancelamento não pode ser menor que a data de cadastro."},
        {QDate(2026, 3, 3), 2, "A data do cancelamento não pode ser menor que a data de emissão."},
        {QDate(2026, 3, 3), 1, ""}, // sent, not numbered: the emission does not bind
        {QDate(2026, 3, 21), 2, "A data do cancelamento não pode ser maior que a data do sistema."},
        {hoje, 2, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fRecusaDataCancelamento(c.canc, cad, emissao, c.status, hoje), QString::fromUtf8(c.recusa))
            << c.canc.toString(Qt::ISODate).toStdString() << " status " << c.status;
}
