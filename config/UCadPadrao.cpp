/*
 * Lets nine code tables share one form by keeping their differences in a table keyed by module
 * number. RegistraCampos walks that table to register a field list for each module's dataset, and
 * pPreparaModulo looks up the row of the module being shown to set the caption, the memo's label
 * and its column. Both read the same row, so the memo is bound to the very column that was
 * registered.
 */
#include "UCadPadrao.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Messages.h"

namespace vemo {

const QList<CadastroPadrao>& fCadastrosPadrao()
{
    static const QList<CadastroPadrao> cadastros = {
        {110, "Vemo® q5 - Fontes Geradoras", "Obs", "Observação", 100},
        {111, "Vemo® q5 - Meios de Propagação", "Obs", "Observação", 50},
        {112, "Vemo® q5 - Meios de Contato", "Obs", "Observação", 50},
        {113, "Vemo® q5 - Possíveis Danos à Saúde", "Obs", "Observação", 50},
        {114, "Vemo® q5 - Conclusões de Laudos", "Conclusao", "Conclusão", 100},
        {115, "Vemo® q5 - Recomendações Médicas", "Texto", "Texto", 100},
        {132, "Vemo® q5 - Medicamentos", "Posologia", "Posologia", 100},
        {133, "Vemo® q5 - Parecer da Avaliação Audiológica", "Texto", "Texto", 100},
        {134, "Vemo® q5 - Parecer da Avaliação Acuidade Visual", "Texto", "Texto", 100},
    };
    return cadastros;
}

namespace {

// Returns a pointer into the static list, which stays valid for the life of the program, or null
// for a module without a row there.
const CadastroPadrao* fCadastro(qint16 modulo)
{
    for (const CadastroPadrao& c : fCadastrosPadrao()) {
        if (c.modulo == modulo)
            return &c;
    }
    return nullptr;
}

} // namespace

// Passes 0 instead of a module number because the class serves several; whatever depends on the
// module waits for pPreparaModulo.
TFrmCadPadrao::TFrmCadPadrao(QWidget* parent) : TFrmCadastro(0, parent)
{
    setObjectName(QStringLiteral("FrmCadPadrao"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1);
    LbDescricao = PanelDados->findChild<QLabel*>(QStringLiteral("LbDescricao"));
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 1, 0, 2);
    LbObs = PanelDados->findChild<QLabel*>(QStringLiteral("LbObs"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(3, 1);
    resize(700, 330);
}

void TFrmCadPadrao::pPreparaModulo()
{
    const CadastroPadrao* c = fCadastro(Modulo());
    if (!c)
        return;
    SetCaption(QString::fromUtf8(c->titulo));
    // The memo edits Obs unless the module names another field.
    LbObs->setText(QString::fromUtf8(c->rotuloMemo));
    // The constructor bound the memo to Obs, which modules 110 to 113 keep; module 132, for
    // example, is moved to Posologia here.
    DBMemoObs->setDataField(QString::fromLatin1(c->campoMemo));
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o ID"));
}

void TFrmCadPadrao::RegistraCampos()
{
    for (const CadastroPadrao& c : fCadastrosPadrao()) {
        // A module added to the table also needs an entry that fModulo finds, because the key
        // column and dataset name come from there.
        const vemo::Modulo* m = fModulo(c.modulo);
        const QString chave = QString::fromLatin1(m->chave);
        const QString memo = QString::fromLatin1(c.campoMemo);
        const QString rotuloMemo = QString::fromUtf8(c.rotuloMemo);
        const int tamanho = c.tamanho;
        // Captures copies, so the function does not depend on the loop's variables when it runs.
        RegistraCamposModulo(QString::fromLatin1(m->cds.nome), [=](ClientDataSet& ds) {
            pCamposCatalogo(ds, chave, tamanho, true);
            Field* texto = ds.AddField(memo, FieldType::Memo);
            texto->SetDisplayLabel(rotuloMemo);
            texto->SetVisible(false);
            pCamposAuditoria(ds);
        });
    }
}

} // namespace vemo

#include "moc_UCadPadrao.cpp"
