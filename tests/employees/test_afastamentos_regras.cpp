// The absence rules without a screen: fields by motive, the checks of a save
// in their order, the end of an absence, the rectification, the NTEP
// question and the eSocial event command.

#include "employees/UAfastamentoRegras.h"

#include "server/funcionarios/ComandoEvento.h"

#include <gtest/gtest.h>

using namespace vemo::employees;

namespace {

TEST(AfastamentoRegras, FieldsTheMotiveOpens)
{
    struct Caso {
        const char* codigo;
        bool editavel;
        bool transito, cnpj, sindical;
        const char* rotulo;
    } casos[] = {
        {"01", true, true, false, false, "CNPJ do Órgão ou Entidade"},
        {"03", true, true, false, false, "CNPJ do Órgão ou Entidade"},
        {"14", true, false, true, false, "CNPJ do Órgão ou Entidade"},
        {"24", true, false, true, true, "CNPJ do Sindicato"},
        {"21", true, false, false, false, "CNPJ do Órgão ou Entidade"},
        {"", true, false, false, false, "CNPJ do Órgão ou Entidade"},
        // Read-only: nothing opens, the captions still follow the code.
        {"01", false, false, false, false, "CNPJ do Órgão ou Entidade"},
        {"24", false, false, false, true, "CNPJ do Sindicato"},
    };
    for (const Caso& c : casos) {
        const CamposMotivo m = fCamposMotivo(QString::fromLatin1(c.codigo), c.editavel);
        const std::string nome = std::string(c.codigo) + (c.editavel ? " editable" : " read-only");
        EXPECT_EQ(m.acidenteTransito, c.transito) << nome;
        EXPECT_EQ(m.cnpjAberto, c.cnpj) << nome;
        EXPECT_EQ(m.sindical, c.sindical) << nome;
        EXPECT_EQ(m.rotuloCnpj, QString::fromUtf8(c.rotulo)) << nome;
        EXPECT_EQ(m.tituloGrupo, c.sindical ? QStringLiteral("Afastamento para Exercício de Mandato Sindical")
                                            : QStringLiteral("Cessão ou Requisição do Trabalhador"))
            << nome;
    }
    // An open group with no value takes 1, keeps a chosen one; a closed one 0.
    EXPECT_EQ(fValorGrupo(true, 0), 1);
    EXPECT_EQ(fValorGrupo(true, 3), 3);
    EXPECT_EQ(fValorGrupo(false, 2), 0);
}

TEST(AfastamentoRegras, ReportingAndReadOnly)
{
    const QString s = QStringLiteral("0"), n = QStringLiteral("1");
    EXPECT_EQ(fESocialNovoAfastamento(s, s, s), 0);
    EXPECT_EQ(fESocialNovoAfastamento(n, s, s), 1);
    EXPECT_EQ(fESocialNovoAfastamento(s, n, s), 1);
    EXPECT_EQ(fESocialNovoAfastamento(s, s, n), 1);
    EXPECT_EQ(fESocialNovoAfastamento(s, s, QString()), 1) << "an unset S-2230 setting is not a yes";
    EXPECT_FALSE(fSomenteLeitura(0, 0));
    EXPECT_FALSE(fSomenteLeitura(1, 0));
    EXPECT_TRUE(fSomenteLeitura(3, 0));
    EXPECT_TRUE(fSomenteLeitura(0, 1));
    EXPECT_TRUE(fSomenteLeitura(0, 2));
}

TEST(AfastamentoRegras, EveryProblemOfASaveStandsInOneListInOrder)
{
    const QDate hoje(2026, 5, 10);
    const QString atestado =
        QStringLiteral("- Informações Relativas ao Atestado Médico é obrigatório se {codMotAfast} = [01,03,35]");
    const QString obs = QStringLiteral("- Observação é obrigatório se {codMotAfast} = [21]");
    const QString futuro = QStringLiteral("- A data do afastamento não pode ser maior que a data do sistema");
    const QString anterior = QStringLiteral("- A data da retificação não pode ser menor que a data do afastamento anterior");

    DadosValidacao d;
    d.hoje = hoje;
    d.inicio = hoje;
    d.codMotivo = QStringLiteral("01");
    d.camposVazios = {QStringLiteral("- CNPJ do Órgão ou Entidade")};
    EXPECT_EQ(fValidaAfastamento(d), (QStringList{QStringLiteral("- CNPJ do Órgão ou Entidade"), atestado}));
    d.camposVazios.clear();
    d.certificados = 1;
    EXPECT_TRUE(fValidaAfastamento(d).isEmpty());

    for (const char* cod : {"03", "35"}) {
        d.codMotivo = QString::fromLatin1(cod);
        d.certificados = 0;
        EXPECT_EQ(fValidaAfastamento(d), QStringList{atestado}) << cod;
    }
    d.codMotivo = QStringLiteral("21");
    d.inicio = hoje.addDays(1);
    EXPECT_EQ(fValidaAfastamento(d), (QStringList{obs, futuro}));
    d.observacao = QStringLiteral("Cedido ao sindicato");
    EXPECT_EQ(fValidaAfastamento(d), QStringList{futuro});

    // The rectification: date, certificate, then the start before the rectified one's.
    DadosValidacao r;
    r.retificacao = true;
    r.hoje = hoje;
    r.codMotivo = QStringLiteral("03");
    r.inicioAnterior = QDate(2026, 5, 1);
    r.inicio = QDate(2026, 4, 30);
    EXPECT_EQ(fValidaAfastamento(r), (QStringList{atestado, anterior}));
    r.inicio = hoje.addDays(1);
    EXPECT_EQ(fValidaAfastamento(r), (QStringList{futuro, atestado}));
    r.certificados = 2;
    r.inicio = QDate(2026, 5, 1);
    EXPECT_TRUE(fValidaAfastamento(r).isEmpty()) << "the same day as the rectified absence is accepted";
}

TEST(AfastamentoRegras, TheEndOfAnAbsence)
{
    const QDate ini(2026, 5, 2), hoje(2026, 5, 10);
    EXPECT_EQ(fErroTermino(ini, ini, hoje), std::nullopt) << "the same day";
    EXPECT_EQ(fErroTermino(ini, hoje, hoje), std::nullopt);
    EXPECT_EQ(fErroTermino(ini, ini.addDays(-1), hoje),
              QStringLiteral("A data do término não pode ser menor que a data do afastamento."));
    EXPECT_EQ(fErroTermino(ini, hoje.addDays(1), hoje),
              QStringLiteral("A data do término não pode ser maior que a data do sistema."));
}

TEST(AfastamentoRegras, Rectification)
{
    const MotivoRetificacao de01 = fMotivoRetificacao(1);
    EXPECT_EQ(de01.id, 2);
    EXPECT_EQ(de01.codigo, QStringLiteral("03"));
    EXPECT_EQ(de01.descricao, QStringLiteral("Acidente/Doença não relacionada ao trabalho"));
    const MotivoRetificacao de03 = fMotivoRetificacao(2);
    EXPECT_EQ(de03.id, 1);
    EXPECT_EQ(de03.codigo, QStringLiteral("01"));

    // The chain: an initial absence starts it; a rectification passes its origin on.
    EXPECT_EQ(fRegOrigem(1, 50, 0), 50);
    EXPECT_EQ(fRegOrigem(2, 60, 50), 50);

    EXPECT_TRUE(fPodeRetificar(0, 1));
    EXPECT_TRUE(fPodeRetificar(0, 2));
    EXPECT_FALSE(fPodeRetificar(0, 7));
    EXPECT_FALSE(fPodeRetificar(1, 1));

    EXPECT_FALSE(fProcessoAberto(true, 1)) << "the employer's own initiative";
    EXPECT_TRUE(fProcessoAberto(true, 2));
    EXPECT_TRUE(fProcessoAberto(true, 3));
    EXPECT_FALSE(fProcessoAberto(false, 3));
    EXPECT_EQ(fRotuloNumeroProcesso(3), QStringLiteral("Número de Benefício(NB)INSS"));
    EXPECT_EQ(fRotuloNumeroProcesso(1), QStringLiteral("Número do Processo Judicial"));
    EXPECT_EQ(fRotuloNumeroProcesso(2), QStringLiteral("Número do Processo Judicial"));
}

TEST(AfastamentoRegras, CertificateAndNtepTexts)
{
    const ObrigatoriosAtestado ext = fObrigatoriosAtestado(0);
    EXPECT_TRUE(ext.nmEmit && ext.nrOc && ext.ufOC);
    EXPECT_FALSE(ext.idMedico);
    const ObrigatoriosAtestado inter = fObrigatoriosAtestado(1);
    EXPECT_FALSE(inter.nmEmit || inter.nrOc || inter.ufOC);
    EXPECT_TRUE(inter.idMedico);

    EXPECT_EQ(fPerguntaNTEP(QStringLiteral("M545"), QStringLiteral("Dor lombar baixa"), QStringLiteral("8610101"),
                            QStringLiteral("M40"), QStringLiteral("M54")),
              QStringLiteral("Essa Doença \"M545 - Dor lombar baixa\" tem Nexo Causal com o CNAE do Estabelecimento "
                             "(8610-1/01), conforme o intervalo da CID-10 (M40 - M54) do NTEP. Deseja realmente "
                             "prosseguir?"));
    EXPECT_EQ(fTextoNexo(QVariant(0)), QStringLiteral("Sim"));
    EXPECT_EQ(fTextoNexo(QVariant(1)), QStringLiteral("Não"));
    EXPECT_EQ(fTextoNexo(QVariant()), QStringLiteral("Não"));
}

TEST(AfastamentoRegras, TheEventCommandIsWhatTheServerReads)
{
    ValoresComando v;
    v.empresa = 1;
    v.cliente = 120;
    v.local = 3;
    v.funcionario = 55;
    v.registro = 981;
    v.usuCad = 7;
    EXPECT_EQ(fComandoEvento(v), QStringLiteral("e1;120;3;55;2230;1;981;0;7;;"));
    v.tipo = 3;
    EXPECT_EQ(fComandoEvento(v), QStringLiteral("e1;120;3;55;2230;3;981;0;7;;"));
    v.tipo = 2;
    v.recibo = QStringLiteral("1.2.0000000000012345678");
    const QString retif = fComandoEvento(v);
    EXPECT_EQ(retif, QStringLiteral("e1;120;3;55;2230;2;981;0;7;1.2.0000000000012345678;"));

    const auto lido = vemo::server::fLeComandoEvento(retif);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, (vemo::server::ComandoEvento{1, 120, 3, 55, 2230, 2, 981, 0, 7,
                                                   QStringLiteral("1.2.0000000000012345678")}));
    // Another owner data is no command; empty company and location read as 0.
    EXPECT_FALSE(vemo::server::fLeComandoEvento(QStringLiteral("I12;")).has_value());
    EXPECT_FALSE(vemo::server::fLeComandoEvento(QString()).has_value());
    const auto vazio = vemo::server::fLeComandoEvento(QStringLiteral("e;120;;55;2230;1;981;0;7;;"));
    ASSERT_TRUE(vazio.has_value());
    EXPECT_EQ(vazio->iEmpresa, 0);
    EXPECT_EQ(vazio->iLocal, 0);
}

} // namespace
