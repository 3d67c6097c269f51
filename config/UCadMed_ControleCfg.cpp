/*
 * Edits one row that links a control measure to a master record, with its priority, methodology
 * text and, when asked for, its execution. Whoever opens the form attaches the dataset to
 * DsMedida, fills in the master's data and sets the Tags of three labels before it is shown.
 * FormShow reads those Tags to choose the area, the visible controls and the fields they are bound
 * to. The links copy or clear the methodology of that area, OK validates and confirms the row, and
 * the closing methods deal with what is still pending.
 */
#include "UCadMed_ControleCfg.h"

#include "UCadMed_Controle.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

QStringList fItensSituacao()
{
    // The order goes with the stored values "0", "1" and "2" that the constructor gives the radio
    // group; change both together.
    return {QStringLiteral("Programado"), QStringLiteral("Realizado"), QStringLiteral("Reprogramado")};
}

namespace {

// Also serves as a marker: FormShow compares the label with it to learn whether the opener
// replaced the text.
const QString kRotuloSeguranca = QStringLiteral("Medida de Controle - Segurança");

QLabel* pLink(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    // QLabel emits linkActivated only for an anchor in its text, so the words are wrapped in one.
    // The "#" leads nowhere; the handlers connected in the constructor do the work.
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("<a href=\"#\">%1</a>").arg(texto));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    SetHint(l, dica);
    l->setToolTip(dica);
    return l;
}

} // namespace

TFrmCadMed_ControleCfg::TFrmCadMed_ControleCfg(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadMed_ControleCfg"));
    SetCaption(QStringLiteral("Medida de Controle - Segurança"));
    // The source starts without a dataset. Controls whose field depends on the area get only the
    // source here and their field in FormShow.
    DsMedida = new DataSource(this);
    DsMedida->setObjectName(QStringLiteral("DsMedida"));

    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(10, 10, 10, 4);
    grade->setVerticalSpacing(2);
    LbID_Mestre = MakeLabel(dados, "LbID_Mestre", QStringLiteral("ID"));
    LbDscMestre = MakeLabel(dados, "LbDscMestre", QString());
    EdID_Mestre = MakeNamed<QLineEdit>(dados, "EdID_Mestre");
    EdDscMestre = MakeNamed<QLineEdit>(dados, "EdDscMestre");
    EdID_Mestre->setMaximumWidth(80);
    LbMedControle = MakeLabel(dados, "LbMedControle", kRotuloSeguranca);
    DBEdDsc_MedControle = MakeNamed<DBEdit>(dados, "DBEdDsc_MedControle");
    DBEdDsc_MedControle->setDataSource(DsMedida);
    DBEdDsc_MedControle->setDataField(QStringLiteral("Dsc_MedControle"));
    // These three only identify the row, so they take neither typing nor focus. The casts give the
    // braced list a single element type, without which the loop would not compile.
    for (QLineEdit* e : {static_cast<QLineEdit*>(EdID_Mestre), EdDscMestre,
                         static_cast<QLineEdit*>(DBEdDsc_MedControle)}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    LbPrioridade = MakeLabel(dados, "LbPrioridade", QStringLiteral("Prioridade"));
    CmbPrioridade = MakeNamed<DBIndexComboBox>(dados, "CmbPrioridade");
    CmbPrioridade->setDataSource(DsMedida);
    LbDta_Execucao = MakeLabel(dados, "LbDta_Execucao", QStringLiteral("Data Execução"));
    DtpDta_Execucao = MakeNamed<DBDataPicker>(dados, "DtpDta_Execucao");
    DtpDta_Execucao->setDataSource(DsMedida);
    DBRgpSituacao = MakeNamed<DBRadioGroup>(dados, "DBRgpSituacao");
    DBRgpSituacao->setTitle(QStringLiteral("Situação"));
    DBRgpSituacao->SetItems(fItensSituacao(), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    DBRgpSituacao->SetColumns(3);
    DBRgpSituacao->setDataSource(DsMedida);
    LbMetodologia = MakeLabel(dados, "LbMetodologia", QStringLiteral("Metodologia Aplicada"));
    DBMemoMetodologia = MakeNamed<DBMemo>(dados, "DBMemoMetodologia");
    DBMemoMetodologia->setDataSource(DsMedida);
    LbCopiar = pLink(dados, "LbCopiar", QStringLiteral("Copiar"),
                     QStringLiteral("Copiar o texto padrão da meta para personalizar"));
    LbLimpar = pLink(dados, "LbLimpar", QStringLiteral("Limpar"), QStringLiteral("Limpar o texto"));

    grade->addWidget(LbID_Mestre, 0, 0);
    grade->addWidget(LbDscMestre, 0, 1, 1, 3);
    grade->addWidget(EdID_Mestre, 1, 0);
    grade->addWidget(EdDscMestre, 1, 1, 1, 3);
    grade->addWidget(LbMedControle, 2, 0, 1, 4);
    grade->addWidget(DBEdDsc_MedControle, 3, 0, 1, 4);
    grade->addWidget(LbPrioridade, 4, 0, 1, 2);
    grade->addWidget(LbDta_Execucao, 4, 2);
    grade->addWidget(CmbPrioridade, 5, 0, 1, 2);
    grade->addWidget(DtpDta_Execucao, 5, 2);
    grade->addWidget(DBRgpSituacao, 6, 0, 1, 4);
    auto* links = new QHBoxLayout;
    links->addWidget(LbMetodologia);
    links->addStretch(1);
    links->addWidget(LbCopiar);
    links->addSpacing(12);
    links->addWidget(LbLimpar);
    grade->addLayout(links, 7, 0, 1, 4);
    grade->addWidget(DBMemoMetodologia, 8, 0, 1, 4);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(8, 1);

    Painel = fPainelCadastro(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dados, 1);
    layout->addWidget(Painel.Panel);

    // Both buttons share one handler, which tells them apart by the pointer passed.
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    ConnectGuarded(LbCopiar, &QLabel::linkActivated, this, [this] { LbCopiarClick(); });
    ConnectGuarded(LbLimpar, &QLabel::linkActivated, this, [this] { LbLimparClick(); });
    resize(620, 460);
}

QString TFrmCadMed_ControleCfg::Sufixo() const
{
    // Any Tag other than 1 means safety. The endings are those of the columns Metodologia_ST and
    // Metodologia_SO of the measure's registration.
    return Tag(LbMedControle) == 1 ? QStringLiteral("_SO") : QStringLiteral("_ST");
}

ClientDataSet* TFrmCadMed_ControleCfg::Medida() const
{
    // Must be attached before the form is shown, as FormShow and the link handlers use it
    // directly.
    return DsMedida->DataSet();
}

void TFrmCadMed_ControleCfg::FormShow()
{
    CursorEspera espera;
    // Health replaces both caption and label. For safety the caption changes only while the label
    // still has its default text; with a label set by the opener, the caption is left as it was.
    if (Tag(LbMedControle) == 1) {
        SetCaption(QStringLiteral("Ações de Saúde"));
        LbMedControle->setText(QStringLiteral("Ação de Saúde"));
    } else if (LbMedControle->text() == kRotuloSeguranca) {
        SetCaption(QStringLiteral("Ação Preventiva e Corretivas - Segurança"));
    }

    // The master's id shown whole (a site's registration number is longer
    // than an id).
    const int largura = EdID_Mestre->fontMetrics().horizontalAdvance(EdID_Mestre->text()) + 16;
    // Text 40 pixels wide gives largura 56, so the width may range from 56 to 80. At 150 it is
    // fixed at 166, and at 300 it may shrink from 316 to 200, leaving room for the description.
    EdID_Mestre->setMaximumWidth(qMax(80, largura));
    EdID_Mestre->setMinimumWidth(qMin(largura, 200));

    ClientDataSet* ds = Medida();
    pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    SetTag(this, 1);

    // The execution date and situation are bound only when the opener asks for them; otherwise
    // they stay hidden and without a field.
    const bool execucao = Tag(LbID_Mestre) == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{LbDta_Execucao, DtpDta_Execucao, DBRgpSituacao})
        w->setVisible(execucao);
    if (execucao) {
        DtpDta_Execucao->setDataField(campo("Dta_Execucao"));
        DBRgpSituacao->setDataField(campo("Situacao"));
    }

    CmbPrioridade->setDataField(campo("Prioridade"));
    pItensPrioridade(CmbPrioridade, Tag(LbPrioridade) == 0);
    DBMemoMetodologia->setDataField(campo("Metodologia"));

    // AutoEdit doubles as the permission to change the row. The links must be disabled too, since
    // their handlers call Edit themselves and would open the row regardless of AutoEdit.
    const bool editavel = DsMedida->AutoEdit();
    for (QWidget* w : std::initializer_list<QWidget*>{CmbPrioridade, DtpDta_Execucao, DBRgpSituacao, LbCopiar, LbLimpar})
        w->setEnabled(editavel);
    pHabDBMemo(DBMemoMetodologia, editavel);
}

void TFrmCadMed_ControleCfg::LbCopiarClick()
{
    ClientDataSet* ds = Medida();
    const Field* id = ds->FieldByName(QStringLiteral("ID_MedControle"));
    // A row without a registered measure has no standard text to copy.
    if (id->IsNull())
        return;
    // Reads the standard text from the measure's registration, in the column of the same area. For
    // health and measure 7 the query is SELECT Metodologia_SO FROM Med_Controle WHERE
    // ID_MedControle = 7.
    const QString texto = fRetornaCampo(QStringLiteral("SELECT %1 FROM Med_Controle WHERE ID_MedControle = %2")
                                            .arg(campo("Metodologia"))
                                            .arg(id->AsInteger()),
                                        campo("Metodologia"));
    // An empty standard text leaves the row as it is, so a text already personalized is not wiped
    // out and no edit is started.
    if (texto.isEmpty())
        return;
    // A row already in edit goes on with its pending changes; Edit is called only to begin one.
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(campo("Metodologia"))->SetAsString(texto);
}

void TFrmCadMed_ControleCfg::LbLimparClick()
{
    ClientDataSet* ds = Medida();
    if (!ds->IsEditing())
        ds->Edit();
    // Affects this row and the current area only; the standard text in Med_Controle remains and
    // can be copied again.
    ds->FieldByName(campo("Metodologia"))->Clear();
}

void TFrmCadMed_ControleCfg::BtnOkClick(QPushButton* Sender)
{
    // Cancel skips the validation, so a row with required fields still blank does not hold the
    // user here.
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    ClientDataSet* ds = Medida();
    // A row nobody changed has nothing to validate. The outcome is not tested here, so a blank
    // required field can stop the confirmation below only by an exception.
    if (ds->IsEditing())
        pValidaCamposObrigatorios(ds);
    // Confirmed before the form ends, so that the closing methods find no pending change to ask
    // about or discard.
    pConfirmaLinha(ds);
    done(mrOk);
}

bool TFrmCadMed_ControleCfg::FormCloseQuery()
{
    return fPodeFecharLinha(Medida());
}

void TFrmCadMed_ControleCfg::FormClose()
{
    // There is no test of how the form ended. Changes accepted with OK are kept because BtnOkClick
    // has already confirmed them by this point.
    pDescartaLinha(Medida());
}

} // namespace vemo

#include "moc_UCadMed_ControleCfg.cpp"
