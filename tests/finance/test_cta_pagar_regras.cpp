// The payable titles' rules without a screen or a server: "I0" as the title
// form writes it and the server reads it, the title's ten checks in their
// order, the settlement's rule (full when the net value is at most paid +
// discount) and its commands both ways, the cheque's issue checks and the
// cheque controls an instalment allows, and the payables' searches.

#include "finance/UCta_PagarRegras.h"
#include "finance/UCta_ReceberRegras.h"

#include "platform/data/Errors.h"
#include "server/financeiro/RegrasTitulos.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::finance;

namespace {

Currency valor(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

QString recusaDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QString();
}

GeracaoParcelas geracao(int parcelas, bool fixar, const char* intervalo)
{
    GeracaoParcelas g;
    g.iID_Titulo = 812;
    g.dEmissao = QDate(2026, 3, 5);
    g.vTitulo = valor("500");
    g.iParcelas = parcelas;
    g.iDiasPrimeira = 10;
    g.sDiaFixo = fFlagDiaFixo(parcelas, fixar);
    g.sIntervalo = QString::fromLatin1(intervalo);
    g.iID_CtaBancaria = 4;
    g.iID_Carteira = 9;  // a wallet of the account never reaches a payable
    g.iID_EspecieDocumento = 13;
    g.iCobr_DiaNaoUtil = 1;
    g.iID_Usuario = 7;
    return g;
}

TEST(ComandoI0, ThreeSeparatorsFollowTheAccountAndTheServerReadsAPayable)
{
    const struct {
        const char* nome;
        int parcelas;
        bool fixar;
        const char* comando;
        const char* vencimentos;
    } casos[] = {
        {"one instalment: the fixed day not offered, flag 1", 1, true, "I0812;05/03/2026;500,00;1;10;1;30;4;;;1;7;",
         "16/03/2026=500"},
        {"two on a fixed day: flag 0", 2, true, "I0812;05/03/2026;500,00;2;10;0;30;4;;;1;7;",
         "16/03/2026=250 15/04/2026=250"},
        {"two 30 days apart (the 15th of March a Sunday): flag 1", 2, false, "I0812;05/03/2026;500,00;2;10;1;30;4;;;1;7;",
         "16/03/2026=250 14/04/2026=250"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = fComandoI0(geracao(c.parcelas, c.fixar, "30"));
        EXPECT_EQ(texto, QString::fromLatin1(c.comando));
        EXPECT_TRUE(texto.contains(QStringLiteral(";4;;;1;"))) << "account, two empty values, the setting";
        const server::ComandoI1 lido = server::fLeComandoI1(texto);
        EXPECT_EQ(lido.iTipo, 0);
        EXPECT_FALSE(lido.iCarteira.has_value());
        EXPECT_FALSE(lido.iEspecie.has_value());
        QStringList v;
        for (const server::ParcelaPlano& p : server::fPlanoParcelas(lido))
            v << p.dVencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'=' + p.vParcela.toString();
        EXPECT_EQ(v.join(u' '), QString::fromLatin1(c.vencimentos));
    }
    // The receivable's command keeps its wallet and species.
    EXPECT_EQ(fComandoI1(geracao(1, true, "30")), QStringLiteral("I1812;05/03/2026;500,00;1;10;1;30;4;9;13;1;7;"));
    EXPECT_EQ(server::fLeComandoI1(fComandoI1(geracao(1, true, "30"))).iTipo, 1);
    for (const char* torto : {"I0812;05/03/2026;500,00;1;10;1;30;4;9;;1;7;", "I0812;05/03/2026;500,00;1;10;1;30;4;;13;1;7;",
                              "I0812;05/03/2026;500,00;1;10;1;30;4;;1;7;", "I2812;05/03/2026;500,00;1;10;1;30;4;;;1;7;"}) {
        SCOPED_TRACE(torto);
        EXPECT_TRUE(recusaDe([&] { server::fLeComandoI1(QString::fromLatin1(torto)); })
                        .contains(QStringLiteral("Comando do título recusado")));
    }
}

TituloDigitado tituloCompleto()
{
    TituloDigitado t;
    t.bPagar = true;
    t.sNro_Docto = QStringLiteral("4510");
    t.dEmissao = QDate(2026, 3, 5);
    t.vTitulo = valor("500");
    t.iID_Pessoa = 8303;
    t.sNomeCliente = QStringLiteral("Papelaria Souza & Filhos");
    t.iID_PlaConta = 31;
    t.sPlaConta = QStringLiteral("Material de Escritório");
    t.iID_CtoCusto = 2;
    t.sCtoCusto = QStringLiteral("Administração");
    t.sParcelas = QStringLiteral("3");
    t.sDiasVencimento = QStringLiteral("10");
    t.bFixarDias = false;
    t.sIntervalo = QStringLiteral("30");
    t.iID_CtaBancaria = 4;
    return t;
}

// Each step breaks one more field, from the last check to the first: the
// message is always the earliest one broken.
TEST(ValidaTituloPagar, TheTenChecksInTheirOrder)
{
    const struct {
        const char* mensagem;
        CampoTitulo campo;
        std::function<void(TituloDigitado&)> quebra;
    } passos[] = {
        {"É obrigatório o preenchimento da conta.", CampoTitulo::Conta, [](TituloDigitado& t) { t.iID_CtaBancaria = 0; }},
        {"É obrigatório o preenchimento do número do intervalo de dias entre as parcelas.", CampoTitulo::Intervalo,
         [](TituloDigitado& t) { t.sIntervalo = QStringLiteral("0"); }},
        {"É obrigatório o preenchimento do número de dias para o vencimento da 1ª parcela.", CampoTitulo::DiasVencimento,
         [](TituloDigitado& t) { t.sDiasVencimento.clear(); }},
        {"É obrigatório o preenchimento do número de parcelas.", CampoTitulo::Parcelas,
         [](TituloDigitado& t) { t.sParcelas = QStringLiteral("0"); }},
        {"É obrigatório o preenchimento do Centro de Custo.", CampoTitulo::CtoCusto, [](TituloDigitado& t) { t.sCtoCusto.clear(); }},
        {"É obrigatório o preenchimento do plano de conta.", CampoTitulo::PlaConta, [](TituloDigitado& t) { t.iID_PlaConta = 0; }},
        {"É obrigatório o preenchimento do fornecedor.", CampoTitulo::Cliente, [](TituloDigitado& t) { t.sNomeCliente.clear(); }},
        {"É obrigatório o preenchimento do valor do documento.", CampoTitulo::Vlr_Titulo,
         [](TituloDigitado& t) { t.vTitulo = Currency(); }},
        {"É obrigatório o preenchimento da data de emissão.", CampoTitulo::Dta_Emissao, [](TituloDigitado& t) { t.dEmissao = {}; }},
        {"É obrigatório o preenchimento do número do documento.", CampoTitulo::Nro_Docto,
         [](TituloDigitado& t) { t.sNro_Docto = QStringLiteral("  "); }},
    };
    TituloDigitado t = tituloCompleto();
    EXPECT_FALSE(fValidaTitulo(t).has_value());
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.quebra(t);
        const std::optional<RecusaCampo> r = fValidaTitulo(t);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(r->campo, p.campo);
    }
    // The fixed day checked takes the interval out; a saved title needs no account.
    TituloDigitado fixo = tituloCompleto();
    fixo.bFixarDias = true;
    fixo.sIntervalo.clear();
    fixo.bSalvo = true;
    fixo.iID_CtaBancaria = 0;
    EXPECT_FALSE(fValidaTitulo(fixo).has_value());
    // The receivable form asks for no cost centre.
    TituloDigitado receber = tituloCompleto();
    receber.bPagar = false;
    receber.iID_CtoCusto = 0;
    EXPECT_FALSE(fValidaTitulo(receber).has_value());
}

TEST(BaixaPagar, FullWhenTheNetValueIsAtMostPaidPlusDiscount)
{
    const QString plena = QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?");
    const struct {
        const char *pago, *desconto, *liquido;
        bool integral;
    } casos[] = {
        {"80", "20", "100", true},   {"70", "0", "100", false},   {"100", "0", "100", true},
        {"99,99", "0", "100", false}, {"120", "0", "100", true},  {"79,99", "20", "100", false},
        {"0,01", "0", "0,01", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pago) + " + " + c.desconto + " on " + c.liquido);
        EXPECT_EQ(fBaixaIntegral(valor(c.pago), Currency(), valor(c.desconto), valor(c.liquido)), c.integral);
        const QString pergunta = fPerguntaBaixa(valor(c.pago), Currency(), valor(c.desconto), valor(c.liquido), true);
        if (c.integral)
            EXPECT_EQ(pergunta, plena);
        else
            EXPECT_TRUE(pergunta.startsWith(QStringLiteral("O valor pago é inferior ao valor líquido da parcela.")));
    }
    BaixaDigitada d;
    d.bPagar = true;
    d.iID_CtaOperacao = 4;
    d.dBaixa = QDate(2026, 3, 20);
    d.dTrabalho = QDate(2026, 3, 20);
    ASSERT_TRUE(fValidaBaixa(d).has_value());
    EXPECT_EQ(fValidaBaixa(d)->sMensagem, QStringLiteral("É obrigatório o preenchimento do valor pago."));
}

TEST(BaixaPagar, CommandsCarryThePaymentFlagsAndTheServerReadsThem)
{
    BaixaParcela b;
    b.iID_Titulo = 812;
    b.iParcela = 2;
    b.iID_CtaOperacao = 4;
    b.vLiquido = valor("100");
    b.vDescontoBx = valor("20");
    b.vOperacao = valor("80");
    b.dBaixa = QDate(2026, 3, 20);
    b.iID_Usuario = 7;
    b.bPagar = true;
    // Without a cheque, two separators follow each other before the user.
    EXPECT_EQ(fComandoBaixa(b), QStringLiteral("B812;2;4;;;100,00;20,00;80,00;20/03/2026;0;-;;7;"));
    const std::optional<server::ComandoBaixa> lido = server::fLeComandoBaixa(fComandoBaixa(b));
    ASSERT_TRUE(lido.has_value());
    EXPECT_TRUE(lido->bPagar);
    EXPECT_EQ(lido->vOperacao, valor("80"));
    const QString estorno = fComandoEstorno(812, 2, 4, valor("80"), QDate(2026, 3, 20), 9201, true);
    EXPECT_EQ(estorno, QStringLiteral("E812;2;4;80,00;20/03/2026;0;+;9201;"));
    EXPECT_TRUE(server::fLeComandoBaixa(estorno)->bPagar);
    EXPECT_EQ(server::fLeComandoBaixa(estorno)->iCheque, 9201);
    // The receivable's stay as they were.
    b.bPagar = false;
    EXPECT_FALSE(server::fLeComandoBaixa(fComandoBaixa(b))->bPagar);
    EXPECT_FALSE(server::fLeComandoBaixa(fComandoEstorno(812, 2, 4, valor("80"), QDate(2026, 3, 20), std::nullopt))->bPagar);
    for (const char* torto : {"B812;2;4;;;100,00;20,00;80,00;20/03/2026;0;+;;7;", "B812;2;4;;;100,00;20,00;80,00;20/03/2026;1;-;;7;",
                              "E812;2;4;80,00;20/03/2026;1;+;;", "E812;2;4;0,00;20/03/2026;0;+;;"}) {
        SCOPED_TRACE(torto);
        EXPECT_TRUE(recusaDe([&] { server::fLeComandoBaixa(QString::fromLatin1(torto)); })
                        .contains(QStringLiteral("Comando da baixa recusado")));
    }
}

TEST(ChequePagar, TheIssueChecksInTheirOrderAndItsQuestion)
{
    ChequeDigitado ok;
    ok.iID_CtaOperacao = 4;
    ok.vOperacao = valor("250");
    ok.vLiquido = valor("250");
    ok.iImpr_Cheque = 1;
    ok.iNro_Cheque = 850201;
    ok.iTipo_Nominal = kNominalTerceiro;
    ok.sNominal = QStringLiteral("Papelaria Souza & Filhos");
    EXPECT_FALSE(fValidaEmissaoCheque(ok).has_value());
    const struct {
        const char* mensagem;
        CampoCheque campo;
        std::function<void(ChequeDigitado&)> quebra;
    } passos[] = {
        {"É obrigatório o preenchimento do nominal.", CampoCheque::Nominal, [](ChequeDigitado& c) { c.sNominal = QStringLiteral(" "); }},
        {"É obrigatório o preenchimento do número do cheque.", CampoCheque::Numero, [](ChequeDigitado& c) { c.iNro_Cheque = 0; }},
        {"É obrigatório o preenchimento do valor pago.", CampoCheque::ValorPago, [](ChequeDigitado& c) { c.vOperacao = Currency(); }},
        {"É obrigatório o preenchimento da conta da baixa.", CampoCheque::Conta, [](ChequeDigitado& c) { c.iID_CtaOperacao = 0; }},
    };
    ChequeDigitado c = ok;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.quebra(c);
        const std::optional<RecusaCheque> r = fValidaEmissaoCheque(c);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->sMensagem, QString::fromUtf8(p.mensagem));
        EXPECT_EQ(r->campo, p.campo);
    }
    // The number comes from the server when the account does not print it;
    // a payee is typed only for "À Terceiro".
    ChequeDigitado servidor = ok;
    servidor.iImpr_Cheque = 0;
    servidor.iNro_Cheque = 0;
    servidor.iTipo_Nominal = 1;
    servidor.sNominal.clear();
    EXPECT_FALSE(fValidaEmissaoCheque(servidor).has_value());

    EXPECT_EQ(fPerguntaCheque(valor("80"), valor("20"), valor("100")), QStringLiteral("Deseja realmente imprimir o cheque?"));
    EXPECT_TRUE(fPerguntaCheque(valor("70"), Currency(), valor("100")).endsWith(QStringLiteral("imprimir o cheque com esse valor?")));
    EXPECT_EQ(fItensTipoNominal(), (QStringList{QStringLiteral("Em Branco"), QStringLiteral("Ao Títular"), QStringLiteral("À Terceiro")}));
}

TEST(ChequePagar, TheControlsAnInstalmentAllows)
{
    // operation, instalment status, cheque status, Impr_Cheque, payee kind, resource
    const struct {
        const char* nome;
        int oper, status, cheque, impr, nominal;
        bool recurso;
        bool tipo, numero, texto, botao, editavel;
        const char* legenda;
    } casos[] = {
        {"cheque to issue, number from the server", 3, 0, 0, 0, 1, true, true, false, false, true, true, "Emitir o Cheque"},
        {"cheque to issue, number typed, third party", 3, 0, 0, 1, 2, true, true, true, true, true, true, "Emitir o Cheque"},
        {"issued: all locked, the button cancels", 3, 0, 1, 1, 2, true, false, false, false, true, false, "Cancelar Cheque"},
        {"no cheque resource", 3, 0, 0, 0, 1, false, true, false, false, false, true, "Emitir o Cheque"},
        {"settled instalment", 3, 1, 1, 0, 1, true, false, false, false, false, false, "Cancelar Cheque"},
        {"paid otherwise", 1, 0, 0, 1, 2, true, false, false, false, false, true, "Emitir o Cheque"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ControlesCheque r = fControlesCheque(c.oper, c.status, c.cheque, c.impr, c.nominal, c.recurso);
        EXPECT_EQ(r.bTipoNominal, c.tipo);
        EXPECT_EQ(r.bNumero, c.numero);
        EXPECT_EQ(r.bNominal, c.texto);
        EXPECT_EQ(r.bBotao, c.botao);
        EXPECT_EQ(r.bParcelaEditavel, c.editavel);
        EXPECT_EQ(r.sBotao, QString::fromUtf8(c.legenda));
    }
}

QString valorFiltro(const Params& p, const char* nome)
{
    const Param* v = p.FindParam(QString::fromLatin1(nome));
    return v ? v->value.toString() : QStringLiteral("<none>");
}

// The payables' searches are requests of values: hostile text travels as a
// value, never as SQL, and the pages' refusals come in the screen's order.
TEST(PesquisaPagar, TheConditionIsAStructuredRequest)
{
    const auto pesquisa = [](int aba) {
        PesquisaTitulos p;
        p.iID_Empresa = 1;
        p.iTipo_Titulo = 0;
        p.iAba = aba;
        p.bCalendario = false;
        return p;
    };
    const struct {
        const char* nome;
        std::function<void(PesquisaTitulos&)> prepara;
        const char* erro;
        std::vector<std::pair<const char*, const char*>> valores;
    } casos[] = {
        {"supplier only", [](PesquisaTitulos& p) { p.iID_Pessoa = 8303; }, "",
         {{"Tipo_Titulo", "0"}, {"ID_Pessoa", "8303"}, {"Lista", "0"}, {"Nro_Inicio", "<none>"}}},
        {"document number backwards", [](PesquisaTitulos& p) { p.sNroInicial = QStringLiteral("100"); p.sNroFinal = QStringLiteral("50"); },
         "O número documento inicial não pode ser maior que o número final.", {}},
        {"one document number", [](PesquisaTitulos& p) { p.sNroInicial = QStringLiteral("50"); }, "",
         {{"Nro_Inicio", "50"}, {"Nro_Final", "<none>"}, {"Campo_Numero", "Nro_Docto"}}},
        {"a value range with a comma", [](PesquisaTitulos& p) {
             p.iTipoNumero = 2;
             p.sNroInicial = QStringLiteral("10,50");
             p.sNroFinal = QStringLiteral("20");
         }, "", {{"Nro_Inicio", "10,50"}, {"Nro_Final", "20"}, {"Campo_Numero", "Vlr_Liquido"}}},
        {"paid value on the paid page", [](PesquisaTitulos& p) {
             p.iAba = 1;
             p.iTipoNumero = 3;
             p.sNroInicial = QStringLiteral("80");
         }, "", {{"Lista", "1"}, {"Campo_Numero", "Vlr_Operacao"}}},
        {"hostile payee travels as a value", [](PesquisaTitulos& p) {
             p.iAba = 2;
             p.sNominal = QStringLiteral("x' OR '1'='1%_");
         }, "", {{"Nominal", "x' OR '1'='1%_"}}},
        {"hostile number travels as typed, for the server to refuse", [](PesquisaTitulos& p) {
             p.sNroInicial = QStringLiteral("1 OR 1=1");
         }, "", {{"Nro_Inicio", "1 OR 1=1"}}},
        {"a start date alone", [](PesquisaTitulos& p) { p.dInicio = QDate(2026, 3, 1); },
         "É obrigatório o preenchimento da data final do filtro.", {}},
        {"nothing asked", [](PesquisaTitulos&) {}, "Informe o que deseja pesquisar.", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PesquisaTitulos p = pesquisa(0);
        c.prepara(p);
        const FiltroTitulos f = fFiltroTitulos(p);
        EXPECT_EQ(f.sErro, QString::fromUtf8(c.erro));
        for (const auto& [nome, esperado] : c.valores)
            EXPECT_EQ(valorFiltro(f.filtro, nome), QString::fromUtf8(esperado)) << nome;
    }
    // The lists name the payables' own items.
    EXPECT_EQ(fItensTipoData(1, true).value(0).sTexto, QStringLiteral("Pagamento"));
    EXPECT_EQ(fItensOrdem(0, true).last().sTexto, QStringLiteral("Nome Fornecedor"));
    EXPECT_EQ(fItensOrdem(2, true).value(1).sTexto, QStringLiteral("Data Emissão"));
    EXPECT_TRUE(fTipoNumeroValor(1, 3, true));
}

} // namespace
