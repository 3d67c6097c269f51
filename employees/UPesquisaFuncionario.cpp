/*
 * Lets the user search the employees of one company or of several, then either hands the current
 * row back to the opener or sends it to the employee record. The chosen company is held in the Tag
 * of LbID_Cliente; fFiltro turns it into the search filter, so the Tag has to be set before the
 * search is rebuilt. The list belongs to the data module: FormShow binds it, the searches work on
 * it and the destructor closes it. Adding and editing put their context in shared state, which is
 * reset once the maintenance call ends.
 */
#include "UPesquisaFuncionario.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr qint16 kModulo = 160;

// The company of each row shows while the dialog is open; the position of
// each one's current occupation shows from the dialog on.
void pMostraEmpresa(ClientDataSet* Cds, bool bMostra)
{
    // Either column may be missing from the list, so both are looked up without insisting.
    // Dsc_Cargo is only switched on here: the closing call, with bMostra false, leaves it as it
    // is.
    if (Field* f = Cds->FindField(QStringLiteral("Nome_Cliente")))
        f->SetVisible(bMostra);
    if (Field* f = Cds->FindField(QStringLiteral("Dsc_Cargo")); f && bMostra)
        f->SetVisible(true);
}

} // namespace

// Builds the controls, lays them out and wires the events. No list is bound yet, so code that runs
// before FormShow gets a null Lista() and has to cope with it.
TFrmPesquisaFuncionario::TFrmPesquisaFuncionario(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaFuncionario"));
    SetCaption(QStringLiteral("Pesquisa Geral de Funcionários"));

    LbID_Cliente = MakeLabel(this, "LbID_Cliente", QStringLiteral("Empresa"));
    EdID_Cliente = MakeNamed<QLineEdit>(this, "EdID_Cliente");
    EdID_Cliente->setValidator(new QIntValidator(0, 999999999, EdID_Cliente));
    EdID_Cliente->setMaximumWidth(90);
    EdNome_Empresa = MakeNamed<QLineEdit>(this, "EdNome_Empresa");
    EdNome_Empresa->setReadOnly(true);
    SetReadOnlyLook(EdNome_Empresa, true);
    LbPesqEmpresa = MakeNamed<QLabel>(this, "LbPesqEmpresa");
    LbPesqEmpresa->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqEmpresa->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LbPesquisa = MakeLabel(this, "LbPesquisa", QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdTextoPesquisa = MakeNamed<QLineEdit>(this, "EdTextoPesquisa");
    LbPesquisaPor = MakeLabel(this, "LbPesquisaPor", QStringLiteral("Pesquisar por"));
    CmbDisplayLabel = MakeNamed<QComboBox>(this, "CmbDisplayLabel");
    CmbCampos = MakeNamed<QComboBox>(this, "CmbCampos");
    CmbCampos->setVisible(false);
    LbTipo_Pesquisa = MakeLabel(this, "LbTipo_Pesquisa", QStringLiteral("Tipo da Pesquisa"));
    CmbTipoPesquisa = MakeNamed<QComboBox>(this, "CmbTipoPesquisa");
    CmbTipoPesquisa->addItems(fItensTipoPesquisa());
    CmbTipoPesquisa->setCurrentIndex(tpQualquerParte);
    for (QComboBox* c : {CmbDisplayLabel, CmbCampos, CmbTipoPesquisa})
        pIgnoraDigitacao(c);
    BtnEditar = MakeButton(this, "BtnEditar", QStringLiteral("&Editar"));
    BtnIncluir = MakeButton(this, "BtnIncluir", QStringLiteral("&Incluir"));
    // Both buttons stay off until FormShow knows whether there is a row to edit and a company to
    // add to.
    BtnEditar->setEnabled(false);
    BtnIncluir->setEnabled(false);
    DsPesquisa = new DataSource(this);
    DsPesquisa->setObjectName(QStringLiteral("DsPesquisa"));
    DBGridPesquisa = MakeNamed<DBGrid>(this, "DBGridPesquisa");
    DBGridPesquisa->setDataSource(DsPesquisa);
    DBGridPesquisa->SetReadOnly(true);
    DBGridPesquisa->horizontalHeader()->setStretchLastSection(true);
    DBGridPesquisa->setWordWrap(false);
    PanelBotoes = MakeNamed<QWidget>(this, "PanelBotoes");
    BtnOk = MakeButton(PanelBotoes, "BtnOk", QStringLiteral("Confirmar"));
    BtnCancelar = MakeButton(PanelBotoes, "BtnCancelar", QStringLiteral("Cancelar"));

    auto* empresa = new QHBoxLayout;
    empresa->addWidget(LbID_Cliente);
    empresa->addWidget(EdID_Cliente);
    empresa->addWidget(EdNome_Empresa, 1);
    empresa->addWidget(LbPesqEmpresa);
    auto* busca = new QGridLayout;
    busca->addWidget(LbPesquisa, 0, 0);
    busca->addWidget(LbPesquisaPor, 0, 1);
    busca->addWidget(LbTipo_Pesquisa, 0, 2);
    busca->addWidget(EdTextoPesquisa, 1, 0);
    busca->addWidget(CmbDisplayLabel, 1, 1);
    busca->addWidget(CmbTipoPesquisa, 1, 2);
    busca->addWidget(BtnEditar, 1, 3);
    busca->addWidget(BtnIncluir, 1, 4);
    busca->setColumnStretch(0, 1);
    CmbDisplayLabel->setMinimumWidth(200);
    CmbTipoPesquisa->setMinimumWidth(190);
    auto* barra = new QHBoxLayout(PanelBotoes);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addStretch(1);
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(empresa);
    layout->addLayout(busca);
    layout->addWidget(DBGridPesquisa, 1);
    layout->addWidget(PanelBotoes);
    resize(1000, 560);

    DBGridPesquisa->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const ClientDataSet* ds = Lista();
        if (papel != Qt::ForegroundRole || !ds)
            return {};
        return fCorLinhaPesquisa(kModulo, *ds, linha);
    });
    // The search runs on Return, not at each keystroke.
    ConnectGuarded(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { EdTextoPesquisaEnter(); });
    // The activated signal comes only from the user's choice, so filling the combo from code does
    // not rebuild the search.
    ConnectGuarded(CmbDisplayLabel, &QComboBox::activated, this, [this] { CmbDisplayLabelChange(); });
    ConnectGuarded(EdID_Cliente, &QLineEdit::editingFinished, this, [this] { EdID_ClienteExit(); });
    connect(LbPesqEmpresa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqEmpresaClick(); }); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(DBGridPesquisa, &DBGrid::dblClicked, this, [this] { DBGridPesquisaDblClick(); });
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnEditar, &QPushButton::clicked, this, [this] { BtnEditarClick(); });
}

TFrmPesquisaFuncionario::~TFrmPesquisaFuncionario()
{
    // The list belongs to the data module; the dialog's end closes it.
    if (DM1)
        DM1->CdsCli_Funcionarios->Close();
}

ClientDataSet* TFrmPesquisaFuncionario::Lista() const
{
    return DsPesquisa->DataSet();
}

int TFrmPesquisaFuncionario::fEmpresa() const
{
    // A code typed in EdID_Cliente does not count until pEmpresa has stored the company's id in
    // the Tag.
    return int(Tag(LbID_Cliente));
}

FiltroPesquisa TFrmPesquisaFuncionario::fFiltro() const
{
    // A chosen company wins over the general search mark: id 57 gives {"Cliente", 57} even with
    // the mark set. Without a company, the mark gives {"SemParceiros", 0}, and no mark gives an
    // empty filter.
    if (fEmpresa() > 0)
        return FiltroPesquisa{QStringLiteral("Cliente"), fEmpresa()};
    if (Tag(LbPesqEmpresa) == 1)
        return FiltroPesquisa{QStringLiteral("SemParceiros"), 0};
    return {};
}

void TFrmPesquisaFuncionario::FormShow()
{
    CursorEspera espera;
    ClientDataSet* lista = DM1->CdsCli_Funcionarios;
    // Rows read before carry no field list.
    lista->Close();
    // Comes before pMostraEmpresa, which silently does nothing for a field it cannot find.
    pCamposModulo(lista);
    pMostraEmpresa(lista, true);
    DsPesquisa->SetDataSet(lista);
    // A company set by the opener is recorded as already processed, so leaving its unchanged code
    // does not look it up again.
    if (fEmpresa() > 0)
        SetHint(LbID_Cliente, EdID_Cliente->text());
    BtnIncluir->setEnabled(fEmpresa() > 0);
    pPreparaPesquisa(lista, kModulo, DBGridPesquisa, CmbCampos, CmbDisplayLabel, CmbTipoPesquisa, fFiltro(),
                     QStringLiteral("Nome"));
    pHabilitaEditar();
    EdTextoPesquisa->setFocus();
}

void TFrmPesquisaFuncionario::FormClose()
{
    // Only the column is hidden; the rows stay open so that the opener can still read the choice.
    pMostraEmpresa(DM1->CdsCli_Funcionarios, false);
}

void TFrmPesquisaFuncionario::pMontaFiltroCliente()
{
    pMontaPesquisa(Lista(), kModulo, CmbCampos, CmbDisplayLabel, CmbTipoPesquisa, fFiltro());
}

void TFrmPesquisaFuncionario::pHabilitaEditar()
{
    const ClientDataSet* ds = Lista();
    BtnEditar->setEnabled(ds && ds->Active() && !ds->IsEmpty());
}

void TFrmPesquisaFuncionario::EdTextoPesquisaEnter()
{
    // Runs even when the search throws, so the edit button follows the list's state either way.
    const auto fim = qScopeGuard([this] { pHabilitaEditar(); });
    pExecutaPesquisa(Lista(), CmbCampos, CmbTipoPesquisa, EdTextoPesquisa);
}

void TFrmPesquisaFuncionario::CmbDisplayLabelChange()
{
    CursorEspera espera;
    pMontaFiltroCliente();
    pColunaPrimeiro(DBGridPesquisa, CmbDisplayLabel->currentText());
    EdTextoPesquisa->clear();
    pHabilitaEditar();
}

void TFrmPesquisaFuncionario::pEmpresa(int iID, const QString& sNome, int iCliente)
{
    // The Tag goes first: pMontaFiltroCliente takes its filter from it and would otherwise search
    // under the previous company.
    SetTag(LbID_Cliente, iID);
    EdNome_Empresa->setText(sNome);
    if (iID > 0) {
        // Cliente 1 gives marker 1 and any other value gives 3. When the company is forgotten (id
        // 0) the marker is left as it was and iCliente is ignored.
        if (Field* marcador = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
            marcador->SetTag(iCliente == 1 ? 1 : 3);
    }
    pMontaFiltroCliente();
    pHabilitaEditar();
    BtnIncluir->setEnabled(iID > 0);
}

void TFrmPesquisaFuncionario::EdID_ClienteExit()
{
    if (EdID_Cliente->isReadOnly() || !EdID_Cliente->isEnabled())
        return;
    const QString codigo = EdID_Cliente->text().trimmed();
    // The signal can come more than once for the same text, so a code equal to the last one
    // processed is skipped.
    if (codigo == Hint(LbID_Cliente) && !codigo.isEmpty())
        return;
    if (codigo.isEmpty()) {
        SetHint(LbID_Cliente, QString());
    } else {
        // The company among the search's (the server keeps an accredited
        // user to his own).
        ClientDataSet* tmp = DM1->CdsClientes;
        // Closes the clients list on every way out. The call to pEmpresa lies inside this scope,
        // while the found row can still be read.
        const auto fecha = qScopeGuard([tmp] { tmp->Close(); });
        if (!fAbreCodigoPesquisa(tmp, 24, QStringLiteral("ID_Pessoa"),
                                 FiltroPesquisa{QStringLiteral("ClientesEParceiros"), 0}, codigo)) {
            // The previous company is dropped and the focus returned before the message, so its
            // name and filter do not remain beside the refused code.
            SetHint(LbID_Cliente, QString());
            pEmpresa(0, QString(), 0);
            EdID_Cliente->setFocus();
            MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
        }
        SetHint(LbID_Cliente, codigo);
        pEmpresa(fInteiroCampo(tmp, "ID_Pessoa"), tmp->FieldByName(QStringLiteral("Nome"))->AsString(),
                 fInteiroCampo(tmp, "Cliente"));
    }
    // After a successful lookup the Hint holds the code, so this serves the blank case. It acts
    // only when a company or a name is left to clear, which spares a needless rebuild of the
    // search.
    if (Hint(LbID_Cliente).isEmpty() && (fEmpresa() != 0 || !EdNome_Empresa->text().isEmpty()))
        pEmpresa(0, QString(), 0);
}

void TFrmPesquisaFuncionario::LbPesqEmpresaClick()
{
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fecha = qScopeGuard([clientes] { clientes->Close(); });
    if (fPesquisar(24, clientes, FiltroPesquisa{QStringLiteral("ClientesEParceiros"), 0}, QStringLiteral("Nome"),
                   QStringLiteral("Empresas"), 0, 1, 1)
        != mrOk)
        return;
    // The row has to be read here, before the guard closes the clients list.
    const int id = fInteiroCampo(clientes, "ID_Pessoa");
    EdID_Cliente->setText(QString::number(id));
    // Marks the code as processed, so leaving the field afterwards does not repeat the lookup.
    SetHint(LbID_Cliente, EdID_Cliente->text());
    pEmpresa(id, clientes->FieldByName(QStringLiteral("Nome"))->AsString(), fInteiroCampo(clientes, "Cliente"));
}

void TFrmPesquisaFuncionario::BtnOkClick()
{
    const ClientDataSet* ds = Lista();
    // With nothing to choose the dialog stays open, so this path returns mrOk only with at least
    // one row in the list.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    done(mrOk);
}

void TFrmPesquisaFuncionario::DBGridPesquisaDblClick()
{
    // Tests isHidden, which reports explicit hiding, to tell the modes apart: with the bottom bar
    // shown the double click confirms, with it hidden the click edits, provided the edit button is
    // shown and enabled.
    if (!PanelBotoes->isHidden())
        BtnOkClick();
    else if (!BtnEditar->isHidden() && BtnEditar->isEnabled())
        BtnEditarClick();
}

// Called from scope guards, so the context is cleared whether the maintenance returns or throws.
// Otherwise the company set for this call would still be there for the next one.
void TFrmPesquisaFuncionario::pRestauraCadastro()
{
    if (Field* marcador = DM1->CdsFuncionarios->FindField(QStringLiteral("Funcionario")))
        marcador->SetTag(0);
    DM1->CdsCli_Funcionarios->SetTag(0);
    DM1->CdsFuncionarios->Close();
    mainWindowState().LbPesquisarPor = {};
    pHabilitaEditar();
}

void TFrmPesquisaFuncionario::BtnIncluirClick()
{
    if (fEmpresa() <= 0)
        return;
    // Set up before the context is written, so nothing written below can outlast the call. The
    // company is the form's, as there may be no row to take it from.
    const auto fim = qScopeGuard([this] { pRestauraCadastro(); });
    mainWindowState().LbPesquisarPor = {fEmpresa(), EdNome_Empresa->text()};
    pManutencaoModulo(kModulo, acIncluir);
}

void TFrmPesquisaFuncionario::BtnEditarClick()
{
    ClientDataSet* ds = Lista();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const auto fim = qScopeGuard([this] { pRestauraCadastro(); });
    // The marker is a field of the clients' list, which may not have been
    // opened yet.
    pCamposModulo(DM1->CdsClientes);
    if (Field* marcador = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
        marcador->SetTag(fInteiroCampo(ds, "Cliente") == 1 ? 1 : 3);
    // Taken from the row and not from the form, because a search across companies has no company
    // chosen.
    mainWindowState().LbPesquisarPor = {fInteiroCampo(ds, "ID_Cliente"),
                                        ds->FieldByName(QStringLiteral("Nome_Cliente"))->AsString()};
    pManutencaoModulo(kModulo, acEditar);
}

} // namespace vemo

#include "moc_UPesquisaFuncionario.cpp"
