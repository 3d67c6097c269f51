// The exam rows of the certificate (ASO) for a convocation and for an
// appointment: the age-band validity, the row texts, the map's exams of a
// position read once per run, and, on the real server, an appointment with
// and without the reuse of the employee's earlier results.

#include "FichasClinicasSupport.h"

#include "packages/clinical/UASOExames.h"

#include "core/rules/UPeriodicidadeExames.h"

#include <QDate>
#include <QScopeGuard>

using namespace vemo;
using namespace vemo::packs;
using namespace fichas;

namespace {

QDate d(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

} // namespace

TEST(ASOExames, ValidityByAgeBand)
{
    FaixasConvocacao ate; // one band: up to 45
    ate.Tipo_Convocacao = 1;
    ate.LimIdade1 = 45;
    ate.Tipo_LimIdade1 = 0;
    ate.RepIdade1 = 12;
    FaixasConvocacao acima = ate; // one band: from 45 on
    acima.Tipo_LimIdade1 = 1;
    FaixasConvocacao duas;
    duas.Tipo_Convocacao = 2;
    duas.LimIdade2 = 40;
    duas.RepLimInfIdade2 = 24;
    duas.RepLimSupIdade2 = 6;
    FaixasConvocacao tres;
    tres.Tipo_Convocacao = 3;
    tres.LimInfIdade3 = 18;
    tres.LimSupIdade3 = 45;
    tres.RepLimInfIdade3 = 6;
    tres.RepLimInterIdade3 = 24;
    tres.RepLimSupIdade3 = 12;
    FaixasConvocacao nenhuma = tres;
    nenhuma.Tipo_Convocacao = 0;

    const struct {
        const char* caso;
        const FaixasConvocacao& faixas;
        int idade, exame, retTrab, meses;
    } casos[] = {
        {"no bands", nenhuma, 30, 10, 0, 0},
        {"up to 45, at 45", ate, 45, 10, 0, 12},
        {"up to 45, at 46", ate, 46, 10, 0, 0},
        {"from 45, at 44", acima, 44, 10, 0, 0},
        {"from 45, at 45", acima, 45, 10, 0, 12},
        {"from 45, at 46", acima, 46, 10, 0, 12},
        {"two bands, at the limit", duas, 40, 10, 0, 24},
        {"two bands, above it", duas, 41, 10, 0, 6},
        {"three bands, below the lower", tres, 17, 10, 0, 6},
        {"three bands, at the lower", tres, 18, 10, 0, 24},
        {"three bands, at the upper", tres, 45, 10, 0, 24},
        {"three bands, above the upper", tres, 46, 10, 0, 12},
        {"return-to-work exam, setting on", tres, 30, 4, 1, 0},
        {"return-to-work exam, setting off", tres, 30, 4, 0, 24},
        {"another exam, setting on", tres, 30, 5, 1, 24},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fValidadeFaixaIdade(c.faixas, c.idade, c.exame, c.retTrab), c.meses) << c.caso;
}

TEST(ASOExames, RowHeights)
{
    EXPECT_EQ(fLinhasExameASO(QString(46, QLatin1Char('x'))), 1);
    EXPECT_EQ(fLinhasExameASO(QString(47, QLatin1Char('x'))), 2);
}

namespace {

// The map's exams of the moulder (environment kAmbiente, position kCargo),
// products of their own, a second position with the return-to-work exam
// and the man's earlier results.
constexpr int kCargoRetorno = 5331;
constexpr int kCargoCache = 5332;
constexpr int kAudiometria = 5402, kHemograma = 5403;

class ExamesASO : public FichasServidor {
protected:
    static void SetUpTestSuite()
    {
        FichasServidor::SetUpTestSuite();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        exec("INSERT INTO Produtos (ID_Produto, Descricao, procRealizado, Sexo, Obrig_Dem) VALUES "
             "(5401, 'Acuidade Visual', '0292', 2, 1), (5402, 'Audiometria', '0281', 2, 1), "
             "(5403, 'Hemograma', NULL, 2, 1), (5404, 'Preventivo Ginecológico', NULL, 1, 1), "
             "(5405, 'Raio X de Tórax', NULL, 2, 1), (5406, 'Espirometria', NULL, 2, 0)");
        exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)").arg(kMapRisco).arg(kAmbiente));
        // The risks of the moulder's place, and another position's in the
        // same environment.
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (9511, 1, 'Ruído da moldagem', 0), "
             "(9512, 2, 'Poeira de sílica', 0), (9513, 1, 'Vibração do retorno', 0) ON CONFLICT DO NOTHING");
        exec(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, "
                            "ID_Risco, PCMSO, ASO, Status) VALUES (%1, %2, %3, 9511, 1, 1, 0, 0, 0), "
                            "(%1, %2, %3, 9512, 1, 2, 0, 0, 0), (%1, %2, %4, 9513, 1, 1, 0, 0, 0)")
                 .arg(kMapRisco)
                 .arg(kAmbiente)
                 .arg(kCargo)
                 .arg(kCargoRetorno));
        // Columns: exam, kinds (adm, per, ret, mud, dem), status, bands.
        const QString colunas = QStringLiteral(
            "INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional, Periodico, RetTrabalho, "
            "MudFuncao, Demissional, Status, Obrig_Dem, Tipo_Convocacao, LimIdade1, Tipo_LimIdade1, RepIdade1, LimIdade2, "
            "RepLimInfIdade2, RepLimSupIdade2, LimInfIdade3, RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, "
            "RepLimSupIdade3) VALUES ");
        const QString linhas[] = {
            // medical exam: three bands 18/45 -> 6/24/12
            QStringLiteral("(%1, %2, %3, 1, 0, 0, 1, 1, 0, 0, 1, 3, NULL, NULL, NULL, NULL, NULL, NULL, 18, 6, 24, 45, 12)"),
            // visual acuity: up to 45 every 12 months
            QStringLiteral("(%1, %2, %3, 5401, 0, 0, 1, 1, 1, 0, 1, 1, 45, 0, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            // audiometry: two bands, 40 -> 24/6
            QStringLiteral("(%1, %2, %3, 5402, 0, 0, 1, 1, 1, 0, 1, 2, NULL, NULL, NULL, 40, 24, 6, NULL, NULL, NULL, NULL, NULL)"),
            // blood count: no convocation bands
            QStringLiteral("(%1, %2, %3, 5403, 0, 0, 1, 1, 1, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            // women only
            QStringLiteral("(%1, %2, %3, 5404, 0, 1, 1, 1, 0, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            // finished in the map
            QStringLiteral("(%1, %2, %3, 5405, 0, 1, 1, 1, 0, 1, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
            // obligatory at dismissal, not asked by the dismissal column
            QStringLiteral("(%1, %2, %3, 5406, 1, 1, 1, 1, 1, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
        };
        for (const QString& l : linhas)
            exec(colunas + l.arg(kMapRisco).arg(kAmbiente).arg(kCargo));
        for (const int exame : {1, 4})
            exec(colunas + QStringLiteral("(%1, %2, %3, %4, 1, 0, 0, 1, 1, 0, 1, 2, NULL, NULL, NULL, 40, 12, 6, NULL, "
                                          "NULL, NULL, NULL, NULL)")
                               .arg(kMapRisco)
                               .arg(kAmbiente)
                               .arg(kCargoRetorno)
                               .arg(exame));
        exec(colunas + QStringLiteral("(%1, %2, %3, 5402, 1, 0, 1, 1, 1, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, "
                                      "NULL, NULL, NULL, NULL, NULL)")
                           .arg(kMapRisco)
                           .arg(kAmbiente)
                           .arg(kCargoCache));
        exec("INSERT INTO Vemo_Cfg (ID_Empresa, Val_ExCompl, RetTrabConvoca) VALUES (1, 30, 1) "
             "ON CONFLICT (ID_Empresa) DO UPDATE SET Val_ExCompl = 30, RetTrabConvoca = 1");

        // The man's attendances: the one whose results count, and those that
        // must not (a dismissal, another site, a requested exam without a
        // result, one after the appointment) and the woman's at his site.
        const struct {
            int id, func, local, tipo;
        } atendimentos[] = {{5391, kHomem, 0, 3}, {5392, kHomem, 0, 6}, {5393, kHomem, kLocal, 3},
                            {5394, kHomem, 0, 3}, {5395, kHomem, 0, 3}, {5396, kMulher, 0, 3}};
        for (const auto& a : atendimentos)
            exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, "
                                "Tipo_Exame, ID_Local, ID_Lotacao, ID_Cargo) VALUES (%1, 1, %2, %3, %4, %5, %6, %7)")
                     .arg(a.id)
                     .arg(kCliente)
                     .arg(a.func)
                     .arg(a.tipo)
                     .arg(a.local)
                     .arg(kAmbiente)
                     .arg(kCargo));
        exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Validade) VALUES "
             "(5391, 3, '2024-01-10', 2, 12), (5391, 5402, '2024-01-10', 2, NULL), (5391, 5403, '2023-01-05', 3, 6), "
             "(5391, 5401, '2023-06-20', 2, 12), "
             "(5392, 5402, '2024-03-01', 2, NULL), (5393, 5403, '2024-04-01', 2, NULL), "
             "(5394, 5403, '2024-05-01', 1, NULL), (5395, 5402, '2024-07-01', 2, NULL), "
             "(5396, 5403, '2024-05-20', 2, NULL)");
    }

    void SetUp() override
    {
        FichasServidor::SetUp();
        dm = std::make_unique<TDM1>(); // connects through the file just written
        DM1 = dm.get();
    }
    void TearDown() override
    {
        DM1 = nullptr;
        dm.reset();
        FichasServidor::TearDown();
    }

    // The appointment's row as the certificate's query gives it.
    static void agendamento(ClientDataSet& cds, int func, int tipo, int sexo, int aproveita)
    {
        for (const char* campo : {"ID_Agendamento", "ID_Cliente", "ID_Funcionario", "ID_Local", "ID_MapRisco", "ID_Lotacao",
                                  "ID_Cargo", "Tipo_Exame", "Sexo", "Aproveit_Exame"})
            cds.AddField(QLatin1String(campo), FieldType::Integer, 0);
        cds.AddField(QStringLiteral("Dta_Nascimento"), FieldType::Date, 0);
        cds.AddField(QStringLiteral("Dta_Agendamento"), FieldType::Date, 0);
        cds.CreateDataSet();
        cds.AppendRecord({kAgendamento, kCliente, func, 0, kMapRisco, kAmbiente, kCargo, tipo, sexo, aproveita,
                          d("1990-03-04"), d("2024-06-03")});
    }

    std::unique_ptr<TDM1> dm;
};

struct Linha {
    QString procedimento, data, validade;
};

void confere(const QList<LinhaExameASO>& obtidas, const QList<Linha>& esperadas, const char* caso)
{
    QStringList o, e;
    for (const LinhaExameASO& l : obtidas)
        o << l.Procedimento + QStringLiteral(" | ") + l.Data + QStringLiteral(" | ") + l.Validade;
    for (const Linha& l : esperadas)
        e << l.procedimento + QStringLiteral(" | ") + l.data + QStringLiteral(" | ") + l.validade;
    EXPECT_EQ(o.join(QLatin1Char('\n')).toStdString(), e.join(QLatin1Char('\n')).toStdString()) << caso;
}

const QString kSem = QStringLiteral("___/___/____");
// What the certificate prints of the moulder's place (environment kAmbiente,
// position kCargo) in the map.
const QString kRiscosMoldador = QString::fromUtf8("Físico: Ruído da moldagem / Químico: Poeira de sílica");
const QString kBrancos(16, QLatin1Char(' '));

} // namespace

TEST_F(ExamesASO, ConvocationListsThePeriodicExamsMedicalFirstWithTheAgeBandValidity)
{
    ClientDataSet cds;
    ExamesVariantesASO exames(&cds);
    const QString medico = QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico");
    // 34 years old: the middle band of the medical exam, the lower of the
    // audiometry; the blood count has no convocation bands.
    confere(exames.fConvocacao(kMapRisco, kAmbiente, kCargo, d("1990-03-04"), d("2024-06-03"), QString()),
            {{medico, kSem, "24 meses"},
             {"(0292)    Acuidade Visual", kSem, "12 meses"},
             {"(0281)    Audiometria", kSem, "24 meses"},
             {kBrancos + "Hemograma", kSem, ""}},
            "34 years, no date");
    // 54 years old, with the convocation's exam date.
    confere(exames.fConvocacao(kMapRisco, kAmbiente, kCargo, d("1970-01-01"), d("2024-06-03"), "12/06/2024"),
            {{medico, "12/06/2024", "12 meses"},
             {"(0292)    Acuidade Visual", "12/06/2024", ""},
             {"(0281)    Audiometria", "12/06/2024", "6 meses"},
             {kBrancos + "Hemograma", "12/06/2024", ""}},
            "54 years, with a date");
    // The return-to-work exam has no validity with the setting on.
    confere(exames.fConvocacao(kMapRisco, kAmbiente, kCargoRetorno, d("1990-03-04"), d("2024-06-03"), QString()),
            {{medico, kSem, "12 meses"},
             {QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico Retorno ao Trabalho"), kSem, ""}},
            "return to work");
    EXPECT_EQ(exames.fConvocacao(kMapRisco, kAmbiente + 1, kCargo, d("1990-03-04"), d("2024-06-03"), QString()).size(), 0);
}

TEST_F(ExamesASO, TheMapRowsOfAPositionAreReadOncePerRun)
{
    ClientDataSet cds;
    ExamesVariantesASO exames(&cds);
    const auto nomes = [&] {
        QStringList n;
        for (const LinhaExameASO& l : exames.fConvocacao(kMapRisco, kAmbiente, kCargoCache, d("1990-03-04"),
                                                         d("2024-06-03"), QString()))
            n << l.Nome;
        return n;
    };
    ASSERT_EQ(nomes(), QStringList{"Audiometria"});
    exec(QStringLiteral("UPDATE Cli_MRExames SET Periodico = 1 WHERE ID_MapRisco = %1 AND ID_Cargo = %2 AND ID_Exame = %3")
             .arg(kMapRisco)
             .arg(kCargoCache)
             .arg(kAudiometria));
    exec(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status) "
                        "VALUES (%1, %2, %3, %4, 0, 0)")
             .arg(kMapRisco)
             .arg(kAmbiente)
             .arg(kCargoCache)
             .arg(kHemograma));
    EXPECT_EQ(nomes(), QStringList{"Audiometria"}) << "kept for the run";
    exames.Limpa();
    EXPECT_EQ(nomes(), QStringList{"Hemograma"}) << "read again for a new run";
}

// The convocation's and the booking's certificates list the exams active in
// the PCMSO in force, as the attendance takes them: an addendum changes them
// only once its PCMSO is in force.
TEST_F(ExamesASO, TheExamsListedAreTheOnesActiveInThePCMSOInForce)
{
    const struct {
        const char* caso;
        int status, opcAdendo;
        bool emVigencia; // addendum 1, which took the exam up
        bool listado;
    } casos[] = {
        {"exame novo do adendo em elaboração", 2, 0, false, false},
        {"desativado pelo adendo em elaboração", 0, 1, false, true},
        {"desativado pelo adendo em vigência", 0, 1, true, false},
        {"finalizado e retomado pelo adendo em elaboração", 1, 1, false, false},
        {"finalizado e retomado pelo adendo em vigência", 1, 1, true, true},
    };
    const auto semAdendo = qScopeGuard(
        [] { exec(QStringLiteral("DELETE FROM Cli_MRAdendos WHERE ID_MapRisco = %1").arg(kMapRisco)); });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM Cli_MRAdendos WHERE ID_MapRisco = %1").arg(kMapRisco));
        exec(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PCMSO) VALUES (%1, 1, %2, %3)")
                 .arg(kMapRisco)
                 .arg(c.emVigencia ? 1 : 0)
                 .arg(c.emVigencia ? 2 : 1));
        exec(QStringLiteral("UPDATE Cli_MRExames SET Periodico = 0, Status = %1, Opc_Adendo = %2, ID_AdendoSeq = 1"
                            " WHERE ID_MapRisco = %3 AND ID_Cargo = %4 AND ID_Exame = %5")
                 .arg(c.status)
                 .arg(c.opcAdendo)
                 .arg(kMapRisco)
                 .arg(kCargoCache)
                 .arg(kAudiometria));
        ClientDataSet cds;
        ExamesVariantesASO exames(&cds);
        QStringList nomes;
        for (const LinhaExameASO& l :
             exames.fConvocacao(kMapRisco, kAmbiente, kCargoCache, d("1990-03-04"), d("2024-06-03"), QString()))
            nomes << l.Nome;
        EXPECT_EQ(nomes.contains(QStringLiteral("Audiometria")), c.listado);
    }
}

TEST_F(ExamesASO, AppointmentWithoutReuseListsEveryRequiredExamByName)
{
    const QString medico = QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico");
    const QString preventivo = kBrancos + QString::fromUtf8("Preventivo Ginecológico");
    const struct {
        const char* caso;
        int func, tipo, sexo;
        QList<Linha> linhas;
    } casos[] = {
        // The man's admission: not the women's exam nor the finished one.
        {"man, admission", kHomem, 2, 0,
         {{"(0292)    Acuidade Visual", kSem, "12 meses"},
          {"(0281)    Audiometria", kSem, "24 meses"},
          {medico, kSem, "24 meses"},
          {kBrancos + "Hemograma", kSem, ""}}},
        {"woman, admission", kMulher, 2, 1,
         {{"(0292)    Acuidade Visual", kSem, "12 meses"},
          {"(0281)    Audiometria", kSem, "24 meses"},
          {medico, kSem, "24 meses"},
          {kBrancos + "Hemograma", kSem, ""},
          {preventivo, kSem, ""}}},
        // Dismissal: the medical exam asked, the spirometry obligatory at
        // dismissal although the dismissal column does not ask it.
        {"man, dismissal", kHomem, 6, 0, {{kBrancos + "Espirometria", kSem, ""}, {medico, kSem, "24 meses"}}},
        {"man, consultation", kHomem, 7, 0, {}},
    };
    for (const auto& c : casos) {
        ClientDataSet cds, ag;
        agendamento(ag, c.func, c.tipo, c.sexo, 1); // 1: no reuse
        ExamesVariantesASO exames(&cds);
        confere(exames.fAgendamento(&ag, QString()), c.linhas, c.caso);
    }
}

TEST_F(ExamesASO, AppointmentWithReuseShowsTheStillValidEarlierExams)
{
    ClientDataSet cds, ag;
    agendamento(ag, kHomem, 3, 0, 0); // 0: exams still valid are reused
    ExamesVariantesASO exames(&cds);
    // Visual acuity: 20/06/2023 + 12 months is due on 20/06/2024, brought
    // forward 30 days (Val_ExCompl) to 21/05/2024: due again.
    // Audiometry of 10/01/2024, map validity 24 months: still valid, reused
    // (the dismissal's, the later one and other sites' results do not count).
    // Medical exam: the periodic one of 10/01/2024 counts for exam 1 and lends
    // its 12 months, but the medical exam is always done again.
    // Blood count: 05/01/2023 + 6 months is due (the woman's, the other
    // site's and the requested one without a result do not count).
    confere(exames.fAgendamento(&ag, QString()),
            {{"(0292)    Acuidade Visual", kSem, "12 meses"},
             {"(0281)    Audiometria", "10/01/2024", "24 meses"},
             {QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico"), kSem, "12 meses"},
             {kBrancos + "Hemograma", kSem, "6 meses"}},
            "periodic with reuse");
    // A date given for the certificate fills the exams done now only.
    confere(exames.fAgendamento(&ag, "03/06/2024"),
            {{"(0292)    Acuidade Visual", "03/06/2024", "12 meses"},
             {"(0281)    Audiometria", "10/01/2024", "24 meses"},
             {QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico"), "03/06/2024", "12 meses"},
             {kBrancos + "Hemograma", "03/06/2024", "6 meses"}},
            "with a date");

    // A dismissal with reuse lists the asked exams only.
    ClientDataSet ag2;
    agendamento(ag2, kHomem, 6, 0, 0);
    confere(exames.fAgendamento(&ag2, QString()),
            {{QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico"), kSem, "12 meses"}}, "dismissal with reuse");
}

// --- The certificates the package prints --------------------------------------------------

namespace {

// The exam rows a page prints, "procedure | date | validity", up to the
// first empty row.
QStringList linhasImpressas(const ReportPage& p)
{
    QStringList l;
    for (int n = 1; n <= 52; ++n) {
        const QByteArray s = QByteArray::number(n);
        const QString dsc = texto(p, ("QRLbDscExam" + s).constData());
        if (dsc.isEmpty())
            break;
        l << dsc + " | " + texto(p, ("QRLbDtaExam" + s).constData()) + " | " + texto(p, ("QRLbValidExam" + s).constData());
    }
    return l;
}

class CertificadosASO : public ExamesASO {
protected:
    void TearDown() override
    {
        // The package's form brings its own data module.
        DM1 = nullptr;
        ExamesASO::TearDown();
    }
};

} // namespace

TEST_F(CertificadosASO, ConvocationPrintsOneCertificatePerSelectedEmployee)
{
    DM1 = nullptr;
    // As the convocation screen does: the form by its class name, variant 1,
    // "map;doctor;date;" without a doctor and a date, its rows copied into
    // CdsConvocacao and filtered, that dataset the report's.
    Ficha f("rpt_aso", "TQRFrm_ASO", 1, QStringLiteral("%1;0;;").arg(kMapRisco));
    ASSERT_NE(f.relatorio, nullptr);
    ClientDataSet* conv = f.dataset("CdsConvocacao");
    ASSERT_NE(conv, nullptr);
    const struct {
        const char* nome;
        int id;
        const char* nascimento;
        int sexo, selecao, ocupacao, status;
    } funcionarios[] = {
        {"Otto Fundidor", kHomem, "1960-01-01", 0, 0, 0, 0},
        {"Rita Moldadora", kMulher, "1992-03-04", 1, 0, 0, 0},
        {"Caio Desmarcado", 5342, "1990-01-01", 0, 1, 0, 0},  // not selected
        {"Lia Afastada", 5343, "1990-01-01", 1, 0, 1, 0},     // another occupation
        {"Nei Inativo", 5344, "1990-01-01", 0, 0, 0, 1},      // status
    };
    for (const auto& e : funcionarios)
        for (const int exame : {1, kAudiometria}) {
            conv->Append();
            const std::pair<const char*, QVariant> valores[] = {
                {"Nome_Cliente", QString::fromUtf8("Fundição Atlas Ltda")},
                {"ID_Cliente", kCliente},
                {"Nome_Funcionario", QString::fromUtf8(e.nome)},
                {"ID_Funcionario", e.id},
                {"CPF", "12345678909"},
                {"Dta_Nascimento", d(e.nascimento)},
                {"Sexo", e.sexo},
                {"Est_Civil", 1},
                {"Tipo_Sanguineo", 5},
                {"Dsc_Amb", "Moldagem"},
                {"Dsc_Cargo", "Moldador"},
                {"ID_Local", 0},
                {"ID_Lotacao", kAmbiente},
                {"ID_Cargo", kCargo},
                {"ID_Exame", exame},
                {"Foto", 1},
                {"Selecao", e.selecao},
                {"indOcupacao", e.ocupacao},
                {"Status", e.status},
            };
            for (const auto& [campo, valor] : valores)
                conv->FieldByName(QLatin1String(campo))->SetValue(valor);
            conv->Post();
        }
    conv->SetFilter(QStringLiteral("Selecao = 0 AND indOcupacao = 0 AND Status = 0"));
    conv->SetFiltered(true);
    f.relatorio->SetDataSet(conv);
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 2) << "one certificate per selected employee";

    // Ages today: the older one above every upper limit, the younger one
    // within the middle band of the medical exam and below 40 for audiometry.
    const int idadeOtto = *fIdadeCompleta(d("1960-01-01"), QDate::currentDate());
    const int idadeRita = *fIdadeCompleta(d("1992-03-04"), QDate::currentDate());
    ASSERT_GT(idadeOtto, 45);
    ASSERT_TRUE(idadeRita >= 18 && idadeRita <= 40) << "the fixture's bands assume it";
    const QString medico = QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico");
    const struct {
        QString nome;
        QStringList linhas;
    } esperados[] = {
        {"Otto Fundidor",
         {medico + " | " + kSem + " | 12 meses", "(0292)    Acuidade Visual | " + kSem + " | ",
          "(0281)    Audiometria | " + kSem + " | 6 meses", kBrancos + "Hemograma | " + kSem + " | "}},
        {"Rita Moldadora",
         {medico + " | " + kSem + " | 24 meses", "(0292)    Acuidade Visual | " + kSem + " | 12 meses",
          "(0281)    Audiometria | " + kSem + " | 24 meses", kBrancos + "Hemograma | " + kSem + " | "}},
    };
    for (int i = 0; i < 2; ++i) {
        const ReportPage& p = paginas[i];
        EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), esperados[i].nome);
        EXPECT_EQ(texto(p, "QRLbFicha2"), QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO) - PERIÓDICO"));
        EXPECT_EQ(linhasImpressas(p), esperados[i].linhas) << esperados[i].nome.toStdString();
        EXPECT_EQ(texto(p, "QRLbDtaExame"), "Data: ___/___/_____");
        EXPECT_EQ(texto(p, "QRRichRiscos"), kRiscosMoldador) << "the risks of the employee's own place";
        EXPECT_EQ(texto(p, "QRLbNomeMedExam"), "") << "no examining doctor chosen";
        EXPECT_EQ(texto(p, "QRLbCRMMedExam"), "");
    }
}

TEST_F(CertificadosASO, AppointmentPrintsItsExamsWithAndWithoutReuse)
{
    DM1 = nullptr;
    // The man's periodic appointment at the head office, of the same day as
    // the fixture's dates above.
    exec("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario, ID_MapRisco, ID_Local, "
         "ID_Lotacao, ID_Cargo, ID_Medico, Dta_Agendamento, Tipo_Exame) VALUES (5397, 1, 5310, 5341, 5370, 0, 5321, "
         "5330, 5301, '2024-06-03', 3) ON CONFLICT DO NOTHING");
    const QString medico = QStringLiteral("(0295)    ") + QString::fromUtf8("Exame Médico");
    const struct {
        int aproveita;
        QStringList linhas;
    } casos[] = {
        // 1: no reuse (the column's reading, the authorization slip's too).
        {1,
         {"(0292)    Acuidade Visual | " + kSem + " | 12 meses", "(0281)    Audiometria | " + kSem + " | 24 meses",
          medico + " | " + kSem + " | 24 meses", kBrancos + "Hemograma | " + kSem + " | "}},
        // 0: exams still valid are reused.
        {0,
         {"(0292)    Acuidade Visual | " + kSem + " | 12 meses", "(0281)    Audiometria | 10/01/2024 | 24 meses",
          medico + " | " + kSem + " | 12 meses", kBrancos + "Hemograma | " + kSem + " | 6 meses"}},
    };
    for (const auto& c : casos) {
        exec(QStringLiteral("UPDATE Cli_AD SET Aproveit_Exame = %1 WHERE ID_Cliente = %2").arg(c.aproveita).arg(kCliente));
        Ficha f("rpt_aso", "TQRFrm_ASO", 2, QStringLiteral("1;5397;"));
        ASSERT_NE(f.relatorio, nullptr);
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(texto(paginas[0], "QRLbNome_Funcionario"), "Otto Fundidor");
        EXPECT_EQ(texto(paginas[0], "QRLbFicha2"), QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - PERIÓDICO"));
        EXPECT_EQ(linhasImpressas(paginas[0]), c.linhas) << "reuse " << c.aproveita;
        EXPECT_EQ(texto(paginas[0], "QRRichRiscos"), kRiscosMoldador) << "the risks of the booking's place";
    }
    exec(QStringLiteral("UPDATE Cli_AD SET Aproveit_Exame = NULL WHERE ID_Cliente = %1").arg(kCliente));
}
