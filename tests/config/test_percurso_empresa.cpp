// A second provider company from the main window as a user goes: the
// supervisor includes it (pre-check with the CNPJ, identity and address, the
// choice of the ASO form), gives it its logo and service-invoice settings,
// adds it to his own logon companies, starts the program again in it and
// finds its name in the main window and its logo on a printed page.

#include "PercursoTestSupport.h"

#include "config/UCadCNAE.h"
#include "config/UCID10_CNAE.h"
#include "config/UCadEmp_NFe.h"
#include "config/UCadEmpresas.h"
#include "config/UCadUsuarios.h"
#include "core/UPesquisa.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Runs the whole journey as one long test on the server fixture, which first seeds a supervisor, a
// second ASO form and one NTEP interval. A click runs inside Guard while a ModalScope handler, set
// up just before it, recognises by type the dialogs that open, fills them in and returns their
// result. The id read back from Pessoas after the include ties the later steps together. Each step
// needs the records left by the one before, so the order is fixed and ASSERT stops the test where
// going on would act on the wrong record.
constexpr int kChefe = 960201;
const QString kSenhaChefe = QStringLiteral("Ch3fe");
// Bare digits, because the same string is typed in the pre-check and later compared with
// Nro_Docto. The check digits are valid: the first twelve digits weigh 175, remainder 10 by 11,
// which gives 1; with that 1 included the sum is 187, remainder 0, which gives 0.
const QString kCNPJ = QStringLiteral("45723174000110");

class PercursoEmpresa : public CadastrosServidor {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below need its database. ID_Form 2 is the
        // value expected in ID_FrmASO after the include, and Cod_CNAE 4120 is the start of the
        // activity 4120400 searched for at the end.
        CadastrosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Rui Supervisor"), QStringLiteral("rui"), kSenhaChefe);
        // A clinic's own ASO form, offered beside the standard one.
        sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao, Nome_Pack) VALUES"
                           " (37, 2, 'ASO da Clínica Sul', 'rpt_aso_sul.bpl') ON CONFLICT DO NOTHING"));
        // The NTEP intervals ship empty (no public file): the test's own.
        sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('4120', 'M40', 'M54')"));
    }
};

// The blue square logo, as a JPEG file.
QString fArquivoLogo(const QTemporaryDir& pasta)
{
    QImage logo(254, 166, QImage::Format_RGB32);
    logo.fill(QColor(0x0b, 0x3d, 0x63));
    QPainter p(&logo);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("SUL"));
    // Painting is finished before the image is written. The file lives only as long as the
    // caller's temporary folder.
    p.end();
    const QString arquivo = pasta.filePath(QStringLiteral("logo-sul.jpg"));
    logo.save(arquivo, "JPG");
    return arquivo;
}

TEST_F(PercursoEmpresa, ASecondCompanyWithLogoInvoiceSettingsAndFormsIsLoggedIntoWithItsNameAndLogo)
{
    // The same folder name is written out again in the path of the last picture, so the two must
    // change together.
    const char* pasta = "18";
    // Taken from São Paulo because the address below has UF "SP". With no such municipality the
    // query gives NULL, toInt makes it 0 and the next line stops the test.
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios WHERE UF = 'SP'")).toInt();
    ASSERT_GT(municipio, 0);
    QTemporaryDir arquivos;
    const QString logo = fArquivoLogo(arquivos);

    RespostaLogin chefe{QStringLiteral("rui"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Empresas - Unidades"));

    // Include: identity, address and the ASO form of the clinic.
    bool visto = false;
    {
        // Called once per dialog: the pre-check comes first, is not a TFrmCadEmpresas and is
        // answered by fPreCadastro; the record form comes next and falls through to the rest. The
        // checks in these handlers are EXPECT, as ASSERT cannot be used in a function that returns
        // a value.
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
            if (!f)
                return fPreCadastro(kCNPJ, 1)(d);
            visto = true;
            EXPECT_EQ(f->Modo(), 0);
            digita(f->DBEdNome, QStringLiteral("Clínica Sul Saúde Ocupacional Ltda"));
            digita(f->DBEdFantasia, QStringLiteral("Clínica Sul"));
            // Only the two names go through their edit controls; the other fields are set straight
            // in the form's dataset.
            ClientDataSet* ds = f->Cadastro();
            const std::pair<const char*, QVariant> valores[] = {
                {"IE_RG", "ISENTO"}, {"Endereco", "Rua das Palmeiras"}, {"End_Nro", "120"}, {"Bairro", "Centro"}, {"Cep", "01310100"},
                {"Cod_Municipio", municipio}, {"UF", "SP"}, {"Fone1", "1133334444"}, {"Email", "contato@clinicasul.com.br"}};
            for (const auto& [campo, valor] : valores)
                ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
            captura(f, pasta, "01-nova-empresa-geral");
            // Every page fits a 1366 x 768 screen.
            EXPECT_LE(f->minimumSizeHint().width(), 1366);
            EXPECT_LE(f->minimumSizeHint().height(), kAlturaSobBarra);
            f->PgcEmpresas->setCurrentWidget(f->TbsDocumentos);
            for (DBLookupComboBox* cmb : f->CmbModelos) {
                // findText gives -1 in a combo that does not offer this form, and that combo is
                // left as it was.
                const int i = cmb->findText(QStringLiteral("ASO da Clínica Sul"));
                if (i >= 0) {
                    cmb->setCurrentIndex(i);
                    // Qt emits activated only for a choice made by the user, not for
                    // setCurrentIndex, so it is emitted by hand for whatever listens to it.
                    Q_EMIT cmb->activated(i);
                }
            }
            captura(f, pasta, "02-nova-empresa-documentos");
            // Emptied so that the check after the click sees only the messages that saving raised.
            log.clear();
            f->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    // Without this flag a form that never opened would skip every check in the handler unnoticed.
    ASSERT_TRUE(visto);
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    // A missing row reads as 0, so this also catches a company that was not saved.
    ASSERT_GT(id, 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_FrmASO FROM Emp_Cfg WHERE ID_Empresa = %1").arg(id)).toInt(), 2);

    // Edit: the logo and the service-invoice settings.
    frm->EdTextoPesquisa->setText(QStringLiteral("Clínica Sul"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Exactly one row, so that the edit below can only open the new company.
    ASSERT_EQ(dm.CdsEmpresas->RecordCount(), 1);
    // Still true from the include, so it is cleared before it can vouch for the edit form.
    visto = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(f->Modo(), 1);
            {
                // The file dialog opens while the outer handler is still running; this inner scope
                // answers it and ends with the block, before the invoice dialog gets its own.
                ModalScope escolha([&](QDialog* a) {
                    auto* arquivo = qobject_cast<QFileDialog*>(a);
                    if (!arquivo)
                        return int(mrCancel);
                    EXPECT_EQ(arquivo->windowTitle(), QStringLiteral("Capturar Logo"));
                    EXPECT_EQ(arquivo->nameFilters(), QStringList{QStringLiteral("Todos (*.Jpg *.JPG *.jpg)")});
                    arquivo->selectFile(logo);
                    return int(mrOk);
                });
                log.clear();
                f->ImgLogoClick();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            }
            EXPECT_FALSE(f->ImgLogo->pixmap().isNull());
            captura(f, pasta, "03-empresa-logotipo");

            f->PgcEmpresas->setCurrentWidget(f->TbsConfiguracoes);
            // A click toggles the box, so it is made only when the box is clear. click() is used
            // because, unlike setChecked, it also emits clicked.
            if (!f->DBCkbNFe->isChecked())
                f->DBCkbNFe->click();
            EXPECT_TRUE(f->BtnNFe->isEnabled());
            {
                ModalScope nfe([&](QDialog* n) {
                    auto* dialogo = dynamic_cast<TFrmCadEmp_NFe*>(n);
                    if (!dialogo)
                        return int(mrCancel);
                    dialogo->CdsEmp_NFE->FieldByName(QStringLiteral("Tipo_Geracao"))->SetAsInteger(0);
                    digita(dialogo->DBEdWeb_Service, QStringLiteral("https://nfse.exemplo.sp.gov.br/ws"));
                    digita(dialogo->DBEdLogin_NFe, QStringLiteral("clinicasul"));
                    digita(dialogo->DBEdSenha_NFe, QStringLiteral("Segredo9"));
                    captura(dialogo, pasta, "04-configuracoes-nfe");
                    log.clear();
                    dialogo->Painel.BtnOk->click();
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                    return dialogo->result();
                });
                // Qt ignores click() on a disabled button; the dialog would then not open and the
                // Login_NFe check below would fail.
                f->BtnNFe->click();
            }
            captura(f, pasta, "05-empresa-configuracoes-gerais");
            log.clear();
            f->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        // The same handler serves both buttons: passing BtnEditar opens the form with Modo 1,
        // where BtnIncluir gave 0.
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    ASSERT_TRUE(visto);
    // With the logo loaded and the box ticked both columns are expected to hold 0, so 0 must not
    // be read as "no" here. A NULL in either would make the whole concatenation NULL and fail the
    // comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Logotipop || '/' || NFe FROM Emp_Cfg WHERE ID_Empresa = %1").arg(id)).toString(),
              QStringLiteral("0/0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Login_NFe FROM Emp_NFE WHERE ID_Empresa = %1").arg(id)).toString(),
              QStringLiteral("clinicasul"));
    EXPECT_NE(valorSql(QStringLiteral("SELECT Senha_NFe FROM Emp_NFE WHERE ID_Empresa = %1").arg(id)).toString(),
              QStringLiteral("Segredo9"))
        << "kept sealed";

    // The supervisor adds the new company to his logon companies.
    fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Usuários"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Rui"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsUsuarios->RecordCount(), 1);
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
            if (!f)
                return int(mrCancel);
            f->PgcUsuarios->setCurrentWidget(f->TsEmpresasLogon);
            // Answers the company search that BtnIncluirEmpresa opens, and stays in force until
            // this handler returns.
            ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Clínica Sul")); });
            f->BtnIncluirEmpresa->click();
            captura(f, pasta, "06-supervisor-empresas-logon");
            f->BtnOk->click();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    // This handler sets no flag, so the single row is what proves that the form opened and saved.
    EXPECT_EQ(linhas(QStringLiteral("Usu_Empresas"), QStringLiteral("ID_Usuario = %1 AND ID_Empresa = %2").arg(kChefe).arg(id)),
              1);

    // The program started again in the new company.
    frm.reset();
    pLogoutServidor();
    // Unlike the first login, this one names the company by its id, which the row just added to
    // Usu_Empresas links to this user.
    RespostaLogin sul{QStringLiteral("rui"), kSenhaChefe, id, QString(), pasta};
    frm = fIniciaPrograma(sul);
    ASSERT_EQ(dm.CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), id);
    EXPECT_TRUE(frm->Empresa1->text().startsWith(QStringLiteral("Clínica Sul Saúde Ocupacional Ltda")))
        << frm->Empresa1->text().toStdString();
    EXPECT_TRUE(frm->LbBoasVindas->text().contains(QStringLiteral("Clínica Sul Saúde Ocupacional Ltda")));
    captura(frm.get(), pasta, "07-programa-na-empresa-nova");

    // The company renamed in its register: the main window shows the new
    // name at once, without starting the program again.
    fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Empresas - Unidades"));
    // The search still finds the company after the rename below as well, since both names begin
    // with these words.
    frm->EdTextoPesquisa->setText(QStringLiteral("Clínica Sul"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsEmpresas->RecordCount(), 1);
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
            if (!f)
                return int(mrCancel);
            digita(f->DBEdNome, QStringLiteral("Clínica Sul Medicina do Trabalho Ltda"));
            log.clear();
            f->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    EXPECT_EQ(frm->Empresa1->text(), QStringLiteral("Clínica Sul Medicina do Trabalho Ltda"));
    EXPECT_TRUE(frm->LbBoasVindas->text().contains(QStringLiteral("Clínica Sul Medicina do Trabalho Ltda")));

    // Its logo heads the NTEP page of an activity.
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("CNAE"));
    frm->EdTextoPesquisa->setText(QStringLiteral("4120400"));
    log.clear();
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_GE(dm.CdsCNAE->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    QList<ReportPage> paginas;
    {
        // Entered twice, one call inside the other: TFrmCadCNAE comes first, and its LbNTEPClick
        // opens TFrmCID10_CNAE, which the branch above it answers. The pages go to a list declared
        // outside, so they outlast both forms, and the activity is then cancelled unchanged.
        ModalScope modal([&](QDialog* d) {
            if (auto* r = dynamic_cast<TFrmCID10_CNAE*>(d)) {
                r->RelNTEP->Prepare();
                paginas = r->RelNTEP->Pages();
                return int(mrOk);
            }
            auto* f = dynamic_cast<TFrmCadCNAE*>(d);
            if (!f)
                return int(mrCancel);
            f->LbNTEPClick();
            f->BtnCancelar->click();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    // Also fails when the NTEP window never opened, as the list is then empty and paginas[0] would
    // not exist.
    ASSERT_EQ(paginas.size(), 1);
    const PageItem* imagem = paginas[0].FindItem(QStringLiteral("imgLogo"));
    ASSERT_NE(imagem, nullptr) << "the logged company's logo";
    // The page is drawn to a picture only when this variable is set; the checks above run either
    // way.
    const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
    if (!raiz.isEmpty())
        RenderPageImage(paginas[0]).save(raiz + QStringLiteral("/18/08-pagina-ntep-com-logotipo.png"));
    // Destroys the window ahead of sul, which was declared later and would otherwise go first.
    frm.reset();
}

} // namespace
