/*
 * Edits the medical certificate of an absence in a dataset that the caller attaches to
 * DsAfast_InfoAtestado before showing the form. FormShow prepares fields and controls, a typed or
 * searched CID code goes through pSaiCID, and BtnOkClick validates and posts the row; closing in
 * another way cancels the edit. State between these steps sits in tags and hints: the form's tag
 * is 1 when no new ID is needed, the hint of LbNexo holds the CID description, and the hint of
 * DBEdcodCID holds the code already accepted.
 */
#include "UAfastInfoAtestado.h"

#include "UAfastamentoRegras.h"
#include "UConsultaCID.h"
#include "core/UCodigoLista.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {


using namespace employees;

// Builds and binds the controls without reading data. The data source has no dataset yet, so
// whatever depends on the row waits for FormShow.
TFrmAfastInfoAtestado::TFrmAfastInfoAtestado(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAfastInfoAtestado"));
    SetCaption(QStringLiteral("Vemo® q5 - Afastamento - Informações Relativas ao Atestado Médico "));
    DsAfast_InfoAtestado = new DataSource(this);
    DsAfast_InfoAtestado->setObjectName(QStringLiteral("DsAfast_InfoAtestado"));
    CdsMedicos = new ClientDataSet(this);
    CdsMedicos->setObjectName(QStringLiteral("CdsMedicos"));

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    const auto edit = [&](const char* nome, const char* campo) {
        DBEdit* e = MakeNamed<DBEdit>(this, nome);
        e->setDataSource(DsAfast_InfoAtestado);
        e->setDataField(QString::fromLatin1(campo));
        return e;
    };
    LbID = MakeLabel(this, "LbID", QStringLiteral("ID"));
    g->addWidget(LbID, 0, 0);
    g->addWidget(MakeLabel(this, "LbdtAtendimento", QStringLiteral("Data Atestado")), 0, 1);
    g->addWidget(MakeLabel(this, "LbqtdDiasAfast", QStringLiteral("Quantidade de dias de Afastamento")), 0, 2);
    DBEdID = edit("DBEdID", "ID_InfoAtestado");
    // The ID is shown but not typed; BtnOkClick assigns it.
    pHabDBEdit(DBEdID, false);
    DtpdtAtendimento = MakeNamed<DBDataPicker>(this, "DtpdtAtendimento");
    DtpdtAtendimento->setDataSource(DsAfast_InfoAtestado);
    DtpdtAtendimento->setDataField(QStringLiteral("dtAtendimento"));
    DBEdqtdDiasAfast = edit("DBEdqtdDiasAfast", "qtdDiasAfast");
    g->addWidget(DBEdID, 1, 0);
    g->addWidget(DtpdtAtendimento, 1, 1);
    g->addWidget(DBEdqtdDiasAfast, 1, 2);

    g->addWidget(MakeLabel(this, "LbcodCID", QStringLiteral("Cód. CID")), 2, 0);
    g->addWidget(MakeLabel(this, "LbDscCID", QStringLiteral("Descrição")), 2, 1);
    LbNexo = MakeLabel(this, "LbNexo", QStringLiteral("Nexo NTEP"));
    g->addWidget(LbNexo, 2, 2);
    auto* cid = new QHBoxLayout;
    DBEdcodCID = edit("DBEdcodCID", "codCID");
    pEnterVolta(DBEdcodCID);
    LbPesquisar = MakeLabel(this, "LbPesquisar", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesquisar->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    cid->addWidget(DBEdcodCID);
    cid->addWidget(LbPesquisar);
    g->addLayout(cid, 3, 0);
    EdDscCID = MakeNamed<QLineEdit>(this, "EdDscCID");
    EdDscCID->setReadOnly(true);
    // A description (up to 50 characters) whole.
    EdDscCID->setMinimumWidth(EdDscCID->fontMetrics().averageCharWidth() * 50 + 12);
    EdCID_Nexo = MakeNamed<QLineEdit>(this, "EdCID_Nexo");
    EdCID_Nexo->setReadOnly(true);
    g->addWidget(EdDscCID, 3, 1);
    g->addWidget(EdCID_Nexo, 3, 2);
    // editingFinished can come on Enter and also on loss of focus, so pSaiCID has to bear being
    // called again for the same code.
    connect(DBEdcodCID, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCID(); }); });
    connect(LbPesquisar, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesquisarClick(); }); });

    CkbASO_Externo = MakeNamed<QCheckBox>(this, "CkbASO_Externo");
    CkbASO_Externo->setText(QStringLiteral("Atestado Externo"));
    g->addWidget(CkbASO_Externo, 4, 0);
    // clicked comes from the user only, unlike toggled. The setChecked in FormShow therefore does
    // not put the row into edit.
    connect(CkbASO_Externo, &QCheckBox::clicked, this, [this] { Guard([this] { CkbASO_ExternoClick(); }); });

    LbMedico = MakeLabel(this, "LbMedico", QStringLiteral("Médico"));
    g->addWidget(LbMedico, 5, 0);
    DBLkpCmbMedico = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbMedico");
    DBLkpCmbMedico->setDataSource(DsAfast_InfoAtestado);
    DBLkpCmbMedico->setDataField(QStringLiteral("ID_Medico"));
    fLigaLista(DBLkpCmbMedico, CdsMedicos, "ID_Medico", "Nome_Medico");
    // pCarregaMedicos is handed over as the loader of the full list; until it runs, CdsMedicos
    // holds the single row that FormShow puts there.
    pListaEscolha(DBLkpCmbMedico, [this] { pCarregaMedicos(); });
    g->addWidget(DBLkpCmbMedico, 6, 0, 1, 3);

    LbnmEmit = MakeLabel(this, "LbnmEmit", QStringLiteral("Nome do Médico"));
    g->addWidget(LbnmEmit, 7, 0);
    DBEdnmEmit = edit("DBEdnmEmit", "nmEmit");
    g->addWidget(DBEdnmEmit, 8, 0, 1, 3);
    RdgideOC = MakeNamed<DBRadioGroup>(this, "RdgideOC");
    RdgideOC->setTitle(QStringLiteral("Órgão de Classe"));
    // The second list holds the values stored in ideOC, in the order of the captions: choosing CRO
    // stores "2".
    RdgideOC->SetItems({QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RdgideOC->SetColumns(3);
    RdgideOC->setDataSource(DsAfast_InfoAtestado);
    RdgideOC->setDataField(QStringLiteral("ideOC"));
    g->addWidget(RdgideOC, 9, 0);
    auto* rotuloNr = new QHBoxLayout;
    rotuloNr->setSpacing(2);
    LbnrOc = MakeLabel(this, "LbnrOc", QStringLiteral("Número de Inscrição"));
    LbnrOcObrig = MakeLabel(this, "LbnrOcObrig", QStringLiteral("*"));
    LbnrOcObrig->setStyleSheet(QStringLiteral("color: red;"));
    rotuloNr->addWidget(LbnrOc);
    rotuloNr->addWidget(LbnrOcObrig);
    rotuloNr->addStretch();
    auto* nr = new QVBoxLayout;
    nr->addLayout(rotuloNr);
    DBEdnrOc = edit("DBEdnrOc", "nrOc");
    nr->addWidget(DBEdnrOc);
    g->addLayout(nr, 9, 1);
    auto* uf = new QVBoxLayout;
    LbufOC = MakeLabel(this, "LbufOC", QStringLiteral("UF"));
    CmbufOC = MakeNamed<DBComboBox>(this, "CmbufOC");
    CmbufOC->setDataSource(DsAfast_InfoAtestado);
    CmbufOC->setDataField(QStringLiteral("ufOC"));
    CmbufOC->SetItems(TFrmGoogleMaps::UFs());
    uf->addWidget(LbufOC);
    uf->addWidget(CmbufOC);
    g->addLayout(uf, 9, 2);

    pBotoesConfirmar(this, raiz, BtnOk, BtnCancelar, [this] { BtnOkClick(); });
}

// The dataset belongs to the caller. FormShow and the handlers use it without a null test, so it
// must be attached before the form is shown.
ClientDataSet* TFrmAfastInfoAtestado::Atestado() const
{
    return DsAfast_InfoAtestado->DataSet();
}

// The order matters: the hints are set before pMostraNexo, which reads the description from one of
// them, and the check box is set before pExterno, which reads it to choose the visible fields.
void TFrmAfastInfoAtestado::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor also when one of the queries below raises.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ClientDataSet* at = Atestado();
    // The last argument can only switch the requirement on. For the doctor's fields it is false
    // because pExterno decides their requirement from the check box.
    const auto rotulo = [at](const char* campo, const QString& texto, bool obrigatorio) {
        Field* f = at->FieldByName(QString::fromLatin1(campo));
        f->SetDisplayLabel(texto);
        if (obrigatorio)
            f->SetRequired(true);
    };
    rotulo("dtAtendimento", QStringLiteral("Data Atestado"), true);
    rotulo("qtdDiasAfast", QStringLiteral("Quantidade de dias de Afastamento"), true);
    rotulo("codCID", QStringLiteral("Cód. CID"), false);
    rotulo("nmEmit", QStringLiteral("Nome do Médico"), false);
    rotulo("nrOc", QStringLiteral("Número de Inscrição no Órgão de Classe"), false);
    rotulo("ufOC", QStringLiteral("UF"), false);
    rotulo("ID_Medico", QStringLiteral("Médico"), false);
    at->FieldByName(QStringLiteral("codCID"))->SetEditMask(QStringLiteral(">a99.9;0; "));

    // Tag 1 tells BtnOkClick not to draw an ID. It is set for a row opened without editing and,
    // below, for a row that already has an ID; a new row keeps 0.
    if (!at->IsEditing()) {
        SetTag(this, 1);
    } else if (at->State() == DataSetState::Insert) {
        // In Nexo and ASO_Externo 0 means yes and 1 means no, so a new certificate starts without
        // a nexus and as not external. ideOC 1 is the CRM option.
        at->FieldByName(QStringLiteral("Nexo"))->SetAsInteger(1);
        at->FieldByName(QStringLiteral("ASO_Externo"))->SetAsInteger(1);
        at->FieldByName(QStringLiteral("ideOC"))->SetAsInteger(1);
        SetCaption(windowTitle() + QStringLiteral(" - Incluindo novo registro"));
    }
    if (fInteiroCampo(at, "ID_InfoAtestado", 0) > 0)
        SetTag(this, 1);
    // Starting from the stored description and code lets pSaiCID recognise an unchanged code and
    // skip the lookup and its question.
    SetHint(LbNexo, at->FieldByName(QStringLiteral("Dsc_CID"))->AsString());
    SetHint(DBEdcodCID, at->FieldByName(QStringLiteral("codCID"))->AsString());
    SetTag(DBEdcodCID, 0);
    pMostraNexo();
    CkbASO_Externo->setChecked(at->FieldByName(QStringLiteral("ASO_Externo"))->AsString() == QLatin1String("0"));
    pExterno();
    const int medico = fInteiroCampo(at, "ID_Medico", 0);
    // Fetching just the stored doctor is enough to show the name without loading the whole list.
    // This query lacks the filters of pCarregaMedicos, so a doctor who no longer meets them is
    // still shown. Without a doctor, a single blank row supplies the two columns that the lookup
    // is bound to.
    if (medico > 0)
        pRetornaDataSetServer(CdsMedicos,
                              QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_Medico FROM Pessoas P"
                                             " WHERE P.ID_Pessoa = %1")
                                  .arg(medico));
    else
        pRetornaDataSetServer(CdsMedicos, QStringLiteral("SELECT 0 AS ID_Medico, '' AS Nome_Medico"));
    // Nothing in this class enables or disables the date picker, so its state is taken as that of
    // the whole form and passed on to the other controls.
    const bool editavel = DtpdtAtendimento->isEnabled();
    for (DBEdit* e : {DBEdqtdDiasAfast, DBEdcodCID, DBEdnmEmit, DBEdnrOc})
        pHabDBEdit(e, editavel);
    for (QWidget* w : {static_cast<QWidget*>(LbPesquisar), static_cast<QWidget*>(CkbASO_Externo),
                       static_cast<QWidget*>(DBLkpCmbMedico), static_cast<QWidget*>(RdgideOC),
                       static_cast<QWidget*>(CmbufOC)})
        w->setEnabled(editavel);
}

// Both texts are read-only and not bound to the dataset, so this must be called after a change to
// the hint of LbNexo or to Nexo.
void TFrmAfastInfoAtestado::pMostraNexo()
{
    EdDscCID->setText(Hint(LbNexo));
    EdCID_Nexo->setText(fTextoNexo(Atestado()->FieldByName(QStringLiteral("Nexo"))->Value()));
}

// Switches between a doctor chosen from the list and one typed in by hand. Visibility and required
// flags change in the same call, so the requirements of the former choice do not linger on the
// fields.
void TFrmAfastInfoAtestado::pExterno()
{
    ClientDataSet* at = Atestado();
    const bool externo = CkbASO_Externo->isChecked();
    DBLkpCmbMedico->setVisible(!externo);
    LbMedico->setVisible(!externo);
    for (QWidget* w : {static_cast<QWidget*>(LbnmEmit), static_cast<QWidget*>(DBEdnmEmit),
                       static_cast<QWidget*>(RdgideOC), static_cast<QWidget*>(LbnrOc),
                       static_cast<QWidget*>(LbnrOcObrig), static_cast<QWidget*>(DBEdnrOc),
                       static_cast<QWidget*>(LbufOC), static_cast<QWidget*>(CmbufOC)})
        w->setVisible(externo);
    // The rule takes the coding of the ASO_Externo field, where 0 is external, and not that of the
    // check box.
    const ObrigatoriosAtestado o = fObrigatoriosAtestado(externo ? 0 : 1);
    at->FieldByName(QStringLiteral("nmEmit"))->SetRequired(o.nmEmit);
    at->FieldByName(QStringLiteral("nrOc"))->SetRequired(o.nrOc);
    at->FieldByName(QStringLiteral("ufOC"))->SetRequired(o.ufOC);
    at->FieldByName(QStringLiteral("ID_Medico"))->SetRequired(o.idMedico);
}

void TFrmAfastInfoAtestado::CkbASO_ExternoClick()
{
    ClientDataSet* at = Atestado();
    // A field can be written only in edit or insert state, so a row that is just being browsed is
    // put into edit first.
    if (!at->IsEditing())
        at->Edit();
    at->FieldByName(QStringLiteral("ASO_Externo"))->SetAsInteger(CkbASO_Externo->isChecked() ? 0 : 1);
    pExterno();
}

// The INNER JOIN leaves out people without a Prof_Cfg row. It replaces the single row loaded by
// FormShow.
void TFrmAfastInfoAtestado::pCarregaMedicos()
{
    pRetornaDataSetServer(CdsMedicos,
                          QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_Medico FROM Pessoas P"
                                         " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
                                         " WHERE P.Usuario IN (1, 2, 4) AND PC.Medico = 0 ORDER BY P.Nome"));
}

// Checks the CID code when the field is left. An empty code clears the description, the accepted
// one changes nothing, and an unknown one is refused. A known code keeps Nexo at 1 unless the
// lookup finds a nexus and the user confirms it.
void TFrmAfastInfoAtestado::pSaiCID()
{
    ClientDataSet* at = Atestado();
    if (!at->IsEditing())
        return;
    // Runs on each return and on the abort as well, so the texts match the hint and the mark left
    // by the search lasts for one check only.
    const auto mostra = qScopeGuard([this] {
        pMostraNexo();
        SetTag(DBEdcodCID, 0);
    });
    // The code is read from the field below, so the typed text has to be stored there first.
    DBEdcodCID->commit();
    Field* codigoCampo = at->FieldByName(QStringLiteral("codCID"));
    Field* nexo = at->FieldByName(QStringLiteral("Nexo"));
    const QString codigo = codigoCampo->AsString().trimmed();
    if (codigo.isEmpty()) {
        SetHint(DBEdcodCID, QString());
        SetHint(LbNexo, QString());
        nexo->SetAsInteger(1);
        return;
    }
    // The code was already accepted: there is no second lookup or question, and Nexo keeps its
    // value.
    if (codigo == Hint(DBEdcodCID))
        return;
    // Reset before the lookup, so that a nexus confirmed for the former code is not carried over
    // to the new one.
    nexo->SetAsInteger(1);
    ClientDataSet* af = DM1->CdsAfastamento;
    // Client, admission and occupation come from the current row of the shared absence dataset, so
    // that row must still be the absence this certificate belongs to.
    const ConsultaCID c = fConsultaCID(fInteiroCampo(af, "ID_Cliente", 0), fInteiroCampo(af, "ID_Admissao", 0),
                                       fInteiroCampo(af, "ID_Ocupacao", 0), codigo);
    // Tag 1 means that the description came from the search and is kept. For a typed code the
    // lookup supplies it, and an empty one means that the code was not found.
    if (Tag(DBEdcodCID) != 1)
        SetHint(LbNexo, c.descricao);
    if (Hint(LbNexo).isEmpty()) {
        DBEdcodCID->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    if (c.cat1.isEmpty())
        return; // no nexus: the code is looked at again on the next exit
    // Only a confirmed nexus stores the code in the hint. A refusal empties the description and
    // returns to the field; the hint still differs from the code, so the next exit looks it up and
    // asks again.
    if (Confirma(fPerguntaNTEP(codigo, Hint(LbNexo), c.cnae, c.cat1, c.cat2))) {
        nexo->SetAsInteger(0);
        SetHint(DBEdcodCID, codigo);
    } else {
        SetHint(LbNexo, QString());
        DBEdcodCID->setFocus();
    }
}

// Sends a code picked in the search through the same check as a typed one. When the search returns
// false, nothing is touched.
void TFrmAfastInfoAtestado::LbPesquisarClick()
{
    QString codigo, descricao;
    if (!employees::fPesquisaCID(codigo, descricao))
        return;
    ClientDataSet* at = Atestado();
    if (!at->IsEditing())
        at->Edit();
    at->FieldByName(QStringLiteral("codCID"))->SetAsString(codigo);
    // Another code drops the accepted one, so going back to it later is checked afresh. Picking
    // the same code keeps the hint, and pSaiCID then returns at once with Nexo unchanged.
    if (codigo != Hint(DBEdcodCID))
        SetHint(DBEdcodCID, QString());
    // Must be set before pSaiCID, which would otherwise replace the description by that of the
    // lookup; its guard sets the tag back to 0.
    SetTag(DBEdcodCID, 1);
    SetHint(LbNexo, descricao);
    pSaiCID();
}

// Posts the row to the client dataset and does not apply it to the server; the caller has to do
// that. A row that is not in edit just closes the form.
void TFrmAfastInfoAtestado::BtnOkClick()
{
    ClientDataSet* at = Atestado();
    if (at->IsEditing()) {
        pValidaCamposObrigatorios(at);
        // The ID is drawn after the validation, so a refused row uses none. The tag then becomes
        // 1, so a second Ok after a failed Post keeps the same ID.
        if (Tag(this) == 0) {
            at->FieldByName(QStringLiteral("ID_InfoAtestado"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_InfoAtestado")));
            SetTag(this, 1);
        }
        // Either way Nome_Medico ends with the name shown. For an external certificate the ID is
        // cleared, since a doctor may have been picked from the list before the box was checked.
        if (CkbASO_Externo->isChecked()) {
            at->FieldByName(QStringLiteral("ID_Medico"))->Clear();
            at->FieldByName(QStringLiteral("Nome_Medico"))->SetAsString(DBEdnmEmit->text());
        } else {
            at->FieldByName(QStringLiteral("Nome_Medico"))->SetAsString(DBLkpCmbMedico->currentText());
        }
        // The description edit is not bound to the dataset, so its text has to be copied by hand
        // before Post.
        at->FieldByName(QStringLiteral("Dsc_CID"))->SetAsString(EdDscCID->text());
        at->Post();
    }
    done(mrOk);
}

// The question comes only when an edit would be lost: after Ok the result is mrOk, and a row that
// is not in edit has nothing pending.
bool TFrmAfastInfoAtestado::FormCloseQuery()
{
    if (result() == mrOk || !Atestado()->IsEditing())
        return true;
    return Confirma(QStringLiteral("Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela "
                                   "sem pressionar \"Confirmar\", os dados digitados nesta tela serão perdidos. "
                                   "Deseja realmente sair?"));
}

void TFrmAfastInfoAtestado::FormClose()
{
    // Cancel discards the changes, or the whole row if it was being inserted. The certificate
    // dataset stays open for the caller, while CdsMedicos belongs to this form and is closed.
    ClientDataSet* at = Atestado();
    if (at && at->IsEditing())
        at->Cancel();
    CdsMedicos->Close();
}

} // namespace vemo

#include "moc_UAfastInfoAtestado.cpp"
