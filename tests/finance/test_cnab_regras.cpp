// The CNAB screen's rules without a screen or a server: the remittance file
// names per bank with their day counter, the bank title filled from an
// account and an instalment (the "seu número", species 10 and 11, a street
// without type, the charge units), the "seu número" read back, the return
// file checked against the chosen account per bank, and the titles of a
// return turned into the rows of the return list.

#include "finance/UGera_CNABRegras.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;
using namespace vemo::cobranca;

namespace {

Currency reais(const char* t)
{
    return Currency::parse(QString::fromLatin1(t)).value();
}

const QDateTime k5Marco(QDate(2026, 3, 5), QTime(14, 7, 31));

TEST(CnabNomes, NamesPerBankAndDayCounter)
{
    struct Caso {
        const char* banco;
        int contador;
        const char* codigo;
        const char* digito;
        QDateTime quando;
        const char* nome;
    };
    const Caso casos[] = {
        {"237", 1, "", "", k5Marco, "CB050301.REM"},
        {"237", 3, "", "", k5Marco, "CB050303.REM"},
        {"237", 9, "", "", k5Marco, "CB050309.REM"},
        {"237", 10, "", "", k5Marco, "CB050310.REM"},
        {"237", 100, "", "", k5Marco, "CB0503100.REM"},
        {"748", 1, "12345", "6", k5Marco, "12345M05.CRM"},
        {"748", 2, "12345", "6", k5Marco, "12345M05.RM2"},
        {"748", 10, "12345", "6", k5Marco, "12345M05.RM10"},
        // The code and its digit with blanks removed, then five characters.
        {"748", 1, " 123", "4 ", k5Marco, "1234M05.CRM"},
        // The month's Portuguese name: abril, outubro, dezembro.
        {"748", 1, "12345", "6", QDateTime(QDate(2026, 4, 9), QTime(8, 0)), "12345A09.CRM"},
        {"748", 1, "12345", "6", QDateTime(QDate(2026, 10, 9), QTime(8, 0)), "12345O09.CRM"},
        {"748", 1, "12345", "6", QDateTime(QDate(2026, 12, 31), QTime(8, 0)), "12345D31.CRM"},
        {"001", 1, "", "", k5Marco, "05031407.TXT"},
        {"341", 7, "", "", QDateTime(QDate(2026, 1, 2), QTime(0, 9)), "02010009.TXT"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fNomeArquivoRemessa(QString::fromLatin1(c.banco), c.contador, QString::fromLatin1(c.codigo),
                                      QString::fromLatin1(c.digito), c.quando),
                  QString::fromLatin1(c.nome))
            << c.banco << " " << c.contador;
    EXPECT_TRUE(fNomePorContador(QStringLiteral("237")));
    EXPECT_TRUE(fNomePorContador(QStringLiteral("748")));
    EXPECT_FALSE(fNomePorContador(QStringLiteral("001")));
}

TEST(CnabNomes, OtherBanksMoveOnAMinuteWhileTheNameIsTaken)
{
    const QSet<QString> existentes = {QStringLiteral("05031407.TXT"), QStringLiteral("05031408.TXT")};
    EXPECT_EQ(fNomeArquivoLivre(QStringLiteral("001"), k5Marco,
                                [&existentes](const QString& n) { return existentes.contains(n); }),
              QStringLiteral("05031409.TXT"));
    // Two generations in the same server minute: the second is a minute on.
    QSet<QString> pasta;
    for (int i = 0; i < 2; ++i)
        pasta.insert(fNomeArquivoLivre(QStringLiteral("104"), k5Marco, [&pasta](const QString& n) { return pasta.contains(n); }));
    EXPECT_EQ(pasta, (QSet<QString>{QStringLiteral("05031407.TXT"), QStringLiteral("05031408.TXT")}));
    // Past midnight the day moves on as well.
    EXPECT_EQ(fNomeArquivoLivre(QStringLiteral("001"), QDateTime(QDate(2026, 3, 5), QTime(23, 59)),
                                [](const QString& n) { return n == QLatin1String("05032359.TXT"); }),
              QStringLiteral("06030000.TXT"));
}

TEST(CnabNomes, DayCounter)
{
    const QDate hoje(2026, 3, 5);
    struct Caso {
        int dia;
        QDate ultima;
        int contador;
    };
    const Caso casos[] = {
        {0, QDate(), 1},            // never remitted
        {0, hoje, 1},               // counter below 1
        {5, hoje.addDays(-1), 1},   // first of a new day after five the day before
        {1, hoje, 2},               // second of the day (748: .RM2)
        {9, hoje, 10},              // 237: ...10.REM
        {10, hoje, 11},             // 748: refused
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fContadorDiaRemessa(c.dia, c.ultima, hoje), c.contador) << c.dia;
    EXPECT_GT(11, kMaxRemessasDia748);
    EXPECT_EQ(fMsgLimiteRemessas748(), QStringLiteral("Este banco tem um limite máximo de 10 remessas por dia."));
}

// A return line's document already carries the instalment the remittance
// gave it: the report does not write it twice.
TEST(CnabTitulo, DocumentWithItsInstalmentOnce)
{
    const struct {
        const char* documento;
        const char* parcela;
        const char* esperado;
    } casos[] = {{"4506", "1", "4506-1"}, {"9-9", "9", "9-9"}, {" 4506-2 ", "2", "4506-2"},
                 {"4506-1", "2", "4506-1-2"}, {"4506", "", "4506"}, {"14506", "6", "14506-6"}};
    for (const auto& c : casos)
        EXPECT_EQ(fDocumentoParcela(QString::fromLatin1(c.documento), QString::fromLatin1(c.parcela)),
                  QString::fromLatin1(c.esperado))
            << c.documento << " / " << c.parcela;
}

TEST(CnabTitulo, SpeciesOfTheDocument)
{
    EXPECT_EQ(fEspecieDocumento(1), edAluguel);
    EXPECT_EQ(fEspecieDocumento(9), edDividaAtivaUniao);
    EXPECT_EQ(fEspecieDocumento(10), edDuplicataMercantialIndicacao);
    EXPECT_EQ(fEspecieDocumento(11), edDuplicataMercantil);
    EXPECT_EQ(fEspecieDocumento(12), edDuplicataRural);
    EXPECT_EQ(fEspecieDocumento(13), edDuplicataServico);
    EXPECT_EQ(fEspecieDocumento(31), edWarrant);
    EXPECT_FALSE(fEspecieDocumento(0));
    EXPECT_FALSE(fEspecieDocumento(32));
}

ContaRemessa contaBase()
{
    ContaRemessa c;
    c.iID_CtaBancaria = 3;
    c.sCod_Banco = QStringLiteral("001");
    c.sAg_Codigo = QStringLiteral("1234");
    c.sAg_Digito = QStringLiteral("5");
    c.sCta_Numero = QStringLiteral("98765");
    c.sCta_Digito = QStringLiteral("0");
    c.sCed_Codigo = QStringLiteral("1234567");
    c.sNro_Contrato = QStringLiteral("1234567");
    c.sNome_Cedente = QStringLiteral("Clínica Vida Ocupacional");
    c.sCNPJ = QStringLiteral("12345678000199");
    return c;
}

ParcelaRemessa parcelaBase()
{
    ParcelaRemessa p;
    p.iID_Titulo = 1534;
    p.iParcela = 2;
    p.sNro_Docto = QStringLiteral("4501");
    p.sNome_Cliente = QStringLiteral("Metalúrgica D'Ávila");
    p.sCNPJ = QStringLiteral("98765432000155");
    p.sTipo_End = QStringLiteral("Rua");
    p.sEndereco = QStringLiteral("das Flores");
    p.sCep = QStringLiteral("01310100");
    p.sUF = QStringLiteral("SP");
    p.dDta_Emissao = QDate(2026, 3, 1);
    p.dDta_Vencimento = QDate(2026, 3, 31);
    p.sCod_Carteira = QStringLiteral("17");
    p.sNosso_Numero = QStringLiteral("88");
    p.vVlr_Liquido = reais("250,00");
    p.iID_EspecieDocumento = 13;
    return p;
}

TEST(CnabTitulo, FieldMap)
{
    ConfigRemessa cfg;
    cfg.sLocal_Pgto = QStringLiteral("Pagável em qualquer banco");
    cfg.sInstrucao1 = QStringLiteral("Não receber após 30 dias");
    cfg.sInstrucao3 = QStringLiteral("Multa de 2%");
    TbkTitulo t;
    t.Instrucoes = {QStringLiteral("de um título anterior")};
    pPreencheTituloRemessa(t, contaBase(), cfg, parcelaBase());
    EXPECT_EQ(t.SeuNumero, QStringLiteral("Q1534-2"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("4501-2"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("88"));
    EXPECT_EQ(t.Sacado.Endereco.Rua, QStringLiteral("Rua, das Flores"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("001"));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.NumeroConvenio, QStringLiteral("1234567"));
    EXPECT_EQ(t.EspecieDocumento, edDuplicataServico);
    EXPECT_EQ(t.AceiteDocumento, adSim);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.DataDocumento, QDate(2026, 3, 1));
    EXPECT_EQ(t.DataProcessamento, QDate(2026, 3, 1));
    EXPECT_FALSE(t.DataProtesto.isValid());
    // Instructions: emptied first, the empty one left out.
    EXPECT_EQ(t.Instrucoes, (QStringList{cfg.sInstrucao1, cfg.sInstrucao3}));

    // A payer without address type, a natural person, the bank issuing,
    // acceptance "no", species 10 and 11, protest days.
    ParcelaRemessa p = parcelaBase();
    p.sTipo_End.clear();
    p.iTipo_Pessoa = 0;
    p.iImpr_Boleto = 1;
    p.iAceite_Docto = 1;
    p.iID_EspecieDocumento = 10;
    ContaRemessa c = contaBase();
    c.iDias_Protestar = 5;
    pPreencheTituloRemessa(t, c, cfg, p);
    EXPECT_EQ(t.Sacado.Endereco.Rua, QStringLiteral("das Flores"));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.EmissaoBoleto, ebBancoEmite);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantialIndicacao);
    EXPECT_EQ(t.DataProtesto, QDate(2026, 4, 5));
    EXPECT_EQ(t.DiasParaProtesto, 5);
    p.iID_EspecieDocumento = 11;
    pPreencheTituloRemessa(t, c, cfg, p);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    // A species outside the list keeps the title's.
    p.iID_EspecieDocumento = 0;
    pPreencheTituloRemessa(t, c, cfg, p);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
}

// "%" (0) is a rate of the net value turned into reais (cents); "R$" (1) the
// amount itself; the title carries both as amounts (unit 1), so the slip and
// the remittance writers read the same value.
TEST(CnabTitulo, ChargeUnits)
{
    struct Caso {
        const char* taxa;
        int unidade;
        const char* liquido;
        const char* valor;
    };
    const Caso casos[] = {
        {"2", 0, "250,00", "5,00"},      // 2 % of 250,00
        {"0,033", 0, "1000,00", "0,33"}, // rounded to cents
        {"0,035", 0, "100,00", "0,04"},  // halves away from zero
        {"2", 1, "250,00", "2,00"},      // R$ 2,00
        {"0", 0, "250,00", "0,00"},
    };
    for (const Caso& c : casos) {
        const EncargoTitulo e = fEncargoTitulo(reais(c.taxa), c.unidade, reais(c.liquido));
        EXPECT_EQ(e.vValor, reais(c.valor)) << c.taxa << " " << c.unidade;
        EXPECT_EQ(e.iUnidade, 1);
    }
    ContaRemessa conta = contaBase();
    conta.vMulta_AposVenc = reais("2");
    conta.iUni_MultaAposVenc = 0;
    conta.vJuros_DiaAtraso = reais("0,33");
    conta.iUni_JurosDiaAtraso = 1;
    conta.vDesc_AteVenc = reais("10");
    conta.iUni_DescAteVenc = 0;
    conta.vAbat_Ate = reais("5");
    conta.iUni_AbatAte = 1;
    conta.iDias_AbatAte = 3;
    TbkTitulo t;
    pPreencheTituloRemessa(t, conta, {}, parcelaBase());
    EXPECT_EQ(t.ValorMulta, reais("5,00"));
    EXPECT_EQ(t.ValorMoraJuros, reais("0,33"));
    EXPECT_EQ(t.ValorDesconto, reais("25,00"));
    EXPECT_EQ(t.ValorAbatimento, reais("5,00"));
    EXPECT_EQ(t.DataAbatimento, QDate(2026, 3, 28));
    EXPECT_EQ(t.UniValorMulta, 1);
    EXPECT_EQ(t.UniValorDesconto, 1);
    // Without days the abatement is the one up to the due date, with no date.
    conta.iDias_AbatAte = 0;
    conta.vAbat_AteVenc = reais("1");
    conta.iUni_AbatAteVenc = 0;
    pPreencheTituloRemessa(t, conta, {}, parcelaBase());
    EXPECT_EQ(t.ValorAbatimento, reais("2,50"));
    EXPECT_FALSE(t.DataAbatimento.isValid());
}

TEST(CnabRetorno, SeuNumeroRead)
{
    struct Caso {
        const char* texto;
        int titulo;  // 0: not recognised
        int parcela;
    };
    const Caso casos[] = {
        {"Q1534-2", 1534, 2},
        {"Q1534-12", 1534, 12},
        {"  Q1534-2  ", 1534, 2},
        {"Q1534-1234", 1534, 123},  // up to three characters after the dash
        {"XQ7-1", 7, 1},
        {"1534-2", 0, 0},           // no Q
        {"Q1534", 0, 0},            // no dash
        {"Q1534-", 0, 0},
        {"Q-2", 0, 0},
        {"Q15A4-2", 0, 0},
        {"Q1534-2A", 0, 0},         // "2A" is not a whole number
        {"Q+15-2", 0, 0},
        {"", 0, 0},
    };
    for (const Caso& c : casos) {
        const auto l = fLeSeuNumero(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.has_value(), c.titulo != 0) << c.texto;
        if (l && c.titulo) {
            EXPECT_EQ(l->iID_Titulo, c.titulo) << c.texto;
            EXPECT_EQ(l->iParcela, c.parcela) << c.texto;
        }
    }
    EXPECT_EQ(fLeSeuNumero(fSeuNumero(1534, 2))->iID_Titulo, 1534);
}

TEST(CnabRetorno, AccountCheckPerBank)
{
    struct Caso {
        const char* banco;
        const char* agenciaArq;
        const char* contaArq;
        const char* cedenteArq;
        bool confere;
    };
    const Caso casos[] = {
        {"237", "01234", "0098765", "", true},   // tails of agency and account
        {"237", "01234", "0098766", "", false},  // another account of the same bank
        {"237", "04321", "0098765", "", false},  // another agency
        {"001", "1234", "98765", "", true},
        {"748", "9999", "98765", "", true},      // another agency: only the account counts
        {"748", "1234", "11111", "", false},
        {"104", "01234", "", "00012345678", true},   // agency and code + digit
        {"104", "01234", "", "00012345679", false},
        {"104", "09999", "", "00012345678", false},
        {"104", "01234", "", "1234567", true},   // the code as the bank's returns carry it, without its digit
        {"104", "01234", "", "1234566", false},
        // What a bank's return does not carry is not compared: 021 gives the
        // account alone, 422 the agency alone, 479 neither.
        {"021", "", "00000098765", "", true},
        {"021", "", "00000098766", "", false},
        {"422", "1234", "", "", true},
        {"422", "4321", "", "", false},
        {"479", "", "", "", true},
    };
    for (const Caso& c : casos) {
        ContaRemessa conta = contaBase();
        conta.sCod_Banco = QString::fromLatin1(c.banco);
        conta.sCed_Codigo = QStringLiteral("1234567 ");
        conta.sCed_Digito = QStringLiteral("8");
        TbkTitulo t;
        t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(c.agenciaArq);
        t.Cedente.ContaBancaria.NumeroConta = QString::fromLatin1(c.contaArq);
        t.Cedente.CodigoCedente = QString::fromLatin1(c.cedenteArq);
        EXPECT_EQ(fContaConfereRetorno(conta, t), c.confere) << c.banco << " " << c.agenciaArq << " " << c.contaArq;
    }
}

TbkTitulo* tituloRetorno(TbkTituloList& l, const char* seu, const char* nosso, const char* ocorrencia,
                         const char* comando = "")
{
    TbkTitulo t;
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("98765");
    t.SeuNumero = QString::fromLatin1(seu);
    t.NossoNumero = QString::fromLatin1(nosso);
    t.OcorrenciaOriginal = QString::fromLatin1(ocorrencia);
    t.Comando = QString::fromLatin1(comando);
    t.ValorDocumento = reais("250,00");
    t.ValorLancamento = reais("252,50");
    t.ValorCreditado = t.ValorLancamento;
    t.DataCredito = QDate(2026, 4, 2);
    return l.GetItem(l.Add(t));
}

TEST(CnabRetorno, TitlesOfAReturnFile)
{
    QList<QPair<QString, QString>> buscas;
    const BuscaOcorrencia busca = [&buscas](const QString& cmd, const QString& oc) -> std::optional<OcorrenciaRetorno> {
        buscas << qMakePair(cmd, oc);
        if (oc == QLatin1String("06"))
            return OcorrenciaRetorno{61, QStringLiteral("Liquidação normal"), kOperacaoLiquidacao};
        if (oc == QLatin1String("03"))
            return OcorrenciaRetorno{63, QStringLiteral("Entrada rejeitada"), 4};
        return std::nullopt;
    };
    TbkTituloList l;
    tituloRetorno(l, "Q1534-2", "88", "06", "01");
    tituloRetorno(l, "Q1534-3", "0000089", "03", "01");
    tituloRetorno(l, "ALHEIO", "", "99", "01");
    const LeituraRetorno r = fLeTitulosRetorno(l, contaBase(), busca);
    ASSERT_TRUE(r.sErro.isEmpty()) << r.sErro.toStdString();
    ASSERT_EQ(r.linhas.size(), 3);
    EXPECT_EQ(r.linhas[0].parcela->iID_Titulo, 1534);
    EXPECT_EQ(r.linhas[0].ocorrencia->iTipo_Operacao, kOperacaoLiquidacao);
    EXPECT_EQ(r.linhas[0].dDta_Credito, QDate(2026, 4, 2));
    EXPECT_EQ(r.linhas[0].vVlr_Credito, reais("252,50"));
    EXPECT_EQ(*r.linhas[1].nNosso_Numero, 89);
    EXPECT_EQ(r.linhas[1].ocorrencia->iTipo_Operacao, 4);
    // A foreign title: no instalment, no occurrence (shown "Não Aplicável").
    EXPECT_FALSE(r.linhas[2].parcela);
    EXPECT_FALSE(r.linhas[2].nNosso_Numero);
    EXPECT_FALSE(r.linhas[2].ocorrencia);
    EXPECT_EQ(fTextoOperacao(0), QStringLiteral("Não Aplicável"));
    // Bank 001 looks the occurrence up by command and occurrence.
    EXPECT_EQ(buscas.first(), qMakePair(QStringLiteral("01"), QStringLiteral("06")));

    // Any other bank by the occurrence alone.
    buscas.clear();
    ContaRemessa outra = contaBase();
    outra.sCod_Banco = QStringLiteral("237");
    fLeTitulosRetorno(l, outra, busca);
    EXPECT_EQ(buscas.first(), qMakePair(QString(), QStringLiteral("06")));
}

// What the payer paid settles the instalment, what the bank credited moves
// the account: each reader gives what its layout has, and the other is the
// first with the bank's fee; a return that gives neither paid nothing.
TEST(CnabRetorno, PaidAndCreditedAsEachLayoutGivesThem)
{
    const struct {
        const char *nome, *pago, *creditado, *tarifa, *esperadoPago, *esperadoCredito;
    } casos[] = {
        {"paid alone (most CNAB400)", "100,00", "0,00", "1,95", "100,00", "98,05"},
        {"credited alone", "0,00", "98,05", "1,95", "100,00", "98,05"},
        {"both, as CNAB240 gives them", "100,00", "97,00", "1,95", "100,00", "97,00"},
        {"no fee read", "90,00", "0,00", "0,00", "90,00", "90,00"},
        {"no amount at all", "0,00", "0,00", "1,95", "0,00", "0,00"},
    };
    for (const auto& c : casos) {
        TbkTitulo t;
        t.ValorPago = reais(c.pago);
        t.ValorCreditado = reais(c.creditado);
        t.ValorDespesaCobranca = reais(c.tarifa);
        const ValoresRetorno v = fValoresRetorno(t);
        EXPECT_EQ(v.vPago, reais(c.esperadoPago)) << c.nome;
        EXPECT_EQ(v.vCredito, reais(c.esperadoCredito)) << c.nome;
    }
    // Bank 748 gives the fine apart (its other credits); the others within
    // the interest.
    TbkTitulo t;
    t.ValorMoraJuros = reais("5,00");
    t.ValorOutrosCreditos = reais("2,00");
    EXPECT_EQ(fMultaRetorno(QStringLiteral("748"), t), reais("2,00"));
    EXPECT_EQ(fMultaRetorno(QStringLiteral("041"), t), Currency());

    // A liquidation whose file gives no amount is left for a settlement by
    // hand, and the print says so.
    TbkTituloList l;
    tituloRetorno(l, "Q1534-2", "88", "06")->ValorCreditado = Currency();
    const BuscaOcorrencia busca = [](const QString&, const QString&) -> std::optional<OcorrenciaRetorno> {
        return OcorrenciaRetorno{61, QStringLiteral("Liquidação normal"), kOperacaoLiquidacao};
    };
    const LeituraRetorno r = fLeTitulosRetorno(l, contaBase(), busca);
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_TRUE(r.linhas[0].fSemValor());
    EXPECT_TRUE(fAvisoLiquidacoesSemValor({}).isEmpty());
    EXPECT_EQ(fAvisoLiquidacoesSemValor({QStringLiteral("4506-1")}),
              QStringLiteral("Atenção: 1 liquidação(ões) sem o valor pago no arquivo do banco não baixaram a parcela"
                             " (documento(s) 4506-1). Confira o valor com o banco e baixe cada parcela pela tela da parcela."));
    EXPECT_EQ(fAvisoCreditosSemBaixa({QStringLiteral("4506-1"), QStringLiteral("SEMTITULO")},
                                     {reais("98,05"), reais("48,05")}, reais("146,10")),
              QStringLiteral("Atenção: 2 crédito(s) do banco, somando R$ 146,10, não baixaram nenhuma parcela (documento(s)"
                             " 4506-1: R$ 98,05; SEMTITULO: R$ 48,05): a parcela já estava baixada ou cancelada, é cobrada em"
                             " outra conta ou não é da empresa. Confira esses pagamentos com o banco e com o cliente."));
}

// The catalogue's key beside the code: bank 001's command; "240" for bank
// 104's CNAB240 codes, which number the occurrences otherwise than its
// CNAB400 ones; nothing for the other banks, whatever their rows hold.
TEST(CnabRetorno, TheCatalogueKeyOfEachBanksOccurrences)
{
    TbkTitulo t;
    t.Comando = QStringLiteral("06");
    EXPECT_EQ(fComandoRetorno(QStringLiteral("001"), cobranca::laCNAB400, t), QStringLiteral("06"));
    EXPECT_EQ(fComandoRetorno(QStringLiteral("104"), cobranca::laCNAB240, t), QStringLiteral("240"));
    EXPECT_EQ(fComandoRetorno(QStringLiteral("104"), cobranca::laCNAB400, t), QString());
    EXPECT_EQ(fComandoRetorno(QStringLiteral("237"), cobranca::laCNAB400, t), QString());
    EXPECT_EQ(fComandoCatalogo(QStringLiteral("001"), QStringLiteral("06 ")), QStringLiteral("06"));
    EXPECT_EQ(fComandoCatalogo(QStringLiteral("104"), QStringLiteral("240")), QStringLiteral("240"));
    EXPECT_EQ(fComandoCatalogo(QStringLiteral("104"), QString()), QString());
    EXPECT_EQ(fComandoCatalogo(QStringLiteral("237"), QStringLiteral("01")), QString());
}

TEST(CnabRetorno, AFileOfAnotherAccountOrAReferenceThatIsNoNumberStops)
{
    TbkTituloList l;
    tituloRetorno(l, "Q1534-2", "88", "06");
    ContaRemessa outra = contaBase();
    outra.sCta_Numero = QStringLiteral("55555");
    LeituraRetorno r = fLeTitulosRetorno(l, outra, {});
    EXPECT_TRUE(r.bContaErrada);
    EXPECT_EQ(r.sErro, QStringLiteral("Conta bancária selecionada não confere com a conta do arquivo de retorno."));
    EXPECT_TRUE(r.linhas.isEmpty());

    tituloRetorno(l, "Q1534-3", "8X9", "06");
    tituloRetorno(l, "Q1534-4", "90", "06");
    r = fLeTitulosRetorno(l, contaBase(), {});
    EXPECT_FALSE(r.bContaErrada);
    EXPECT_TRUE(r.sErro.contains(QStringLiteral("\"8X9\""))) << r.sErro.toStdString();
    EXPECT_EQ(r.linhas.size(), 1);  // the titles read before stay
}

// "Adicionar »" and "Todos »": an instalment already chosen is not added
// again, nor counted twice.
TEST(CnabSelecao, EachInstalmentOnceAndItsValueOnce)
{
    DataPacket resultado;
    resultado.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer},
                        FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt},
                        FieldDef{QStringLiteral("Vlr_Liquido"), FieldType::Currency}};
    for (int t = 1; t <= 3; ++t)
        for (int n = 1; n <= 2; ++n)
            resultado.rows.push_back(Row{t, n, QVariant::fromValue(Currency::fromInt(10 * t + n))});
    DataPacket selecao{resultado.fields, {}};
    Currency total;
    EXPECT_EQ(fAcrescentaSelecao(selecao, resultado, {0, 0, 3}, total), 2);  // the same row twice in one action
    EXPECT_EQ(total, Currency::fromInt(11 + 22));
    EXPECT_EQ(fAcrescentaSelecao(selecao, resultado, {0, 1, 2, 3, 4, 5, -1, 9}, total), 4);  // "Todos »"
    EXPECT_EQ(selecao.rows.size(), 6u);
    EXPECT_EQ(total, Currency::fromInt(11 + 12 + 21 + 22 + 31 + 32));
    EXPECT_EQ(fAcrescentaSelecao(selecao, resultado, {0, 1, 2, 3, 4, 5}, total), 0);
    EXPECT_EQ(total, Currency::fromInt(11 + 12 + 21 + 22 + 31 + 32));
}

// The payer's copy e-mail stays in the search result: the selection's rows
// take their values by name, each in its own column.
TEST(CnabSelecao, SelectionLeavesTheCopyEmailInTheResult)
{
    DataPacket resultado;
    resultado.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer},
                        FieldDef{QStringLiteral("Email_Copia"), FieldType::Memo},
                        FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt},
                        FieldDef{QStringLiteral("Vlr_Liquido"), FieldType::Currency}};
    resultado.rows.push_back(Row{7, QStringLiteral("copia@cliente.com.br"), 2, QVariant::fromValue(Currency::fromInt(50))});
    DataPacket selecao{fCamposSelecao(resultado.fields), {}};
    ASSERT_EQ(selecao.fields.size(), 3);
    EXPECT_EQ(selecao.fieldIndex(QStringLiteral("Email_Copia")), -1);
    Currency total;
    EXPECT_EQ(fAcrescentaSelecao(selecao, resultado, {0}, total), 1);
    ASSERT_EQ(selecao.rows.size(), 1u);
    EXPECT_EQ(selecao.rows[0], (Row{7, 2, QVariant::fromValue(Currency::fromInt(50))}));
    EXPECT_EQ(total, Currency::fromInt(50));
}

// The result report's occurrence of a returned title: its operation, or the
// code the bank's catalogue lacks (bank 001's with its command); the warning
// counts every such title and names each code once.
TEST(CnabRetorno, TheReportNamesTheOccurrencesTheCatalogueLacks)
{
    const struct {
        int operacao;
        bool cadastrada;
        const char *comando, *ocorrencia, *texto;
    } casos[] = {
        {2, true, "", "06", "Liquidação"},
        {0, true, "", "11", "Não Aplicável"},
        {0, false, "", "77", "Desconhecida: 77"},
        {0, false, "09", "00", "Desconhecida: 09/00"},
        {0, false, "", "  ", "Não Aplicável"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fTextoOcorrenciaRelatorio(c.operacao, c.cadastrada,
                                            fCodigoOcorrencia(QString::fromLatin1(c.comando), QString::fromLatin1(c.ocorrencia))),
                  QString::fromUtf8(c.texto))
            << c.comando << "/" << c.ocorrencia;
    EXPECT_TRUE(fAvisoOcorrenciasDesconhecidas({}).isEmpty());
    EXPECT_EQ(fAvisoOcorrenciasDesconhecidas({QStringLiteral("77"), QStringLiteral("31"), QStringLiteral("77")}),
              QStringLiteral("Atenção: 3 título(s) com ocorrência não cadastrada para o banco (código(s) 77, 31) não foram"
                             " baixados. Cadastre as ocorrências de retorno do banco e processe o arquivo de novo."));
}

} // namespace
