#include "UCertificadoLogo.h"

#include "UArquivos.h"
#include "UCadastro.h"
#include "UControlesCadastro.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace vemo {

namespace {

// A choice list that is only chosen from: typing and the Delete key are
// dropped; the arrow keys still move through it.
class SoLista : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F4:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        default:
            return true;
        }
    }
};

void pGravaLogotipo(ClientDataSet* Linha, int iValor)
{
    if (!Linha->IsEditing())
        Linha->Edit();
    Linha->FieldByName(QStringLiteral("Logotipop"))->SetAsInteger(iValor);
    Linha->Post();
    pAplicaJuntos({Linha});
}

} // namespace

void pSoEscolha(QComboBox* Combo)
{
    Combo->installEventFilter(new SoLista(Combo));
}

void pComboIndice(QComboBox* Combo, std::function<ClientDataSet*()> pLinha, const char* sCampo)
{
    pSoEscolha(Combo);
    QObject::connect(Combo, &QComboBox::activated, Combo, [pLinha = std::move(pLinha), sCampo](int indice) {
        Guard([&] {
            ClientDataSet* ds = pLinha();
            if (!ds->IsEditing())
                ds->Edit();
            ds->FieldByName(QString::fromLatin1(sCampo))->SetAsInteger(indice);
        });
    });
}

// --- Certificate -----------------------------------------------------------------------

ClientDataSet* CertificadoPessoa::Linha() const
{
    if (Cds->IsEmpty() && !Cds->IsEditing())
        Cds->Append();
    return Cds;
}

void CertificadoPessoa::pMostra() const
{
    CmbTipo_Certificado->setCurrentIndex(
        !Cds->Active() || Cds->IsEmpty() ? 0 : Cds->FieldByName(QStringLiteral("Tipo_Certificado"))->AsInteger());
}

void CertificadoPessoa::pHabilita(bool bPermitido) const
{
    const bool a1 = bPermitido && CmbTipo_Certificado->currentIndex() == 1;
    CmbTipo_Certificado->setEnabled(bPermitido);
    LbSelecionar->setEnabled(a1);
    LbSenha->setText(a1 ? QStringLiteral("Senha do Certificado *") : QStringLiteral("Senha do Certificado"));
    pHabDBEdit(DBEdSenha, a1);
}

void CertificadoPessoa::pSelecionaArquivo(QWidget* Pai) const
{
    const QString arquivo = fEscolheArquivo(Pai, QStringLiteral("Certificado A1"), QStringLiteral("Todos (*.pfx *.PFX)"));
    if (arquivo.isEmpty())
        return;
    QFile pfx(arquivo);
    if (!pfx.open(QIODevice::ReadOnly))
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    const LeituraCertificado l = fLeCertificadoA1(pfx.readAll(), DBEdSenha->text(), QDateTime::currentDateTime());
    if (!l.sRecusa.isEmpty())
        MsgBoxAbort(l.sRecusa);
    try {
        ClientDataSet* ds = Linha();
        if (!ds->IsEditing())
            ds->Edit();
        ds->FieldByName(QStringLiteral("Nome_Arquivo"))->SetAsString(QFileInfo(arquivo).fileName());
        fCarregaArquivoBlob(arquivo, QStringLiteral("Arquivo"), ds->FieldByName(QStringLiteral("Arquivo")));
        ds->FieldByName(QStringLiteral("EmitidoPara"))->SetAsString(l.sEmitidoPara.left(100));
        ds->FieldByName(QStringLiteral("EmitidoPor"))->SetAsString(l.sEmitidoPor.left(100));
        ds->FieldByName(QStringLiteral("Dta_Validode"))->SetValue(l.dValidoDe);
        ds->FieldByName(QStringLiteral("Dta_Validoate"))->SetValue(l.dValidoAte);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    } catch (const AbortException&) {
        throw;
    } catch (const std::exception&) {
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    }
}

QString CertificadoPessoa::fFaltas() const
{
    if (!Cds->Active() || (Cds->IsEmpty() && !Cds->IsEditing())
        || Cds->FieldByName(QStringLiteral("Tipo_Certificado"))->AsInteger() != 1)
        return {};
    QString faltam;
    if (Cds->FieldByName(QStringLiteral("Senha"))->AsString().isEmpty())
        faltam += QStringLiteral("- Senha do Certificado\r");
    if (Cds->FieldByName(QStringLiteral("Nome_Arquivo"))->AsString().isEmpty())
        faltam += QStringLiteral("- Arquivo *.pfx\r");
    return faltam;
}

CertificadoPessoa fCertificadoPessoa(QWidget* Pai, QGridLayout* Grade, int iLinha, ClientDataSet* Cds, DataSource* Ds)
{
    CertificadoPessoa c;
    c.Cds = Cds;
    c.CmbTipo_Certificado = fCampoGrade<QComboBox>(Pai, Grade, "LbTipo_Certificado", QStringLiteral("Tipo de Certificado"),
                                              "CmbTipo_Certificado", nullptr, "", iLinha, 0);
    c.CmbTipo_Certificado->addItems({QStringLiteral("Não Aplicável"), QStringLiteral("A1"), QStringLiteral("A3")});
    pComboIndice(c.CmbTipo_Certificado, [c] { return c.Linha(); }, "Tipo_Certificado");
    c.DBEdNome_Arquivo = fCampoGrade<DBEdit>(Pai, Grade, "LbNome_Arquivo", QStringLiteral("Arquivo *.pfx"), "DBEdNome_Arquivo",
                                        Ds, "Nome_Arquivo", iLinha + 1, 0, 2);
    c.DBEdNome_Arquivo->setReadOnly(true);
    c.LbSelecionar = MakeLabel(Pai, "LbSelecionar", QStringLiteral("Selecionar"));
    c.LbSelecionar->setToolTip(QStringLiteral("Upload do Arquivo - Certificado A1"));
    Grade->addWidget(c.LbSelecionar, 2 * (iLinha + 1) + 1, 2);
    c.DBEdSenha = fCampoGrade<DBEdit>(Pai, Grade, "LbSenha", QStringLiteral("Senha do Certificado"), "DBEdSenha", Ds, "Senha",
                                 iLinha + 2, 0);
    c.LbSenha = Pai->findChild<QLabel*>(QStringLiteral("LbSenha"));
    c.DBEdSenha->setEchoMode(QLineEdit::Password);
    // What the certificate says of itself: shown, never written here.
    const char* dados[][2] = {{"EmitidoPara", "Emitido para"}, {"EmitidoPor", "Emitido por"},
                              {"Dta_Validode", "Validade de"}, {"Dta_Validoate", "Até"}};
    for (int k = 0; k < 4; ++k) {
        auto* w = fCampoGrade<DBEdit>(Pai, Grade, ("Lb" + QByteArray(dados[k][0])).constData(), QString::fromUtf8(dados[k][1]),
                                 ("DBEd" + QByteArray(dados[k][0])).constData(), Ds, dados[k][0], iLinha + 4 + k / 2,
                                 k % 2);
        pHabDBEdit(w, false);
    }
    QObject::connect(c.CmbTipo_Certificado, &QComboBox::activated, c.CmbTipo_Certificado, [c] { c.pHabilita(); });
    return c;
}

// --- Logo ----------------------------------------------------------------------------------

void LogoPessoa::pEscolhe(QWidget* Pai) const
{
    const QString arquivo = fEscolheArquivo(Pai, QStringLiteral("Capturar Logo"), QStringLiteral("Todos (*.Jpg *.JPG *.jpg)"));
    if (arquivo.isEmpty())
        return;
    QPixmap imagem;
    bool ok = imagem.load(arquivo);
    if (ok) {
        ImgTrabalho->setPixmap(imagem);
        pAjustaImagem(ImgTrabalho, ImgLogo, 127, 83);
        ok = fExcUpLoadJpgServer(fPasta(), fArquivo(), ImgLogo);
    }
    if (!ok)
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    ClientDataSet* linha = fLinha();
    if (linha->FieldByName(QStringLiteral("Logotipop"))->AsString() != QLatin1String("0"))
        pGravaLogotipo(linha, 0);
    LbExcluirLogo->setEnabled(!ImgLogo->pixmap().isNull());
}

void LogoPessoa::pExclui() const
{
    ClientDataSet* linha = fLinha();
    if (linha->FieldByName(QStringLiteral("Logotipop"))->AsString() == QLatin1String("0")) {
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) o Logotipo?")))
            return;
        fExcDelFileServer(fPasta(), fArquivo());
        pGravaLogotipo(linha, 1);
        ImgLogo->clear();
    }
    LbExcluirLogo->setEnabled(!ImgLogo->pixmap().isNull());
}

void LogoPessoa::pMostra() const
{
    const ClientDataSet* linha = fLinha();
    const Field* logo = linha && linha->Active() && !linha->IsEmpty() ? linha->FieldByName(QStringLiteral("Logotipop"))
                                                                       : nullptr;
    if (logo && logo->AsString() == QLatin1String("0") && ImgLogo->pixmap().isNull())
        fExcDownLoadJpgServer(fPasta(), fArquivo(), ImgLogo);
}

LogoPessoa fLogoPessoa(QWidget* Pai)
{
    LogoPessoa l;
    l.ImgLogo = MakeLabel(Pai, "ImgLogo", QString());
    l.ImgLogo->setFixedSize(127, 83);
    l.ImgLogo->setFrameShape(QFrame::Box);
    l.ImgLogo->setToolTip(QStringLiteral("Logotipo (P) 127 x 83"));
    l.ImgTrabalho = MakeLabel(Pai, "ImgTrabalho", QString());
    l.ImgTrabalho->hide();
    l.LbExcluirLogo = MakeLabel(Pai, "LbExcluirLogo", QStringLiteral("Excluir"));
    return l;
}

} // namespace vemo
