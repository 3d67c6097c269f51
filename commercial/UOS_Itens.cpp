/*
 * Two dialogs for service orders. The first edits one line of an order in the order's own dataset
 * and keeps the line's note in a dataset of its own. It reads the line's keys when shown, applies
 * the line and then the note on confirming, and drops whatever is left pending on closing. The
 * second loads the order items found for the client in IdCliente, which must be set before it is
 * shown, and hands back the selected rows as bookmarks. One combo box decides both its sort order
 * and the field that typed text searches.
 */
#include "UOS.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/rules/UOS.h"
#include "commercial/UPedidosCampos.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using orders::atribui;
using orders::inteiro;

// --- TFrmOS_Itens ---------------------------------------------------------------------------------

TFrmOS_Itens::TFrmOS_Itens(TFrmOS* OS)
    : TFrmLinhaCadastro("FrmOS_Itens", QStringLiteral("Vemo® q5 - Item da Ordens de Serviço"), OS), m_os(OS)
{
    DsLinha->setObjectName(QStringLiteral("DsOS_Itens"));
    // The dialog works on the order's own dataset, not on a copy: what is typed here changes the
    // row the order form holds, which is why FormClose has to discard unfinished changes.
    DsLinha->SetDataSet(OS->CdsOS_Itens);
    QGridLayout* g = GradeDados;
    // Each logical row takes two grid rows, the label at 2 * linha and its control just below.
    // Logical row 3, for example, fills grid rows 6 and 7.
    auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        g->addWidget(MakeLabel(PanelDados, nome, texto), 2 * linha, coluna, 1, colunas);
    };
    auto poe = [&](QWidget* w, int linha, int coluna, int colunas = 1) { g->addWidget(w, 2 * linha + 1, coluna, 1, colunas); };
    auto indice = [&](const char* nome, const char* campo, const QStringList& itens) {
        auto* c = MakeNamed<DBIndexComboBox>(PanelDados, nome);
        c->addItems(itens);
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    auto dataCampo = [&](const char* nome, const char* campo) {
        auto* d = MakeNamed<DBDataPicker>(PanelDados, nome);
        d->setDataSource(DsLinha);
        d->setDataField(QString::fromLatin1(campo));
        return d;
    };
    rotulo("LbDscProduto", QStringLiteral("Serviço"), 0, 0, 4);
    // A plain edit with no data binding. FormShow writes the description into it once, so it does
    // not follow later changes to the row.
    EdDscProduto = MakeNamed<QLineEdit>(PanelDados, "EdDscProduto");
    EdDscProduto->setReadOnly(true);
    pHabEdit(EdDscProduto, false);
    poe(EdDscProduto, 0, 0, 4);
    rotulo("LbQtde", QStringLiteral("Qtde"), 1, 0);
    DBEdQtde = MakeNamed<DBEdit>(PanelDados, "DBEdQtde");
    DBEdQtde->setDataSource(DsLinha);
    DBEdQtde->setDataField(QStringLiteral("Qtde"));
    poe(DBEdQtde, 1, 0);
    rotulo("LbID_Pedido", QStringLiteral("nº Pedido"), 1, 1);
    DBEdID_Pedido = MakeNamed<DBEdit>(PanelDados, "DBEdID_Pedido");
    DBEdID_Pedido->setDataSource(DsLinha);
    DBEdID_Pedido->setDataField(QStringLiteral("ID_Pedido"));
    poe(DBEdID_Pedido, 1, 1);
    rotulo("LbDta_Realizacao", QStringLiteral("Realização"), 1, 2);
    DtpDta_Realizacao = dataCampo("DtpDta_Realizacao", "Dta_Realizacao");
    poe(DtpDta_Realizacao, 1, 2);
    rotulo("LbDta_Validade", QStringLiteral("Validade"), 1, 3);
    DtpDta_Validade = dataCampo("DtpDta_Validade", "Dta_Validade");
    poe(DtpDta_Validade, 1, 3);
    rotulo("LbRenova", QStringLiteral("Renovação"), 2, 0, 2);
    CmbRenova = indice("CmbRenova", "Renova", fItensRenovaOS());
    poe(CmbRenova, 2, 0, 2);
    rotulo("LbStatus", QStringLiteral("Status"), 2, 2, 2);
    CmbStatus = indice("CmbStatus", "Status", fItensStatusItemOS());
    poe(CmbStatus, 2, 2, 2);
    rotulo("LbObs", QStringLiteral("Observação"), 3, 0, 4);
    CdsOS_ItensObs = new ClientDataSet(this);
    CdsOS_ItensObs->setObjectName(QStringLiteral("CdsOS_ItensObs"));
    CdsOS_ItensObs->SetProviderName(QStringLiteral("DspOS_ItensObs"));
    CdsOS_ItensObs->SetRemoteServer(DM1->DMComercial);
    // A new note copies its three keys from the line being edited. They are the same three that
    // FormShow passes as parameters, so the note is found again the next time the line opens.
    CdsOS_ItensObs->OnNewRecord = [this](ClientDataSet& d) {
        for (const char* c : {"ID_Empresa", "ID_OS", "ID_Item"})
            atribui(&d, c, fValorCampo(Item(), c));
    };
    // The order's check runs before the note enters insert or edit, so anything it raises comes
    // before the text changes. The Delete in pConfirmar is reached only from an editing note,
    // which has already passed this check.
    auto guarda = [this](ClientDataSet&) { m_os->pGuardaItem(); };
    CdsOS_ItensObs->BeforeInsert = guarda;
    CdsOS_ItensObs->BeforeEdit = guarda;
    DBMemoObs = MakeNamed<DBMemo>(PanelDados, "DBMemoObs");
    DBMemoObs->setDataSource(new DataSource(CdsOS_ItensObs, this));
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    poe(DBMemoObs, 3, 0, 4);
    // Grid row 7 is where poe put the memo (2 * 3 + 1). As the only row with a stretch, it takes
    // the extra height when the dialog grows.
    g->setRowStretch(7, 1);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    resize(640, 420);
}

// Fills the dialog from the current row, sets what may be edited, and opens the note. The row must
// already be positioned, or in insert state, when the dialog is shown.
void TFrmOS_Itens::FormShow()
{
    CursorEspera espera;
    ClientDataSet* item = Item();
    EdDscProduto->setText(fValorCampo(item, "DscProduto").toString());
    // Only a row that already exists has audit data to show. A row still being inserted gets the
    // new-record suffix in the caption instead.
    if (item->State() == DataSetState::Insert)
        SetCaption(Caption() + fSufixoNovoRegistro());
    else
        pMostraAuditoria(item, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    // This one flag governs every editing control below: the order's status must come before
    // osConcluido and the order must not be read only.
    const bool aberta = inteiro(m_os->OS(), "Status") < osConcluido && !m_os->SomenteLeitura();
    pHabDBEdit(DBEdQtde, aberta);
    // The order number asks for one more condition: Orig_Registro must be 1. On an open order with
    // an item of origin 2, the quantity can be edited and the order number cannot.
    pHabDBEdit(DBEdID_Pedido, aberta && inteiro(item, "Orig_Registro") == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{DtpDta_Realizacao, DtpDta_Validade, CmbRenova, CmbStatus})
        w->setEnabled(aberta);
    pHabDBMemo(DBMemoObs, aberta);
    // Follows the same flag, so the bound controls do not put the row of a finished or read-only
    // order into edit.
    DsLinha->SetAutoEdit(aberta);
    // The parameters must exist before ParamByName can fill them, and their values must be set
    // before Open, which selects the note by them. Fetching is skipped once the list is there.
    if (CdsOS_ItensObs->params().isEmpty())
        CdsOS_ItensObs->FetchParams();
    for (const char* c : {"ID_Empresa", "ID_OS", "ID_Item"})
        CdsOS_ItensObs->params().ParamByName(QString::fromLatin1(c)).value = fValorCampo(item, c);
    CdsOS_ItensObs->Open();
}

// Saves in two separate steps, the line first and then the note that carries its keys. If applying
// the line raises, the note is not touched. If applying the note raises, the line has already been
// applied.
void TFrmOS_Itens::pConfirmar()
{
    ClientDataSet* item = Item();
    // Post comes first so that the edit in progress is counted by ChangeCount. An unchanged line
    // is not sent at all.
    if (item->IsEditing())
        item->Post();
    if (item->ChangeCount() > 0)
        pAplicaJuntos({item});
    if (CdsOS_ItensObs->IsEditing()) {
        // A blank note is not stored. Cancel drops the typing; if a record is still there, it is
        // the earlier note and is deleted. Blanking a new note leaves the dataset empty, with
        // nothing to apply.
        if (CdsOS_ItensObs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty()) {
            CdsOS_ItensObs->Cancel();
            if (!CdsOS_ItensObs->IsEmpty())
                CdsOS_ItensObs->Delete();
        } else {
            CdsOS_ItensObs->Post();
        }
    }
    if (CdsOS_ItensObs->ChangeCount() > 0)
        pAplicaJuntos({CdsOS_ItensObs});
}

// Only the first dataset with unfinished work is put to fPodeFecharLinha, and its answer decides
// for both. The line is looked at before the note.
bool TFrmOS_Itens::FormCloseQuery()
{
    for (ClientDataSet* c : {Item(), CdsOS_ItensObs}) {
        if (c->Active() && (c->IsEditing() || c->ChangeCount() > 0))
            return fPodeFecharLinha(c);
    }
    return true;
}

// Discards pending work in both datasets but closes only the note's. The line's dataset belongs to
// the order, which goes on using it.
void TFrmOS_Itens::FormClose()
{
    for (ClientDataSet* c : {Item(), CdsOS_ItensObs})
        pDescartaLinha(c);
    CdsOS_ItensObs->Close();
}

// --- TFrmPesquisaSQL ------------------------------------------------------------------------------

TFrmPesquisaSQL::TFrmPesquisaSQL(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaSQL"));
    SetCaption(QStringLiteral("Vemo® q5 - Pesquisa - Pedidos sem Ordem de Serviço"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(MakeLabel(this, "LbPesquisarPor", QStringLiteral("Pesquisar por")));
    CmbPesquisarPor = MakeNamed<QComboBox>(this, "CmbPesquisarPor");
    // The positions matter: pOrdena and the search box both test for index 1, the order number,
    // and treat the other entry as the description.
    CmbPesquisarPor->addItems({QStringLiteral("Descrição do Serviço"), QStringLiteral("Número do Pedido")});
    topo->addWidget(CmbPesquisarPor);
    EdPesquisa = MakeNamed<QLineEdit>(this, "EdPesquisa");
    topo->addWidget(EdPesquisa, 1);
    v->addLayout(topo);
    CdsPed_ItensSemOS = new ClientDataSet(this);
    CdsPed_ItensSemOS->setObjectName(QStringLiteral("CdsPed_ItensSemOS"));
    DBGridPesquisa = MakeNamed<DBGrid>(this, "DBGridPesquisa");
    DBGridPesquisa->SetReadOnly(true);
    DBGridPesquisa->SetMultiSelect(true);
    DBGridPesquisa->setDataSource(new DataSource(CdsPed_ItensSemOS, this));
    // Lets eventFilter see the grid's key presses before the grid does.
    DBGridPesquisa->installEventFilter(this);
    v->addWidget(DBGridPesquisa, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The activated signal comes only from a choice by the user. The setCurrentIndex(0) in
    // FormShow does not fire it, so FormShow calls pOrdena itself.
    connect(CmbPesquisarPor, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pOrdena(); }); });
    connect(EdPesquisa, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Guard([this, texto] {
            if (!CdsPed_ItensSemOS->Active() || CdsPed_ItensSemOS->IsEmpty() || texto.isEmpty())
                return;
            // The value must match the field the list is sorted by: a number for ID_Pedido, text
            // for Dsc_Produto. "123" is searched as 123; text that is not a whole number becomes
            // 0.
            if (CmbPesquisarPor->currentIndex() == 1)
                CdsPed_ItensSemOS->FindNearest({texto.toInt()});
            else
                CdsPed_ItensSemOS->FindNearest({texto});
        });
    });
    // A double click confirms just as BtnOk does, with the same condition that the list has rows.
    connect(DBGridPesquisa, &QAbstractItemView::doubleClicked, this, [this] {
        if (CdsPed_ItensSemOS->Active() && !CdsPed_ItensSemOS->IsEmpty())
            done(mrOk);
    });
    resize(760, 480);
}

// Loads the list afresh each time, for the connected company and the client in IdCliente, then
// sorts it by description.
void TFrmPesquisaSQL::FormShow()
{
    CursorEspera espera;
    Params filtro;
    filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, inteiro(DM1->CdsEmpConn, "ID_Empresa"));
    filtro.add(QStringLiteral("ID_Cliente"), FieldType::Integer, IdCliente);
    // The rows come straight from the server call's decoded reply; this dataset has no provider
    // set, so it serves as a local list for choosing.
    CdsPed_ItensSemOS->SetData(TDMComercialClient(DM1->SQLConn).fPesq_Pedidos(filtro, 11).decode());
    const QList<std::pair<const char*, QString>> colunas = {{"Dsc_Produto", QStringLiteral("Descrição")},
                                                            {"ID_Produto", QStringLiteral("ID")},
                                                            {"ID_Pedido", QStringLiteral("nº Pedido")},
                                                            {"Qtde", QStringLiteral("Quantidade")}};
    QStringList nomes, titulos;
    for (const auto& [c, t] : colunas) {
        nomes << QString::fromLatin1(c);
        titulos << t;
    }
    DBGridPesquisa->SetColumns(nomes, titulos);
    CmbPesquisarPor->setCurrentIndex(0);
    pOrdena();
    // With an empty list there is nothing to confirm, so only cancelling remains.
    BtnOk->setEnabled(!CdsPed_ItensSemOS->IsEmpty());
}

// The index field is also the one FindNearest searches, so this must run whenever the combo box
// changes, or typed values would be compared with the wrong field.
void TFrmPesquisaSQL::pOrdena()
{
    CdsPed_ItensSemOS->SetIndexFieldNames(CmbPesquisarPor->currentIndex() == 1 ? QStringLiteral("ID_Pedido")
                                                                                : QStringLiteral("Dsc_Produto"));
}

// The bookmarks refer to rows of CdsPed_ItensSemOS, a child of this dialog, so they must be
// resolved against that dataset while the dialog still exists.
QList<Bookmark> TFrmPesquisaSQL::Escolhidos() const
{
    return DBGridPesquisa->SelectedBookmarks();
}

// Returning true swallows the key. Ctrl+Delete is stopped here so that the grid does not act on
// it, and Ctrl+C copies the grid when there are rows. The modifier is tested as a bit, so
// Ctrl+Shift+C counts too. Everything else goes on to the base class.
bool TFrmPesquisaSQL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridPesquisa && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & Qt::ControlModifier) {
            if (k->key() == Qt::Key_Delete)
                return true;
            if (k->key() == Qt::Key_C && CdsPed_ItensSemOS->Active() && !CdsPed_ItensSemOS->IsEmpty()) {
                Guard([this] {
                    MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
                    pCopiaGridClipboard(DBGridPesquisa, true);
                });
                return true;
            }
        }
    }
    return FormBase::eventFilter(watched, event);
}

} // namespace vemo
