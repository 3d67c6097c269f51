/*
 * Maintains a three-level chart of accounts: a tree on the left, the chosen entry and the
 * connected company's own accounting code on the right. LbTreeClick loads the tree, and a
 * selection runs Tvex1Click, which takes the code from the node's text and opens that one row.
 * Including or editing locks the tree until pConfirmar or a cancel passes control to pVoltaArvore.
 * Work that reaches beyond the open row travels as a command in the hint of LbID, read by
 * BeforeApplyUpdates while pAplica sends both datasets. pHabilita has to run after a change of
 * state, since it derives the enabled controls from the datasets.
 */
#include "UCadPla_Contas.h"

#include "UFinanceiroRegras.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

// These captions are also the states of the tree's link: LbTreeClick compares the current text
// with them to decide what a click does.
const QString kCarregar = QStringLiteral("Carregar Plano de Contas");
const QString kExpandir = QStringLiteral("Expandir todos os Itens »");
const QString kRecolher = QStringLiteral("Recolher todos os Itens «");

QString fLinkTexto(const QString& texto)
{
    // The dummy href is what makes QLabel emit linkActivated. Escaping keeps characters such as &
    // or < in a caption from being read as markup.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped());
}

QString fTextoLink(const QLabel* l)
{
    // The label's own text is HTML, so the plain caption is read back from the hint, where
    // pTextoLink stored it.
    return Hint(l);
}

void pTextoLink(QLabel* l, const QString& texto)
{
    // Hint and visible text must be written together. Code that set only the text would leave the
    // link acting on its former state.
    SetHint(l, texto);
    l->setText(fLinkTexto(texto));
}

int fProfundidade(const QTreeWidgetItem* no)
{
    // Counts the ancestors: a group gives 0, a subgroup 1, an account 2, so the stored Nivel is
    // this plus one. A null node also gives 0, and callers that must tell it from a group test the
    // pointer first.
    int d = 0;
    for (const QTreeWidgetItem* p = no ? no->parent() : nullptr; p; p = p->parent())
        ++d;
    return d;
}

// The rights of module 23 for an operation on the entry.
ClientDataSet::Handler direito(qint16 operacao)
{
    // The operation is captured by value because the handler is kept by the dataset and runs after
    // this function has returned.
    return [operacao](ClientDataSet&) { fPermissao(1, 23, 0, nivModulo, operacao, true, true); };
}

} // namespace

// Datasets and data sources come before the controls that bind to them, and pHabilita comes last
// because it reads nearly all the widgets. No data is opened here; that waits for the first click
// on LbTree.
TFrmCadPla_Contas::TFrmCadPla_Contas(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadPla_Contas"));
    SetCaption(QStringLiteral("Plano de Contas"));

    CdsPla_Contas = new ClientDataSet(this);
    CdsPla_Contas->setObjectName(QStringLiteral("CdsPla_Contas"));
    CdsPla_Contas->SetProviderName(QStringLiteral("DspPla_Contas"));
    CdsPla_Contas->SetRemoteServer(DM1->DMPla_Contas);
    CdsPla_Contas->SetTag(23);
    pAdicionaCampos(*CdsPla_Contas, {{"ID_PlaConta", FieldType::Integer, 0, "ID"},
                                     {"Cod_PlaConta", FieldType::String, 7, "Código", false, false, true},
                                     {"Descricao", FieldType::String, 50, "Descrição", false, false, true},
                                     {"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                     {"Nivel", FieldType::SmallInt, 0, "Nível"},
                                     {"Tipo_PlaConta", FieldType::SmallInt, 0, "Tipo"}});
    pCamposAuditoria(*CdsPla_Contas);
    pCampoData(*CdsPla_Contas, "Dta_Cad");
    CdsPla_Contas->BeforeInsert = direito(opIncluir);
    CdsPla_Contas->BeforeEdit = direito(opAlterar);
    CdsPla_Contas->BeforeDelete = direito(opExcluir);
    // The hint of LbID serves as a mailbox for the server command. It is read when the apply runs,
    // so the command must be stored before pAplica is called; LbID itself is created further down.
    CdsPla_Contas->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = Hint(LbID); };
    DsPla_Contas = new DataSource(CdsPla_Contas, this);
    // Typing alone must not start an edit of the chart's row: the edit begins in the Editar
    // button, which also records the old description and locks the tree.
    DsPla_Contas->SetAutoEdit(false);

    CdsPla_ContasEmp = new ClientDataSet(this);
    CdsPla_ContasEmp->setObjectName(QStringLiteral("CdsPla_ContasEmp"));
    CdsPla_ContasEmp->SetProviderName(QStringLiteral("DspPla_ContasEmp"));
    CdsPla_ContasEmp->SetRemoteServer(DM1->DMPla_Contas);
    CdsPla_ContasEmp->SetTag(23);
    pAdicionaCampos(*CdsPla_ContasEmp, {{"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                        {"ID_PlaConta", FieldType::Integer, 0, "Plano de Contas"},
                                        {"Cod_PlaConta", FieldType::String, 15, "Contábil"}});
    // Supplies the two keys that the user does not type, the connected company and the entry's id.
    // Only the accounting code comes from the screen.
    CdsPla_ContasEmp->OnNewRecord = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
        // A new entry has no id yet: its code is kept under -1 until it has.
        const Field* id = CdsPla_Contas->FieldByName(QStringLiteral("ID_PlaConta"));
        ds.FieldByName(QStringLiteral("ID_PlaConta"))->SetAsInteger(id->IsNull() ? -1 : id->AsInteger());
    };
    DsPla_ContasEmp = new DataSource(CdsPla_ContasEmp, this);
    CdsTreeView = new ClientDataSet(this);
    CdsTreeView->setObjectName(QStringLiteral("CdsTreeView"));

    // The tree.
    auto* esquerda = MakeNamed<QWidget>(this, "PanelTree");
    LbTree = MakeLabel(esquerda, "LbTree", QString());
    LbTree->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    pTextoLink(LbTree, kCarregar);
    Tvex1 = MakeNamed<QTreeWidget>(esquerda, "Tvex1");
    Tvex1->setHeaderHidden(true);
    Tvex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tvex1->setMinimumWidth(380);
    // Mouse presses in an item view arrive at its viewport, so the filter has to sit there and not
    // on the tree itself.
    Tvex1->viewport()->installEventFilter(this);
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(10, 10, 4, 10);
    le->addWidget(LbTree);
    // Till the chart is loaded its buttons stay disabled: the user is told what opens it.
    LbCarregar = MakeLabel(esquerda, "LbCarregar",
                           QStringLiteral("Clique em \"Carregar Plano de Contas\" para ver, incluir, editar ou excluir"
                                          " as contas."));
    LbCarregar->setWordWrap(true);
    LbCarregar->setStyleSheet(QStringLiteral("color: grey"));
    le->addWidget(LbCarregar);
    le->addWidget(Tvex1, 1);
    ConnectGuarded(LbTree, &QLabel::linkActivated, this, [this] { LbTreeClick(); });
    // Rebuilding the tree or restoring its selection can change the selection several times. The
    // flag mutes those signals, and the code that set it calls Tvex1Click once at the end where a
    // reload is wanted.
    ConnectGuarded(Tvex1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_montando)
            Tvex1Click();
    });
    // Opening a single node by hand also turns the link into the collapse action. Before the first
    // load the link must go on offering to load, hence the test of m_carregado.
    ConnectGuarded(Tvex1, &QTreeWidget::itemExpanded, this, [this] {
        if (!m_montando && m_carregado)
            pTextoLink(LbTree, kRecolher);
    });
    ConnectGuarded(Tvex1, &QTreeWidget::itemCollapsed, this, [this] {
        if (!m_montando && m_carregado)
            pTextoLink(LbTree, kExpandir);
    });

    // The entry.
    auto* direita = MakeNamed<QWidget>(this, "PanelDados");
    auto* g = new QGridLayout(direita);
    g->setContentsMargins(6, 10, 10, 4);
    g->setVerticalSpacing(2);
    LbGrupoPla = MakeLabel(direita, "LbGrupoPla", QString());
    LbSubGrupoPla = MakeLabel(direita, "LbSubGrupoPla", QString());
    for (QLabel* l : {LbGrupoPla, LbSubGrupoPla}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    g->addWidget(LbGrupoPla, 0, 0, 1, 3);
    g->addWidget(LbSubGrupoPla, 1, 0, 1, 3);
    LbID = MakeLabel(direita, "LbID", QStringLiteral("ID"));
    g->addWidget(LbID, 2, 0);
    DBEdID_PlaConta = MakeNamed<DBEdit>(direita, "DBEdID_PlaConta");
    DBEdID_PlaConta->setDataSource(DsPla_Contas);
    DBEdID_PlaConta->setDataField(QStringLiteral("ID_PlaConta"));
    DBEdID_PlaConta->setReadOnly(true);
    SetReadOnlyLook(DBEdID_PlaConta, true);
    DBEdID_PlaConta->setMaximumWidth(80);
    g->addWidget(DBEdID_PlaConta, 3, 0);
    LbCod_PlaConta = MakeLabel(direita, "LbCod_PlaConta", QStringLiteral("Código"));
    g->addWidget(LbCod_PlaConta, 2, 1);
    DBEdCod_PlaConta = MakeNamed<DBEdit>(direita, "DBEdCod_PlaConta");
    DBEdCod_PlaConta->setDataSource(DsPla_Contas);
    DBEdCod_PlaConta->setDataField(QStringLiteral("Cod_PlaConta"));
    DBEdCod_PlaConta->setMaximumWidth(120);
    g->addWidget(DBEdCod_PlaConta, 3, 1);
    LbAlt_CodPlaConta = MakeLabel(direita, "LbAlt_CodPlaConta", QString());
    LbAlt_CodPlaConta->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The caption is the lock's state: pHabilita opens the code box of a saved entry only while
    // the link reads "Bloquear".
    pTextoLink(LbAlt_CodPlaConta, QStringLiteral("Desbloquear"));
    g->addWidget(LbAlt_CodPlaConta, 3, 2);
    ConnectGuarded(LbAlt_CodPlaConta, &QLabel::linkActivated, this, [this] { LbAlt_CodPlaContaClick(); });
    g->addWidget(MakeLabel(direita, "LbDescricao", QStringLiteral("Descrição")), 4, 0, 1, 3);
    DBEdDescricao = MakeNamed<DBEdit>(direita, "DBEdDescricao");
    DBEdDescricao->setDataSource(DsPla_Contas);
    DBEdDescricao->setDataField(QStringLiteral("Descricao"));
    g->addWidget(DBEdDescricao, 5, 0, 1, 3);
    DBRgpTipo_PlaConta = MakeNamed<DBRadioGroup>(direita, "DBRgpTipo_PlaConta");
    DBRgpTipo_PlaConta->setTitle(QStringLiteral("Tipo"));
    DBRgpTipo_PlaConta->SetItems({QStringLiteral("Despesa"), QStringLiteral("Receita"), QStringLiteral("Outro")},
                                 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    DBRgpTipo_PlaConta->SetColumns(3);
    DBRgpTipo_PlaConta->setDataSource(DsPla_Contas);
    DBRgpTipo_PlaConta->setDataField(QStringLiteral("Tipo_PlaConta"));
    g->addWidget(DBRgpTipo_PlaConta, 6, 0, 1, 2);
    DBCkbStatus = MakeNamed<DBCheckBox>(direita, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->setDataSource(DsPla_Contas);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    DBCkbStatus->SetReversed(true);
    g->addWidget(DBCkbStatus, 6, 2);
    auto* contabil = MakeNamed<QGroupBox>(direita, "GbCod_PlaContaContabil");
    contabil->setTitle(QStringLiteral("Código Plano de Contas"));
    auto* gc = new QGridLayout(contabil);
    LbCod_PlaContaContabil = MakeLabel(contabil, "LbCod_PlaContaContabil", QStringLiteral("Contábil"));
    DBEdCod_PlaContaContabil = MakeNamed<DBEdit>(contabil, "DBEdCod_PlaContaContabil");
    // This box edits the company's code of up to 15 characters in CdsPla_ContasEmp. The chart has
    // a field of the same name, Cod_PlaConta, but limited to 7 characters and held in the other
    // dataset.
    DBEdCod_PlaContaContabil->setDataSource(DsPla_ContasEmp);
    DBEdCod_PlaContaContabil->setDataField(QStringLiteral("Cod_PlaConta"));
    gc->addWidget(LbCod_PlaContaContabil, 0, 0);
    gc->addWidget(DBEdCod_PlaContaContabil, 1, 0);
    g->addWidget(contabil, 7, 0, 1, 3);
    g->addWidget(MakeLabel(direita, "LbUsu_Cad", QStringLiteral("Usuário")), 8, 0);
    g->addWidget(MakeLabel(direita, "LbDta_Cad", QStringLiteral("Cadastro")), 8, 1);
    EdUsu_Cad = MakeNamed<QLineEdit>(direita, "EdUsu_Cad");
    EdDta_Cad = MakeNamed<QLineEdit>(direita, "EdDta_Cad");
    for (QLineEdit* e : {EdUsu_Cad, EdDta_Cad}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    g->addWidget(EdUsu_Cad, 9, 0);
    g->addWidget(EdDta_Cad, 9, 1, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(10, 1);
    auto* botoes = new QHBoxLayout;
    BtnEdPla_Contas = MakeButton(direita, "BtnEdPla_Contas", QStringLiteral("&Editar"));
    BtnInPla_Contas = MakeButton(direita, "BtnInPla_Contas", QStringLiteral("&Incluir"));
    BtnExPla_Contas = MakeButton(direita, "BtnExPla_Contas", QStringLiteral("&Excluir"));
    BtnConfirmar = MakeButton(direita, "BtnConfirmar", QStringLiteral("&Confirmar"));
    // The shortcut letter is the "a" because Confirmar already takes Alt+C.
    BtnCancelar = MakeButton(direita, "BtnCancelar", QStringLiteral("C&ancelar"));
    for (QPushButton* b : {BtnInPla_Contas, BtnEdPla_Contas, BtnExPla_Contas, BtnConfirmar, BtnCancelar})
        botoes->addWidget(b);
    g->addLayout(botoes, 11, 0, 1, 3);
    ConnectGuarded(BtnInPla_Contas, &QPushButton::clicked, this, [this] { BtnInPla_ContasClick(); });
    ConnectGuarded(BtnEdPla_Contas, &QPushButton::clicked, this, [this] { BtnEdPla_ContasClick(); });
    ConnectGuarded(BtnExPla_Contas, &QPushButton::clicked, this, [this] { BtnExPla_ContasClick(); });
    // Both buttons share one handler, which tells them apart by the pointer passed.
    for (QPushButton* b : {BtnConfirmar, BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnConfirmarClick(b); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(esquerda, 1);
    layout->addWidget(direita, 1);
    resize(920, 560);
    pHabilita();
}

QTreeWidgetItem* TFrmCadPla_Contas::fNoSelecionado() const
{
    // Qt keeps a current item even after the selection is cleared. Checking isSelected as well
    // makes an empty selection return null, which the callers take as "include a group".
    QTreeWidgetItem* no = Tvex1->currentItem();
    return no && no->isSelected() ? no : nullptr;
}

QTreeWidgetItem* TFrmCadPla_Contas::fNo(const QString& sCodigo) const
{
    // Nodes hold no code of their own: it is cut out of the text according to the depth. Any text
    // put in a node must therefore come from fTextoNoPlano, or this search stops finding it. The
    // result is null when no node has the code.
    for (QTreeWidgetItemIterator it(Tvex1); *it; ++it) {
        if (fCodigoDoNo((*it)->text(0), fProfundidade(*it)) == sCodigo)
            return *it;
    }
    return nullptr;
}

// --- Loading ------------------------------------------------------------------------------

void TFrmCadPla_Contas::LbTreeClick()
{
    // The link goes from load to expand and then alternates between expand and collapse. Nothing
    // sets it back to load, so that branch succeeds once per form.
    const QString texto = fTextoLink(LbTree);
    if (texto == kCarregar) {
        CursorEspera espera;
        // A retry after a failed load finds this set already open and does not fetch the company's
        // rows again.
        if (!CdsPla_ContasEmp->Active()) {
            const int empresa = fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa");
            CdsPla_ContasEmp->Close();
            if (CdsPla_ContasEmp->params().isEmpty())
                CdsPla_ContasEmp->FetchParams();
            CdsPla_ContasEmp->params()[0].value = empresa;
            CdsPla_ContasEmp->Open();
            const QString mascara = fRetornaCampo(
                QStringLiteral("SELECT Masc_PlaContas FROM Emp_Cfg WHERE ID_Empresa = ") + QString::number(empresa),
                QStringLiteral("Masc_PlaContas"));
            SetHint(LbCod_PlaContaContabil, mascara);
            // A blank mask means the company has not set a format, and the field then keeps
            // accepting free text.
            if (!mascara.trimmed().isEmpty())
                CdsPla_ContasEmp->FieldByName(QStringLiteral("Cod_PlaConta"))->SetEditMask(mascara);
        }
        pMontaArvore();
        // The flag must be set before Tvex1Click, whose pHabilita uses it to enable Incluir and to
        // hide the instruction. It is set only after the tree is built, so an exception there
        // leaves the link on load and the user can try again.
        m_carregado = true;
        Tvex1->setFocus();
        Tvex1Click();
        pTextoLink(LbTree, kExpandir);
    } else if (texto == kExpandir) {
        pTextoLink(LbTree, kRecolher);
        // The link already shows its new state; the flag keeps the expansion handlers from
        // touching it during the bulk change.
        m_montando = true;
        Tvex1->expandAll();
        m_montando = false;
    } else {
        pTextoLink(LbTree, kExpandir);
        m_montando = true;
        Tvex1->collapseAll();
        m_montando = false;
        // Collapsing also closes the open entry, so pHabilita must follow to switch off Editar and
        // Excluir, which need a row.
        CdsPla_Contas->Close();
        pHabilita();
    }
    Tvex1->setFocus();
}

void TFrmCadPla_Contas::pMontaArvore()
{
    // The order by code puts each parent ahead of its children, because a prefix sorts before the
    // longer text: 01, 0101, 0101001, 0102, 02. The single pass below depends on it.
    pRetornaDataSetServer(CdsTreeView, QStringLiteral("SELECT ID_PlaConta,Cod_PlaConta,Descricao,Nivel \n"
                                                      "FROM  Pla_Contas ORDER BY Cod_PlaConta"));
    m_montando = true;
    // Runs on an exception too. If m_montando stayed true, the form would ignore every later
    // selection in the tree.
    const auto fim = qScopeGuard([this] {
        m_montando = false;
        Tvex1->setUpdatesEnabled(true);
        CdsTreeView->Close();
    });
    Tvex1->setUpdatesEnabled(false);
    // Destroys the existing nodes, so item pointers taken before this call are invalid and must be
    // looked up again with fNo.
    Tvex1->clear();
    QTreeWidgetItem* grupo = nullptr;
    QTreeWidgetItem* subgrupo = nullptr;
    for (CdsTreeView->First(); !CdsTreeView->Eof(); CdsTreeView->Next()) {
        const QString texto = fTextoNoPlano(CdsTreeView->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString(),
                                            CdsTreeView->FieldByName(QStringLiteral("Descricao"))->AsString());
        switch (CdsTreeView->FieldByName(QStringLiteral("Nivel"))->AsInteger()) {
        case 1:
            grupo = new QTreeWidgetItem(Tvex1, {texto});
            // A new group starts without a subgroup. Without this reset, an account of group 02
            // that lacks its subgroup would be hung under the last subgroup of group 01.
            subgrupo = nullptr;
            break;
        case 2:
            if (grupo)
                subgrupo = new QTreeWidgetItem(grupo, {texto});
            break;
        default:
            // Accounts, and any other level, need a subgroup to hang from; a row without one is
            // left out of the tree.
            if (subgrupo)
                new QTreeWidgetItem(subgrupo, {texto});
            break;
        }
    }
}

// --- The chosen node ----------------------------------------------------------------------

QString TFrmCadPla_Contas::fSelecionaNo()
{
    QTreeWidgetItem* no = fNoSelecionado();
    LbGrupoPla->clear();
    LbSubGrupoPla->clear();
    if (!no)
        return QString();
    const int profundidade = fProfundidade(no);
    const QString codigo = fCodigoDoNo(no->text(0), profundidade);
    // Depth counts from 0 and levels from 1, so a subgroup at depth 1 takes the mask of level 2.
    CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->SetEditMask(fMascaraPlano(profundidade + 1));
    const QString espaco = QStringLiteral("      ");
    switch (profundidade) {
    case 0:
        LbGrupoPla->setText(espaco + no->text(0));
        break;
    case 1:
        LbSubGrupoPla->setText(espaco + no->text(0));
        LbGrupoPla->setText(espaco + no->parent()->text(0));
        break;
    default:
        // Only nodes at depth 2 get here, as pMontaArvore builds nothing deeper, so both the
        // parent and the grandparent exist.
        LbSubGrupoPla->setText(espaco + no->parent()->text(0));
        LbGrupoPla->setText(espaco + no->parent()->parent()->text(0));
        break;
    }
    return codigo;
}

void TFrmCadPla_Contas::Tvex1Click()
{
    CursorEspera espera;
    EdUsu_Cad->clear();
    EdDta_Cad->clear();
    // Reopening the dataset would discard the edit in progress, so the record stays as it is until
    // it is confirmed or cancelled.
    if (CdsPla_Contas->Active() && CdsPla_Contas->IsEditing())
        return;
    const QString codigo = fSelecionaNo();
    // Keeps the code as it was when the node was chosen. pConfirmar compares the typed code with
    // it, a cancel goes back to it, and an inclusion uses it as the parent.
    m_selecionado = codigo;
    // The query's parameter changes in pAbreConta, so the dataset is closed first to make the next
    // Open fetch the new row. With no node chosen it simply stays closed.
    CdsPla_Contas->Close();
    if (!codigo.isEmpty())
        pAbreConta(codigo);
    pHabilita();
}

void TFrmCadPla_Contas::pAbreConta(const QString& sCodigo)
{
    if (CdsPla_Contas->params().isEmpty())
        CdsPla_Contas->FetchParams();
    // The code is the query's only parameter set here. The caller must have the dataset closed, as
    // Tvex1Click and BtnInPla_ContasClick make sure.
    CdsPla_Contas->params()[0].value = sCodigo;
    CdsPla_Contas->Open();
    if (CdsPla_Contas->IsEmpty()) {
        CdsPla_ContasEmp->SetFiltered(false);
        return;
    }
    // The company's set holds the codes of many entries; the filter narrows it to the open one, so
    // the accounting box shows the matching row.
    CdsPla_ContasEmp->SetFilter(
        QStringLiteral("ID_PlaConta = %1").arg(CdsPla_Contas->FieldByName(QStringLiteral("ID_PlaConta"))->AsInteger()));
    CdsPla_ContasEmp->SetFiltered(true);
    pMostraAuditoria(CdsPla_Contas, EdUsu_Cad, EdDta_Cad);
}

bool TFrmCadPla_Contas::eventFilter(QObject* watched, QEvent* event)
{
    // A press on an empty area of the tree leaves no node chosen.
    if (watched == Tvex1->viewport() && event->type() == QEvent::MouseButtonPress
        && !Tvex1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) && Tvex1->isEnabled()) {
        // Clearing the selection fires Tvex1Click, which closes the entry; Incluir then creates a
        // group instead of a child. The press is consumed so that the tree does not handle it as
        // well.
        Guard([this] { Tvex1->clearSelection(); });
        return true;
    }
    return FormBase::eventFilter(watched, event);
}

// --- Enabling -----------------------------------------------------------------------------

void TFrmCadPla_Contas::pHabilita()
{
    ClientDataSet* ds = CdsPla_Contas;
    const bool aberto = ds->Active();
    const bool linha = aberto && !ds->IsEmpty();
    const bool editando = aberto && ds->IsEditing();
    const bool incluindo = aberto && ds->State() == DataSetState::Insert;
    // This reads the enabled state that an earlier call left on LbTree, before the end of this
    // method updates it. After an edit the link must be enabled again first, as pVoltaArvore does,
    // or the three buttons would stay off.
    const bool arvore = LbTree->isEnabled() && !editando;
    BtnEdPla_Contas->setEnabled(arvore && linha);
    BtnExPla_Contas->setEnabled(arvore && linha);
    const QTreeWidgetItem* no = fNoSelecionado();
    // With no node chosen Incluir makes a group, on a group a subgroup, on a subgroup an account.
    // An account, at depth 2, can have no children.
    BtnInPla_Contas->setEnabled(arvore && m_carregado && (!no || fProfundidade(no) < 2));
    LbCarregar->setVisible(!m_carregado);
    const bool desativado = aberto && (linha || editando);
    DBCkbStatus->setEnabled(desativado && editando);
    LbAlt_CodPlaConta->setEnabled(linha && editando && !incluindo);
    pHabDBEdit(DBEdDescricao, editando);
    pHabDBEdit(DBEdCod_PlaContaContabil, editando);
    // A new entry's proposed code can be typed over at once; a saved one must first be unlocked
    // through the link.
    pHabDBEdit(DBEdCod_PlaConta, incluindo || (editando && fTextoLink(LbAlt_CodPlaConta) == QLatin1String("Bloquear")));
    // Only a new group offers a choice of kind, and the kind is fixed once the entry is saved.
    DBRgpTipo_PlaConta->setEnabled(incluindo && ds->FieldByName(QStringLiteral("Nivel"))->AsInteger() == 1);
    BtnConfirmar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    // Locking the tree during an edit keeps the selected node and m_selecionado unchanged until
    // the edit ends.
    Tvex1->setEnabled(!editando);
    LbTree->setEnabled(!editando);
    if (editando)
        DBEdDescricao->setFocus();
}

// --- Include, edit, delete ------------------------------------------------------------------

void TFrmCadPla_Contas::BtnInPla_ContasClick()
{
    QTreeWidgetItem* no = fNoSelecionado();
    // No node gives level 1, a group (depth 0) gives 2, a subgroup (depth 1) gives 3. An account
    // would give 4 and is turned away.
    const int nivel = no ? fProfundidade(no) + 2 : 1;
    if (nivel > 3)
        return;
    const QString pai = no ? m_selecionado : QString();
    QString ultimo;
    if (nivel == 1) {
        ultimo = fRetornaUltCodServer(QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE Nivel = 1"
                                                     " ORDER BY Cod_PlaConta DESC LIMIT 1"),
                                      QStringLiteral("Cod_PlaConta"));
    } else {
        // The prefix alone is not enough: for group 01, '01%' also matches the account 0101001, so
        // Nivel restricts the search to direct children. Codes of one level have the same length,
        // which makes the last one in text order also the highest number.
        ultimo = fRetornaUltCodServer(QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE Cod_PlaConta LIKE ")
                                          + QuotedStr(pai + u'%') + QStringLiteral(" AND Nivel = %1").arg(nivel)
                                          + QStringLiteral(" ORDER BY Cod_PlaConta DESC LIMIT 1"),
                                      QStringLiteral("Cod_PlaConta"));
    }
    const ProximoCodigo proximo = fProximoCodigoPlano(nivel, pai, ultimo);
    // Stops before the dataset is touched, so there is no half-made record to undo.
    if (!proximo.sErro.isEmpty())
        MsgBoxAbort(proximo.sErro);
    // A subgroup or an account takes the kind of its parent, a group the
    // kind chosen for it (expense to begin with).
    const int tipo = nivel > 1 && CdsPla_Contas->Active() && !CdsPla_Contas->IsEmpty()
                         ? CdsPla_Contas->FieldByName(QStringLiteral("Tipo_PlaConta"))->AsInteger()
                         : Tag(BtnInPla_Contas);
    // Append needs an open dataset. The value -1 is no code of the chart and serves to open it
    // without a row.
    if (!CdsPla_Contas->Active())
        pAbreConta(QStringLiteral("-1"));
    CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->SetEditMask(fMascaraPlano(nivel));
    // Append moves to a blank row, which is why the parent's kind was read into tipo beforehand.
    CdsPla_Contas->Append();
    CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->SetAsString(proximo.sCodigo);
    // Code and parent are remembered so that pConfirmar can tell an accepted proposal from a code
    // the user typed.
    m_codigoProposto = proximo.sCodigo;
    m_paiProposto = pai;
    CdsPla_Contas->FieldByName(QStringLiteral("Nivel"))->SetAsInteger(nivel);
    CdsPla_Contas->FieldByName(QStringLiteral("Tipo_PlaConta"))->SetAsInteger(tipo);
    CdsPla_Contas->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    CdsPla_Contas->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    // The company's code of the new entry: none yet.
    CdsPla_ContasEmp->SetFilter(QStringLiteral("ID_PlaConta = -1"));
    CdsPla_ContasEmp->SetFiltered(true);
    SetTag(this, 0);
    // A kind held in the tag serves one inclusion; the next group starts again from 0, "Despesa".
    SetTag(BtnInPla_Contas, 0);
    pHabilita();
}

void TFrmCadPla_Contas::BtnEdPla_ContasClick()
{
    if (!CdsPla_Contas->Active() || CdsPla_Contas->IsEmpty())
        return;
    CdsPla_Contas->Edit();
    // Trimmed like the value it is compared with in pConfirmar, so added blanks at the ends do not
    // count as a new name.
    m_descricao = CdsPla_Contas->FieldByName(QStringLiteral("Descricao"))->AsString().trimmed();
    SetTag(this, 1);
    pHabilita();
}

void TFrmCadPla_Contas::LbAlt_CodPlaContaClick()
{
    const bool bloqueado = fTextoLink(LbAlt_CodPlaConta) == QLatin1String("Desbloquear");
    // The caption must change before pHabilita, which reads it to open or close the code box. The
    // focus comes after, because pHabilita moves it to the description and a disabled box could
    // not take it.
    pTextoLink(LbAlt_CodPlaConta, bloqueado ? QStringLiteral("Bloquear") : QStringLiteral("Desbloquear"));
    pHabilita();
    if (bloqueado)
        DBEdCod_PlaConta->setFocus();
}

void TFrmCadPla_Contas::pAplica()
{
    // The command is cleared whether the apply succeeds or throws; otherwise the next apply would
    // send it a second time.
    const auto limpa = qScopeGuard([this] { SetHint(LbID, QString()); });
    QList<ClientDataSet*> conjuntos{CdsPla_Contas};
    // The company's codes go in the same apply as the entry, so a new entry and its accounting
    // code are submitted together.
    if (CdsPla_ContasEmp->Active())
        conjuntos << CdsPla_ContasEmp;
    pAplicaJuntos(conjuntos);
}

void TFrmCadPla_Contas::BtnExPla_ContasClick()
{
    QTreeWidgetItem* no = fNoSelecionado();
    if (!no || !CdsPla_Contas->Active() || CdsPla_Contas->IsEmpty())
        return;
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    // Also covers an exception raised by Delete itself, before pAplica has its own chance to clear
    // the command.
    const auto fim = qScopeGuard([this] {
        SetHint(LbID, QString());
        SetTag(BtnInPla_Contas, 0);
        pHabilita();
    });
    const int nivel = CdsPla_Contas->FieldByName(QStringLiteral("Nivel"))->AsInteger();
    // Groups and subgroups may have entries below them, so level and code go along as a command.
    // An account is the lowest level and its own row is enough.
    if (nivel < 3)
        SetHint(LbID, fComandoExcluiPlano(nivel, CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString()));
    CdsPla_Contas->Delete();
    try {
        pAplica();
    } catch (...) {
        // Brings the deleted row back locally when the server refuses, so that screen and tree
        // still agree; the error then goes on to the caller.
        CdsPla_Contas->CancelUpdates();
        throw;
    }
    // The company's codes of what went are gone with it.
    CdsPla_ContasEmp->Close();
    CdsPla_ContasEmp->Open();
    // Deleting the item removes its whole branch from the tree, which spares a rebuild.
    delete no;
    Tvex1->setFocus();
    // Qt moves the current item to another node without necessarily selecting it. Selecting it
    // lets fNoSelecionado see it and Tvex1Click open its entry.
    if (QTreeWidgetItem* atual = Tvex1->currentItem())
        atual->setSelected(true);
    Tvex1Click();
}

// --- Confirm and cancel ---------------------------------------------------------------------

void TFrmCadPla_Contas::BtnConfirmarClick(QPushButton* Sender)
{
    if (!CdsPla_Contas->Active() || !CdsPla_Contas->IsEditing())
        return;
    if (Sender == BtnCancelar) {
        // The edit must be over before pVoltaArvore, because Tvex1Click returns early while the
        // dataset is in edit. CancelUpdates then drops what was already posted but not applied.
        CdsPla_Contas->Cancel();
        CdsPla_Contas->CancelUpdates();
        if (CdsPla_ContasEmp->IsEditing())
            CdsPla_ContasEmp->Cancel();
        CdsPla_ContasEmp->CancelUpdates();
        pVoltaArvore(m_selecionado, false);
        return;
    }
    pConfirmar();
}

void TFrmCadPla_Contas::pConfirmar()
{
    ClientDataSet* ds = CdsPla_Contas;
    // A company code still being typed is posted first, so that the change of id below and the
    // apply include it.
    if (CdsPla_ContasEmp->IsEditing())
        CdsPla_ContasEmp->Post();
    pValidaCamposObrigatorios(ds);
    // Read now because Post takes the dataset out of the insert state, while the value is still
    // needed after the apply.
    const bool incluindo = ds->State() == DataSetState::Insert;
    const int nivel = ds->FieldByName(QStringLiteral("Nivel"))->AsInteger();
    const QString codigo = ds->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString().trimmed();
    const QString descricao = ds->FieldByName(QStringLiteral("Descricao"))->AsString().trimmed();
    const QString selecionado = m_selecionado;
    // The number of digits must fit the level: 2 for a group, 4 for a subgroup, 7 for an account.
    // A subgroup typed as 010 is refused here, before the prefixes are compared.
    if (fNivelPlano(codigo) != nivel) {
        DBEdCod_PlaConta->setFocus();
        MsgBoxAbort(QStringLiteral("Preencha o código completo: %1 dígitos.").arg(nivel == 1 ? 2 : nivel == 2 ? 4 : 7));
    }
    // The group (and for an account the subgroup) of a changed code must exist.
    const auto existe = [ds](const QString& c) {
        // A non-empty result means the code was found. The calls that pass a message ignore the
        // result and rely on the function to stop the save.
        return !fExisteCadastro(ds, QStringLiteral("Cod_PlaConta"), c, QStringLiteral("ID_PlaConta"), QString()).isEmpty();
    };
    const auto exige = [this](bool ok, const QString& mensagem) {
        if (!ok) {
            DBEdCod_PlaConta->setFocus();
            MsgBoxAbort(mensagem);
        }
    };
    const QString msgGrupo = QStringLiteral("O código do grupo de conta foi alterado, e ainda não existe esse novo código.");
    const QString msgSubgrupo =
        QStringLiteral("O código do subgrupo de conta foi alterado, e ainda não existe esse novo código.");
    const QString msgCadastrado = QStringLiteral("Plano de Conta já está cadastrado com o ID");
    QString comando;
    bool recarrega = false;
    if (nivel == 1 && !incluindo && codigo != selecionado) {
        fExisteCadastro(ds, QStringLiteral("Cod_PlaConta"), codigo, QStringLiteral("ID_PlaConta"),
                        QStringLiteral("Código do grupo de conta já está cadastrado com o ID"));
        // Entries below carry the group's code as their prefix, so the command takes both codes: a
        // change from 01 to 05 passes 01 and 05.
        comando = fComandoRecodificaPlano(1, selecionado, codigo);
    } else if (nivel == 2 && !incluindo) {
        if (codigo.left(2) != selecionado.left(2))
            exige(existe(codigo.left(2)), msgGrupo);
        // Moving 0101 to 0203 requires group 02 to exist and 0203 to be free, then passes both
        // codes in the command. Changing 0101 to 0102 skips the group test, as the first two
        // digits are equal.
        if (codigo.left(4) != selecionado.left(4)) {
            fExisteCadastro(ds, QStringLiteral("Cod_PlaConta"), codigo, QStringLiteral("ID_PlaConta"),
                            QStringLiteral("O código do subgrupo de conta já está cadastrado com o ID"));
            comando = fComandoRecodificaPlano(2, selecionado.left(4), codigo);
        }
    } else if (nivel == 3) {
        if (codigo.left(2) != selecionado.left(2))
            exige(existe(codigo.left(2)), msgGrupo);
        // For a new account selecionado is the parent's code, so a proposed 0102005 under 0102
        // passes without a query, while a typed 0103005 needs subgroup 0103. For a saved account a
        // change here means another parent, hence the rebuild.
        if (codigo.left(4) != selecionado.left(4)) {
            exige(existe(codigo.left(4)), msgSubgrupo);
            recarrega = true;
        }
        // An account's code is unique whenever it changes.
        if (!incluindo && codigo != selecionado) {
            fExisteCadastro(ds, QStringLiteral("Cod_PlaConta"), codigo, QStringLiteral("ID_PlaConta"), msgCadastrado);
            // The tree still shows the former code, so fNo could not find the node under the new
            // one; only a rebuild puts it right.
            recarrega = true;
        }
    }
    if (incluindo) {
        // The code left as proposed is drawn by the server as it saves the
        // entry (another user may take the proposed one first); a typed
        // one must be free.
        if (codigo == m_codigoProposto)
            comando = fComandoNovoPlano(nivel, m_paiProposto);
        else
            fExisteCadastro(ds, QStringLiteral("Cod_PlaConta"), codigo, QStringLiteral("ID_PlaConta"), msgCadastrado);
        fExisteCadastro(ds, QStringLiteral("Descricao"), descricao, QStringLiteral("ID_PlaConta"), msgCadastrado);
        // The id is obtained before posting so that the entry and its company row can be saved
        // with the same key in one apply.
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_PlaConta"));
        ds->FieldByName(QStringLiteral("ID_PlaConta"))->SetAsInteger(id);
        // The company's code typed for the new entry (shown under the id -1)
        // takes its id.
        while (!CdsPla_ContasEmp->IsEmpty()) {
            // Under the filter ID_PlaConta = -1, posting the new id drops the row from view. The
            // next one becomes the first, and the loop ends when none is left; without that filter
            // it would not end.
            CdsPla_ContasEmp->First();
            CdsPla_ContasEmp->Edit();
            CdsPla_ContasEmp->FieldByName(QStringLiteral("ID_PlaConta"))->SetAsInteger(id);
            CdsPla_ContasEmp->Post();
        }
        CdsPla_ContasEmp->SetFilter(QStringLiteral("ID_PlaConta = %1").arg(id));
    } else if (descricao != m_descricao) {
        // A name is unique in the chart, whatever the level.
        fExisteCadastro(ds, QStringLiteral("Descricao"), descricao, QStringLiteral("ID_PlaConta"), msgCadastrado);
    }
    // A change of name or status alone has no command, and the apply then carries an empty text.
    if (!comando.isEmpty())
        SetHint(LbID, comando);
    ds->Post();
    pAplica();
    // The code as stored (a new entry's drawn by the server).
    pVoltaArvore(ds->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString().trimmed(),
                 !comando.isEmpty() || recarrega || incluindo);
}

void TFrmCadPla_Contas::pVoltaArvore(const QString& sCodigo, bool bRecarrega)
{
    // Locks the code again, so that an unlock lasts for one edit only.
    pTextoLink(LbAlt_CodPlaConta, QStringLiteral("Desbloquear"));
    if (bRecarrega) {
        pMontaArvore();
    } else if (QTreeWidgetItem* no = fNo(sCodigo); no && CdsPla_Contas->Active() && !CdsPla_Contas->IsEmpty()) {
        // When the code has not changed, rewriting the node's text is enough, and the other
        // branches stay open as the user left them.
        no->setText(0, fTextoNoPlano(sCodigo, CdsPla_Contas->FieldByName(QStringLiteral("Descricao"))->AsString()));
    }
    Tvex1->sortItems(0, Qt::AscendingOrder);
    // Looked up again because a rebuild has destroyed the earlier nodes. It is null when a new
    // group is cancelled with nothing selected; the tree then stays without a selection and
    // Tvex1Click closes the entry.
    QTreeWidgetItem* no = fNo(sCodigo);
    m_montando = true;
    Tvex1->clearSelection();
    if (no) {
        // A rebuilt tree starts collapsed, so the ancestors are opened to bring the node into
        // view. The flag keeps this from changing the link's caption.
        for (QTreeWidgetItem* p = no->parent(); p; p = p->parent())
            p->setExpanded(true);
        Tvex1->setCurrentItem(no);
    }
    m_montando = false;
    // Must come before Tvex1Click: pHabilita takes the link's enabled state as a condition for the
    // buttons. The tree is enabled here too, since a disabled widget cannot receive the focus set
    // next.
    LbTree->setEnabled(true);
    Tvex1->setEnabled(true);
    Tvex1->setFocus();
    Tvex1Click();
}

// --- Closing ------------------------------------------------------------------------------

bool TFrmCadPla_Contas::FormCloseQuery()
{
    for (ClientDataSet* ds : {CdsPla_Contas, CdsPla_ContasEmp}) {
        // ChangeCount catches rows that were posted but not applied, which IsEditing alone would
        // miss. The question is put once, for the first dataset with something pending.
        if (ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0))
            return fVerificaAlteracoes(ds, false);
    }
    return true;
}

void TFrmCadPla_Contas::FormClose()
{
    for (ClientDataSet* ds : {CdsPla_Contas, CdsPla_ContasEmp}) {
        if (!ds->Active())
            continue;
        // An open edit is cancelled first, then the posted changes are dropped, so the datasets
        // close with nothing pending. What was not applied by this point is lost.
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
        ds->Close();
    }
    SetHint(LbID, QString());
}

} // namespace vemo

#include "moc_UCadPla_Contas.cpp"
