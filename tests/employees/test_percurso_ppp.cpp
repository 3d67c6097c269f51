// The PPP and its delivery receipt from the admission record, as a user
// goes: the client from the main window, the employee from its list, his
// admission's "PPP" tab with a final exposure date given; "PPP" previews the
// form from its package, "Recibo PPP" the receipt. The pages shown are saved
// as PDFs with the preview's "Salvar" and their text read back: the periods, the agents, the CAT
// numbers; the receipt's names in upper case (VEMO_CAPTURAS: a folder for
// the pictures and the PDFs).

#include "../packages/PPPFixtureSupport.h"
#include "../packages/PastaPacotesSupport.h"
#include "PercursoAdmissaoSupport.h"

#include "clients/Clientes.h"
#include "employees/Funcionarios.h"

#include "packages/support/VOSystem.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfTexts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 987800;
const QString kSenha = QStringLiteral("Ch3fe");

class PercursoPPP : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
        ppptest::criaFixturePPP();
        fCriaSupervisor(kChefe, QStringLiteral("Paula Chefe"), QStringLiteral("paula"), kSenha);
    }

    QTemporaryDir m_dir;
};

// One preview shown by a button: its title, pages and their PDF text.
struct Previa {
    QString titulo;
    int paginas = 0;
    QString texto;
};

TEST_F(PercursoPPP, AnEmployeeWithTwoOccupationsPrintsHisPPPAndItsReceipt)
{
    const char* pasta = "77b";
    const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
    const QString saida = raiz.isEmpty() ? m_dir.path() : raiz + QStringLiteral("/77b");
    QDir().mkpath(saida);

    // The packages load from the build's Packages folder and connect to the test server.
    const packagetest::PastaPacotesServidor pastaPacotes;
    RespostaLogin chefe{QStringLiteral("paula"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Perfil"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // Each button's preview, saved as a PDF and read back.
    const auto previa = [&](QPushButton* botao, const char* nome) {
        Previa p;
        const QString pdf = saida + u'/' + QLatin1String(nome) + QStringLiteral(".pdf");
        QFile::remove(pdf);
        ModalScope janela([&](QDialog* d) {
            // "Salvar" of the preview: the file chosen in its dialog.
            if (auto* arquivo = qobject_cast<QFileDialog*>(d)) {
                arquivo->selectFile(pdf);
                return int(mrOk);
            }
            auto* v = qobject_cast<ReportPreview*>(d);
            if (!v)
                return int(mrCancel);
            p.titulo = v->windowTitle();
            p.paginas = int(v->Pages().size());
            auto* salvar = v->findChild<QPushButton*>(QStringLiteral("BtnSalvar"));
            EXPECT_TRUE(salvar->isVisibleTo(v)) << "every document previewed can be saved as PDF";
            captura(v, pasta, nome);
            salvar->click();
            p.texto = PaginasPdf(pdf).join(u' ');
            return int(mrCancel);
        });
        log.clear();
        botao->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        return p;
    };

    Previa ppp, recibo, cbo;
    const bool visto = fPercorreAdmissao(*frm, QStringLiteral("joão perfil"), false, [&](TFrmCadFunc_Admissoes& a) {
        a.PgcAdmissao->setCurrentWidget(a.TabShtPPP);
        EXPECT_FALSE(a.DtpDataFinal->isEnabled());
        a.CkbDataFinal->click();
        EXPECT_TRUE(a.DtpDataFinal->isEnabled());
        a.DtpDataFinal->setDate(QDate(2024, 12, 31));
        captura(&a, pasta, "01-admissao-ppp");
        ppp = previa(a.BtnPPP, "02-ppp");
        recibo = previa(a.BtnReciboPPP, "03-recibo-ppp");
        // The activity as the CBO register describes it.
        EXPECT_TRUE(a.RbAtivPPRA->isChecked());
        a.RbAtivCBO->click();
        cbo = previa(a.BtnPPP, "04-ppp-cbo");
    });
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();

    EXPECT_EQ(ppp.titulo, QStringLiteral("Vemo® q5 - Perfil Profissiográfico Previdenciário - PPP"));
    EXPECT_GE(ppp.paginas, 2);
    for (const char* esperado :
         {"PERFIL PROFISSIOGRÁFICO PREVIDENCIÁRIO - PPP", "joão perfil da silva", "2020.000.111-1/01",
          "2021.000.222-2/01", "2022.000.333-3/01", "01/03/2019 a 30/06/2021", "15/06/2021 a __/__/___",
          "Ruído contínuo PPP", "Postura inadequada PPP", "10/01/2020 a 31/12/2024", "15.9 15/06/2021 a 31/12/2024",
          "Fundição PPP", "Usinagem PPP", "Audiometria tonal PPP", "Diretor Representante PPP"})
        EXPECT_TRUE(ppp.texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(ppp.texto.contains(QStringLiteral("Vibração fora do PPP")));
    EXPECT_FALSE(ppp.texto.contains(QStringLiteral("Forneiro (CBO)")));
    EXPECT_TRUE(cbo.texto.contains(QStringLiteral("Forneiro (CBO)"))) << cbo.texto.toStdString();

    EXPECT_EQ(recibo.titulo, QStringLiteral("Vemo® q5 - Recibo de comprovação de entrega do PPP"));
    EXPECT_EQ(recibo.paginas, 1);
    for (const char* esperado : {"RECIBO DE COMPROVAÇÃO DE ENTREGA DO PPP", "JOÃO PERFIL DA SILVA", "529.982.247-25",
                                 "METALÚRGICA PERFIL LTDA", "11.222.333/0001-81", "Página 1 de 1"})
        EXPECT_TRUE(recibo.texto.contains(QString::fromUtf8(esperado))) << esperado;
}

} // namespace
