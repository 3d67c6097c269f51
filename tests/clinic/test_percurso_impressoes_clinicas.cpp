// Printing an attendance's clinical forms, as a user goes from the main
// window: the client, the employee record's "Atendimentos" tab, a filled
// admissional attendance. Each print button saves the attendance first (a
// note typed just before prints), then runs its package: a preview (its
// picture in VEMO_CAPTURAS), printed from the preview on a PDF printer and
// the PDF read back. A woman's physical exam has the D.U.M. line, a man's
// not; an attendance at the head office prints no work-site band. The medical record's package comes from Pack_Cfg for
// the attendance's form number, read once per record window; a configured
// name that reaches out of the Packages folder loads nothing.

#include "PercursoImpressoesSupport.h"

#include "platform/ui/DBMemo.h"
#include "platform/ui/TagHint.h"

#include <QDate>
#include <QScopeGuard>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed keys shared by the inserts and the checks. The four attendances differ in the employee or
// in the medical record's form number, and each test opens the ones whose difference it needs.
constexpr int kChefe = 954001;
constexpr int kMedico = 954002;
constexpr int kCliente = 954110;
constexpr int kContrato = 954111;
constexpr int kAmbiente = 954112;
constexpr int kCargo = 954113;
constexpr int kFuncionaria = 954121;
constexpr int kFuncionario = 954122;     // a man
constexpr int kAtendimento = 954501;     // admissional of the employee, form number 1
constexpr int kAtendModeloB = 954502;    // form number 3 of the medical record
constexpr int kAtendModeloFora = 954503; // form number 4: a name with ".."
constexpr int kAtendHomem = 954504;      // admissional of the man, at the head office
const QString kSenha = QStringLiteral("Ch3fe");

// Keeps two employees of one client so that the same forms can be checked for a woman and a man.
// The helpers hold the checks common to both, and each test adds what is particular to its
// attendance.
class PercursoImpressoesClinicas : public PercursoImpressoes {
protected:
    PercursoImpressoesClinicas()
        : PercursoImpressoes("53", QStringLiteral("sonia"), kSenha, QStringLiteral("Fundição Atlas"))
    {
    }

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        // Set on the first call and kept for the whole process, so the rows are inserted once and
        // shared by the three tests. A test that changes a shared row therefore has to put it
        // back, as the package test does with Pack_Cfg.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        // The doctor's id is stored in each attendance below, and the name is expected on the
        // forms as "Dr(a). Helena Martins".
        fUnidadeComMedico(kMedico, QStringLiteral("Helena Martins"), QStringLiteral("12345"), QStringLiteral("SP"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 0 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Endereco, End_Nro,"
                           " Cod_Municipio, UF, Cep, Cliente, Status) VALUES (%1, 'Fundição Atlas Ltda', 'Atlas', 1,"
                           " '12345678000195', 'Rua das Forjas', '100', 3550308, 'SP', '01310100', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial, Atendimento) VALUES"
                           " (%1, %2, 1, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Moldagem', 'AMB-07', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Moldador', 'CG-07', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Rita Moldadora', 0, '12345678909', 1, 0)")
                .arg(kFuncionaria));
        // Sexo 1 is expected to print as "Feminino" and, in the man's row below, 0 as "Masculino".
        // The D.U.M. line of the physical exam is checked against the same difference.
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1990-03-04', 1)")
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 21, 'Rita Moldadora', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Caio Forneiro', 0, '98765432100', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1985-07-12', 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 22, 'Caio Forneiro', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Their medical records with the client (hers with an earlier job).
        sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) VALUES (%1, 5), (%2, 1)")
                .arg(kFuncionaria)
                .arg(kFuncionario));
        // The markers are filled in ascending order, and each one everywhere it occurs: the client
        // goes into both rows through %1, then come her employee and attendance ids, then his. Her
        // earlier job supplies the texts that must be on the record with results and absent from
        // the one without. His is left null.
        sql(QStringLiteral("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario, ID_Atendimento,"
                           " Empresa1, Cargo1, Tempo1, UsoEPI1) VALUES (954601, %1, %2, %3, 'Metalúrgica Beta',"
                           " 'Soldadora', '2 anos', 0), (954602, %1, %4, %5, NULL, NULL, NULL, 1)")
                .arg(kCliente)
                .arg(kFuncionaria)
                .arg(kAtendimento)
                .arg(kFuncionario)
                .arg(kAtendHomem));
        // Three admissionals of hers (one open at a time is the reception's rule, not the table's), on
        // the provider's own unit, each with its medical exam; their medical record forms 1, 3 and 4.
        // And the man's, at the head office too.
        for (const auto& [id, formulario, funcionario] :
             {std::tuple{kAtendimento, 1, kFuncionaria}, std::tuple{kAtendModeloB, 3, kFuncionaria},
              std::tuple{kAtendModeloFora, 4, kFuncionaria}, std::tuple{kAtendHomem, 1, kFuncionario}}) {
            // The loop's form number goes into ID_FrmProntuario, while the physical exam and the
            // ASO keep form 1. Only the medical record's package can thus vary between the
            // attendances. ID_Local 0 is the head office, printed as "(Sede)" after the client's
            // name.
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local, ID_Lotacao, ID_Cargo,"
                               " ID_FrmProntuario, ID_FrmExFisico, ID_FrmASO, Orig_Registro, Dta_Cad, Hora_Cad,"
                               " Dta_IniAtend, ID_Usu_Cad) VALUES (%1, 1, %2, %3, 2, 0, 1, %4, 0, %5, %6, %7, 1, 1,"
                               " 0, CURRENT_DATE, LOCALTIME(0), LOCALTIMESTAMP(0), %8)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(funcionario)
                    .arg(kMedico)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(formulario)
                    .arg(kChefe));
            // The exam is dated with the database's current day, which the tests look for through
            // hoje().
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Dta_Exame)"
                               " VALUES (%1, 2, 'Exame Médico Admissional', CURRENT_DATE)")
                    .arg(id));
        }
        // Both physical exams filled in; hers with the date of the last period.
        sql(QStringLiteral("INSERT INTO Atend_ExFisico (ID_Atendimento, PAS, PAD, Class_PA, Freq_Cardiaca, Freq_Resp,"
                           " Temperatura, Peso, Altura, IMC, Class_IMC, Biotipo, Class_DCV, Fumante, Temp_Fumante,"
                           " Freq_Fumante, Dta_DUM) VALUES (%1, 120, 80, 3, 72, 16, 36.5, 70.5, 1.68, 24.98, 2, 2, 1,"
                           " 0, '5 anos', '10/dia', '2024-04-20'), (%2, 130, 85, 4, 80, 18, 36.8, 82, 1.80, 25.31, 3,"
                           " 1, 2, 1, NULL, NULL, NULL)")
                .arg(kAtendimento)
                .arg(kAtendHomem));
        // Medicines already in the catalogue under these ids are left as they are. The dosage of
        // 542 matters, because the prescription is expected to fall back on it.
        sql(QStringLiteral("INSERT INTO Medicamentos (ID_Medicamento, Descricao, Posologia, Status) VALUES"
                           " (541, 'Dipirona 500 mg', '1 comprimido de 6 em 6 horas', 0),"
                           " (542, 'Omeprazol 20 mg', '1 cápsula em jejum', 0) ON CONFLICT DO NOTHING"));
        // The two rows cover both sources of the dosage. 541 has its own text, which must win over
        // the catalogue's "1 comprimido de 6 em 6 horas". 542 has none, so "1 cápsula em jejum"
        // must come from the catalogue.
        sql(QStringLiteral("INSERT INTO Atend_Medicamentos (ID_Atendimento, ID_Medicamento, DscMedicamento, Posologia)"
                           " VALUES (%1, 541, 'Dipirona 500 mg', '2 comprimidos ao dia'), (%1, 542, 'Omeprazol 20 mg',"
                           " NULL)")
                .arg(kAtendimento));
        // Form 3 gets a name for which no package is expected to be found, and form 4 one that
        // climbs out of the folder and back in. If a row for the form exists already, only its
        // package name is replaced. Form 1 is not touched here.
        sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao, Nome_Pack) VALUES"
                           " (31, 3, 'Prontuário Clínico - Modelo B', 'rpt_prontuario_b'),"
                           " (31, 4, 'Prontuário Clínico - Fora', '../Packages/rpt_medical_notes')"
                           " ON CONFLICT (ID_Pack, ID_Form) DO UPDATE SET Nome_Pack = EXCLUDED.Nome_Pack"));
    }

    // Hers, unless another employee is named.
    void noAtendimento(TFrmPrincipal& frm, int id, const std::function<void(TFrmAtendimentos&)>& noRegistro,
                       const QString& sFuncionario = QStringLiteral("Rita"))
    {
        // The class name in front is essential: this method hides the base's one of the same name,
        // and an unqualified call would find this method again and recurse without end.
        PercursoImpressoes::noAtendimento(frm, id, noRegistro, sFuncionario);
    }

    // The record's and the physical exam's print buttons, with and without results.
    struct Ficha {
        // The tab and the button's object name are handed together to imprime, which needs the
        // page the button belongs to.
        QWidget* aba;
        const char* botao;
        // An owned string, because the name is put together at run time from the prefix and a
        // literal. The c_str() passed on stays valid while the loop holds the element.
        std::string captura;
        bool exameFisico;
        // True for the buttons that print the form with blanks to fill in by hand. The same
        // expected texts are then required to be absent.
        bool semResultado;
    };
    // The prefix keeps the pictures of different employees apart: with "homem-" the first one
    // becomes "homem-03-prontuario" and does not overwrite hers.
    static QList<Ficha> fichasClinicas(TFrmAtendimentos& a, const char* prefixo = "")
    {
        const auto nome = [prefixo](const char* s) { return std::string(prefixo) + s; };
        return {
            {a.TabShtProntuario, "BtnImpr_Prontuario", nome("03-prontuario"), false, false},
            {a.TabShtProntuario, "BtnImpr_ProntuarioSR", nome("04-prontuario-sem-resultado"), false, true},
            {a.TabShtExFisico, "BtnImpr_ExFisico", nome("05-exame-fisico"), true, false},
            {a.TabShtExFisico, "BtnImpr_ExFisicoSR", nome("06-exame-fisico-sem-resultado"), true, true},
        };
    }

    // One preview of the form's title, no message, a PDF printed; an
    // attendance at the head office has no work-site band.
    static void confereFicha(const ImpressaoVista& i, const Ficha& f)
    {
        EXPECT_TRUE(i.mensagens.isEmpty()) << i.mensagens.join(u'|').toStdString();
        // The whole list is compared, so a second preview would fail as surely as a wrong title.
        EXPECT_EQ(i.titulos, QStringList{f.exameFisico ? QStringLiteral("Vemo® q5 - Exame Físico")
                                                      : QStringLiteral("Vemo® q5 - Prontuário Clínico")});
        EXPECT_TRUE(i.textos.contains(QStringLiteral("Fundição Atlas Ltda")));
        EXPECT_FALSE(fContem(i.textos, QStringLiteral("Local de Trabalho"))) << i.textos.join(u'|').toStdString();
        // Checked before the absence below, since an empty text would contain no band either and
        // prove nothing.
        EXPECT_FALSE(i.pdf.isEmpty());
        EXPECT_FALSE(i.pdf.contains(QStringLiteral("Local de Trabalho")));
    }

    // Same day/month/year form as on the printed page. It agrees with the seeded exam date as long
    // as the database and the test are on the same day.
    static QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
};

} // namespace

// Runs all the print buttons within one opening of the attendance, starting with an unsaved note,
// and looks for the same texts in the preview and in the PDF. The preview list is searched for
// whole items, the PDF text for any part of it.
TEST_F(PercursoImpressoesClinicas, PrintsOfAFilledAdmissionalAttendance)
{
    auto frm = inicia();
    noAtendimento(*frm, kAtendimento, [&](TFrmAtendimentos& a) {
        // A note typed just before printing is saved by the print.
        a.PgcAtendimento->setCurrentWidget(a.TabShtAnota_Medica);
        a.DBMemoAnota_Medica->setFocus();
        // The text is put in the memo and nothing is saved here, so the print button alone has to
        // carry it to the database and to the page.
        a.DBMemoAnota_Medica->setPlainText(QStringLiteral("Paciente refere dor lombar ao levantar peso."));
        const ImpressaoVista notas = imprime(a, a.TabShtAnota_Medica, "BtnImpr_AnotaMedica", "01-anotacoes");
        EXPECT_TRUE(notas.mensagens.isEmpty()) << notas.mensagens.join(u'|').toStdString();
        EXPECT_EQ(notas.titulos, QStringList{QStringLiteral("Vemo® q5 - Anotações Médicas")});
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("ANOTAÇÕES MÉDICAS - ADMISSIONAL")));
        // The attendance number is padded to seven digits: 954501 prints as "0954501".
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("%1").arg(kAtendimento, 7, 10, QLatin1Char('0'))));
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("Paciente refere dor lombar ao levantar peso.")))
            << notas.textos.join(u'|').toStdString();
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("Fundição Atlas Ltda (Sede)")));
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("Dr(a). Helena Martins")));
        EXPECT_TRUE(notas.textos.contains(QStringLiteral("Página 1 de 1")));
        // Reads the stored note instead of the form's field. A print that took the text straight
        // from the memo would pass the checks above but fail here.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Anota_Medica FROM Atend_Ad WHERE ID_Atendimento = %1").arg(kAtendimento))
                      .toString(),
                  QStringLiteral("Paciente refere dor lombar ao levantar peso."))
            << "saved before the print";
        EXPECT_TRUE(notas.pdf.contains(QStringLiteral("ANOTAÇÕES MÉDICAS - ADMISSIONAL"))) << notas.pdf.toStdString();
        EXPECT_TRUE(notas.pdf.contains(QStringLiteral("Paciente refere dor lombar ao levantar peso.")));

        const ImpressaoVista receita = imprime(a, a.TabShtReceituario, "BtnImpr_Receituario", "02-receituario");
        EXPECT_TRUE(receita.mensagens.isEmpty()) << receita.mensagens.join(u'|').toStdString();
        EXPECT_EQ(receita.titulos, QStringList{QStringLiteral("Vemo® q5 - Receituário Médico")});
        EXPECT_TRUE(receita.textos.contains(QStringLiteral("RECEITUÁRIO MÉDICO")));
        // The attendance's own dosage for the first medicine. The next check covers the second
        // one, whose dosage was left null.
        EXPECT_TRUE(receita.textos.contains(QStringLiteral("Posologia: 2 comprimidos ao dia")));
        EXPECT_TRUE(receita.textos.contains(QStringLiteral("Posologia: 1 cápsula em jejum")))
            << "the catalogue's dosage";
        EXPECT_TRUE(receita.pdf.contains(QStringLiteral("Assinatura/Carimbo do Médico"))) << receita.pdf.toStdString();
        EXPECT_TRUE(receita.pdf.contains(QStringLiteral("Dipirona 500 mg")));

        // The record and the physical examination, with and without results
        // (the record's package as Pack_Cfg names it for form 1).
        for (const Ficha& f : fichasClinicas(a)) {
            // Adds the button's name to any failure in this round, as the four forms share the
            // same checks.
            SCOPED_TRACE(f.botao);
            const ImpressaoVista i = imprime(a, f.aba, f.botao, f.captura.c_str());
            confereFicha(i, f);
            const QString titulo = f.exameFisico ? QStringLiteral("EXAME FÍSICO - ADMISSIONAL")
                                                 : QStringLiteral("PRONTUÁRIO CLÍNICO - ADMISSIONAL");
            EXPECT_TRUE(i.textos.contains(titulo));
            EXPECT_TRUE(i.textos.contains(QStringLiteral("Rita Moldadora")));
            EXPECT_TRUE(i.textos.contains(QStringLiteral("Feminino")));
            EXPECT_TRUE(i.pdf.contains(titulo)) << i.pdf.toStdString();
            EXPECT_TRUE(i.pdf.contains(QStringLiteral("Rita Moldadora")));
            // The results and the examining doctor, or blanks to fill in by hand.
            const QStringList resultados =
                f.exameFisico ? QStringList{QStringLiteral("Pressão Normal"), QStringLiteral("Mesomorfo"),
                                            QStringLiteral("Dr(a). Helena Martins")}
                              : QStringList{QStringLiteral("Metalúrgica Beta"), QStringLiteral("Soldadora"),
                                            QStringLiteral("Dr(a). Helena Martins")};
            for (const QString& r : resultados) {
                // Comparing with the negated flag makes one line serve both cases: with results
                // the text must be there, and without results it must not. A blank form that
                // leaked a result would fail just like a filled form that lacked one.
                EXPECT_EQ(i.textos.contains(r), !f.semResultado) << r.toStdString();
                EXPECT_EQ(i.pdf.contains(r), !f.semResultado) << r.toStdString();
            }
            // The exam's date (the page dump only: the issue date on the PDF has it too).
            EXPECT_EQ(i.textos.contains(f.exameFisico ? hoje() : QStringLiteral("Data: ") + hoje()), !f.semResultado);
            // On the blank form the date gives way to a line to write on. The medical record has
            // "Data: " in the same text item, while the physical exam has the date alone.
            if (f.semResultado)
                EXPECT_TRUE(i.textos.contains(f.exameFisico ? QStringLiteral("___/___/_____")
                                                            : QStringLiteral("Data: ___/___/_____")));
            if (f.exameFisico) {
                // Hers: the date of the last period, with or without results.
                EXPECT_TRUE(i.textos.contains(QStringLiteral("D.U.M.:")));
                // The seeded 2024-04-20 in printed form. It is checked outside the semResultado
                // distinction because this date stays even on the form without results.
                EXPECT_TRUE(i.textos.contains(QStringLiteral("20/04/2024")));
                EXPECT_TRUE(i.pdf.contains(QStringLiteral("20/04/2024")));
            }
        }
        // After printing, the button's hint holds the package file used for form 1, with the
        // extension added to the name.
        EXPECT_EQ(Hint(a.findChild<QPushButton*>(QStringLiteral("BtnImpr_Prontuario"))),
                  QStringLiteral("rpt_medical_record.bpl"));
    });
}

// Needs no package to run: the file named in the "not found" message reveals which name the window
// used. Changing the configuration between two prints, and then opening a new window, shows when
// the name is read.
TEST_F(PercursoImpressoesClinicas, RecordPackageIsReadOncePerWindowAndOnlyFromThePackagesFolder)
{
    auto frm = inicia();
    // A list of one message, so that comparing it also rules out further messages. The file name
    // goes through the same helper as the loaded check at the end.
    const auto naoEncontrado = [](const char* nome) {
        return QStringList{QStringLiteral("Pacote não encontrado: ") + fArquivoPacoteTeste(nome)};
    };
    noAtendimento(*frm, kAtendModeloB, [&](TFrmAtendimentos& a) {
        EXPECT_EQ(imprime(a, a.TabShtProntuario, "BtnImpr_Prontuario", "07-modelo-b").mensagens,
                  naoEncontrado("rpt_prontuario_b.bpl"));
        // Configured anew meanwhile: this window keeps the name it read.
        sql(QStringLiteral("UPDATE Pack_Cfg SET Nome_Pack = 'rpt_prontuario_c' WHERE ID_Pack = 31 AND ID_Form = 3"));
        // The table already says rpt_prontuario_c, so a message that still names rpt_prontuario_b
        // shows that the second button used the name kept by this window.
        EXPECT_EQ(imprime(a, a.TabShtProntuario, "BtnImpr_ProntuarioSR", "08-modelo-b-sem-resultado").mensagens,
                  naoEncontrado("rpt_prontuario_b.bpl"));
    });
    noAtendimento(*frm, kAtendModeloB, [&](TFrmAtendimentos& a) {
        EXPECT_EQ(imprime(a, a.TabShtProntuario, "BtnImpr_Prontuario", "09-modelo-c").mensagens,
                  naoEncontrado("rpt_prontuario_c.bpl"))
            << "a new window reads it again";
    });
    // The seeding runs once per process, so without this reset a later test would find the changed
    // name for form 3.
    sql(QStringLiteral("UPDATE Pack_Cfg SET Nome_Pack = 'rpt_prontuario_b' WHERE ID_Pack = 31 AND ID_Form = 3"));
    // "../Packages/rpt_medical_notes" names a file that exists: refused, nothing loaded.
    noAtendimento(*frm, kAtendModeloFora, [&](TFrmAtendimentos& a) {
        const ImpressaoVista i = imprime(a, a.TabShtProntuario, "BtnImpr_Prontuario", "10-fora-da-pasta");
        // An assertion, because the next line indexes the list and must not run on an empty one.
        ASSERT_EQ(i.mensagens.size(), 1);
        // Only the beginning is compared, which leaves open how the refused name is written in the
        // message.
        EXPECT_TRUE(i.mensagens[0].startsWith(QStringLiteral("Pacote não encontrado: "))) << i.mensagens[0].toStdString();
        EXPECT_TRUE(i.titulos.isEmpty());
        // This is the package that the path would reach if it were followed. The check also relies
        // on no earlier print in the process having left it loaded.
        EXPECT_FALSE(PackageLoaded(fArquivoPacoteTeste("rpt_medical_notes.bpl")));
    });
}

// Prints the same four forms as the woman's test. It is mostly about what must be missing, so the
// employee's name is checked too, to be sure that the right attendance was printed.
TEST_F(PercursoImpressoesClinicas, AMansFormsAtTheHeadOfficeHaveNoLastPeriodNorWorkSite)
{
    auto frm = inicia();
    noAtendimento(
        *frm, kAtendHomem,
        [&](TFrmAtendimentos& a) {
            for (const Ficha& f : fichasClinicas(a, "homem-")) {
                SCOPED_TRACE(f.botao);
                const ImpressaoVista i = imprime(a, f.aba, f.botao, f.captura.c_str());
                // Brings the check that no work-site band is printed, as this attendance too has
                // ID_Local 0.
                confereFicha(i, f);
                EXPECT_TRUE(i.textos.contains(QStringLiteral("Caio Forneiro")));
                EXPECT_TRUE(i.textos.contains(QStringLiteral("Masculino")));
                EXPECT_TRUE(i.pdf.contains(QStringLiteral("Caio Forneiro"))) << i.pdf.toStdString();
                // His date is null in the database, so an empty D.U.M. line would be possible. The
                // label itself must be gone, from the preview and from the PDF, with and without
                // results.
                EXPECT_FALSE(fContem(i.textos, QStringLiteral("D.U.M."))) << i.textos.join(u'|').toStdString();
                EXPECT_FALSE(i.pdf.contains(QStringLiteral("D.U.M.")));
            }
        },
        QStringLiteral("Caio"));
}
