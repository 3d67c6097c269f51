// The PCMSO annual report on the real server: a client's year of exams,
// the employees by age group, the periodic exams due next and the printed
// report (its pages as PDF with VEMO_CAPTURAS).
#include "ServidorPacoteSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "packages/tools/URelAnual.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

namespace {

constexpr int kCliente = 963001;
constexpr int kMedico = 963005;
constexpr int kMapa = 963020;
constexpr int kAmbiente = 963030;
constexpr int kCargo = 963031;
constexpr int kAudiometria = 963040;
constexpr int kHemograma = 963041;

using packagetest::execSql;

void exec(const QString& sql)
{
    execSql(sql);
}

QString iso(const QDate& d)
{
    return QStringLiteral("DATE '%1'").arg(d.toString(Qt::ISODate));
}

// The period: the twelve months that end with this month.
QDate inicio()
{
    const QDate hoje = QDate::currentDate();
    return QDate(hoje.year(), hoje.month(), 1).addMonths(-11);
}

class RelAnual : public packagetest::ServidorPacote {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        const QDate s = inicio();
        QImage ass(120, 40, QImage::Format_RGB32);
        ass.fill(Qt::white);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        ass.save(&b, "PNG");
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (%1, 'Dra. Helena Prado',"
                            " 1, 0)")
                 .arg(kMedico));
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, Med_NroRegistro, Assinatura,"
                            " Img_Assinatura) VALUES (%1, 0, '45678', '9911', 0, decode('%2', 'hex'))")
                 .arg(kMedico)
                 .arg(QString::fromLatin1(png.toHex())));
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
                            " Bairro, Cep, UF, Fone1, Cliente, Status) VALUES (%1, 'Fundição Anual Ltda', 1,"
                            " '11222333000181', 'Rua', 'das Caldeiras', '50', 'Centro', '01001000', 'SP', '1133334444',"
                            " 1, 0)")
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status_PCMSO, Dta_IniPCMSO,"
                            " Dta_FinPCMSO, ID_MedCoord) VALUES (%1, %2, 0, 2, %3, %4, %5)")
                 .arg(kMapa)
                 .arg(kCliente)
                 .arg(iso(s), iso(fFimPeriodoRelAnual(s)))
                 .arg(kMedico));
        exec(QStringLiteral("INSERT INTO Cli_Ad (ID_Cliente, ID_MapRisco, Ass_MedCoord) VALUES (%1, %2, 0)")
                 .arg(kCliente)
                 .arg(kMapa));
        exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                            " VALUES (%1, %2, 2, 'Fundição', 'FUN', 0)")
                 .arg(kAmbiente)
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (%1, %2,"
                            " 'Fundidor', 'F1')")
                 .arg(kCargo)
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (%1, 'Audiometria', 0),"
                            " (%2, 'Hemograma', 0)")
                 .arg(kAudiometria)
                 .arg(kHemograma));
        exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)").arg(kMapa).arg(kAmbiente));
        exec(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) VALUES (%1, %2, %3)")
                 .arg(kMapa)
                 .arg(kAmbiente)
                 .arg(kCargo));
        for (const int exame : {kAudiometria, kHemograma})
            exec(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao,"
                                " RepIdade1, Periodico, Rel_Anual) VALUES (%1, %2, %3, %4, 1, 12, 0, 0)")
                     .arg(kMapa)
                     .arg(kAmbiente)
                     .arg(kCargo)
                     .arg(exame));
        // Employees: a man, a woman, a boy of 17 at the period's end, and a
        // woman dismissed during the period.
        const QDate fim = fFimPeriodoRelAnual(s);
        const struct {
            int id;
            const char* nome;
            int sexo;
            QDate nascimento;
            bool demitido;
        } funcionarios[] = {
            {963051, "Carlos Forte", 0, QDate(1980, 5, 1), false},
            {963052, "Dora Lima", 1, QDate(1990, 7, 1), false},
            {963053, "Enzo Jovem", 0, fim.addYears(-17), false},
            {963054, "Flora Saída", 1, QDate(1985, 1, 1), true},
        };
        for (const auto& f : funcionarios) {
            exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) VALUES (%1, '%2',"
                                " 0, 1, 0)")
                     .arg(f.id)
                     .arg(QString::fromUtf8(f.nome)));
            exec(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, %2, %3)")
                     .arg(f.id)
                     .arg(iso(f.nascimento))
                     .arg(f.sexo));
            exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Status)"
                                " VALUES (%1, %2, '%3', %4)")
                     .arg(kCliente)
                     .arg(f.id)
                     .arg(QString::fromUtf8(f.nome))
                     .arg(f.demitido ? 1 : 0));
            exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                                " Matricula, Status, Dta_Demissao) VALUES (%1, %2, %1, DATE '2020-01-01', 'M', %3, %4)")
                     .arg(f.id)
                     .arg(kCliente)
                     .arg(f.demitido ? 1 : 0)
                     .arg(f.demitido ? iso(s.addMonths(2)) : QStringLiteral("NULL")));
            exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                                " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1, 0, %2, %3, %4, DATE '2020-01-01', %5)")
                     .arg(f.id)
                     .arg(kAmbiente)
                     .arg(kCargo)
                     .arg(kMapa)
                     .arg(f.demitido ? 1 : 0));
            exec(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %1 WHERE ID_Funcionario = %1")
                     .arg(f.id));
        }
        // Eight periodic audiometries in the period, three abnormal; one
        // before it, which does not count.
        const int quem[] = {963051, 963051, 963051, 963052, 963052, 963052, 963053, 963053, 963051};
        for (int i = 0; i < 9; ++i) {
            const int atend = 963100 + i;
            const QDate data = i < 8 ? s.addDays(10 + 20 * i) : s.addDays(-5);
            exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                                " Tipo_Exame, ID_Local, ID_Lotacao, ID_Cargo, Status) VALUES (%1, 1, %2, %3, 3, 0, %4, %5, 1)")
                     .arg(atend)
                     .arg(kCliente)
                     .arg(quem[i])
                     .arg(kAmbiente)
                     .arg(kCargo));
            exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Rel_Anual,"
                                " Ocupacional) VALUES (%1, %2, %3, %4, 0, 1)")
                     .arg(atend)
                     .arg(kAudiometria)
                     .arg(iso(data))
                     .arg(i < 3 ? 3 : 2));
        }
    }


};

} // namespace

TEST_F(RelAnual, AYearOfExamsCountsProjectsAndPrints)
{
    // An audiometry after the period's end is no last exam of it: the
    // report of a period reads the same when made again later.
    const QDate depois = fFimPeriodoRelAnual(inicio()).addDays(1);
    exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                        " ID_Local, ID_Lotacao, ID_Cargo, Status) VALUES (963120, 1, %1, 963051, 3, 0, %2, %3, 1)")
             .arg(kCliente)
             .arg(kAmbiente)
             .arg(kCargo));
    exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Rel_Anual, Ocupacional)"
                        " VALUES (963120, %1, %2, 2, 0, 1)")
             .arg(kAudiometria)
             .arg(iso(depois)));
    const auto remove = qScopeGuard([] {
        exec(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento = 963120"));
        exec(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento = 963120"));
    });
    TFrmPrinc_RelAnual f;
    SetHint(&f, QStringLiteral("1;0;"));
    f.RunFormShow();
    {
        // No company yet: said at once, nothing asked first.
        vemo::testing::MessageLog log({mbYes});
        try {
            f.pGerar();
            ADD_FAILURE() << "generated without a company";
        } catch (const AbortException&) {
        }
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da empresa.")});
    }
    f.EdCod_Cliente->setText(QString::number(kCliente));
    f.pSaiCodCliente();
    // Typing the id takes the period of the latest finished PCMSO.
    EXPECT_EQ(f.DtpDta_Inicio->date(), inicio());
    EXPECT_EQ(f.DtpDta_Final->date(), fFimPeriodoRelAnual(inicio()));
    {
        vemo::testing::MessageLog log({mbYes});
        f.pGerar();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja gerar o relatório anual?")});
    }
    EXPECT_EQ(f.BtnGerar->text(), QStringLiteral("Novo Relatório"));
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    EXPECT_EQ(f.EdMaiorM->text(), "1");
    EXPECT_EQ(f.EdMaiorF->text(), "1"); // the woman dismissed in the period does not count
    EXPECT_EQ(f.EdMaiorT->text(), "2");
    EXPECT_EQ(f.EdMenorM->text(), "1");
    EXPECT_EQ(f.EdMenorT->text(), "1");

    QStringList linhas;
    for (const ExameRelAnual& e : f.Dados().Exames)
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(e.sDsc_Lotacao, e.sDsc_Exame, e.sTipo_ExOcupacional)
                      .arg(e.iTotal)
                      .arg(e.sPct_Alterada)
                      .arg(e.iQtde_ProxExames);
    linhas.sort();
    // The three active employees are due both exams next year: the
    // audiometry on the line of the exams done, the blood count never done
    // on a line of its own.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Fundição|Audiometria|Periódico|8|37.50 %|3"),
                                   QStringLiteral("Fundição|Hemograma|Periódico|0|0.00 %|3")}));

    TQRFrm_RelAnual r(f.Dados());
    QTemporaryDir pasta;
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    const QString pdf = (capturas.isEmpty() ? pasta.path() : QString::fromLocal8Bit(capturas)) + "/rel_anual.pdf";
    QDir().mkpath(QFileInfo(pdf).path());
    ExportPDF(*r.QRCompositeReport1, pdf);
    r.QRCompositeReport1->Prepare();
    const QList<ReportPage>& paginas = r.QRCompositeReport1->Pages();
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas[0].Texts().contains(QStringLiteral("Empresa / Sede: Fundição Anual Ltda")));
    EXPECT_TRUE(paginas[1].Texts().contains(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(paginas[1].Texts().contains(QStringLiteral("Rua das Caldeiras Nº 50")));
    const QStringList tabela = paginas[3].Texts();
    EXPECT_TRUE(tabela.contains(QStringLiteral("Pág. 4")));
    EXPECT_TRUE(tabela.contains(QStringLiteral("Lotação: Fundição")));
    EXPECT_TRUE(tabela.contains(QStringLiteral("37.50 %")));
    EXPECT_TRUE(tabela.contains(QStringLiteral("Total Geral")));
    EXPECT_TRUE(tabela.contains(QStringLiteral("CRM: 45678 RQE: 9911")));
    EXPECT_EQ(tabela.count(QStringLiteral("6")), 2); // next year's total, of the workplace and of all
    EXPECT_NE(paginas[3].FindItem(QStringLiteral("QRImgAssinatura")), nullptr);
}

// A user given only the annual report in the rights editor (its one box
// writes all its flags) makes the report: every statement of the window
// reads what the report's module reads, and nothing is refused.
TEST_F(RelAnual, AUserGivenOnlyTheAnnualReportMakesIt)
{
    const packagetest::SessaoSoDoModulo relatorista(963090, QStringLiteral("relanual90"), 8, 404);
    ASSERT_TRUE(relatorista.ok());

    TFrmPrinc_RelAnual f;
    SetHint(&f, QStringLiteral("1;0;"));
    f.RunFormShow();
    vemo::testing::MessageLog log({mbYes});
    f.EdCod_Cliente->setText(QString::number(kCliente));
    f.pSaiCodCliente();
    EXPECT_EQ(f.DtpDta_Inicio->date(), inicio());
    f.pGerar();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja gerar o relatório anual?")});
    EXPECT_EQ(f.BtnGerar->text(), QStringLiteral("Novo Relatório"));
    EXPECT_EQ(f.EdMaiorT->text(), "2");
    EXPECT_EQ(f.Dados().Exames.size(), 2);
}

// The provider's logo (from the file store when its flag is "0") on the
// cover, and a client of a group named with its head company.
TEST_F(RelAnual, TheProvidersLogoAndTheGroupCompanyArePrinted)
{
    constexpr int kPrestador = 963009, kMatriz = 963008;
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Empresa, Status)"
                        " VALUES (%1, 'Prevenir Saúde Ocupacional Ltda', 1, 1, 0)")
             .arg(kPrestador));
    exec(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Logotipop) VALUES (%1, 0)").arg(kPrestador));
    packagetest::arquivoServidor(QStringLiteral("Documentos/IMG"), QStringLiteral("LogoTipo%1.jpg").arg(kPrestador),
                                 vemo::test::JpegBytes(120, 60));
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Status)"
                        " VALUES (%1, 'Grupo Metal Participações S.A.', 'Grupo Metal', 1, '11444777000161', 0)")
             .arg(kMatriz));
    exec(QStringLiteral("UPDATE Cli_Ad SET Tipo_Empresa = 2, ID_Matriz = %1 WHERE ID_Cliente = %2").arg(kMatriz).arg(kCliente));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Cli_Ad SET Tipo_Empresa = NULL, ID_Matriz = NULL WHERE ID_Cliente = %1").arg(kCliente));
    });

    TFrmPrinc_RelAnual f;
    SetHint(&f, QStringLiteral("%1;0;").arg(kPrestador));
    f.RunFormShow();
    f.EdCod_Cliente->setText(QString::number(kCliente));
    f.pSaiCodCliente();
    {
        vemo::testing::MessageLog log({mbYes});
        f.pGerar();
    }
    EXPECT_EQ(QImage::fromData(f.Dados().Logo).size(), QSize(120, 60));

    TQRFrm_RelAnual r(f.Dados());
    r.QRCompositeReport1->Prepare();
    const QList<ReportPage>& paginas = r.QRCompositeReport1->Pages();
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRImgLogo")), nullptr);
    bool grupo = false;
    for (const QString& t : paginas[1].Texts())
        grupo = grupo || t.startsWith(QStringLiteral("EMPRESA DO GRUPO: Grupo Metal Participações S.A.-Grupo Metal "));
    EXPECT_TRUE(grupo) << paginas[1].Texts().join(u'|').toStdString();
}
