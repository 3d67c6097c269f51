/*
 * Lets the user gather agents from one or more risk groups into a selection held in memory, which
 * the opener reads after the dialog closes. Showing the form opens the groups, settles on one and
 * loads its agents through pCarregaAgentes; picking another group in the combo ends in the same
 * method. The current row of CdsRiscos decides which agents are loaded, so it must be placed
 * before a load. Links and double-clicks change CdsRis_Selecionados and then refresh the links.
 * The form's tag and the hint of LbRiscos are read on showing, so the opener sets them first.
 */
#include "UCadIncluirRiscos.h"

#include "UIncluirRiscosRegras.h"

#include "config/URegrasRiscos.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace vemo {

namespace {

// The agent list's index while the user searches it.
const QString kIndiceAgentes = QStringLiteral("IX_Descricao");

// The text becomes an anchor so that a click emits linkActivated; the target "#" leads nowhere. It
// is escaped first, so a caption holding markup characters would still show as plain text.
QLabel* linkIncluir(QWidget* parent, const char* nome, const QString& texto)
{
    QLabel* l = MakeLabel(parent, nome, QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// A read-only grid whose agent column (the first) takes the room the others
// leave.
DBGrid* gradeIncluir(QWidget* parent, const char* nome, DataSource* ds)
{
    auto* g = MakeNamed<DBGrid>(parent, nome);
    g->setDataSource(ds);
    g->SetReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns come with the dataset's fields (an agent list's with its
    // first load).
    QHeaderView* cabecalho = g->horizontalHeader();
    // The stretch is set again whenever the number of columns changes, since a grid can start with
    // none. With a count of 0 there is no section 0 to set, hence the test. The grid is the
    // connection's context, so the connection ends with it.
    QObject::connect(cabecalho, &QHeaderView::sectionCountChanged, g, [cabecalho](int, int iNovo) {
        if (iNovo > 0)
            cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
    });
    return g;
}

// Keys that would move a closed list to another group.
bool fTeclaMudaGrupo(const QKeyEvent* e)
{
    // Returning true means the key is to be swallowed. Tab and Enter get through the default
    // branch because their text is whitespace, which trimmed() empties, so the user can still
    // leave the combo by keyboard.
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !alt; // Alt+Down drops the list down
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        // A letter jumps to the group it starts; the space drops down.
        return !e->text().trimmed().isEmpty();
    }
}

} // namespace

TFrmCadIncluirRiscos::TFrmCadIncluirRiscos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadIncluirRiscos"));
    SetCaption(QStringLiteral("Incluir Fatores de Risco"));

    // The two lists are fed by providers on DMRiscos and stay closed until FormShow; the selection
    // has no provider and lives only in this form.
    CdsRiscos = new ClientDataSet(this);
    CdsRiscos->setObjectName(QStringLiteral("CdsRiscos"));
    CdsRiscos->SetProviderName(QStringLiteral("DspIncluirRiscos"));
    CdsRiscos->SetRemoteServer(DM1->DMRiscos);
    CdsAgentes = new ClientDataSet(this);
    CdsAgentes->setObjectName(QStringLiteral("CdsAgentes"));
    CdsAgentes->SetProviderName(QStringLiteral("DspIncluirAgentes"));
    CdsAgentes->SetRemoteServer(DM1->DMRiscos);
    CdsRis_Selecionados = new ClientDataSet(this);
    CdsRis_Selecionados->setObjectName(QStringLiteral("CdsRis_Selecionados"));
    // The selection's fields have to be there before the next line can look one of them up, and
    // before a grid is bound to it.
    pCriaRis_Selecionados(CdsRis_Selecionados);
    CdsRis_Selecionados->FieldByName(QStringLiteral("Dsc_Risco"))->SetDisplayWidth(16);
    DsAgentes = new DataSource(CdsAgentes, this);
    DsRis_Selecionados = new DataSource(CdsRis_Selecionados, this);

    // The group.
    LbRiscos = MakeLabel(this, "LbRiscos", QStringLiteral("Selecione o Grupo de Fatores de Risco"));
    DBLkpCmbRiscos = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbRiscos");
    DBLkpCmbRiscos->SetListDataSet(CdsRiscos);
    DBLkpCmbRiscos->SetKeyField(QStringLiteral("ID_Risco"));
    DBLkpCmbRiscos->SetListField(QStringLiteral("Descricao"));
    DBLkpCmbRiscos->setMinimumWidth(320);
    DBLkpCmbRiscos->installEventFilter(this);
    // The tag of LbRiscos remembers the group shown when the list drops down. pGrupoEscolhido
    // compares the choice with it, so this must run before the user picks.
    ConnectGuarded(DBLkpCmbRiscos, &DBLookupComboBox::dropDown, this,
                   [this] { SetTag(LbRiscos, DBLkpCmbRiscos->KeyValue().toInt()); });
    ConnectGuarded(DBLkpCmbRiscos, &QComboBox::activated, this, [this] { pGrupoEscolhido(); });
    ShpCorRisco = MakeNamed<QFrame>(this, "ShpCorRisco");
    ShpCorRisco->setFrameShape(QFrame::Box);
    ShpCorRisco->setFixedSize(28, 22);
    // Without this the frame would not paint the palette's Window colour, which is how
    // pMostraGrupo shows the group's colour.
    ShpCorRisco->setAutoFillBackground(true);

    // The agents of the group.
    GbxAgentes = MakeNamed<QGroupBox>(this, "GbxAgentes");
    GbxAgentes->setTitle(QStringLiteral("Seleção de Fatores de Risco"));
    QLabel* LbTextoPesquisa = MakeLabel(GbxAgentes, "LbTextoPesquisa",
                                        QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdTextoPesquisa = MakeNamed<QLineEdit>(GbxAgentes, "EdTextoPesquisa");
    LbTextoPesquisa->setBuddy(EdTextoPesquisa);
    // The filter lets eventFilter build the search index as soon as the field gets the focus,
    // before the first letter is typed.
    EdTextoPesquisa->installEventFilter(this);
    ConnectGuarded(EdTextoPesquisa, &QLineEdit::textChanged, this, [this](const QString& s) { pPesquisa(s); });
    DBGridAgentes = gradeIncluir(GbxAgentes, "DBGridAgentes", DsAgentes);
    // Descricao comes first because gradeIncluir stretches the first column.
    DBGridAgentes->SetColumns({QStringLiteral("Descricao"), QStringLiteral("codFatRisA")},
                              {QStringLiteral("Descrição"), QStringLiteral("Código")});
    // A double-click calls the same handler as the link, but without passing through the link's
    // enabled state. The same holds for the selection's grid below.
    ConnectGuarded(DBGridAgentes, &QAbstractItemView::doubleClicked, this, [this] { LbSel_RegistroClick(); });
    auto* colunaAgentes = new QVBoxLayout(GbxAgentes);
    colunaAgentes->addWidget(LbTextoPesquisa);
    colunaAgentes->addWidget(EdTextoPesquisa);
    colunaAgentes->addWidget(DBGridAgentes, 1);

    // The links between the lists.
    LbSel_Registro = linkIncluir(this, "LbSel_Registro", QStringLiteral("Adicionar »"));
    LbSel_Todos = linkIncluir(this, "LbSel_Todos", QStringLiteral("Todos »"));
    LbRem_Registro = linkIncluir(this, "LbRem_Registro", QStringLiteral("« Remover"));
    LbRem_Todos = linkIncluir(this, "LbRem_Todos", QStringLiteral("« Todos"));
    ConnectGuarded(LbSel_Registro, &QLabel::linkActivated, this, [this] { LbSel_RegistroClick(); });
    ConnectGuarded(LbSel_Todos, &QLabel::linkActivated, this, [this] { LbSel_TodosClick(); });
    ConnectGuarded(LbRem_Registro, &QLabel::linkActivated, this, [this] { LbRem_RegistroClick(); });
    ConnectGuarded(LbRem_Todos, &QLabel::linkActivated, this, [this] { LbRem_TodosClick(); });
    auto* links = new QVBoxLayout;
    links->addStretch(1);
    for (QLabel* l : {LbSel_Registro, LbSel_Todos}) {
        links->addWidget(l, 0, Qt::AlignHCenter);
    }
    links->addSpacing(24);
    for (QLabel* l : {LbRem_Registro, LbRem_Todos}) {
        links->addWidget(l, 0, Qt::AlignHCenter);
    }
    links->addStretch(1);

    // The selection.
    GbxRis_Selecionados = MakeNamed<QGroupBox>(this, "GbxRis_Selecionados");
    GbxRis_Selecionados->setTitle(QStringLiteral("Fatores de Risco Selecionados"));
    DBGridRis_Selecionados = gradeIncluir(GbxRis_Selecionados, "DBGridRis_Selecionados", DsRis_Selecionados);
    ConnectGuarded(DBGridRis_Selecionados, &QAbstractItemView::doubleClicked, this, [this] { LbRem_RegistroClick(); });
    auto* colunaSelecao = new QVBoxLayout(GbxRis_Selecionados);
    colunaSelecao->addWidget(DBGridRis_Selecionados, 1);

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    // Both buttons go through the overridden done(), which records the result for FormCloseQuery
    // to judge.
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { done(mrOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* grupo = new QHBoxLayout;
    grupo->addWidget(LbRiscos);
    grupo->addWidget(DBLkpCmbRiscos);
    grupo->addWidget(ShpCorRisco);
    grupo->addStretch(1);
    auto* listas = new QHBoxLayout;
    listas->addWidget(GbxAgentes, 1);
    listas->addLayout(links);
    listas->addWidget(GbxRis_Selecionados, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addLayout(grupo);
    layout->addLayout(listas, 1);
    layout->addLayout(botoes);
    resize(1180, 620);
    // No list is open yet, so these two calls give the starting look: a white frame, the general
    // title and all four links disabled.
    pMostraGrupo();
    pHabilitaLinks();
}

TFrmCadIncluirRiscos::~TFrmCadIncluirRiscos() = default;

// Tag 2 on the form is the opener's request for the LTCAT selection; any other value, an unset one
// included, is the general one.
bool TFrmCadIncluirRiscos::fSelecaoLTCAT() const
{
    return Tag(this) == 2;
}

// Reopens a list with fresh parameters: they are set while it is closed, so that Open runs with
// them. An invalid vID_Risco means the list takes no group, and then the ID_Risco parameter is not
// even looked up; FormShow relies on this for the groups.
void TFrmCadIncluirRiscos::pAbreLista(ClientDataSet* Cds, const QVariant& vID_Risco)
{
    Cds->Close();
    // The parameters are fetched when the dataset has none yet; once it holds them, later openings
    // reuse them with new values.
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("Tag")).value = Tag(this);
    if (vID_Risco.isValid())
        Cds->ParamByName(QStringLiteral("ID_Risco")).value = vID_Risco;
    Cds->Open();
}

void TFrmCadIncluirRiscos::FormShow()
{
    SetCaption(QStringLiteral("Incluir Riscos ") + Hint(LbRiscos));
    pAbreLista(CdsRiscos, QVariant());
    // The LTCAT's selection starts on the first group it offers; any other on
    // the group 1.
    if (!fSelecaoLTCAT())
        CdsRiscos->Locate(QStringLiteral("ID_Risco"), 1);
    // The key is taken from the row CdsRiscos really stands on, so the combo and the agents loaded
    // next agree. With no groups the combo gets an empty value.
    DBLkpCmbRiscos->SetKeyValue(CdsRiscos->IsEmpty() ? QVariant() : CdsRiscos->FieldByName(QStringLiteral("ID_Risco"))->Value());
    // Setting the key from code does not count as a choice by the user and emits no activated
    // signal, so the first load is asked for here.
    pCarregaAgentes();
}

// The agents of the group at the list's current row, the search's index gone.
void TFrmCadIncluirRiscos::pCarregaAgentes()
{
    // The index is released before it is deleted. Deleting it lets pIndicePesquisa add one of the
    // same name for the next group, instead of meeting the old definition.
    if (CdsAgentes->IndexName() == kIndiceAgentes)
        CdsAgentes->SetIndexName(QString());
    for (const IndexDef& i : CdsAgentes->IndexDefs()) {
        if (i.name == kIndiceAgentes) {
            CdsAgentes->DeleteIndex(kIndiceAgentes);
            // The loop must end here, because the deletion changes the list of definitions it
            // walks.
            break;
        }
    }
    if (CdsRiscos->Active() && !CdsRiscos->IsEmpty())
        pAbreLista(CdsAgentes, CdsRiscos->FieldByName(QStringLiteral("ID_Risco"))->Value());
    else
        CdsAgentes->Close();
    // Runs after both branches, so the title, the colour and the links also follow when there is
    // no group and the agents were just closed.
    pMostraGrupo();
    pHabilitaLinks();
}

// Shows the colour and name of the current group. It may be called with CdsRiscos closed, as the
// constructor does: Active() is tested first and no field is read then.
void TFrmCadIncluirRiscos::pMostraGrupo()
{
    const bool grupo = CdsRiscos->Active() && !CdsRiscos->IsEmpty();
    // Stays empty when there is no group or its Cor is NULL, and the frame then turns white.
    std::optional<TColor> cor;
    if (grupo && !CdsRiscos->FieldByName(QStringLiteral("Cor"))->IsNull())
        cor = fTextoParaCor(CdsRiscos->FieldByName(QStringLiteral("Cor"))->AsString());
    QPalette p = ShpCorRisco->palette();
    p.setColor(QPalette::Window, cor ? TColorToQColor(*cor) : QColor(Qt::white));
    ShpCorRisco->setPalette(p);
    GbxAgentes->setTitle(grupo ? QStringLiteral("Agentes - ") + CdsRiscos->FieldByName(QStringLiteral("Descricao"))->AsString()
                               : QStringLiteral("Seleção de Fatores de Risco"));
}

// The list closed up on a group: another one than it showed when it dropped
// down loads that group's agents.
void TFrmCadIncluirRiscos::pGrupoEscolhido()
{
    // Example: the list drops down on group 1, so the tag is 1. Picking 3 differs and loads the
    // agents of 3; picking 1 again returns here and keeps the agents, their position and the
    // search order as they are.
    const QVariant grupo = DBLkpCmbRiscos->KeyValue();
    if (!grupo.isValid() || grupo.isNull() || grupo.toInt() == Tag(LbRiscos))
        return;
    // pCarregaAgentes and pMostraGrupo read the group from the current row, not from the combo, so
    // the row has to move first.
    CdsRiscos->Locate(QStringLiteral("ID_Risco"), grupo);
    pCarregaAgentes();
}

// Orders the agents by description for the search. It does nothing on a closed list or when some
// order is already in force, so it can be called on each focus and each keystroke, and an order
// set by other means is respected.
void TFrmCadIncluirRiscos::pIndicePesquisa()
{
    if (!CdsAgentes->Active() || !CdsAgentes->IndexName().isEmpty() || !CdsAgentes->IndexFieldNames().isEmpty())
        return;
    // Ignoring case lets "ben" find "Benzeno".
    CdsAgentes->AddIndex(kIndiceAgentes, QStringLiteral("Descricao"), ixCaseInsensitive);
    CdsAgentes->SetIndexName(kIndiceAgentes);
}

void TFrmCadIncluirRiscos::pPesquisa(const QString& sTexto)
{
    pIndicePesquisa();
    // FindNearest works on the keys of the index in use. Under another index the text would be
    // compared with the wrong column, so the search is then skipped.
    if (CdsAgentes->Active() && CdsAgentes->IndexName() == kIndiceAgentes)
        CdsAgentes->FindNearest({sTexto});
}

// Adding needs an open agent list, even an empty one; removing needs at least one selected row. It
// has to run after each change to either dataset, or the links keep their former state.
void TFrmCadIncluirRiscos::pHabilitaLinks()
{
    const bool agentes = CdsAgentes->Active();
    const bool selecao = !CdsRis_Selecionados->IsEmpty();
    LbSel_Registro->setEnabled(agentes);
    LbSel_Todos->setEnabled(agentes);
    LbRem_Registro->setEnabled(selecao);
    LbRem_Todos->setEnabled(selecao);
}

void TFrmCadIncluirRiscos::LbSel_RegistroClick()
{
    fAdicionaAgente(CdsRiscos, CdsAgentes, CdsRis_Selecionados);
    pHabilitaLinks();
}

void TFrmCadIncluirRiscos::LbSel_TodosClick()
{
    // Like the single add, this receives CdsRiscos too, which is why that dataset must stay on the
    // group whose agents are listed.
    fAdicionaTodos(CdsRiscos, CdsAgentes, CdsRis_Selecionados);
    pHabilitaLinks();
}

void TFrmCadIncluirRiscos::LbRem_RegistroClick()
{
    // The double-click on the grid gets here even when the link is disabled, so an empty selection
    // is tested again.
    if (!CdsRis_Selecionados->IsEmpty())
        CdsRis_Selecionados->Delete();
    pHabilitaLinks();
}

void TFrmCadIncluirRiscos::LbRem_TodosClick()
{
    if (!CdsRis_Selecionados->IsEmpty())
        CdsRis_Selecionados->EmptyDataSet();
    pHabilitaLinks();
}

void TFrmCadIncluirRiscos::done(int result)
{
    // FormCloseQuery reads this while FormBase::done is running, so it is set before the call. It
    // returns to 0 afterwards because a refused close leaves the dialog open, and a stale mrOk
    // would be taken for the next close.
    m_resultado = result;
    FormBase::done(result);
    m_resultado = 0;
}

// "&Confirmar" needs a selection; any other close leaves with nothing chosen.
bool TFrmCadIncluirRiscos::FormCloseQuery()
{
    // Only a confirmation is refused. Cancelling does not clear rows already selected, so the
    // opener has to go by the modal result and not by whether CdsRis_Selecionados is empty.
    if (m_resultado == mrOk && CdsRis_Selecionados->IsEmpty()) {
        MsgBox(QStringLiteral("Você deve selecionar o(s) risco(s) que deseja incluir ") + Hint(LbRiscos));
        return false;
    }
    return true;
}

// Closes the two server lists only. CdsRis_Selecionados stays open, since the opener reads it
// after the dialog has closed.
void TFrmCadIncluirRiscos::FormClose()
{
    CdsAgentes->Close();
    CdsRiscos->Close();
}

bool TFrmCadIncluirRiscos::eventFilter(QObject* watched, QEvent* event)
{
    // The group changes only from the list dropped down.
    if (watched == DBLkpCmbRiscos) {
        // The wheel over the closed combo would step through the groups without dropping the list,
        // so pGrupoEscolhido would compare with an outdated tag.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress && fTeclaMudaGrupo(static_cast<QKeyEvent*>(event)))
            return true;
    }
    // Entering the search orders the agents by their description.
    if (watched == EdTextoPesquisa && event->type() == QEvent::FocusIn)
        Guard([this] { pIndicePesquisa(); });
    // The focus event is not swallowed above; it comes through here so that the field still
    // receives it.
    return FormBase::eventFilter(watched, event);
}

} // namespace vemo

#include "moc_UCadIncluirRiscos.cpp"
