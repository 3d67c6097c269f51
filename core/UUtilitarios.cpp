/*
 * Gathers small helpers for forms, text, temporary folders, client settings and user
 * authorization. Most stand alone, but several lean on shared state: the datasets of DM1, the tags
 * that record what is loaded, and hints of the main window used as storage. Some steer their
 * caller's flow as well: pProdutosSemCodServico aborts the running action when it finds something
 * to report, and pSetCli_Cfg can end the program.
 */
#include "UUtilitarios.h"

#include "MainWindowState.h"
#include "UConfir_Usuario.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UInformativo.h"

#include "platform/report/ReportPreview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace vemo {

// Pushes a cursor for the object's lifetime. Qt stacks override cursors, so nested objects work as
// long as they are destroyed in reverse order.
CursorEspera::CursorEspera(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
}

CursorEspera::~CursorEspera()
{
    QApplication::restoreOverrideCursor();
}

namespace {

// Blocks typing in a combo box while leaving navigation keys alone. The combo is passed as the
// parent, so the filter is freed with it and m_combo cannot outlive its target.
class FiltroDigitacao : public QObject {
public:
    FiltroDigitacao(QComboBox* Combo, bool bLimpa) : QObject(Combo), m_combo(Combo), m_limpa(bLimpa) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete is consumed in both modes; only the clearable one also drops the selection, index
        // -1 meaning no item.
        if (key->key() == Qt::Key_Delete) {
            if (m_limpa)
                m_combo->setCurrentIndex(-1);
            return true;
        }
        // Returning true swallows the key. The letter a or a space is printable and stops here;
        // arrows carry no text and Enter carries a control character, so both pass.
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

private:
    QComboBox* m_combo;
    bool m_limpa;
};

} // namespace

void pIgnoraDigitacao(QComboBox* Combo)
{
    Combo->installEventFilter(new FiltroDigitacao(Combo, false));
}

void pEscolhaLimpavel(QComboBox* Combo)
{
    Combo->installEventFilter(new FiltroDigitacao(Combo, true));
}

void pCopiaGridClipboard(DBGrid* Grid, bool bTitulos)
{
    Grid->CopyToClipboard(bTitulos);
}

// Unlike the ?: operator, both values are evaluated before the call, so neither may depend on the
// condition being met.
QVariant ifthen(bool bCondicao, const QVariant& vTrue, const QVariant& vFalse)
{
    return bCondicao ? vTrue : vFalse;
}

// Returns iTamanho characters drawn from the alphabet numbered iAlfabeto, counted from 1. A length
// of zero or less, or a number outside the table, gives an empty string.
QString fStringAleatoria(int iTamanho, int iAlfabeto)
{
    static const QString alfabetos[] = {
        QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?.&"),
        QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("1234567890"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
    };
    if (iTamanho <= 0 || iAlfabeto < 1 || iAlfabeto > int(std::size(alfabetos)))
        return {};
    const QString& alfabeto = alfabetos[iAlfabeto - 1];
    // Uses the operating system's random source, which needs no seeding. The upper bound below is
    // exclusive: alphabet 5 has ten digits, so the index runs from 0 to 9.
    QRandomGenerator* fonte = QRandomGenerator::system();
    QString result;
    result.reserve(iTamanho);
    for (int i = 0; i < iTamanho; ++i)
        result += alfabeto.at(int(fonte->bounded(quint32(alfabeto.size()))));
    return result;
}

// Takes the first character and each one that follows a space or control character, with the case
// unchanged: "Ana de Souza" gives "AdS".
QString fIniciais(const QString& sTexto)
{
    if (sTexto.isEmpty())
        return {};
    QString result(sTexto.at(0));
    for (qsizetype i = 1; i < sTexto.size(); ++i) {
        if (sTexto.at(i - 1).unicode() <= u' ')
            result += sTexto.at(i);
    }
    return result;
}

QString fDirTemp()
{
    // A reference, so the folder worked out on the first call stays in the hint for later ones. A
    // value already there is returned as it is, without adding a separator.
    QString& pasta = mainWindowState().Panel_Central.Hint;
    if (pasta.isEmpty()) {
        pasta = QDir::toNativeSeparators(QDir::tempPath());
        if (!pasta.endsWith(QDir::separator()))
            pasta += QDir::separator();
    }
    return pasta;
}

// The static folder is created on the first call, shared by later ones and removed with its
// contents when the program ends normally. An empty result means it could not be created, so
// callers must test for that before adding a file name.
QString fDirTempPrivado()
{
    // QTemporaryDir makes the folder with the owner's rights only.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/vemo-XXXXXX"));
    if (!pasta.isValid())
        return {};
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QDir::toNativeSeparators(pasta.path()) + QDir::separator();
}

void ExibeSalvarQuickReport(bool bExibe)
{
    SetPreviewSaveButtonsVisible(bExibe);
}

void pAbreArquivo(const QString& sArquivo)
{
    if (!sArquivo.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(sArquivo));
}

// Makes CdsCli_Cfg stand on the given client, whose id is kept in the dataset's tag to skip
// repeated work. With connection tag 2 the record is looked up among the rows already loaded;
// otherwise it is fetched by a query.
void pSetCli_Cfg(int iID_Cliente)
{
    ClientDataSet* cds = DM1->CdsCli_Cfg;
    if (DM1->SQLConnQRTN->Tag() == 2) {
        if (cds->Tag() == iID_Cliente)
            return;
        if (!cds->Locate(QStringLiteral("ID_Cliente"), iID_Cliente)) {
            MsgBox(QStringLiteral("Ocorreu um erro ao tentar setar a empresa logada."));
            std::exit(EXIT_FAILURE);
        }
        cds->SetTag(iID_Cliente);
        return;
    }
    // The tag alone does not prove that data is loaded, so the dataset must also be open.
    if (cds->Active() && cds->Tag() == iID_Cliente)
        return;
    // The condition is appended to CommandText, which must therefore define the alias CA and end
    // where a WHERE can follow.
    pRetornaDataSetServer(cds, cds->CommandText() + QStringLiteral(" WHERE CA.ID_Cliente = ")
                                   + QString::number(iID_Cliente));
    cds->SetTag(iID_Cliente);
}

// Returns quietly when Tipo_NF is not 1 or no product lacks a service code; otherwise lists the
// products and aborts, so the caller's next steps do not run.
void pProdutosSemCodServico()
{
    ClientDataSet* emp = DM1->CdsEmpConn;
    if (emp->FieldByName(QStringLiteral("Tipo_NF"))->AsInteger() != 1)
        return;
    ClientDataSet* cds = DM1->CdsTmp;
    auto cursor = std::make_unique<CursorEspera>();
    // Runs on each way out, including the abort at the end. Being declared after cursor, it is
    // destroyed first and can still use it.
    const auto fim = qScopeGuard([&] {
        cds->Close();
        cursor.reset();
    });
    // The inner join limits the list to products linked to the connected company; a product
    // without a Prod_Emp row for it is not reported.
    pRetornaDataSetServer(
        cds, QStringLiteral("SELECT Prd.Descricao, Prd.ID_Produto  FROM Produtos Prd"
                            " INNER JOIN Prod_Emp PEmp ON PEmp.ID_Empresa = ")
                 + emp->FieldByName(QStringLiteral("ID_Empresa"))->AsString()
                 + QStringLiteral(" AND PEmp.ID_Produto = Prd.ID_Produto AND Prd.Tipo_Produto < 4"
                                  " AND PEmp.ID_TabCodServico IS NULL ORDER BY Descricao"));
    if (cds->IsEmpty())
        return;

    TFrmInformativo form;
    form.Memo_Informativo->clear();
    form.Memo_Informativo->appendPlainText(QStringLiteral("LISTA DE PROUDOTOS SEM CÓDIGO DE SERVIÇO:"));
    form.Memo_Informativo->appendPlainText(QString());
    for (cds->First(); !cds->Eof(); cds->Next())
        form.Memo_Informativo->appendPlainText(cds->FieldByName(QStringLiteral("Descricao"))->AsString()
                                               + QStringLiteral(" ID:")
                                               + cds->FieldByName(QStringLiteral("ID_Produto"))->AsString());
    SetTag(&form, 2);
    // Restores the normal cursor before the window waits for the user; the second reset in the
    // guard then finds nothing to release.
    cursor.reset();
    ShowModal(&form);
    Abort();
}

// Returns the id of the user who confirmed, or 0 when the window was not accepted. The typed user
// name is also left in the display label of Nome in CdsUsuConn.
int fLiberacaoUsuario(const QString&)
{
    const auto form = std::make_unique<TFrmConfir_Usuario>();
    if (ShowModal(form.get()) != mrOk)
        return 0;
    DM1->CdsUsuConn->FieldByName(QStringLiteral("Nome"))->SetDisplayLabel(form->EdUsuario->text());
    return form->CdsUsuConfir->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
}

int fLiberacaoOutroUsuario()
{
    const int usuario = fLiberacaoUsuario(QString());
    // Refuses a confirmation by the logged-in user: with user 7 logged in, 7 gives 0 and 9 gives
    // 9. A cancelled window is already 0 and shows no message.
    if (usuario > 0 && usuario == fIDUsuarioLogado()) {
        MsgBox(kMsgLiberacaoOutroUsuario);
        return 0;
    }
    return usuario;
}

void pMarcaLotacaoFuncionario()
{
    // Finds the form by object name among all existing widgets, hidden ones included, which spares
    // a dependency on its class. Without such a form nothing happens.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QLatin1String("FrmCadFuncionarios"))
            continue;
        if (auto* aba = w->findChild<QWidget*>(QStringLiteral("TabShtLotacaoAtual")))
            SetTag(aba, 1);
    }
}

} // namespace vemo
