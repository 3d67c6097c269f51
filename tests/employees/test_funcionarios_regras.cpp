// The decisions of the eSocial event editor and of the employee record,
// without a screen or a server.

#include "employees/UFuncionarioRegras.h"
#include "employees/UeSocial_EventosRegras.h"

#include <gtest/gtest.h>

using namespace vemo::employees;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// --- eSocial event editor
// -----------------------------------------------------

TEST(EventoControles, StatesByModeOperationRectificationAndStatus)
{
    struct Caso {
        const char* nome;
        EventoMostrado e;
        bool operacao, retificacao, observacao, recibo, cancelado;
        const char* rotulo;
    } casos[] = {
        {"new row, no operation yet",
         {false, 0, 1, 1, 2, 2230, false},
         true,
         true,
         false,
         false,
         false,
         "Número Recibo a ser Retificado"},
        {"new row ticked as rectification",
         {false, 1, 1, 1, 2, 2230, true},
         true,
         true,
         true,
         true,
         false,
         "Número Recibo a ser Retificado"},
        {"new exclusion: no rectification, receipt required",
         {false, 4, 1, 1, 2, 2230, false},
         true,
         false,
         false,
         true,
         false,
         "Número Recibo a ser Excluído"},
        {"exclusion of a row still flagged as rectification",
         {false, 4, 1, 1, 2, 2230, true},
         true,
         false,
         false,
         true,
         false,
         "Número Recibo a ser Excluído"},
        {"a processed exclusion keeps the receipt it excluded",
         {true, 4, 6, 1, 2, 2230, false},
         false,
         false,
         false,
         false,
         false,
         "Número Recibo a ser Excluído"},
        {"code 1060 is never a rectification",
         {false, 1, 1, 1, 2, 1060, true},
         true,
         false,
         false,
         false,
         false,
         "Número Recibo a ser Retificado"},
        {"a row of another origin is never a rectification",
         {true, 1, 1, 1, 1, 2230, true},
         false,
         false,
         false,
         false,
         true,
         "Número Recibo a ser Retificado"},
        {"a processed event is never a rectification",
         {true, 1, 6, 1, 2, 2230, true},
         false,
         false,
         false,
         false,
         false,
         "Número Recibo a ser Retificado"},
        {"stored, available: may be cancelled",
         {true, 1, 1, 1, 2, 2240, false},
         false,
         true,
         false,
         false,
         true,
         "Número Recibo a ser Retificado"},
        {"stored, in progress: may be cancelled",
         {true, 2, 0, 1, 2, 2240, false},
         false,
         true,
         false,
         false,
         true,
         "Número Recibo a ser Retificado"},
        {"stored, XML generated: not cancellable",
         {true, 1, 2, 1, 2, 2240, false},
         false,
         true,
         false,
         false,
         false,
         "Número Recibo a ser Retificado"},
        {"already cancelled: the box stays shut",
         {true, 1, 1, 2, 2, 2240, false},
         false,
         true,
         false,
         false,
         false,
         "Número Recibo a ser Retificado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const EstadoEvento s = fEstadoEvento(c.e);
        EXPECT_EQ(s.operacao, c.operacao);
        EXPECT_EQ(s.retificacao, c.retificacao);
        EXPECT_EQ(s.observacao, c.observacao);
        EXPECT_EQ(s.recibo, c.recibo);
        EXPECT_EQ(s.cancelado, c.cancelado);
        EXPECT_EQ(s.rotuloRecibo, u8(c.rotulo));
        EXPECT_EQ(s.rotuloCampo, c.e.tpOperacao == 4 ? u8("Recibo Excluído") : u8("Recibo Retificado"));
    }
}

TEST(EventoControles, ResendReturnColourAndOpenEvents)
{
    struct Caso {
        int status, tabResposta;
        const char* recibo;
        bool reenvia, vermelho, aberto;
    } casos[] = {
        {0, 0, "", false, false, true},      {1, 0, "", false, false, true}, {2, 0, "", false, false, true},
        {3, 0, "", false, true, true},       {4, 0, "", false, true, false}, {4, 7, "", true, true, false},
        {4, 7, "1.2.3", true, false, false}, {5, 0, "", true, true, false},  {6, 9, "1.2.3", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " answer " << c.tabResposta);
        EXPECT_EQ(fPodeReenviar(c.status, c.tabResposta), c.reenvia);
        EXPECT_EQ(fRetornoVermelho(c.status, QString::fromLatin1(c.recibo)), c.vermelho);
        EXPECT_EQ(fEventoAberto(1, c.status), c.aberto);
        EXPECT_FALSE(fEventoAberto(2, c.status)) << "a cancelled event is never open";
    }
}

TEST(EventoControles, CaptionsAndFiles)
{
    EXPECT_EQ(fDscOperacao(4), u8("Exclusão (S-3000)"));
    EXPECT_EQ(fDscOperacao(0), QString());
    EXPECT_EQ(fDscStatus(4), u8("Enviado - Aguardando Retorno"));
    EXPECT_EQ(fDscStatus(7), QString());
    EXPECT_EQ(fCodEventoTexto(2230), u8("S-2230"));
    EXPECT_EQ(fArquivoXML(xmlEvento, 12), u8("Evento_XML12.xml"));
    EXPECT_EQ(fArquivoXML(xmlProtocolo, 12), u8("Protocolo_XML12.xml"));
    EXPECT_EQ(fArquivoXML(xmlRetorno, 3), u8("Retorno_XML3.xml"));
}

TEST(ReciboAnteriorTest, HandedOverReadOnceOrNone)
{
    int leituras = 0;
    const auto le = [&](int id) {
        ++leituras;
        return id == 5 ? u8("1.1.0000000000000000005") : QString();
    };
    // The opener handed the receipt over: nothing is read.
    ReciboAnterior entregue(5, u8("9.9.9"), le);
    EXPECT_EQ(entregue.fRecibo(QString()), std::optional<QString>(u8("9.9.9")));
    EXPECT_EQ(leituras, 0);
    // A filled edit is left alone.
    EXPECT_EQ(entregue.fRecibo(u8("typed")), std::nullopt);

    // Read once per show, then remembered.
    ReciboAnterior lido(5, QString(), le);
    EXPECT_EQ(lido.fRecibo(QString()), std::optional<QString>(u8("1.1.0000000000000000005")));
    EXPECT_EQ(lido.fRecibo(QString()), std::optional<QString>(u8("1.1.0000000000000000005")));
    EXPECT_EQ(leituras, 1);

    // No earlier event, or one without a receipt: nothing to write, read at most
    // once.
    ReciboAnterior nenhum(0, QString(), le);
    EXPECT_EQ(nenhum.fRecibo(QString()), std::nullopt);
    EXPECT_EQ(leituras, 1);
    ReciboAnterior semRecibo(8, QString(), le);
    EXPECT_EQ(semRecibo.fRecibo(QString()), std::nullopt);
    EXPECT_EQ(semRecibo.fRecibo(QString()), std::nullopt);
    EXPECT_EQ(leituras, 2);
}

// --- Employee record
// -----------------------------------------------------------

TEST(FuncionarioRegras, RequiredDocumentsByMarkerSettingAndBond)
{
    struct Caso {
        int marcador, cpfObrig, eSocial;
        bool semVinculo;
        bool cpf, nis;
    } casos[] = {
        {0, 0, 0, false, true, true},   {1, 0, 0, false, true, true},   {1, 0, 0, true, true, false},
        {1, 0, 1, false, true, false},  {1, 1, 0, false, false, false}, {2, 0, 0, false, false, false},
        {3, 0, 0, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "marker " << c.marcador << " NroCPF_Obrig " << c.cpfObrig << " eSocial "
                                        << c.eSocial << " without bond " << c.semVinculo);
        EXPECT_EQ(fCPFObrigatorio(c.marcador, c.cpfObrig), c.cpf);
        EXPECT_EQ(fNISObrigatorio(c.marcador, c.cpfObrig, c.eSocial, c.semVinculo), c.nis);
    }
}

TEST(FuncionarioRegras, AgeAndItsLimits)
{
    const QDate hoje(2026, 12, 14);
    EXPECT_EQ(fIdade(QDate(1990, 8, 20), hoje), u8("36/3"));
    EXPECT_EQ(fIdade(QDate(1990, 12, 15), hoje), u8("35/11")) << "the birthday is tomorrow";
    EXPECT_EQ(fIdade(QDate(1990, 12, 14), hoje), u8("36/0"));
    EXPECT_EQ(fIdade(QDate(), hoje), QString());
    struct Caso {
        QDate nascimento;
        bool permitida;
    } casos[] = {
        {QDate(2013, 1, 1), false},                                // 13
        {QDate(2012, 12, 14), true},                               // 14 today
        {QDate(2012, 12, 15), false}, {QDate(1936, 12, 15), true}, // 89
        {QDate(1936, 12, 14), true},                               // 90 today
        {QDate(1935, 12, 14), false},                              // 91
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nascimento.toString().toStdString());
        EXPECT_EQ(fIdadePermitida(fIdade(c.nascimento, hoje)), c.permitida);
    }
    EXPECT_FALSE(fIdadePermitida(QString()));
}

TEST(FuncionarioRegras, ChecksInTheirOrder)
{
    DadosFuncionario ok;
    ok.temNascimento = true;
    ok.cpf = u8("52998224725");
    ok.idade = u8("30/1");
    EXPECT_EQ(fValidaFuncionario(ok), QString());

    struct Caso {
        const char* nome;
        std::function<void(DadosFuncionario&)> muda;
        const char* mensagem;
    } casos[] = {
        {"no birth date (before every other check)",
         [](DadosFuncionario& d) {
             d.temNascimento = false;
             d.cpf.clear();
         },
         "É obrigatório o preenchimento da data de nascimento."},
        {"without bond and no category", [](DadosFuncionario& d) { d.semVinculo = true; },
         "É obrigatório o preenchimento do código da categoria do trabalhador."},
        {"principal holder without CPF", [](DadosFuncionario& d) { d.cpf.clear(); },
         "É obrigatório o preenchimento do CPF."},
        {"changed NIS with bad digits",
         [](DadosFuncionario& d) {
             d.nis = u8("12345678901");
             d.nisAlterado = true;
         },
         "Número do PIS inválido!"},
        {"changed age of 13",
         [](DadosFuncionario& d) {
             d.idade = u8("13/11");
             d.idadeAlterada = true;
         },
         "Não é permitido cadastrar funcionário menor de 14 (De 14 a 16 para "
         "jovem aprendiz) ou maior de 90 anos."},
        {"training professional without CBO", [](DadosFuncionario& d) { d.profissionalTreinamento = true; },
         "É obrigatório o preenchimento do CBO Classificação Brasileira de "
         "Ocupaçôes"},
        {"training professional without background",
         [](DadosFuncionario& d) {
             d.profissionalTreinamento = true;
             d.temCBO = true;
         },
         "É obrigatório o preenchimento da formação do profissional responsável "
         "pelo treinamento e capacitação."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosFuncionario d = ok;
        c.muda(d);
        EXPECT_EQ(fValidaFuncionario(d), u8(c.mensagem));
    }

    // What passes: a person holding a duplicate or no CPF, a NIS with good
    // digits, an unchanged stored age out of range, a category given.
    DadosFuncionario passa = ok;
    passa.cpf.clear();
    passa.nroDoctoObrig = 1;
    passa.nis = u8("12056412545");
    passa.nisAlterado = true;
    passa.idade = u8("91/2");
    passa.semVinculo = true;
    passa.temCategoria = true;
    EXPECT_EQ(fValidaFuncionario(passa), QString());
}

TEST(FuncionarioRegras, LinkStatusSummaryAndAdmissionCheck)
{
    EXPECT_EQ(fStatusVinculo(true, false), 0);
    EXPECT_EQ(fStatusVinculo(true, true), 1);
    EXPECT_EQ(fStatusVinculo(false, false), 1) << "a locked box keeps the row as it is";

    EXPECT_EQ(fSituacaoFolha(0, QDate(2026, 1, 2)), u8("ATIVO"));
    EXPECT_EQ(fSituacaoFolha(1, QDate(2026, 1, 2)), u8("INATIVO 02/01/2026"));
    EXPECT_EQ(fSituacaoFolha(1, QDate()), u8("INATIVO"));
    EXPECT_EQ(fSimNao(0), u8("Sim"));
    EXPECT_EQ(fSimNao(1), u8("Não"));
    EXPECT_EQ(fAfastadoTexto(0, QDate(2026, 3, 4)), u8("Sim 04/03/2026"));
    EXPECT_EQ(fAfastadoTexto(1, QDate(2026, 3, 4)), u8("Não"));
    EXPECT_EQ(fMembroCIPA(2), u8("Efetivo"));

    const QString linha = u8("- Ocupação com Ambiente de Trabalho e Cargo");
    EXPECT_EQ(fPendenciasAdmissao(true, 0, u8("123"), linha), QString());
    EXPECT_EQ(fPendenciasAdmissao(true, 1, QString(), linha), QString()) << "no registration without bond";
    EXPECT_EQ(fPendenciasAdmissao(false, 0, QString(), linha),
              u8("É obrigatório o preenchimento dentro do Registro de Admissão "
                 "dos seguintes campos:\r"
                 "- Ocupação com Ambiente de Trabalho e Cargo\r- Número de "
                 "Matrícula\r"));
}

TEST(FuncionarioRegras, CountryNamesTheRGAndOpensOrClearsTheBirthplace)
{
    const struct {
        int pais;
        const char* grupo;
        bool naturalidade;
    } paises[] = {{105, "Registro Geral (RG)", true},
                  {63, "Registro Estrangeiro (RNE)", false},
                  {-1, "Registro Estrangeiro (RNE)", false}};
    for (const auto& p : paises) {
        SCOPED_TRACE(p.pais);
        EXPECT_EQ(fRotuloGrupoRG(p.pais), QString::fromUtf8(p.grupo));
        EXPECT_EQ(fNaturalidadeAberta(p.pais), p.naturalidade);
    }
    // Only a country that leaves Brazil takes the birthplace away.
    EXPECT_TRUE(fLimpaNaturalidade(105, 63));
    EXPECT_TRUE(fLimpaNaturalidade(105, -1));
    EXPECT_FALSE(fLimpaNaturalidade(105, 105));
    EXPECT_FALSE(fLimpaNaturalidade(63, 105));
    EXPECT_FALSE(fLimpaNaturalidade(63, 97));
}

TEST(FuncionarioRegras, QuickRegistrationCPF)
{
    EXPECT_TRUE(fCPFEditavelBasico(0, QString()));
    EXPECT_FALSE(fCPFEditavelBasico(0, u8("52998224725")));
    EXPECT_TRUE(fCPFEditavelBasico(1, u8("52998224725")));
    EXPECT_TRUE(fCPFObrigatorioBasico(0));
    EXPECT_FALSE(fCPFObrigatorioBasico(1));
}

} // namespace
