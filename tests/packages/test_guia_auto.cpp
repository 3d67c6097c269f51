// The authorization slip of a booking (rpt_authorization_slip): its rules as
// tables (the slip number, the exam lines cut at thirty, which of the risk
// map's exams are due with the earlier results' validity, reuse and
// dismissal), and the package loaded as the launcher loads it on the real
// server: a periodic booking at a partner unit with its exams due, a consult
// with its single line, a booking without a risk map, each also through its
// PDF text.

#include "PackageConnectionSupport.h"
#include "PacoteFormSupport.h"

#include "packages/clinical/UGuiaAutoRegras.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "packages/support/VOSystem.h"
#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PdfTexts.h"
#include "support/TestServer.h"
#include "support/TextoInteiro.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::packs;
using namespace packagetest;

namespace {

QDate d(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

using Exame = ExamesVariantesASO::ExameMapa;
using Anterior = ExamesVariantesASO::ResultadoAnterior;

// A map row asked at the kinds given ("APRMD": admissional, periodic,
// return, change, dismissal), three age bands 18/45 -> 6/24/12 months.
Exame exame(int id, const char* nome, const char* tipos, int obrigDem = 1, int sexo = 2, int status = 0)
{
    Exame e;
    e.ID_Exame = id;
    e.Nome = QString::fromUtf8(nome);
    e.Sexo = sexo;
    e.Status = status;
    e.Obrig_Dem = obrigDem;
    const char letras[] = "APRMD";
    for (int i = 0; i < 5; ++i)
        e.Flags[i] = QByteArray(tipos).contains(letras[i]) ? 0 : 1;
    e.Faixas.Tipo_Convocacao = 3;
    e.Faixas.LimInfIdade3 = 18;
    e.Faixas.LimSupIdade3 = 45;
    e.Faixas.RepLimInfIdade3 = 6;
    e.Faixas.RepLimInterIdade3 = 24;
    e.Faixas.RepLimSupIdade3 = 12;
    e.Val_ExCompl = 30;
    return e;
}

} // namespace

TEST(GuiaAutoRegras, SlipNumberAndExamLines)
{
    EXPECT_EQ(fNroGuiaAuto(4521), QStringLiteral(" Guia nº 0004521"));
    EXPECT_EQ(fNroGuiaAuto(12345678), QStringLiteral(" Guia nº 12345678"));
    const struct {
        const char* tipo;
        const char* linha;
    } tipos[] = {
        {"Periódico", "( x ) Exames Médico Periódico"},
        {"Consulta Médica", "( x ) Consulta Médica"},
        {"Exames Médicos", "( x ) Exames Médicos"},
        {"", "( x ) Exames Médico "},
    };
    for (const auto& t : tipos)
        EXPECT_EQ(fLinhaTipoExameGuia(QString::fromUtf8(t.tipo)), QString::fromUtf8(t.linha)) << t.tipo;

    QStringList exames;
    for (int i = 1; i <= 35; ++i)
        exames << QStringLiteral("Exame %1").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList linhas = fLinhasGuiaAuto(QStringLiteral("Admissional"), exames);
    ASSERT_EQ(linhas.size(), 30);
    EXPECT_EQ(linhas.first(), QStringLiteral("( x ) Exames Médico Admissional"));
    EXPECT_EQ(linhas[1], QStringLiteral("( x ) Exame 01"));
    EXPECT_EQ(linhas.last(), QStringLiteral("( x ) Exame 29")) << "the type line and the first 29 exams";
    EXPECT_EQ(fLinhasGuiaAuto(QStringLiteral("Periódico"), {}), QStringList{QStringLiteral("( x ) Exames Médico Periódico")});
}

TEST(GuiaAutoRegras, ExamsDueByKindSexReuseAndDismissal)
{
    // Booking on 2025-06-10 of a man born in 1980 (45: the middle band, 24 months).
    const QList<Exame> mapa = {
        exame(10, "Acuidade Visual", "PD", 0),            // done 2025-01-10: still valid
        exame(8, "Audiometria", "APD"),                    // done 2022-03-01 with its own 12 months: due
        exame(3, "Exame Clínico Periódico", "P"),          // exam 2's result counts for it: valid
        exame(1, "Exame Clínico", "APRMD"),                // the first exam is never listed
        exame(22, "Espirometria", "A", 0),                 // obligatory at dismissal, not asked there
        exame(20, "Hemograma", "PD"),                      // no earlier result: due
        exame(21, "Preventivo", "P", 1, 1),                // women only
        exame(23, "Raio X", "PD", 1, 2, 1),                // inactive row
        exame(24, "Urina", "P"),                           // done 2023-07-01 + 24 months - 30 days: due
    };
    const QHash<int, Anterior> anteriores = {
        {10, {d("2025-01-10"), 0}},
        {8, {d("2022-03-01"), 12}},
        {1, {d("2025-05-02"), 0}}, // the clinical exams 1 to 5 are one
        {24, {d("2023-07-01"), 0}},
    };
    AgendamentoGuia ag;
    ag.Sexo = 0;
    ag.Dta_Nascimento = d("1980-11-30"); // 45 by the years alone, though still 44
    ag.Dta_Agendamento = d("2025-06-10");

    const struct {
        const char* caso;
        int tipo;
        bool aproveita;
        QStringList esperados;
    } casos[] = {
        {"periodic, reuse", 3, true, {"Audiometria", "Hemograma", "Urina"}},
        {"periodic, no reuse", 3, false,
         {"Acuidade Visual", "Audiometria", "Exame Clínico Periódico", "Hemograma", "Urina"}},
        {"dismissal, reuse: the asked exams obligatory at dismissal even when valid", 6, true,
         {"Acuidade Visual", "Audiometria", "Hemograma"}},
        {"dismissal, no reuse: every row obligatory at dismissal", 6, false,
         {"Acuidade Visual", "Audiometria", "Espirometria", "Hemograma"}},
        {"admissional, no earlier result asked for", 2, false, {"Audiometria", "Espirometria"}},
        {"consult: no exam list", 7, true, {}},
        {"complementary: no exam list", 8, false, {}},
    };
    for (const auto& c : casos) {
        ag.Tipo_Exame = c.tipo;
        ag.Aproveita = c.aproveita;
        EXPECT_EQ(fExamesGuiaAuto(mapa, ag, anteriores), c.esperados) << c.caso;
    }

    // A woman also gets the women's exam.
    ag.Tipo_Exame = 3;
    ag.Aproveita = true;
    ag.Sexo = 1;
    EXPECT_EQ(fExamesGuiaAuto(mapa, ag, anteriores), (QStringList{"Audiometria", "Hemograma", "Preventivo", "Urina"}));
}

TEST(GuiaAutoRegras, TheAgeIsInCompletedYears)
{
    const struct {
        const char* nascimento;
        const char* agendamento;
        int idade;
    } casos[] = {
        {"1985-06-10", "2025-06-10", 40}, // the birthday
        {"1985-06-11", "2025-06-10", 39}, // the day before it
        {"1985-12-31", "2026-01-01", 40}, // 41 by the years' difference
        {"1986-12-31", "2025-01-01", 38},
        {"2008-02-29", "2026-02-28", 17}, // a 29 February birthday: from 1 March
        {"2008-02-29", "2026-03-01", 18},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fIdadeGuiaAuto(d(c.nascimento), d(c.agendamento)), c.idade) << c.nascimento << " " << c.agendamento;
    EXPECT_EQ(fIdadeGuiaAuto(QDate(), d("2025-06-10")), 0);
}

// One age band as the map's register stores it: 0 "Até", 1 "a Partir".
TEST(GuiaAutoRegras, OneBandReadAsTheMapStoresIt)
{
    Exame e = exame(30, "Audiometria", "P");
    e.Faixas.Tipo_Convocacao = 1;
    e.Faixas.LimIdade1 = 40;
    e.Faixas.RepIdade1 = 12;
    e.Val_ExCompl = 0;
    const QHash<int, Anterior> anteriores = {{30, {d("2025-01-10"), 0}}};
    AgendamentoGuia ag;
    ag.Tipo_Exame = 3;
    ag.Aproveita = true;
    ag.Dta_Agendamento = d("2025-06-10");
    const struct {
        int tipoLimite;
        const char* nascimento;
        bool listado;
    } casos[] = {
        {1, "1980-01-01", false}, // from 40, at 45: 12 months, done in January: valid
        {1, "1990-01-01", true},  // from 40, at 35: no validity: due
        {1, "1985-06-01", false}, // from 40, at exactly 40: 12 months: valid
        {1, "1985-06-11", true},  // from 40, 40 only the day after: at 39, due
        {0, "1990-01-01", false}, // up to 40, at 35: 12 months: valid
        {0, "1980-01-01", true},  // up to 40, at 45: due
    };
    for (const auto& c : casos) {
        e.Faixas.Tipo_LimIdade1 = c.tipoLimite;
        ag.Dta_Nascimento = d(c.nascimento);
        EXPECT_EQ(fExamesGuiaAuto({e}, ag, anteriores).size(), c.listado ? 1 : 0)
            << c.tipoLimite << " " << c.nascimento;
    }
}

namespace {

constexpr int kCliente = 957100;
constexpr int kClienteSemReuso = 957101;
constexpr int kAmbiente = 957110;
constexpr int kCargo = 957111;
constexpr int kMapa = 957170;
constexpr int kFuncionario = 957300;
constexpr int kParceira = 957400;
constexpr int kResp = 957401;
constexpr int kUsuario = 957402;
constexpr int kAgPeriodico = 957501; // at the partner unit, periodic, with a map
constexpr int kAgConsulta = 957502;  // own unit, consult
constexpr int kAgSemMapa = 957503;   // own unit, admissional, no map

void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// The exam lines printed, in order.
QStringList linhasExames(const ReportPage& p)
{
    QStringList t;
    for (int i = 1; i <= 30; ++i) {
        const PageItem* item = p.FindItem(QStringLiteral("QRLbDscExam%1").arg(i));
        if (item)
            t << item->text;
    }
    return t;
}

class GuiaAutorizacao : public PacoteServidor {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
             " Bairro, Cod_Municipio, UF, Cep, Cliente, Status) VALUES"
             " (957100, 'Metalúrgica Guia Ltda', 'Metal Guia', 1, '12345678000195', 'Rua', 'do Aço', '50', 'Centro',"
             " 3550308, 'SP', '01310100', 1, 0),"
             " (957101, 'Padaria Sem Reuso Ltda', NULL, 1, '11222333000181', NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, 1, 0)");
        exec("INSERT INTO Cli_AD (ID_Cliente, Aproveit_Exame) VALUES (957100, 0), (957101, 1)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
             " (957110, 957100, 2, 1, 'Caldeiraria', 0)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (957111, 957100, 'Soldador', 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) VALUES"
             " (957300, 'Otávio Soldador', 0, '12345678909', '223334445', 1, 0)");
        exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (957300, '1980-11-30', 0)");
        // The partner clinic with its person responsible for bookings; the user who booked.
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Tipo_End, Endereco, End_Nro, Bairro,"
             " Cod_Municipio, UF, Cep, Fone1, Parceiro, Status) VALUES"
             " (957400, 'Clínica Parceira Guia', 'Parceira', 1, 'Av.', 'Brasil', '900', 'Jardins', 3550308, 'SP',"
             " '01430000', '1130304040', 1, 0),"
             " (957401, 'Lúcia Agenda', NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),"
             " (957402, 'Marta Recepção', NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0)");
        exec("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, ID_RespAgendamento) VALUES (957400, 0, 957401)");
        exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo)"
             " VALUES (957100, 957300, 'Otávio Soldador', 1, 0, 0)");
        exec("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa) VALUES (957170, 957100, 0, 1)");
        exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (957170, 957110)");
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Sexo, Obrig_Dem) VALUES"
             " (957601, 'Audiometria Guia', 2, 1), (957602, 'Hemograma Guia', 2, 1), (957603, 'Raio X Guia', 2, 1)");
        exec("INSERT INTO Vemo_Cfg (ID_Empresa, Val_ExCompl) VALUES (1, 0)"
             " ON CONFLICT (ID_Empresa) DO UPDATE SET Val_ExCompl = 0");
        // Periodic exams of the welder: audiometry (band 24 months at 44), the
        // blood count and the X-ray (done last year with a 24-month validity).
        exec("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status, Tipo_Convocacao,"
             " LimInfIdade3, RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, RepLimSupIdade3) VALUES"
             " (957170, 957110, 957111, 957601, 0, 0, 3, 18, 6, 24, 45, 12),"
             " (957170, 957110, 957111, 957602, 0, 0, 0, NULL, NULL, NULL, NULL, NULL),"
             " (957170, 957110, 957111, 957603, 0, 0, 0, NULL, NULL, NULL, NULL, NULL)");
        exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local,"
             " ID_Lotacao, ID_Cargo) VALUES (957701, 1, 957100, 957300, 3, 0, 957110, 957111)");
        exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Validade) VALUES"
             " (957701, 957603, CURRENT_DATE - 200, 2, 24)");
        exec("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario, ID_MapRisco, ID_Local,"
             " ID_Lotacao, ID_Cargo, Dta_Agendamento, Hora_IniAgendamento, Tipo_Exame, Tipo_UnidAtend, Status,"
             " ID_Usu_Cad, Dta_Cad) VALUES"
             " (957501, 957400, 957100, 957300, 957170, 0, 957110, 957111, CURRENT_DATE + 3, '08:30', 3, 1, 0, 957402,"
             " '2026-12-01'),"
             " (957502, 1, 957100, 957300, NULL, 0, 957110, 957111, CURRENT_DATE + 3, '14:00', 7, 0, 0, 957402,"
             " '2026-12-02'),"
             " (957503, 1, 957101, 957300, NULL, 0, NULL, NULL, CURRENT_DATE + 3, '09:15', 2, 0, 0, 957402,"
             " '2026-12-03')");
    }

};

} // namespace

TEST_F(GuiaAutorizacao, PeriodicAtAPartnerUnitListsTheExamsDue)
{
    Formulario g("rpt_authorization_slip.bpl", "TQRFrm_GuiaAuto", QStringLiteral("1;%1;").arg(kAgPeriodico));
    ASSERT_TRUE(g.criado());
    EXPECT_EQ(g.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Guia de Autorização de Exames"));
    const QList<ReportPage> paginas = g.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    // The X-ray done 200 days ago is valid for 24 months: not listed.
    EXPECT_EQ(linhasExames(p), (QStringList{QStringLiteral("( x ) Exames Médico Periódico"),
                                            QStringLiteral("( x ) Audiometria Guia"),
                                            QStringLiteral("( x ) Hemograma Guia")}));
    const QString dia = QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
    const std::pair<const char*, QString> campos[] = {
        {"QRLbID_GuiaAuto", QStringLiteral(" Guia nº 0957501")},
        {"QRLbDta_Cad", QStringLiteral("Data 01/12/2026")},
        {"QRLbNome_Cliente", QStringLiteral("Metalúrgica Guia Ltda")},
        {"QRLbCNPJ", QStringLiteral("12.345.678/0001-95")},
        {"QRLbEndereco", QStringLiteral("Rua, do Aço")},
        {"QRLbMunicipio", QStringLiteral("São Paulo")},
        {"QRLbCep", QStringLiteral("01310-100")},
        {"QRLbNome_Funcionario", QStringLiteral("Otávio Soldador")},
        {"QRLbSexo", QStringLiteral("Masculino")},
        {"QRLbCPF", QStringLiteral("123.456.789-09")},
        {"QRLbDsc_Lotacao", QStringLiteral("Caldeiraria")},
        {"QRLbDsc_Cargo", QStringLiteral("Soldador")},
        {"QRLbUnidAtend", QStringLiteral("Local de Atendimento - Rede Credenciada")},
        {"QRLbNome_UnidAtend", QStringLiteral("Clínica Parceira Guia")},
        {"QRLbUAFone", QStringLiteral("(11)3030-4040")},
        {"QRLbUAEndereco", QStringLiteral("Av., Brasil")},
        {"QRLbNome_Contato", QStringLiteral("Lúcia Agenda")},
        {"QRLbAgendado", dia + QStringLiteral(" às 08:30")},
        {"QRLbAssEmpresa", QStringLiteral("Metalúrgica Guia Ltda")},
        {"QRLbAssFuncionario", QStringLiteral("Otávio Soldador")},
        {"QRLbUsuario", QStringLiteral("Quem Incluiu :Marta Recepção")},
    };
    for (const auto& [nome, valor] : campos)
        EXPECT_EQ(texto(p, nome), valor) << nome;
    EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina")), nullptr) << "no page number";

    const QStringList pdf = textoPdf(*g.relatorio(), "guia_autorizacao");
    ASSERT_EQ(pdf.size(), 1);
    for (const char* t : {"Guia de Autorização de Exames", "Guia nº 0957501", "Exames Clínicos e Complementares",
                          "( x ) Exames Médico Periódico", "( x ) Audiometria Guia", "( x ) Hemograma Guia",
                          "A empresa Metalúrgica Guia Ltda, autoriza a realização dos exames clínicos",
                          "Programa de Controle Médico de Saúde Ocupacional vigente.",
                          // the PDF's text folds blanks
                          "( ) Fatura Juntamente com o Contrato", "( ) Pagamento na Recepção",
                          "Data da Autorização: ____/____/______", "Assinatura e Carimbo",
                          "Local de Atendimento - Rede Credenciada"})
        EXPECT_TRUE(pdf[0].contains(QString::fromUtf8(t))) << t << "\n" << pdf[0].toStdString();
    EXPECT_FALSE(pdf[0].contains(QStringLiteral("Raio X Guia")));
}

TEST_F(GuiaAutorizacao, ConsultAndBookingWithoutMapPrintTheKindLineOnly)
{
    const struct {
        int agendamento;
        const char* linha;
        const char* unidade;
    } casos[] = {
        {kAgConsulta, "( x ) Consulta Médica", "Local de Atendimento - Rede Própria"},
        {kAgSemMapa, "( x ) Exames Médico Admissional", "Local de Atendimento - Rede Própria"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.agendamento);
        Formulario g("rpt_authorization_slip.bpl", "TQRFrm_GuiaAuto", QStringLiteral("1;%1;").arg(c.agendamento));
        const QList<ReportPage> paginas = g.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(linhasExames(paginas[0]), QStringList{QString::fromUtf8(c.linha)});
        EXPECT_EQ(texto(paginas[0], "QRLbUnidAtend"), QString::fromUtf8(c.unidade));
        const QStringList pdf = textoPdf(*g.relatorio(), "guia_sem_exames");
        ASSERT_EQ(pdf.size(), 1);
        EXPECT_TRUE(pdf[0].contains(QString::fromUtf8(c.linha))) << pdf[0].toStdString();
    }
}

// A booking whose creating user is not recorded: the slip prints, with the
// "Quem Incluiu" line blank.
TEST_F(GuiaAutorizacao, ABookingWithoutItsCreatingUserStillPrints)
{
    exec(QStringLiteral("UPDATE Agendamento SET ID_Usu_Cad = NULL WHERE ID_Agendamento = %1").arg(kAgConsulta));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Agendamento SET ID_Usu_Cad = 957402 WHERE ID_Agendamento = %1").arg(kAgConsulta));
    });
    Formulario g("rpt_authorization_slip.bpl", "TQRFrm_GuiaAuto", QStringLiteral("1;%1;").arg(kAgConsulta));
    const QList<ReportPage> paginas = g.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbNome_Funcionario"), QStringLiteral("Otávio Soldador"));
    EXPECT_EQ(texto(paginas[0], "QRLbUsuario"), QStringLiteral("Quem Incluiu :"));
    const QStringList pdf = textoPdf(*g.relatorio(), "guia_sem_usuario");
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("( x ) Consulta Médica"))) << pdf[0].toStdString();
}

TEST_F(GuiaAutorizacao, ParameterStringThatIsNoNumberReachesNoQuery)
{
    Formulario g("rpt_authorization_slip.bpl", "TQRFrm_GuiaAuto", QStringLiteral("1;957501 OR 1=1;"));
    g.imprime();
    EXPECT_TRUE(messages.texts().value(0).startsWith(packs::kErroRelatorio + QStringLiteral(":\n")));
}

// The company's authorization prints whole with the longest name a company
// keeps (100 characters, in capitals), the payment boxes and signatures
// moving down below it.
TEST_F(GuiaAutorizacao, TheAuthorizationOfACompanyWithTheLongestNamePrintsWhole)
{
    const QString nome = QStringLiteral("METALÚRGICA WANDERLÉIA BRANDÃO GUIMARÃES FIGUEIREDO VASCONCELOS ALBUQUERQUE "
                                        "MONTENEGRO CAVALCANTI LTDA MW")
                             .left(100);
    exec(QStringLiteral("UPDATE Pessoas SET Nome = '%1' WHERE ID_Pessoa = %2").arg(nome).arg(kCliente));
    const auto volta = qScopeGuard(
        [] { exec(QStringLiteral("UPDATE Pessoas SET Nome = 'Metalúrgica Guia Ltda' WHERE ID_Pessoa = %1").arg(kCliente)); });
    Formulario g("rpt_authorization_slip.bpl", "TQRFrm_GuiaAuto", QStringLiteral("1;%1;").arg(kAgPeriodico));
    ASSERT_TRUE(g.criado());
    const QList<ReportPage> paginas = g.imprime();
    ASSERT_EQ(paginas.size(), 1);
    confereTextoInteiro(paginas, QStringLiteral("QRRichAutoriza"),
                        QStringLiteral("A empresa ") + nome
                            + QStringLiteral(", autoriza a realização dos exames clínicos e complementares acima marcados,"
                                             " de acordo com o PCMSO - Programa de Controle Médico de Saúde Ocupacional"
                                             " vigente."));
    const PageItem* pagamento = paginas[0].FindItem(QStringLiteral("QRLbPagamento"));
    ASSERT_NE(pagamento, nullptr);
    EXPECT_GT(pagamento->rect.top(), paginas[0].ItemsOf(QStringLiteral("QRRichAutoriza")).last()->rect.bottom());
}
