#include "Messages.h"
#include "PendingQuestion.h"
#include "CamposObrigatorios.h"

#include "Dialogs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

#include <utility>

namespace vemo {

namespace {

const QString kTitle = QStringLiteral("Atenção !");

const QString kPendingQuestion = QStringLiteral(
    "Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela sem pressionar "
    "\"Confirmar\", os dados digitados nesta tela serão perdidos. Deseja realmente sair?");

// The text of a string list: every line followed by a line break.
QString listText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    return text;
}

void showPlain(const QString& text)
{
    MessageRequest request;
    request.title = ApplicationTitle();
    request.text = text;
    request.icon = MsgIcon::None;
    request.buttons = mbOK;
    request.defaultButton = mbOK;
    request.plainDialog = true;
    ShowMessage(request);
}

bool hasPendingWork(const ClientDataSet& ds)
{
    return ds.Active() && (ds.IsEditing() || ds.ChangeCount() > 0);
}

} // namespace

void MsgBox(const QString& text)
{
    MessageRequest request;
    request.title = kTitle;
    request.text = text;
    request.icon = MsgIcon::Information;
    request.buttons = mbOK;
    request.defaultButton = mbOK;
    ShowMessage(request);
}

void MsgBoxAbort(const QString& text)
{
    MsgBox(text);
    Abort();
}

bool Confirma(const QString& text)
{
    MessageRequest request;
    request.title = kTitle;
    request.text = text;
    request.icon = MsgIcon::Question;
    request.buttons = mbYes | mbNo;
    request.defaultButton = mbNo;
    return ShowMessage(request) == mbYes;
}

bool fConfirmaSairSemGravar()
{
    return Confirma(kPendingQuestion);
}

QVariantList fValoresLinha(const ClientDataSet& Cds)
{
    QVariantList valores;
    for (const auto& f : Cds.Fields()) {
        if (f->Kind() == FieldKind::Data)
            valores << f->Value();
    }
    return valores;
}

bool fAlteracoesPendentes(const ClientDataSet& Cds, const QVariantList& vNovoMostrado)
{
    if (!Cds.Active())
        return false;
    if (Cds.ChangeCount() > 0)
        return true;
    switch (Cds.State()) {
    case DataSetState::Insert:
        return vNovoMostrado.isEmpty() ? Cds.Modified() : fValoresLinha(Cds) != vNovoMostrado;
    case DataSetState::Edit:
        for (const auto& f : Cds.Fields()) {
            if (f->Kind() == FieldKind::Data && f->Value() != f->OldValue())
                return true;
        }
        return false;
    default:
        return false;
    }
}

void NovosMostrados::pLembra(const QList<ClientDataSet*>& Conjuntos)
{
    if (std::exchange(m_lembrado, true))
        return;
    for (const ClientDataSet* ds : Conjuntos) {
        if (ds && ds->Active() && ds->State() == DataSetState::Insert)
            m_valores.insert(ds, fValoresLinha(*ds));
    }
}

bool NovosMostrados::fAlterado(const ClientDataSet* Cds) const
{
    return Cds && fAlteracoesPendentes(*Cds, m_valores.value(Cds));
}

bool fVerificaAlteracoes(ClientDataSet* dataSet, bool abortFlag)
{
    if (dataSet && hasPendingWork(*dataSet)) {
        if (fConfirmaSairSemGravar())
            return true;
        if (abortFlag)
            Abort();
        return false;
    }
    return !abortFlag;
}

void pMsgCamposObrigatorios(QStringList& lines)
{
    if (lines.isEmpty())
        return;
    lines.insert(0, QStringLiteral("Preencha os campos obrigatórios ou inválidos:"));
    lines.insert(1, QString());
    showPlain(listText(lines));
    Abort();
}

QStringList fCamposObrigatoriosVazios(const ClientDataSet* dataSet)
{
    QStringList lines;
    if (!dataSet)
        return lines;
    for (const auto& field : dataSet->Fields()) {
        if (!field->Required())
            continue;
        const QString editText = field->EditText();
        const bool missing = field->AsString().isEmpty() || editText == QLatin1String("  /  /    ")
            || editText == QLatin1String("00:00:00") || editText == QLatin1String("0,00");
        if (missing)
            lines << QStringLiteral("- ") + field->DisplayLabel();
    }
    return lines;
}

bool pValidaCamposObrigatorios(ClientDataSet* dataSet)
{
    QStringList lines = fCamposObrigatoriosVazios(dataSet);
    if (lines.isEmpty())
        return true;
    lines.insert(0, QStringLiteral("Preencha os campos obrigatórios:"));
    lines.insert(1, QString());
    showPlain(listText(lines));
    Abort();
}

} // namespace vemo
