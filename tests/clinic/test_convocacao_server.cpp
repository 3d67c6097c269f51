// The convocation's statement against a real server: for a client with two
// sites and their PCMSOs (the clinical exam in three age bands, audiometry
// from 40, a blood test in two bands, visual acuity up to 40), employees at
// the bands' bounds, with last exams of every kind, the rows the server
// lists are exactly the rows the C++ rules give over the same tables, under
// every filter of the form; and the form itself convokes, counts, selects
// and starts over.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"
#include "../core/LoginTestSupport.h"

#include "clinic/Clinica.h"
#include "clinic/UConvocacaoRegras.h"
#include "core/UConvocacaoCampos.h"
#include "clinic/UPrinc_Convocacao.h"
#include "clinic/USelec_Convocacao.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UManutencao.h"
#include "core/UServerClasses.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "support/PlanilhaXlsxSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlRecord>

#include <map>
#include <set>
#include <tuple>

using namespace vemo;
using namespace vemo::test;

namespace {

// The 975xxx range belongs to this fixture. Other keys derive from an employee's offset n: the
// person is kFunc0 + n, the admission 1000 above that, the first occupation 2000 above it and a
// second one 5000 further. Employee 7 is 975107, with admission 976107 and occupations 977107 and
// 982107. Attendances use 9755xx and the test users 97590x, so a new row has to keep clear of all
// of these.
constexpr int kCliente = 975001, kOutroCliente = 975005;
constexpr int kContrato = 975002, kContratoFilial = 975003;
constexpr int kFilial = 975010;
constexpr int kMapa = 975020, kMapaFilial = 975021;
constexpr int kAmbiente = 975030, kCargo = 975031;
constexpr int kAudio = 975040, kSangue = 975041, kAcuidade = 975042, kRaioX = 975043, kSemConvocacao = 975044;
constexpr int kTabela = 975;
constexpr int kFunc0 = 975100; // employees from here

// The text goes between quotes into SQL. An invalid date gives an empty string, so a caller that
// may have no date has to write NULL itself, as funcionario does.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The end date of the fixture: next quarter.
QDate fAte() { return QDate::currentDate().addDays(90); }

class ConvocacaoServidor : public CadastrosServidor {
protected:
    // A static SetUpTestSuite hides the one of the base class and googletest calls only the most
    // derived, so the base's has to be called here by hand. The forms are registered once for the
    // whole suite, before any test opens a module.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clinic::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // googletest runs SetUp before each test, but the rows go in only once per process, since
        // a second run would insert the same ids again. The exchange returns false the first time
        // and true afterwards. All tests therefore share these rows, and one that changes them
        // must put them back.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fixture();
    }

    // One employee: id offset, name, birth date, sex, on leave, deceased,
    // occupations (site) or none.
    static void funcionario(int n, const QString& nome, const QDate& nascimento, int sexo,
                            std::initializer_list<int> locais, bool afastado = false, bool obito = false)
    {
        const int id = kFunc0 + n;
        // The last digit of both documents is n % 10, so employees 1 and 11 share a number, as do
        // 2 and 12. Employees are told apart by ID_Pessoa alone.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, IE_RG, Tipo_Pessoa, Funcionario, Status)"
                           " VALUES (%1, '%2', '1234567890%3', 'RG%3', 0, 1, 0)")
                .arg(id)
                .arg(nome)
                .arg(n % 10));
        // The quotes are part of the argument, not of the statement, so that a missing birth date
        // becomes a bare NULL. Employee 11 uses this to reach the age rules without an age.
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil) VALUES (%1, %2, %3, 2)")
                .arg(id)
                .arg(nascimento.isValid() ? u'\'' + iso(nascimento) + u'\'' : QStringLiteral("NULL"))
                .arg(sexo));
        // The yes/no columns here are inverted: 0 is yes and 1 is no. A living employee has Obito
        // 1, which is what the occupation query of the comparison test asks for.
        sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Obito, Tipo_Sanguineo) VALUES (%1, %2, 5)")
                .arg(id)
                .arg(obito ? 0 : 1));
        // Afastado follows the same inverted sense, 0 being on leave. ID_Admissao is left out
        // because the admission does not exist yet; the update at the end of this method fills it
        // in.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Status, Afastado)"
                           " VALUES (%1, %2, '%3', 0, %4)")
                .arg(kCliente)
                .arg(id)
                .arg(nome)
                .arg(afastado ? 0 : 1));
        // Without sites there is neither admission nor occupation, and Cli_Funcionarios gets no
        // ID_Admissao. Employee 10 is made this way, to show up only among the employees without
        // an occupation.
        if (std::empty(locais))
            return;
        const int admissao = id + 1000;
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                           " Status) VALUES (%1, %2, %3, '2015-01-05', 'M%3', 0)")
                .arg(admissao)
                .arg(kCliente)
                .arg(id));
        // All occupations hang on the one admission. The step of 5000 keeps a second occupation
        // away from the first occupations of the other employees, whose ids are only a few units
        // apart.
        int ocupacao = id + 2000;
        // Local 0 is the company's own site and takes the matrix's risk map; any other value takes
        // the branch's. For {0, kFilial}, employee 7 gets occupation 977107 on map 975020 and
        // occupation 982107 on map 975021.
        for (int local : locais) {
            sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                               " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %2, %3, %4, %5, %6, '2015-01-05', 0)")
                    .arg(admissao)
                    .arg(ocupacao)
                    .arg(local)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(local ? kMapaFilial : kMapa));
            ocupacao += 5000;
        }
        // The update filters by employee only, not by company. It therefore has to run before the
        // fixture gives employee 1 a second Cli_Funcionarios row at the other company, or that row
        // would point to this company's admission as well.
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1 WHERE ID_Funcionario = %2").arg(admissao).arg(id));
    }

    // An attendance of employee n: kind, site, its exams (exam, result,
    // date, validity).
    struct ExameAt {
        // A result of 0 is an exam requested but not yet done. The comparison test takes a
        // validity into account only when the result is above 1.
        int exame, resultado;
        QDate data;
        int validade; // 0: none
    };
    // The kinds passed in tipo are 2 for admissional, 3 for periodic, 4 for return to work and 6
    // for dismissal. The kind matters to the rules: it decides whether an exam counts as the last
    // one and, for an admissional one, which interval follows.
    static void atendimento(int id, int n, int tipo, int local, std::initializer_list<ExameAt> exames)
    {
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro, App) VALUES"
                           " (%1, 1, %2, %3, %4, 0, 0, 1, %5, 1, 1, 1)")
                .arg(id)
                .arg(kCliente)
                .arg(kFunc0 + n)
                .arg(tipo)
                .arg(local));
        // A validity of 0 is stored as NULL, which means that the exam sets no validity of its own
        // and the interval comes from the PCMSO. Stored as 0 it would be read as a validity of
        // zero months.
        for (const ExameAt& e : exames)
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Dta_Exame, Validade)"
                               " VALUES (%1, %2, %3, '%4', %5)")
                    .arg(id)
                    .arg(e.exame)
                    .arg(e.resultado)
                    .arg(iso(e.data))
                    .arg(e.validade ? QString::number(e.validade) : QStringLiteral("NULL")));
    }

    static void fixture()
    {
        // The form and list tests look for these texts literally: the name, the trade name in
        // brackets after it, and the document number with its mask, 12.345.678/0001-95. A change
        // here has to be made there too.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
                           " (%1, 'Fundição Aurora Ltda', 'Aurora', 1, '12345678000195', 1, 0)")
                .arg(kCliente));
        // Price table 1 may already be in the database, hence the conflict clause. kTabela is the
        // client's own table, which the price rule receives next to table 1.
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (1, 'Padrão'), (%1, 'Aurora')"
                           " ON CONFLICT DO NOTHING")
                .arg(kTabela));
        // The matrix's contract charges the clinical exam per attendance
        // and the complementary ones; the branch's charges nothing.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status, Cobr_ServMed,"
                           " Vlr_ExMedPer, Cobr_ExMedPer, Cob_ExComplPer) VALUES (%1, %3, 1, 0, 1, 60, 1, 1),"
                           " (%2, %3, 1, 0, 0, NULL, 1, 0)")
                .arg(kContrato)
                .arg(kContratoFilial)
                .arg(kCliente));
        // ID_Local 0 stands for the company's own site, which has no row in Cli_Lotacoes. The
        // branch is identified by the id of its Cli_Lotacoes row.
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (%1, %3, 0, 0),"
                           " (%2, %3, %4, 0)")
                .arg(kMapa)
                .arg(kMapaFilial)
                .arg(kCliente)
                .arg(kFilial));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, ID_TabPreco, Atendimento) VALUES"
                           " (%1, %2, %3, %4, 0)")
                .arg(kCliente)
                .arg(kContrato)
                .arg(kMapa)
                .arg(kTabela));
        // Both kinds of place live in this table: type 1 is the branch as a site, type 2 the work
        // environment. The single environment serves both sites, so the occupations at the matrix
        // and at the branch differ by site and risk map only.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                           " VALUES (%1, %3, 1, 'Filial Sul', NULL, 0), (%2, %3, 2, 'Fundição', 'AMB-07', 0)")
                .arg(kFilial)
                .arg(kAmbiente)
                .arg(kCliente));
        // The branch has its own contract and its own risk map. That is what lets one employee
        // have different exams and prices at the two sites.
        sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, ID_Contrato, ID_MapRisco) VALUES"
                           " (%1, '12345678000276', %2, %3)")
                .arg(kFilial)
                .arg(kContratoFilial)
                .arg(kMapaFilial));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Fundidor', 'CG-07', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, 'Audiometria"
                           " Tonal', 0, 0), (%2, 'Hemograma', 0, 0), (%3, 'Acuidade Visual', 0, 0), (%4, 'Raio X', 0, 0),"
                           " (%5, 'Espirometria', 0, 0)")
                .arg(kAudio)
                .arg(kSangue)
                .arg(kAcuidade)
                .arg(kRaioX)
                .arg(kSemConvocacao));
        // The prices differ on purpose so that the source of a result can be told from its value.
        // The clinical exam costs 45 in the client's table but 60 in the contract; the blood test
        // costs 0 in the client's table, 15 in table 1 and 19 in the contract. The tests expect 60
        // and 19.
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, %1, 1, 45), (1, 1, %2, 25), (1, %1, %3, 0), (1, 1, %3, 15)")
                .arg(kTabela)
                .arg(kAudio)
                .arg(kSangue));
        // The audiometry with its periodic value; the blood test with the
        // contract's sale value only (above table 1's 15).
        sql(QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda, Vlr_ExComplPer, Cob_ExComplPer)"
                           " VALUES (%1, %2, 30, 22, 1), (%1, %3, 19, NULL, 1)")
                .arg(kContrato)
                .arg(kAudio)
                .arg(kSangue));
        for (int mapa : {kMapa, kMapaFilial})
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)").arg(mapa).arg(kAmbiente));
        const QString colunas = QStringLiteral(
            "INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status, Tipo_Convocacao,"
            " LimIdade1, Tipo_LimIdade1, RepIdade1, LimIdade2, RepLimInfIdade2, RepLimSupIdade2, LimInfIdade3,"
            " RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, RepLimSupIdade3) VALUES ");
        // Map, environment and position are the first three columns of each exam row, so each
        // prefix fills them in one go. They replace %1 and %2 together, and the exam ids passed
        // afterwards take %3 to %7 in order.
        const QString matriz = QStringLiteral("%1, %2, %3").arg(kMapa).arg(kAmbiente).arg(kCargo);
        const QString filial = QStringLiteral("%1, %2, %3").arg(kMapaFilial).arg(kAmbiente).arg(kCargo);
        // Tipo_Convocacao chooses which columns count. Type 3, the matrix's clinical exam, has
        // limits 20 and 45 with intervals of 24, 12 and 6 months. Type 2 has one limit, 45, with
        // 24 months below and 12 above. Type 1 has one limit whose Tipo_LimIdade1 is 1 for "from"
        // and 0 for "up to". The X-ray is finished (Status 1) and spirometry has type 0, so
        // neither may be convoked.
        sql(colunas
            + QStringLiteral(
                  "(%1, 1, 0, 0, 3, NULL, NULL, NULL, NULL, NULL, NULL, 20, 24, 12, 45, 6),"
                  " (%1, %3, 0, 0, 1, 40, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (%1, %4, 0, 0, 2, NULL, NULL, NULL, 45, 24, 12, NULL, NULL, NULL, NULL, NULL),"
                  " (%1, %5, 0, 0, 1, 40, 0, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (%1, %6, 1, 0, 1, 0, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (%1, %7, 0, 0, 0, 0, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (%2, 1, 0, 0, 1, 0, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (%2, %3, 0, 0, 2, NULL, NULL, NULL, 45, 24, 12, NULL, NULL, NULL, NULL, NULL)")
                  .arg(matriz, filial)
                  .arg(kAudio)
                  .arg(kSangue)
                  .arg(kAcuidade)
                  .arg(kRaioX)
                  .arg(kSemConvocacao));
        // The branch's addendum 1, in force, deactivated the blood test and
        // took the finished visual acuity up again; the X-ray is a new exam
        // of addendum 2, still being drafted.
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PCMSO) VALUES (%1, 1, 1, 2),"
                           " (%1, 2, 0, 1)")
                .arg(kMapaFilial));
        // The pair Status and Opc_Adendo carries the case. The blood test is 0 and 1, active but
        // switched off by addendum 1; visual acuity is 1 and 1, finished but taken up again; the
        // X-ray is 2 and 0, new in addendum 2. Of these three, only visual acuity may be convoked
        // at the branch.
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status,"
                           " Opc_Adendo, ID_AdendoSeq, Tipo_Convocacao, LimIdade2, RepLimInfIdade2, RepLimSupIdade2)"
                           " VALUES (%1, %2, %3, %4, 0, 0, 1, 1, 2, 45, 24, 12), (%1, %2, %3, %5, 0, 1, 1, 1, 2, 45, 24, 12),"
                           " (%1, %2, %3, %6, 0, 2, 0, 2, 2, 45, 24, 12)")
                .arg(kMapaFilial)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kSangue)
                .arg(kAcuidade)
                .arg(kRaioX));

        // Birth dates and exam dates are counted from today and from the end date, so the
        // employees stay on the same side of each limit whatever day the tests run.
        const QDate ate = fAte();
        const QDate hoje = QDate::currentDate();
        // Ages at the end date: 40 (born on that day 40 years before), 39,
        // 19, 20, 45, 46 and more.
        funcionario(1, QStringLiteral("Adalberto Quarenta"), ate.addDays(-14610), 0, {0});
        // 14610 days are 40 years of 365 days plus ten leap days. Employee 1 is thus exactly 40 at
        // the end date, and this one, born a day later, is still 39. The two pin the limit of 40
        // from both sides, for audiometry from 40 and for visual acuity up to 40.
        funcionario(2, QStringLiteral("Bianca Trinta e Nove"), ate.addDays(-14610 + 1), 1, {0});
        // The 20th birthday falls two days after the end date, so the age then is still 19, below
        // the first limit of the clinical exam. The next employee turned 20 twenty days before it.
        funcionario(3, QStringLiteral("Caio Dezenove"), ate.addYears(-20).addDays(2), 0, {0});
        funcionario(4, QStringLiteral("Diana Vinte"), ate.addYears(-20).addDays(-20), 1, {0});
        funcionario(5, QStringLiteral("Edson Quarenta e Cinco"), ate.addYears(-45).addDays(-30), 0, {0});
        funcionario(6, QStringLiteral("Fabiana Quarenta e Seis"), ate.addYears(-46).addDays(-30), 1, {0});
        // The only employee with two occupations, one per site. The clinical exam has to be listed
        // once for each, with its own price: 60 at the matrix and 0 at the branch.
        funcionario(7, QStringLiteral("Gustavo Duas Lotações"), QDate(1979, 4, 2), 0, {0, kFilial});
        funcionario(8, QStringLiteral("Helena Afastada"), QDate(1988, 8, 8), 1, {0}, true);
        funcionario(9, QStringLiteral("Ivo Falecido"), QDate(1970, 1, 1), 0, {0}, false, true);
        funcionario(10, QStringLiteral("Joana Sem Lotação"), QDate(1992, 2, 2), 1, {});
        funcionario(11, QStringLiteral("Kleber Sem Nascimento"), QDate(), 0, {0});
        funcionario(12, QStringLiteral("Lívia Trinta"), ate.addYears(-30).addDays(-40), 1, {0});

        // The matrix's audiometry: 6 months after the admissional, then yearly.
        sql(QStringLiteral("UPDATE Cli_MRExames SET RepAposAdmissao = 6 WHERE ID_MapRisco = %1 AND ID_Exame = %2")
                .arg(kMapa)
                .arg(kAudio));

        // Last exams.
        // The admissional audiometry 5 months ago: due next month, not in 7.
        atendimento(975513, 6, 2, 0, {{kAudio, 2, hoje.addMonths(-5), 0}});
        // The audiometry's own validity of 6 months wins over the yearly interval of the PCMSO.
        // Done 11 months ago, it has been due for 5 months, whereas the yearly interval would make
        // it due only next month.
        atendimento(975501, 1, 3, 0, {{1, 2, hoje.addYears(-2), 0}, {kAudio, 2, hoje.addMonths(-11), 6}});
        // Two clinical exams of one attendance with their validities.
        atendimento(975502, 2, 2, 0, {{1, 2, hoje.addMonths(-6), 3}, {2, 2, hoje.addMonths(-6), 9}});
        // As a dismissal does not count, employee 3 has no last exam at all and the clinical exam
        // is due today.
        atendimento(975503, 3, 6, 0, {{1, 2, hoje.addMonths(-1), 0}}); // dismissal: never a last exam
        // Counted, this exam of a month ago keeps employee 4 out of the next quarter. With the
        // returns to work left out there is no last exam and the employee is convoked.
        atendimento(975504, 4, 4, 0, {{1, 3, hoje.addMonths(-1), 0}}); // return to work
        // Employee 5 works at the matrix only but was examined at the branch. The matrix's
        // convocation lists the employee when the last exam has to be from that site, and does not
        // when an exam from anywhere counts.
        atendimento(975505, 5, 3, kFilial, {{1, 2, hoje.addMonths(-3), 0}}); // at the branch
        atendimento(975506, 6, 3, 0, {{1, 1, hoje.addMonths(-1), 0}, {kSangue, 2, hoje.addYears(-3), 0}});
        atendimento(975507, 7, 3, kFilial, {{1, 2, hoje.addMonths(-13), 0}, {kAudio, 2, hoje, 0}});
        atendimento(975508, 7, 3, 0, {{1, 2, hoje.addDays(-380), 0}});
        atendimento(975509, 8, 3, 0, {{1, 2, hoje.addYears(-1).addDays(30), 0}});
        // The last clinical exam, 8 months ago, valid for 6 months: due 2
        // months ago. Neither the exam requested in it without a result
        // (valid for 12) nor an older exam keyed in afterwards (valid for 24)
        // moves that date.
        atendimento(975511, 12, 3, 0, {{1, 2, hoje.addMonths(-8), 6}, {3, 0, hoje.addMonths(-8), 12}});
        atendimento(975512, 12, 3, 0, {{1, 2, hoje.addYears(-3), 24}});
        // The first employee also works for another company: its attendance
        // is no last exam of this one (nor a second row of his).
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
                           " (%1, 'Metalúrgica Boreal Ltda', 1, '98765432000110', 1, 0)")
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Status, Afastado)"
                           " VALUES (%1, %2, 'Adalberto Quarenta', 0, 1)")
                .arg(kOutroCliente)
                .arg(kFunc0 + 1));
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro, App) VALUES"
                           " (975510, 1, %1, %2, 3, 0, 0, 1, 0, 1, 1, 1)")
                .arg(kOutroCliente)
                .arg(kFunc0 + 1));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Dta_Exame) VALUES"
                           " (975510, 1, 2, '%1'), (975510, %2, 2, '%1')")
                .arg(iso(hoje.addYears(-3)))
                .arg(kAudio));
    }

    // The rows of a statement of the test database.
    static QList<QVariantList> ler(const QString& texto)
    {
        // This reads the tables straight from the test database, not through the application's
        // server, so no user rights apply. Rows come as values by column position, which ties the
        // callers' indexes to the order of their SELECT. A statement that fails is reported but
        // does not stop the test, and gives an empty list.
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        EXPECT_TRUE(q.exec(texto)) << texto.toStdString();
        QList<QVariantList> r;
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i);
            r << l;
        }
        return r;
    }
};

// NULL has to stay apart from 0, because toInt would turn both into 0 and a limit or interval that
// is not set would look like one of zero. A value read from a missing row is an invalid QVariant,
// which also counts as null here.
std::optional<int> opc(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}
// For prices the difference is the same: a price of 0 in a table is not the same input to the
// price rule as no price at all.
std::optional<double> opcD(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// A convocation row as compared: employee, site, exam -> last, next, price, status.
using Chave = std::tuple<int, int, int>;
// Equality covers all four values, so a row with the right key but another date, price or status
// still fails the comparison. Two invalid dates are equal, which is how "no last exam" matches on
// both sides.
struct Valores {
    QDate ultimo, proximo;
    double valor = 0;
    int status = 0;
    bool operator==(const Valores&) const = default;
};
// googletest uses this to print the rows that differ. An invalid date comes out as empty text
// before or after the arrow.
std::ostream& operator<<(std::ostream& os, const Valores& v)
{
    return os << v.ultimo.toString(Qt::ISODate).toStdString() << " -> " << v.proximo.toString(Qt::ISODate).toStdString()
              << " R$ " << v.valor << " status " << v.status;
}

// The expected rows are worked out here in C++ by crossing each occupation with the exams of its
// risk map; the others come from the one statement that the server runs. Both end up in a map
// keyed by employee, site and exam, and the maps are compared whole, so a row missing, in excess
// or different fails.
TEST_F(ConvocacaoServidor, TheServersRowsAreTheRulesRowsUnderEveryFilter)
{
    const QDate ate = fAte();
    const QDate hoje = QDate::currentDate();
    // What the C++ rules see: the occupations, the map exams, the attendances.
    const auto ocupacoes = ler(QStringLiteral(
        "SELECT CF.ID_Funcionario, FL.ID_Local, FL.ID_MapRisco, PF.Dta_Nascimento, CF.Afastado"
        " FROM Cli_Funcionarios CF JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao AND FA.Status = 0"
        " JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.Status = 0"
        " JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario AND FAd.Obito = 1"
        " JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario WHERE CF.ID_Cliente = %1")
                                       .arg(kCliente));
    // Columns 2 to 13 are the age rule, 14 to 16 the state of the exam against the addenda, and 17
    // the interval after admission. Status is read and not filtered, because a finished exam may
    // be active again through an addendum; the lambda ativo decides that.
    const auto mapa = ler(QStringLiteral(
        "SELECT ID_MapRisco, ID_Exame, Tipo_Convocacao, LimIdade1, Tipo_LimIdade1, RepIdade1, LimIdade2, RepLimInfIdade2,"
        " RepLimSupIdade2, LimInfIdade3, RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, RepLimSupIdade3"
        " , Status, Opc_Adendo, ID_AdendoSeq, RepAposAdmissao FROM Cli_MRExames WHERE ID_MapRisco IN (%1, %2) AND Periodico = 0"
        " AND Tipo_Convocacao > 0")
                                  .arg(kMapa)
                                  .arg(kMapaFilial));
    // The addenda whose PCMSO is in force ("map.addendum").
    QSet<QString> adendosEmVigencia;
    // The key joins map and addendum, as in "975021.1", because addendum numbers start again in
    // each map. Addendum 2 of the branch is still a draft and does not get in.
    for (const auto& a : ler(QStringLiteral("SELECT ID_MapRisco, ID_Adendo FROM Cli_MRAdendos WHERE Status <> 0"
                                            " AND Status_PCMSO = 2")))
        adendosEmVigencia.insert(a[0].toString() + u'.' + a[1].toString());
    // Active in the PCMSO in force: kept and not deactivated by an addendum
    // in force, or finished and taken up again by one.
    const auto ativo = [&adendosEmVigencia](const QVariantList& m) {
        // An addendum in force reverses the state of the row. The branch's blood test, Status 0,
        // is reversed and so inactive; its visual acuity, Status 1, is reversed and so active. Its
        // X-ray, Status 2, meets neither condition below.
        const bool virado =
            m[15].toInt() == 1 && adendosEmVigencia.contains(m[0].toString() + u'.' + m[16].toString());
        return (m[14].toInt() == 0 && !virado) || (m[14].toInt() == 1 && virado);
    };
    // The filter by company matters for employee 1, whose exams at the other company must not
    // become his last ones here. Kind, site, result and validity are read unfiltered and judged
    // for each case by the rules.
    const auto exames = ler(QStringLiteral(
        "SELECT A.ID_Atendimento, A.ID_Funcionario, A.Tipo_Exame, A.ID_Local, AE.ID_Exame, AE.Resultado, AE.Dta_Exame,"
        " AE.Validade FROM Atendimentos A JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento"
        " WHERE A.ID_Cliente = %1")
                                    .arg(kCliente));
    // Prices: the contract of the occupation's site, the exam's rows.
    const auto preco = [&](int local, int exame) {
        // The contract follows the site of the occupation, not the site where the last exam was
        // done.
        const int contrato = local > 0 ? kContratoFilial : kContrato;
        // When there is no row, value(0) gives an empty list and each later value(n) an invalid
        // QVariant, which opc and opcD turn into "not set". The branch's contract has no rows for
        // single exams and takes this path.
        const auto cc = ler(QStringLiteral("SELECT Cobr_ServMed, Cobr_ExMedPer, Cob_ExComplPer, Vlr_ExMedPer, Vlr_ServMed"
                                           " FROM Cli_Contratos WHERE ID_Contrato = %1")
                                .arg(contrato))
                            .value(0);
        const auto ccec = ler(QStringLiteral("SELECT Cob_ExComplPer, Vlr_ExComplPer, Vlr_Venda FROM Cli_ContrExCompl"
                                             " WHERE ID_Contrato = %1 AND ID_Exame = %2")
                                  .arg(contrato)
                                  .arg(exame))
                              .value(0);
        const auto tab = [&](int tabela) {
            return ler(QStringLiteral("SELECT Vlr_Venda FROM Tab_PrecosProd WHERE ID_Empresa = 1 AND ID_TabPreco = %1"
                                      " AND ID_Produto = %2")
                           .arg(tabela)
                           .arg(exame))
                .value(0)
                .value(0);
        };
        PrecoConvocacao p;
        p.iExame = exame;
        p.Cobr_ServMed = opc(cc.value(0));
        p.Cobr_ExMedPer = opc(cc.value(1));
        p.Cob_ExComplPer = opc(cc.value(2));
        p.Vlr_ExMedPer = opcD(cc.value(3));
        p.Vlr_ServMed = opcD(cc.value(4));
        p.CCEC_Cob_ExComplPer = opc(ccec.value(0));
        p.Vlr_ExComplPer = opcD(ccec.value(1));
        p.Vlr_VendaContrato = opcD(ccec.value(2));
        p.Vlr_TabCliente = opcD(tab(kTabela));
        p.Vlr_Tab1 = opcD(tab(1));
        // An exam that the rule gives no price is compared as 0. That is also the price expected
        // at the branch, which charges nothing.
        return fValorExameConvocacao(p).value_or(0);
    };

    const auto esperado = [&](const FiltrosConvocacao& f) {
        std::map<Chave, Valores> r;
        for (const auto& o : ocupacoes) {
            const int func = o[0].toInt(), local = o[1].toInt();
            // 0 is a real site, the company's own, so the absence of a site filter has to be a
            // negative value and the test is for >= 0.
            if (f.iLocal >= 0 && local != f.iLocal)
                continue;
            for (const auto& m : mapa) {
                // Only the map is matched, not the environment or the position, because the
                // fixture has one of each. If another environment or position is added to it, this
                // loop has to compare them as well.
                if (m[0].toInt() != o[2].toInt() || !ativo(m))
                    continue;
                const int exame = m[1].toInt();
                if (f.bSoClinicos && exame != 1)
                    continue;
                // The fields are filled by position, so the order of the SELECT and that of the
                // structure have to agree. The interval after admission comes last, from column
                // 17, since the addendum columns lie between.
                RegraConvocacao regra{m[2].toInt(), opc(m[3]),  opc(m[4]),  opc(m[5]),  opc(m[6]),
                                      opc(m[7]),    opc(m[8]),  opc(m[9]),  opc(m[10]), opc(m[11]),
                                      opc(m[12]),   opc(m[13]), opc(m[17])};
                // The age is counted at the end date of the convocation, not today: whoever turns
                // 40 within the period is already convoked for the audiometry.
                const auto idade = fIdadeCompleta(o[3].toDate(), f.dtAte);
                if (!fConvocaPelaIdade(regra, idade))
                    continue;
                // The last exam is sought by family, so the clinical exams 1 and 2 count as one.
                // The site condition looks at where the attendance took place, and applies only
                // when a site is chosen and the last exam has to be from it.
                QDate ultimo;
                int idUltimo = 0, tipoUltimo = 0;
                for (const auto& e : exames)
                    if (e[1].toInt() == func && fFamiliaExame(e[4].toInt()) == exame
                        && fContaComoUltimoExame(e[2].toInt(), e[5].toInt(), f.bSemRetorno)
                        && !(f.iLocal >= 0 && f.bUltimoNoLocal && e[3].toInt() != f.iLocal)) {
                        // The latest exam date, then the latest attendance.
                        if (std::pair(e[6].toDate(), e[0].toInt()) > std::pair(ultimo, idUltimo)) {
                            // An invalid QDate sorts before every valid one, so the first exam
                            // that qualifies is taken. The attendance id only settles equal dates:
                            // for employee 12 attendance 975511, of 8 months ago, beats 975512,
                            // which has the higher id but is 3 years old.
                            ultimo = e[6].toDate();
                            idUltimo = e[0].toInt();
                            tipoUltimo = e[2].toInt();
                        }
                    }
                // Only the chosen attendance gives a validity, and the longest one counts.
                // Employee 2 has clinical exams valid for 3 and 9 months, which gives 9. For
                // employee 12 the exam valid for 12 has result 0 and is passed over, so 6 remains.
                std::optional<int> validade;
                for (const auto& e : exames)
                    if (ultimo.isValid() && e[0].toInt() == idUltimo && fFamiliaExame(e[4].toInt()) == exame
                        && e[5].toInt() > 1 && !e[7].isNull())
                        validade = std::max(validade.value_or(e[7].toInt()), e[7].toInt());
                const QDate proximo =
                    fProximoExame(ultimo, validade, fPeriodicidadeExame(regra, idade, validade, tipoUltimo), hoje);
                // An exam due on the end date itself is still listed; one without a next date is
                // not.
                if (!proximo.isValid() || proximo > f.dtAte)
                    continue;
                // Status is 0 for an active employee and 1 for one on leave, again because
                // Afastado is 1 when the employee is not on leave.
                r[{func, local, exame}] = {ultimo, proximo, preco(local, exame), o[4].toInt() == 1 ? 0 : 1};
            }
        }
        return r;
    };
    const auto servidor = [&](const FiltrosConvocacao& f) {
        ClientDataSet cds;
        pRetornaDataSetServer(&cds, fSQLConvocacao(f), fValoresConvocacao(f));
        std::map<Chave, Valores> r;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            const auto campo = [&](const char* n) { return cds.FieldByName(QString::fromLatin1(n)); };
            // Under "every company" the statement may also return other clients of the test
            // database, of which the expected side knows nothing.
            if (campo("ID_Cliente")->AsInteger() != kCliente)
                continue;
            const Chave k{campo("ID_Funcionario")->AsInteger(), campo("ID_Local")->AsInteger(), campo("ID_Exame")->AsInteger()};
            // The assignment into the map would silently replace a repeated row, so a repetition
            // has to be caught before it.
            EXPECT_EQ(r.count(k), 0u) << "a row twice: " << std::get<0>(k) << "/" << std::get<2>(k);
            // A null last date becomes an invalid QDate, the same form in which the expected side
            // holds "no last exam".
            r[k] = {campo("Dta_UltExame")->IsNull() ? QDate() : campo("Dta_UltExame")->AsDate(),
                    campo("Dta_ProxExame")->AsDate(), campo("Vlr_Exame")->AsFloat(), campo("Status")->AsInteger()};
        }
        return r;
    };

    // Each filter is a copy of a wider one with one or more fields changed. "matriz" counts on
    // bUltimoNoLocal being on by default, which is why only matrizQualquer sets it.
    FiltrosConvocacao todas;
    todas.dtAte = ate;
    FiltrosConvocacao empresa = todas;
    empresa.iCliente = kCliente;
    FiltrosConvocacao matriz = empresa;
    matriz.iLocal = 0;
    FiltrosConvocacao matrizQualquer = matriz;
    matrizQualquer.bUltimoNoLocal = false;
    FiltrosConvocacao filial = empresa;
    filial.iLocal = kFilial;
    FiltrosConvocacao clinicos = empresa;
    clinicos.bSoClinicos = true;
    FiltrosConvocacao semRetorno = empresa;
    semRetorno.bSemRetorno = true;
    FiltrosConvocacao hojeSo = empresa;
    hojeSo.dtAte = hoje;
    const struct {
        const char* caso;
        const FiltrosConvocacao& f;
    } casos[] = {{"every company", todas},
                 {"the company", empresa},
                 {"the matrix, last exam there", matriz},
                 {"the matrix, last exam anywhere", matrizQualquer},
                 {"the branch", filial},
                 {"clinical exams only", clinicos},
                 {"return to work left out", semRetorno},
                 {"up to today", hojeSo}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto e = esperado(c.f);
        // Two empty maps would be equal, so a filter that lists nothing must not pass as a match.
        EXPECT_FALSE(e.empty());
        EXPECT_EQ(servidor(c.f), e);
    }
    // The blood test at the matrix is priced by the contract, not by table 1.
    {
        // The counter makes sure that the price was checked at all; without a blood test in the
        // list the loop would pass without testing anything.
        int sangue = 0;
        for (const auto& [k, v] : servidor(matriz))
            if (std::get<2>(k) == kSangue && std::get<1>(k) == 0) {
                ++sangue;
                EXPECT_DOUBLE_EQ(v.valor, 19.0);
            }
        EXPECT_GT(sangue, 0) << "no blood test convoked at the matrix";
    }

    // The texts of an occupation come once per group and are put back on
    // every row of it.
    {
        // The sum shows that the statement did return rows marked as repeating the texts of their
        // group. Without one, the check of the copy below would prove nothing.
        ClientDataSet temp;
        pRetornaDataSetServer(&temp, fSQLConvocacao(empresa), fValoresConvocacao(empresa));
        int repetidas = 0;
        for (temp.First(); !temp.Eof(); temp.Next())
            repetidas += temp.FieldByName(QStringLiteral("Repete"))->AsInteger();
        EXPECT_GT(repetidas, 0);
        ClientDataSet conv;
        // The fields have to be defined before CreateDataSet builds the dataset, and the dataset
        // has to exist before the rows are copied into it.
        pDefineCamposConvocacao(conv);
        conv.CreateDataSet();
        pCopiaConvocacao(temp, conv);
        ASSERT_EQ(conv.RecordCount(), temp.RecordCount());
        std::map<int, QString> nomes;
        // The names come from the table and are looked up by the employee of each row. A text
        // carried over from the previous group would show up here as another employee's name.
        for (const auto& n : ler(QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE ID_Pessoa >= %1").arg(kFunc0)))
            nomes[n[0].toInt()] = n[1].toString();
        for (conv.First(); !conv.Eof(); conv.Next()) {
            const auto v = [&conv](const char* c) { return conv.FieldByName(QLatin1String(c))->AsString(); };
            const int func = conv.FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger();
            SCOPED_TRACE(func);
            EXPECT_EQ(v("Nome_Funcionario"), nomes[func]);
            // At the company's own site the establishment has no description of its own, so the
            // company's name is expected in its place.
            EXPECT_EQ(v("Nome_Estab"), conv.FieldByName(QStringLiteral("ID_Local"))->AsInteger() == kFilial
                                           ? QStringLiteral("Filial Sul")
                                           : v("Nome_Cliente"));
            EXPECT_FALSE(v("Nome_Cliente").isEmpty());
            EXPECT_FALSE(v("Dsc_Cargo").isEmpty());
            EXPECT_FALSE(v("Dsc_Amb").isEmpty());
            EXPECT_FALSE(v("Dsc_Sexo").isEmpty());
        }
    }

    // The bounds the fixture was made for, read from the rules' side.
    const auto e = esperado(empresa);
    // The checks below use the rows of the C++ rules, which the loop above has already found equal
    // to the server's. They make sure that the fixture still reaches each limit, as two sides
    // could also agree on a list that lacks the case.
    const auto tem = [&](int n, int local, int exame) { return e.count({kFunc0 + n, local, exame}) > 0; };
    EXPECT_TRUE(tem(1, 0, kAudio));      // 40 exactly: "a Partir" 40
    EXPECT_FALSE(tem(1, 0, kAcuidade));  // and not "Até" 40
    EXPECT_FALSE(tem(2, 0, kAudio));     // 39
    EXPECT_TRUE(tem(2, 0, kAcuidade));
    EXPECT_EQ(e.at({kFunc0 + 3, 0, 1}).proximo, hoje); // a dismissal is no last exam
    EXPECT_FALSE(e.at({kFunc0 + 3, 0, 1}).ultimo.isValid());
    EXPECT_FALSE(tem(9, 0, 1));          // deceased
    EXPECT_EQ(e.at({kFunc0 + 8, 0, 1}).status, 1); // on leave
    EXPECT_TRUE(tem(7, 0, 1));
    EXPECT_TRUE(tem(7, kFilial, 1));
    // The contract's 60 is expected although the client's own price table has 45 for the same
    // exam.
    EXPECT_DOUBLE_EQ(e.at({kFunc0 + 7, 0, 1}).valor, 60);       // the contract's value
    EXPECT_DOUBLE_EQ(e.at({kFunc0 + 7, kFilial, 1}).valor, 0);  // the branch charges nothing
    EXPECT_FALSE(tem(4, 0, 1));                                 // the return to work counts...
    EXPECT_TRUE(esperado(semRetorno).count({kFunc0 + 4, 0, 1}));  // ...unless left out
    EXPECT_FALSE(esperado(matrizQualquer).count({kFunc0 + 5, 0, 1})); // done at the branch
    EXPECT_TRUE(esperado(matriz).count({kFunc0 + 5, 0, 1}));
    ASSERT_TRUE(tem(6, 0, kAudio));
    // The two steps cannot be shortened to one month, because addMonths cuts off at the end of the
    // month. From 31 July, 5 months back is 28 February in a common year and 6 months on is 28
    // August, while one month on from 31 July is 31 August.
    EXPECT_EQ(e.at({kFunc0 + 6, 0, kAudio}).proximo, hoje.addMonths(-5).addMonths(6)); // 6 after the admissional
    EXPECT_EQ(e.at({kFunc0 + 1, 0, kAudio}).proximo, hoje.addMonths(-11).addMonths(6)); // a periodic one's validity
    ASSERT_TRUE(tem(12, 0, 1));
    EXPECT_EQ(e.at({kFunc0 + 12, 0, 1}).ultimo, hoje.addMonths(-8));
    EXPECT_EQ(e.at({kFunc0 + 12, 0, 1}).proximo, hoje.addMonths(-8).addMonths(6));
}

// The statement's age is the rules' age on every day around birthdays of
// 29 February and of other days, in leap years and not.
TEST_F(ConvocacaoServidor, TheStatementCountsAgesAsTheRules)
{
    // Four birth dates, four ages and five days around each birthday give 80 pairs. Qt moves 29
    // February to the 28th in a common year, so for the birth of 1980 the 45th year is tried from
    // 26 February to 2 March 2025.
    QStringList casos;
    for (const QDate& nascimento : {QDate(1980, 2, 29), QDate(1981, 3, 1), QDate(1983, 12, 31), QDate(1982, 6, 15)})
        for (int anos : {43, 44, 45, 46})
            for (int dia = -2; dia <= 2; ++dia) {
                const QDate ate = nascimento.addYears(anos).addDays(dia);
                casos << QStringLiteral("('%1'::date, '%2'::date)").arg(iso(nascimento), iso(ate));
            }
    // All pairs go in a single query, with the age expression applied to the columns n and a. Each
    // row brings its dates back with it, so the comparison does not depend on the order of the
    // rows.
    const auto linhas = ler(QStringLiteral("SELECT n, a, %1 FROM (VALUES %2) V(n, a)")
                                .arg(fSQLIdadeCompleta(QStringLiteral("n"), QStringLiteral("a")), casos.join(u',')));
    ASSERT_EQ(linhas.size(), casos.size());
    for (const auto& l : linhas)
        EXPECT_EQ(l[2].toInt(), fIdadeCompleta(l[0].toDate(), l[1].toDate()))
            << iso(l[0].toDate()).toStdString() << " -> " << iso(l[1].toDate()).toStdString();
}

// Every statement of the window and of its blank forms' rows passes for a
// user given only the convocation in the rights editor (its one box writes
// all its flags), under every filter; a user without it is refused with the
// box to tick, never a table's name.
TEST_F(ConvocacaoServidor, AUserGivenOnlyTheConvocationReadsWhatItsWindowReads)
{
    const QString senha = QStringLiteral("C0nv0c@");
    QSqlDatabase db = vemo::testing::TestServer::shared().database();
    for (const auto& [id, login, menu] : {std::tuple{975901, "convoca75", 8}, std::tuple{975902, "semconvoca75", 4}}) {
        // A user who is already in the database is left as he is, since creating him and his menu
        // row again would repeat the ids.
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(id)) > 0)
            continue;
        test::criaUsuario(db, {id, QString::fromLatin1(login), senha});
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, %2, 0)").arg(id).arg(menu));
    }
    // Only the first user gets the module of the convocation; the second has another menu and no
    // module row. The flags use 0 for granted.
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (975901, 8, 403, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    const auto medico = test::logado(vemo::testing::TestServer::shared(), QStringLiteral("convoca75"), senha);
    const auto outro = test::logado(vemo::testing::TestServer::shared(), QStringLiteral("semconvoca75"), senha);
    // The statement goes through the user's own remote connection and so through the server's
    // check of rights, which ler does not. The exception becomes text, so that a refusal can be
    // compared and shown like any other result.
    const auto envia = [](remote::RemoteConnection& c, const QString& sql, const QVariantMap& valores) {
        try {
            TServerMethodsClient(&c).fRetornaDataSetParams(sql, fParametrosSQL(valores));
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    struct Filtro {
        const char* nome;
        FiltrosConvocacao f;
    };
    FiltrosConvocacao todos;
    todos.dtAte = fAte();
    FiltrosConvocacao cliente = todos;
    cliente.iCliente = kCliente;
    FiltrosConvocacao local = cliente;
    local.iLocal = kFilial;
    local.bSoClinicos = true;
    local.bSemRetorno = true;
    FiltrosConvocacao usuario = todos;
    usuario.iUsuarioEmpresas = 975901;
    const Filtro filtros[] = {{"every company", todos}, {"one company", cliente}, {"a site", local},
                              {"the user's companies", usuario}};
    QList<std::tuple<QString, QString, QVariantMap>> comandos;
    for (const Filtro& f : filtros) {
        comandos << std::tuple{QString::fromLatin1(f.nome), fSQLConvocacao(f.f), fValoresConvocacao(f.f)};
        // The statement for employees without an occupation takes the same values except the end
        // date and the site. Removing a key that is not in the map has no effect, so this also
        // works for filters without a site.
        QVariantMap v = fValoresConvocacao(f.f);
        v.remove(QStringLiteral("Dta_Ate"));
        v.remove(QStringLiteral("ID_Local"));
        comandos << std::tuple{QString::fromLatin1(f.nome) + QStringLiteral(" without occupation"),
                               fSQLConvocacaoSemLotacao(f.f), v};
    }
    // The two site statements share these values. The name is a filler, since only the permission
    // to run the statement is tested here and not its rows.
    const QVariantMap empresa{{QStringLiteral("ID_Cliente"), kCliente}, {QStringLiteral("Nome"), QStringLiteral("X")}};
    comandos << std::tuple{QStringLiteral("the site"), fSQLSedeConvocacao(), empresa}
             << std::tuple{QStringLiteral("the sites"), fSQLEstabelecimentosConvocacao(), empresa}
             << std::tuple{QStringLiteral("the doctors"), fSQLMedicosConvocacao(), QVariantMap{}}
             << std::tuple{QStringLiteral("the user's companies' list"), fSQLEmpresasUsuarioConvocacao(),
                           QVariantMap{{QStringLiteral("ID_Usuario"), 975901}}};
    // Within the loop the name sql means the text of the statement and hides the helper of the
    // same name that runs statements in the test database.
    for (const auto& [nome, sql, valores] : comandos) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(envia(*medico, sql, valores), QStringLiteral("ok"));
    }
    // Without the convocation: the first box the user lacks of a module that
    // reads the table (the exams of the PCMSO are the risk maps' and the
    // convocation's).
    const QString recusa = envia(*outro, fSQLConvocacao(cliente), fValoresConvocacao(cliente));
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("INIVocê não tem permissão para executar esta operação: falta-lhe o"
                                                 " direito ")))
        << recusa.toStdString();
    for (const char* tabela : {"Cli_MRExames", "Cli_Funcionarios", "Func_Lotacoes"})
        EXPECT_FALSE(recusa.contains(QLatin1String(tabela))) << recusa.toStdString();
}

TEST_F(ConvocacaoServidor, TheFormConvokesCountsSelectsAndStartsOver)
{
    bool visto = false;
    // The form exists only while it is open as a modal window, so the whole scenario runs inside
    // this handler. Any other dialog, or a second opening, is closed with mrCancel. The flag also
    // proves at the end that the form was opened at all.
    ModalScope modulo([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmPrinc_Convocacao*>(d);
        if (!f || std::exchange(visto, true))
            return int(mrCancel);
        TFrmPrinc_Convocacao& frm = *f;
        {
            EXPECT_EQ(frm.BtnConvocar->text(), QStringLiteral("Convocar Funcionários"));
            EXPECT_FALSE(frm.BtnImprimir->isEnabled());
            // setText does not move the focus, so the exit handler that looks up the company has
            // to be called by hand. The unknown code comes first, to show that the form recovers
            // when the right one is entered.
            frm.EdID_Cliente->setText(QStringLiteral("9999999"));
            Guard([&] { frm.EdID_ClienteExit(); });
            EXPECT_TRUE(log.texts().contains(QStringLiteral("Código não encontrado. Favor digitar novamente!")));
            frm.EdID_Cliente->setText(QString::number(kCliente));
            Guard([&] { frm.EdID_ClienteExit(); });
            EXPECT_EQ(frm.EdNome_Cliente->text(), QStringLiteral("Fundição Aurora Ltda"));
            EXPECT_EQ(frm.EdCNPJ->text(), QStringLiteral("12.345.678/0001-95"));
            EXPECT_EQ(frm.BtnImprimir->text(), QStringLiteral("Imprimir"));
            // Opening the list is what loads the sites, so it has to come before a site is chosen
            // by its key. Two are expected, the company's own and the branch.
            Guard([&] { frm.DBLkpCmbEstabDropDown(); });
            EXPECT_EQ(frm.CdsEstab->RecordCount(), 2);
            frm.DBLkpCmbEstab->SetKeyValue(0);
            frm.CdsDatas->Edit();
            frm.CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->SetValue(fAte());
            frm.CdsDatas->Post();
            // Adds the employees without an occupation, of whom the company has one, employee 10.
            // The row is recognised further down by indOcupacao 1 and Status 2.
            frm.CkbSemLotacao->setChecked(true);
            Guard([&] { frm.BtnConvocarClick(); });
            EXPECT_EQ(frm.BtnConvocar->text(), QStringLiteral("Nova Convocação")) << log.texts().join(u'|').toStdString();
            // EXPECT does not end the test, and the steps below need a finished convocation, so
            // the handler leaves here if there is none.
            if (!frm.fConvocado())
                return int(mrCancel);
            EXPECT_FALSE(frm.DtpDta_Ate->isEnabled());
            EXPECT_TRUE(frm.CmbImprimir->isEnabled());
            EXPECT_TRUE(frm.BtnExcel->isEnabled());
            // The counters are those of the rows.
            const ContagemConvocacao c = fContaConvocacao(*frm.CdsConvocacao);
            EXPECT_EQ(frm.LbTotalFunc->text().toInt(), c.iFuncionarios);
            EXPECT_EQ(frm.LbTotalExames->text().toInt(), frm.CdsConvocacao->RecordCount());
            EXPECT_TRUE(frm.CdsConvocacao->Locate(QStringLiteral("ID_Funcionario;indOcupacao"),
                                                  QVariantList{kFunc0 + 10, 1}));
            EXPECT_EQ(frm.CdsConvocacao->FieldByName(QStringLiteral("Status"))->AsInteger(), 2);
            // Items 3 and 4 need audiometry rows, 5 visual acuity rows.
            for (int item : {1, 3, 5, 0}) {
                frm.CmbImprimir->setCurrentIndex(item);
                // The button for item 3 has to follow whether the list has a row of exam 8. The
                // PCMSOs of the fixture use exam 1 and the 97504x ones, so it is expected to be
                // disabled here. Item 0 comes last so that the steps below start from the first
                // choice.
                const bool audio = frm.CdsConvocacao->Locate(QStringLiteral("ID_Exame"), 8);
                if (item == 3) {
                    EXPECT_EQ(frm.BtnImprimir->isEnabled(), audio);
                }
                if (item == 1) {
                    EXPECT_TRUE(frm.DBLkpCmbMedico->isEnabled());
                    EXPECT_FALSE(frm.BtnExcel->isEnabled());
                }
                if (item == 0) {
                    EXPECT_FALSE(frm.DBLkpCmbMedico->isEnabled());
                }
            }
            // The selection: one employee cleared, reopened with its tick.
            const int total = frm.LbTotalFunc->text().toInt();
            int vistas = 0;
            // The handler serves both openings. The first clears employee 10 and confirms; the
            // second finds one employee fewer, which shows that the form kept the selection after
            // the window was closed.
            ModalScope modal([&](QDialog* d) {
                auto* s = dynamic_cast<TFrmSelec_Convocacao*>(d);
                if (!s)
                    return int(mrCancel);
                if (++vistas == 1) {
                    EXPECT_EQ(s->LbTotal->text(), fTextoTotalSelecao(total));
                    s->EdPesquisa->setText(QStringLiteral("Joana"));
                    // The search has to have moved the list to employee 10 before pAlterna is
                    // called, since that switches the tick of the current row.
                    EXPECT_EQ(frm.CdsFuncionarios->FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger(),
                              kFunc0 + 10);
                    s->pAlterna();
                } else {
                    EXPECT_EQ(s->LbTotal->text(), fTextoTotalSelecao(total - 1));
                }
                return int(mrOk);
            });
            Guard([&] { frm.BtnManutListaClick(); });
            Guard([&] { frm.BtnManutListaClick(); });
            EXPECT_EQ(vistas, 2);
            frm.CdsConv_SemLotacao->First();
            // Selecao 1 marks an employee taken out of the selection. The first row is enough, as
            // employee 10 is the only one without an occupation.
            EXPECT_EQ(frm.CdsConv_SemLotacao->FieldByName(QStringLiteral("Selecao"))->AsInteger(), 1);
            // A new convocation empties everything.
            log.answer(mbYes);
            // The same button convokes and, once there is a convocation, starts over after asking.
            // The answer has to be in place before the click.
            Guard([&] { frm.BtnConvocarClick(); });
            EXPECT_EQ(frm.BtnConvocar->text(), QStringLiteral("Convocar Funcionários"));
            EXPECT_TRUE(frm.CdsConvocacao->IsEmpty());
            EXPECT_TRUE(frm.CdsFuncionarios->IsEmpty());
            EXPECT_EQ(frm.LbTotalFunc->text(), QStringLiteral("0"));
            EXPECT_FALSE(frm.BtnImprimir->isEnabled());
            // A site without a PCMSO stops before any query.
            EXPECT_TRUE(frm.CdsEstab->Locate(QStringLiteral("ID_Local"), 0)) << "no own site";
            // The map is set to 0 only after the cursor has been placed on the company's own site,
            // and the site is then chosen again. The convocation has to stop with the message and
            // leave the button as it was.
            frm.CdsEstab->Edit();
            frm.CdsEstab->FieldByName(QStringLiteral("ID_MapRisco"))->SetValue(0);
            frm.CdsEstab->Post();
            frm.DBLkpCmbEstab->SetKeyValue(0);
            Guard([&] { frm.BtnConvocarClick(); });
            EXPECT_TRUE(log.texts().contains(QStringLiteral("Estabelecimento sem PCMSO em vigência.")));
            EXPECT_EQ(frm.BtnConvocar->text(), QStringLiteral("Convocar Funcionários"));
        }
        return int(mrCancel);
    });
    Guard([&] { pManutencaoModulo(80, 0); });
    EXPECT_TRUE(visto) << "module 80 opened no convocation form";
}

// A client company's own installation: no company code, the companies of
// the user's Usu_Empresas (kind 1) to choose from, and "Todos" convokes only
// those companies.
TEST_F(ConvocacaoServidor, TheClientInstallationConvokesTheUsersCompaniesOnly)
{
    const int usuario = fIDUsuarioLogado();
    // Deleting first makes each call replace the whole list, so that the cases do not add up; an
    // empty list simply clears it.
    const auto empresas = [usuario](std::initializer_list<int> ids) {
        sql(QStringLiteral("DELETE FROM Usu_Empresas WHERE ID_Usuario = %1 AND Tipo_Empresa = 1").arg(usuario));
        for (int id : ids)
            sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES"
                               " (%1, %2, 1, 0)")
                    .arg(usuario)
                    .arg(id));
    };
    // The connection's tag and the user's companies are shared with the other tests. The guard
    // restores them even when an ASSERT leaves the test early, and is therefore set up before the
    // tag is changed.
    const auto devolve = qScopeGuard([&] {
        empresas({});
        dm.SQLConnQRTN->SetTag(0);
    });
    // Tag 2 makes the program behave as a client company's installation; 0 is the normal state
    // that the guard puts back.
    dm.SQLConnQRTN->SetTag(2);
    // What the company's own convocation lists, to compare.
    FiltrosConvocacao f;
    f.iCliente = kCliente;
    f.dtAte = fAte();
    ClientDataSet proprias;
    pRetornaDataSetServer(&proprias, fSQLConvocacao(f), fValoresConvocacao(f));
    // The first case is compared with this count. If it were 0, "only the user's companies" and
    // "nothing at all" would look the same.
    ASSERT_GT(proprias.RecordCount(), 0);

    // The list shows the trade name in brackets, which stay empty for a company without one. The
    // second company has employee 1 on its books but no admission for him, so it is expected to
    // convoke nobody.
    const struct {
        const char* caso;
        std::initializer_list<int> ids;
        QStringList lista;
        int linhas;
    } casos[] = {
        {"the user's company", {kCliente},
         {QStringLiteral("Todos"), QStringLiteral("Fundição Aurora Ltda (Aurora)")}, proprias.RecordCount()},
        {"another company only", {kOutroCliente},
         {QStringLiteral("Todos"), QStringLiteral("Metalúrgica Boreal Ltda ()")}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        empresas(c.ids);
        bool visto = false;
        ModalScope modulo([&](QDialog* d) {
            auto* frm = dynamic_cast<TFrmPrinc_Convocacao*>(d);
            if (!frm || std::exchange(visto, true))
                return int(mrCancel);
            // isHidden tells whether the widget itself was hidden. isVisible would also depend on
            // the window being shown, which this test does not need.
            EXPECT_TRUE(frm->EdID_Cliente->isHidden());
            EXPECT_FALSE(frm->DBLkpCmbClientes->isHidden());
            QStringList lista;
            for (frm->CdsClientes->First(); !frm->CdsClientes->Eof(); frm->CdsClientes->Next())
                lista << frm->CdsClientes->FieldByName(QStringLiteral("Nome_Cliente"))->AsString();
            EXPECT_EQ(lista, c.lista);
            EXPECT_EQ(frm->fEmpresa(), 0) << "\"Todos\" chosen";
            frm->CdsDatas->Edit();
            frm->CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->SetValue(fAte());
            frm->CdsDatas->Post();
            log.answer(mbYes); // every company of the user
            Guard([&] { frm->BtnConvocarClick(); });
            EXPECT_TRUE(frm->fConvocado()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(frm->CdsConvocacao->RecordCount(), c.linhas);
            for (frm->CdsConvocacao->First(); !frm->CdsConvocacao->Eof(); frm->CdsConvocacao->Next())
                EXPECT_EQ(frm->CdsConvocacao->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger(), kCliente);
            EXPECT_FALSE(frm->CmbImprimir->isEnabled()) << "no batch print in a client's installation";
            return int(mrCancel);
        });
        Guard([&] { pManutencaoModulo(80, 0); });
        EXPECT_TRUE(visto);
    }
}

// The text of a PDF (poppler's pdftotext).
QString fTextoPdfConv(const QString& arquivo)
{
    // The argument "-" sends the text to standard output and -layout keeps the columns in place.
    // If pdftotext is not installed or takes more than 60 seconds, the text may be empty and the
    // caller's checks fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A picture of a window at 1366x768 in VEMO_CAPTURAS/75 (when set).
void fCaptura(QWidget* w, const char* nome)
{
    // Without the variable nothing is done, so ordinary runs do not depend on it. Nothing is
    // checked here either: a picture that cannot be saved fails no test.
    const QString pasta = qEnvironmentVariable("VEMO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta + QStringLiteral("/75"));
    // The window is shown and resized, and the pending events are processed, before the picture is
    // taken; otherwise it could show the layout from before the resize.
    w->show();
    w->resize(kLarguraTela, kAlturaSobBarra);
    QApplication::processEvents();
    w->grab().save(pasta + QStringLiteral("/75/%1.png").arg(QLatin1String(nome)));
}

// As a user: the company with its PCMSO in force, its own site, next
// quarter; one employee left out; the detailed lists previewed and printed
// to PDF (the left-out employee absent, the statuses in words); then every
// company's list; the spreadsheet saved and opened again.
TEST_F(ConvocacaoServidor, ListsPrintedAndSpreadsheetSavedAsAUserWould)
{
    // The directory is removed with its contents when the test ends, so it is declared outside the
    // handler: the PDF written inside it is read only after the form has closed.
    QTemporaryDir pasta;
    bool visto = false;
    QStringList detalhado, geral;
    QString pdf;
    ModalScope modulo([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmPrinc_Convocacao*>(d);
        if (!f || std::exchange(visto, true))
            return int(mrCancel);
        TFrmPrinc_Convocacao& frm = *f;
        frm.EdID_Cliente->setText(QString::number(kCliente));
        Guard([&] { frm.EdID_ClienteExit(); });
        Guard([&] { frm.DBLkpCmbEstabDropDown(); });
        frm.DBLkpCmbEstab->SetKeyValue(0);
        frm.CdsDatas->Edit();
        frm.CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->SetValue(fAte());
        frm.CdsDatas->Post();
        frm.CkbSemLotacao->setChecked(true);
        Guard([&] { frm.BtnConvocarClick(); });
        if (!frm.fConvocado()) {
            ADD_FAILURE() << log.texts().join(u'|').toStdString();
            return int(mrCancel);
        }
        fCaptura(&frm, "convocacao");
        {
            // The inner block ends this handler before the previews open, so that each dialog
            // meets the handler written for it. Employee 6 is the one left out here.
            ModalScope selecao([&](QDialog* s) {
                auto* sel = dynamic_cast<TFrmSelec_Convocacao*>(s);
                if (!sel)
                    return int(mrCancel);
                sel->EdPesquisa->setText(QStringLiteral("Fabiana"));
                sel->pAlterna();
                fCaptura(sel, "selecao");
                return int(mrOk);
            });
            Guard([&] { frm.BtnManutListaClick(); });
        }
        frm.CmbImprimir->setCurrentIndex(0);
        // Clicks the print button and reads the preview from inside its handler, as the pages
        // belong to the preview window. The texts are added to the caller's list, and captura
        // names both the picture and the message of a failure.
        const auto previa = [&](QStringList& textos, const char* captura, bool imprime) {
            ModalScope p([&](QDialog* d) {
                auto* v = qobject_cast<ReportPreview*>(d);
                if (!v)
                    return int(mrCancel);
                // The convocation's preview offers "Salvar", as every preview does.
                const auto* salvar = v->findChild<QPushButton*>(QStringLiteral("BtnSalvar"));
                EXPECT_TRUE(salvar && !salvar->isHidden() && salvar->text() == QStringLiteral("Salvar")) << captura;
                for (const ReportPage& pg : v->Pages())
                    textos << pg.Texts();
                fCaptura(v, captura);
                if (imprime) {
                    pdf = pasta.filePath(QStringLiteral("listas.pdf"));
                    // The PDF is written from the very pages of the preview, so both checks at the
                    // end, on the texts and on the file, concern the same pages.
                    WritePdf(v->Pages(), pdf, v->windowTitle());
                }
                return int(mrCancel);
            });
            Guard([&] { frm.BtnImprimirClick(); });
        };
        previa(detalhado, "listas", true);

        // The spreadsheet of the whole list.
        const QString planilha = pasta.filePath(QStringLiteral("convocacao.xlsx"));
        {
            // The file dialog is answered with a path in the temporary directory, and the file has
            // to exist after the click.
            ModalScope salvar([&](QDialog* s) {
                auto* dlg = qobject_cast<QFileDialog*>(s);
                if (!dlg)
                    return int(mrCancel);
                EXPECT_EQ(dlg->nameFilters(), QStringList{QStringLiteral("Arquivos Excel (*.xlsx)")});
                dlg->selectFile(planilha);
                return int(mrOk);
            });
            Guard([&] { frm.BtnExcelClick(); });
        }
        EXPECT_TRUE(QFile::exists(planilha));
        // The texts of the sheet, and the prices (column "Valor Procedimento") as the cells hold them.
        QStringList textos, precos;
        // The cells come as pairs of reference and value. Column U holds the prices and U2 is left
        // out as its heading, so that precos contains values only.
        for (const auto& [ref, valor] : vemo::test::fCelulas(planilha)) {
            textos << valor;
            if (ref.startsWith(u'U') && ref != QStringLiteral("U2"))
                precos << valor;
        }
        EXPECT_TRUE(textos.contains(QStringLiteral("Listagem de Convocação")));
        // The selection affects the printed lists but not the spreadsheet: employee 6 is absent
        // from the former and present here.
        EXPECT_TRUE(textos.contains(QStringLiteral("Fabiana Quarenta e Seis"))) << "the spreadsheet keeps the left-out";
        EXPECT_TRUE(precos.contains(QStringLiteral("19"))) << "the blood test at the contract's price, a number";
        EXPECT_FALSE(precos.contains(QStringLiteral("15"))) << "not at table 1's";
        EXPECT_TRUE(textos.contains(QStringLiteral("Total: %1").arg(frm.CdsConvocacao->RecordCount())));

        // Every company: the list of companies and sites.
        log.answer(mbYes);
        Guard([&] { frm.BtnConvocarClick(); }); // "Nova Convocação"
        // An empty company code means every company. The print button then changes to the list of
        // companies, and the click on it needs the convocation to be confirmed once more, hence a
        // second answer.
        frm.EdID_Cliente->clear();
        Guard([&] { frm.EdID_ClienteExit(); });
        EXPECT_EQ(frm.BtnImprimir->text(), QStringLiteral("Lista de Empresas Convocadas"));
        log.answer(mbYes);
        Guard([&] { frm.BtnConvocarClick(); });
        EXPECT_TRUE(frm.fConvocado());
        previa(geral, "empresas", false);
        return int(mrCancel);
    });
    Guard([&] { pManutencaoModulo(80, 0); });
    ASSERT_TRUE(visto);

    // The texts of all pages are joined with line breaks, so each search covers the whole document
    // but finds only a phrase that lies within a single text.
    const QString d = detalhado.join(u'\n');
    EXPECT_TRUE(d.contains(QStringLiteral("CONVOCAÇÃO DE FUNCIONÁRIOS - ATÉ ") + fAte().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(d.contains(QStringLiteral("Fundição Aurora Ltda")));
    EXPECT_TRUE(d.contains(QStringLiteral("Adalberto Quarenta")));
    EXPECT_FALSE(d.contains(QStringLiteral("Fabiana Quarenta e Seis"))) << "left out by the selection";
    EXPECT_FALSE(d.contains(QStringLiteral("Gustavo Duas Lotações") + QStringLiteral("Filial Sul")));
    EXPECT_TRUE(d.contains(QStringLiteral("Não Realizado")));
    EXPECT_TRUE(d.contains(QStringLiteral("Atrasado")));
    EXPECT_TRUE(d.contains(QStringLiteral("Funcionários Afastados")));
    EXPECT_TRUE(d.contains(QStringLiteral("Funcionários sem Ambiente e Cargo")));
    EXPECT_TRUE(d.contains(QStringLiteral("Joana Sem Lotação")));
    EXPECT_TRUE(d.contains(QStringLiteral("Resumo Geral da Convocação")));
    EXPECT_FALSE(d.contains(QStringLiteral("Total Geral:"))) << "values hidden";
    // Reading the file back shows that the PDF holds real text that can be searched, not just
    // pages drawn on the screen.
    const QString t = fTextoPdfConv(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Adalberto Quarenta"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Quantidade Total:")));
    // This list comes from the convocation of every company, where no site was chosen, so the
    // branch has to appear in it too.
    const QString g = geral.join(u'\n');
    EXPECT_TRUE(g.contains(QStringLiteral("LISTAGEM DE EMPRESAS E ESTABELECIMENTOS CONVOCADOS")));
    EXPECT_TRUE(g.contains(QStringLiteral("Filial Sul")));
    EXPECT_TRUE(g.contains(QStringLiteral("Total de Empresas:")));
}

} // namespace
