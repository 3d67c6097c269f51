/*
 * Edits the sale prices that one contract has for each accredited clinic: a read-only grid picks
 * the clinic and six bound fields beside it hold its values. The opener must set DsCli_Contrato
 * before the form is shown, because the contract number read from it opens the list and keys new
 * rows. Clinics come in through a people search and are applied to the server at once, while typed
 * prices are confirmed row by row. The dataset's editing state drives the two main buttons, which
 * turn into Confirmar and Cancelar while a row is open.
 */
#include "UCadCli_ExMedFor.h"

#include "UCadCli_Contratos.h"
#include "UCliListas.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

TFrmCadCli_ExMedFor::TFrmCadCli_ExMedFor(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_ExMedFor"));
    SetCaption(QStringLiteral("Vemo® q5 - Tabela de Venda - Exames Médicos por Credenciada"));
    CdsCli_ExMedFor = fDetalheContrato(this, "CdsCli_ExMedFor", "DspCli_ExMedFor");
    DsCli_ExMedFor = new DataSource(CdsCli_ExMedFor, this);
    // A saved contract's rows change under the contracts' right.
    const auto direito = [](ClientDataSet&) {
        fPermissao(1, 24, 0, nivModulo, opAlterar, true, true);
        fPermissao(1, 24, 3, nivRecurso, opAlterar, true, true);
    };
    // The check also runs for rows changed from code, so each Append in pIncluiCredenciadas passes
    // through it too.
    CdsCli_ExMedFor->BeforeInsert = direito;
    CdsCli_ExMedFor->BeforeEdit = direito;
    CdsCli_ExMedFor->BeforeDelete = direito;
    // The captions depend on the dataset's state and current row, so typing in a price field or
    // moving in the grid must refresh them, not just button clicks.
    connect(CdsCli_ExMedFor, &ClientDataSet::stateChanged, this, [this] { Guard([this] { pHabBotoes(); }); });
    connect(CdsCli_ExMedFor, &ClientDataSet::currentChanged, this, [this] { Guard([this] { pHabBotoes(); }); });

    auto* layout = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    DBGridCredenciadas = MakeNamed<DBGrid>(this, "DBGridCredenciadas");
    DBGridCredenciadas->setDataSource(DsCli_ExMedFor);
    // Prices are typed in the fields at the right, which share this data source and so follow the
    // grid's current row.
    DBGridCredenciadas->SetReadOnly(true);
    DBGridCredenciadas->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridCredenciadas);
    grade->addWidget(DBGridCredenciadas, 0, 0, 12, 1);
    grade->setColumnStretch(0, 3);
    auto* painel = MakeNamed<QWidget>(this, "PanelValores");
    auto* gv = new QGridLayout(painel);
    gv->setVerticalSpacing(2);
    PaginaCadastro valores(painel, gv);
    const struct {
        const char* campo;
        const char* rotulo;
    } campos[] = {{"Vlr_Venda", "Valor Venda (Padrão)"}, {"Vlr_ExMedAdm", "Admissional"},
                  {"Vlr_ExMedPer", "Periódico"},         {"Vlr_ExMedRet", "Retorno Trabalho"},
                  {"Vlr_ExMedMud", "Mudança Função"},    {"Vlr_ExMedDem", "Demissional"}};
    int linha = 0;
    for (const auto& c : campos) {
        const QByteArray nome = QByteArray("DBEd") + c.campo;
        const QByteArray rotulo = QByteArray("Lb") + c.campo;
        DBEdVlr << valores.campo<DBEdit>(rotulo.constData(), QString::fromUtf8(c.rotulo), nome.constData(),
                                         DsCli_ExMedFor, c.campo, linha++, 0);
    }
    DBEdVlr.first()->setToolTip(QStringLiteral("Valor Venda Padrão - Fornecedor"));
    // Each field takes two grid rows, label and edit. With six fields linha ends at 6, so row 12
    // gets the spare height and the fields stay packed at the top.
    gv->setRowStretch(2 * linha, 1);
    grade->addWidget(painel, 0, 1, 12, 1);
    layout->addLayout(grade, 1);
    auto* botoes = new QHBoxLayout;
    BtnIncluir = MakeButton(this, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnExcluir = MakeButton(this, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnFechar = MakeButton(this, "BtnFechar", QStringLiteral("&Fechar"));
    botoes->addWidget(BtnIncluir);
    botoes->addWidget(BtnExcluir);
    botoes->addStretch(1);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);

    // The same button confirms an open row or starts the search, by the same editing test that
    // sets its caption in pHabBotoes.
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] {
        if (CdsCli_ExMedFor->IsEditing())
            pConfirmaLinha(CdsCli_ExMedFor);
        else
            pIncluiCredenciadas();
        pHabBotoes();
    });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] {
        if (CdsCli_ExMedFor->IsEditing())
            CdsCli_ExMedFor->Cancel();
        else
            pExcluiCredenciadas();
        pHabBotoes();
    });
    ConnectGuarded(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    resize(860, 480);
}

int TFrmCadCli_ExMedFor::fID_Contrato() const
{
    return fInteiroCampo(DsCli_Contrato->DataSet(), "ID_Contrato", -1);
}

void TFrmCadCli_ExMedFor::FormShow()
{
    pAbreDetalhe(CdsCli_ExMedFor, {fID_Contrato()});
    pColunas(CdsCli_ExMedFor, DBGridCredenciadas, {{"Nome_Fornecedor", "Nome"}, {"ID_Fornecedor", "ID"}});
    pHabBotoes();
}

// Active() is tested first, so a closed dataset counts as neither editing nor having rows. The
// second button stays enabled during an edit even with an empty list, since it is then the way to
// cancel.
void TFrmCadCli_ExMedFor::pHabBotoes()
{
    const bool editando = CdsCli_ExMedFor->Active() && CdsCli_ExMedFor->IsEditing();
    const bool linhas = CdsCli_ExMedFor->Active() && !CdsCli_ExMedFor->IsEmpty();
    BtnIncluir->setText(editando ? QStringLiteral("Confirmar") : QStringLiteral("&Incluir"));
    BtnExcluir->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("&Excluir"));
    BtnExcluir->setEnabled(editando || linhas);
    for (DBEdit* e : DBEdVlr)
        e->setEnabled(linhas);
}

void TFrmCadCli_ExMedFor::pIncluiCredenciadas()
{
    ClientDataSet* parceiros = DM1->CdsParceiros;
    ClientDataSet* tmp = DM1->CdsTmp;
    // The partners' dataset serves as a plain search of people.
    parceiros->SetTag(0);
    // The partners' dataset is shared through DM1, so its tag goes back to 19 on every way out: a
    // cancelled search, an early return or an exception. CdsTmp is closed only here because the
    // loop below still reads the chosen clinics from it.
    const auto fim = qScopeGuard([&] {
        parceiros->SetTag(19);
        parceiros->Close();
        tmp->Close();
    });
    if (fPesquisar(19, parceiros, FiltroPesquisa{QStringLiteral("Credenciadas")}, QStringLiteral("Nome"),
                   QStringLiteral("Credenciadas"), 0, 1, 0)
        != mrOk)
        return;
    // The list lands on the clinic current in the search, the one whose
    // values the user goes on to type.
    const int atual = fInteiroCampo(parceiros, "ID_Pessoa");
    ClientDataSet* lista = CdsCli_ExMedFor;
    const auto posiciona = [lista, atual] {
        if (atual > 0)
            lista->Locate(QStringLiteral("ID_Fornecedor"), atual);
    };
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        // A clinic already listed is skipped, so choosing it again keeps its prices. With clinic 5
        // listed and 5 and 9 chosen, only 9 is appended.
        const int credenciada = fInteiroCampo(tmp, "ID_Pessoa");
        if (credenciada <= 0 || lista->Locate(QStringLiteral("ID_Fornecedor"), credenciada))
            continue;
        lista->Append();
        lista->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
        lista->FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(credenciada);
        lista->FieldByName(QStringLiteral("Nome_Fornecedor"))
            ->SetAsString(tmp->FieldByName(QStringLiteral("Nome"))->AsString().left(60));
        // The standard price starts at zero, to be typed afterwards; the five per-exam prices are
        // not set here.
        lista->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(0.0);
        lista->FieldByName(QStringLiteral("Tipo_TabVenda"))->SetAsInteger(1);
        lista->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        lista->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        lista->Post();
    }
    // Nothing was appended, for instance when every chosen clinic was already listed, so the
    // server call and the reload are spared.
    if (lista->ChangeCount() == 0) {
        posiciona();
        return;
    }
    // If the apply fails, the appended rows are dropped so that the list does not show clinics
    // that were not saved, and the error goes on to the caller.
    try {
        pAplicaJuntos({lista});
    } catch (...) {
        lista->CancelUpdates();
        throw;
    }
    // The list is read again after the apply, so the columns are set anew and the clinic is
    // located last, once the reopened rows are there.
    pAbreDetalhe(lista, {fID_Contrato()});
    pColunas(lista, DBGridCredenciadas, {{"Nome_Fornecedor", "Nome"}, {"ID_Fornecedor", "ID"}});
    posiciona();
}

void TFrmCadCli_ExMedFor::pExcluiCredenciadas()
{
    pExcluiSelecionados(CdsCli_ExMedFor, DBGridCredenciadas, true);
}

bool TFrmCadCli_ExMedFor::FormCloseQuery()
{
    return fPodeFecharLinha(CdsCli_ExMedFor);
}

// A row still open is discarded before the dataset closes; the next FormShow opens the list again.
void TFrmCadCli_ExMedFor::FormClose()
{
    pDescartaLinha(CdsCli_ExMedFor);
    CdsCli_ExMedFor->Close();
}

} // namespace vemo

#include "moc_UCadCli_ExMedFor.cpp"
