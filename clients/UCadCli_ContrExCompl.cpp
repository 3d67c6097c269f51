/*
 * Maintains the complementary exams of a commercial contract, with each exam's sale prices per
 * laboratory and its prepaid package. The exam row drives the rest: when the current exam changes,
 * pMudouExame closes both details and pAbreAba opens the one whose tab is showing. Every button
 * and field state comes from pHabBotoes, which reads the edit state of the three datasets and lets
 * one kind of edit run at a time. Changes go to the server as soon as they are confirmed.
 * DsCli_Contrato must point at the contract before the form is shown.
 */
#include "UCadCli_ContrExCompl.h"

#include "UCadCli_Contratos.h"
#include "UCliListas.h"
#include "UFornecedoresRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QBrush>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

// Index i means the same type in both arrays, so they must keep one order. The texts here are also
// the endings of field and control names.
const char* const kTipos[] = {"", "Adm", "Per", "Ret", "Mud", "Dem"};
const char* const kRotulosTipos[] = {"Valor Venda (Padrão)", "Admissional", "Periódico", "Retorno Trabalho",
                                     "Mudança Função", "Demissional"};

// Serves the laboratories as well as the exams. Active is tested first so that a closed detail
// simply counts as having no rows.
bool fTemExames(const ClientDataSet* ds)
{
    return ds->Active() && !ds->IsEmpty();
}

// Sends the pending changes of one dataset. If that fails they are dropped from the change log, so
// the grid goes back to what the server holds, and the exception goes on to the caller, skipping
// whatever it had left to do.
void pAplicaExCompl(ClientDataSet* ds)
{
    try {
        pAplicaJuntos({ds});
    } catch (...) {
        ds->CancelUpdates();
        throw;
    }
}

} // namespace

TFrmCadCli_ContrExCompl::TFrmCadCli_ContrExCompl(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_ContrExCompl"));
    SetCaption(QStringLiteral("Vemo® q5 - Exames Complementares - Contrato Comercial"));
    CdsCli_ContrExCompl = fDetalheContrato(this, "CdsCli_ContrExCompl", "DspCli_ContrExCompl");
    CdsCli_ExComplFor = fDetalheContrato(this, "CdsCli_ExComplFor", "DspCli_ExComplFor");
    CdsCli_ExComplPrePago = fDetalheContrato(this, "CdsCli_ExComplPrePago", "DspCli_ExComplPrePago");
    DsCli_ContrExCompl = new DataSource(CdsCli_ContrExCompl, this);
    DsCli_ExComplFor = new DataSource(CdsCli_ExComplFor, this);
    DsCli_ExComplPrePago = new DataSource(CdsCli_ExComplPrePago, this);
    // A saved contract's rows change under the contracts' right.
    for (ClientDataSet* d : {CdsCli_ContrExCompl, CdsCli_ExComplFor, CdsCli_ExComplPrePago}) {
        // The results of fPermissao are not used, so a refusal can stop the change only by an
        // exception. Hanging the check on the three events covers the buttons and typing in a
        // bound field alike.
        const auto direito = [](ClientDataSet&) {
            fPermissao(1, 24, 0, nivModulo, opAlterar, true, true);
            fPermissao(1, 24, 3, nivRecurso, opAlterar, true, true);
        };
        d->BeforeInsert = direito;
        d->BeforeEdit = direito;
        d->BeforeDelete = direito;
        // Entering or leaving edit mode in one of the three datasets refreshes the captions and
        // enabling, whichever control caused it.
        connect(d, &ClientDataSet::stateChanged, this, [this] { Guard([this] { pHabBotoes(); }); });
    }

    auto* layout = new QVBoxLayout(this);
    GbxExames = MakeNamed<QGroupBox>(this, "GbxExames");
    GbxExames->setTitle(QStringLiteral("Exame - "));
    auto* ge = new QGridLayout(GbxExames);
    DBGridExames = MakeNamed<DBGrid>(GbxExames, "DBGridExames");
    DBGridExames->setDataSource(DsCli_ContrExCompl);
    DBGridExames->SetReadOnly(true);
    DBGridExames->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridExames);
    ge->addWidget(DBGridExames, 0, 0, 12, 1);
    ge->setColumnStretch(0, 3);
    PaginaCadastro valores(GbxExames, ge);
    for (int i = 0; i < 6; ++i) {
        const QByteArray tipo = kTipos[i];
        // Position 0 is the default sale price and has its own field names. The others are built
        // from the type: i = 2 gives Vlr_ExComplPer and Cob_ExComplPer, on grid row 2 under the
        // label "Periódico".
        const QByteArray campo = i == 0 ? QByteArray("Vlr_Venda") : "Vlr_ExCompl" + tipo;
        const QByteArray cobre = i == 0 ? QByteArray("Cob_ExCompl") : "Cob_ExCompl" + tipo;
        DBEdVlr_Exame << valores.campo<DBEdit>(("LbVlr_Exame" + tipo).constData(), QString::fromUtf8(kRotulosTipos[i]),
                                               ("DBEdVlr_Exame" + tipo).constData(), DsCli_ContrExCompl,
                                               campo.constData(), i, 1);
        DBCkbCob_Exame << valores.caixa(("DBCkbCob_Exame" + tipo).constData(), QStringLiteral("Coberto"),
                                        DsCli_ContrExCompl, cobre.constData(), i, 2);
    }
    auto* botoesExame = new QHBoxLayout;
    BtnInExame = MakeButton(GbxExames, "BtnInExame", QStringLiteral("&Incluir"));
    BtnExExame = MakeButton(GbxExames, "BtnExExame", QStringLiteral("&Excluir"));
    botoesExame->addWidget(BtnInExame);
    botoesExame->addWidget(BtnExExame);
    botoesExame->addStretch(1);
    ge->addLayout(botoesExame, 12, 0, 1, 3);
    layout->addWidget(GbxExames, 3);

    PgcExame = MakeNamed<QTabWidget>(this, "PgcExame");
    PaginaCadastro labs(PgcExame, "TbsLaboratorios", QStringLiteral("Tabela de Venda por Laboratório"));
    TbsLaboratorios = labs.widget();
    DBGridLaboratorios = MakeNamed<DBGrid>(TbsLaboratorios, "DBGridLaboratorios");
    DBGridLaboratorios->setDataSource(DsCli_ExComplFor);
    DBGridLaboratorios->SetReadOnly(true);
    DBGridLaboratorios->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridLaboratorios);
    // The default laboratory's row in green.
    DBGridLaboratorios->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::BackgroundRole || !CdsCli_ExComplFor->Active())
            return {};
        // The default is stored in the exam row, not in the laboratory rows, so it is compared by
        // supplier ID.
        const int padrao = fInteiroCampo(CdsCli_ContrExCompl, "ID_ForPadrao");
        const Field* f = CdsCli_ExComplFor->FindField(QStringLiteral("ID_Fornecedor"));
        // Taken by row number, as the grid paints all its visible rows and not just the current
        // record.
        const QVariant id = f ? CdsCli_ExComplFor->valueAt(row, f->Index()) : QVariant();
        // Without padrao > 0, an exam with no default could match a row whose ID reads as 0. With
        // a default of 35, the row of supplier 35 turns green and the others return an empty
        // value, which keeps the normal colour.
        return padrao > 0 && id.toInt() == padrao ? QVariant(QBrush(QColor(144, 238, 144))) : QVariant();
    });
    labs.grade()->addWidget(DBGridLaboratorios, 0, 0, 12, 1);
    labs.grade()->setColumnStretch(0, 3);
    for (int i = 0; i < 6; ++i) {
        const QByteArray tipo = kTipos[i];
        const QByteArray campo = i == 0 ? QByteArray("Vlr_Venda") : "Vlr_ExCompl" + tipo;
        DBEdVlr_Laboratorio << labs.campo<DBEdit>(
            ("LbVlr_Laboratorio" + tipo).constData(),
            i == 0 ? QStringLiteral("Valor Venda Padrão - Fornecedor") : QString::fromUtf8(kRotulosTipos[i]),
            ("DBEdVlr_Laboratorio" + tipo).constData(), DsCli_ExComplFor, campo.constData(), i, 1);
    }
    auto* botoesLab = new QHBoxLayout;
    BtnInLaboratorio = MakeButton(TbsLaboratorios, "BtnInLaboratorio", QStringLiteral("&Incluir"));
    BtnExLaboratorio = MakeButton(TbsLaboratorios, "BtnExLaboratorio", QStringLiteral("&Excluir"));
    BtnPadrao = MakeButton(TbsLaboratorios, "BtnPadrao", QStringLiteral("Definir como Fornecedor Padrão"));
    for (QPushButton* b : {BtnInLaboratorio, BtnExLaboratorio, BtnPadrao})
        botoesLab->addWidget(b);
    botoesLab->addStretch(1);
    labs.grade()->addLayout(botoesLab, 12, 0, 1, 2);

    PaginaCadastro pacote(PgcExame, "TbsPacote", QStringLiteral("Configuração Pacote Pré-Pagos"));
    TbsPacote = pacote.widget();
    // The package's total is a field of the exam row, while the monthly quantity, validity and
    // counts are in the package's own row. This is why pPacote puts two datasets into edit and
    // saves them together.
    DBEdQtde_ExComplPrePago = pacote.campo<DBEdit>("LbQtde_ExComplPrePago", QStringLiteral("Quantidade Exames Pacote"),
                                                   "DBEdQtde_ExComplPrePago", DsCli_ContrExCompl,
                                                   "Qtde_ExComplPrePago", 0, 0);
    DBEdQtde_Mes = pacote.campo<DBEdit>("LbQtde_Mes", QStringLiteral("Quantidade Exames Mês"), "DBEdQtde_Mes",
                                        DsCli_ExComplPrePago, "Qtde_Mes", 0, 1);
    DBEdVigencia = pacote.campo<DBEdit>("LbVigencia", QStringLiteral("Vigência (Meses)"), "DBEdVigencia",
                                        DsCli_ExComplPrePago, "Vigencia", 0, 2);
    DBCkbAcumulaMes = pacote.caixa("DBCkbAcumulaMes", QStringLiteral("Acumula"), DsCli_ExComplPrePago, "AcumulaMes", 0, 3);
    DBEdQtde_RestMes = pacote.campo<DBEdit>("LbQtde_RestMes", QStringLiteral("Exames Restantes Mês"),
                                            "DBEdQtde_RestMes", DsCli_ExComplPrePago, "Qtde_RestMes", 1, 0);
    DBEdQtde_Realizado = pacote.campo<DBEdit>("LbQtde_Realizado", QStringLiteral("Total Exames já Realizados"),
                                              "DBEdQtde_Realizado", DsCli_ExComplPrePago, "Qtde_Realizado", 1, 1);
    pacote.rotulo("LbQtde_RestTotal", QStringLiteral("Total Exames Restantes"), 1, 2);
    EdQtde_RestTotal = pacote.controle<QLineEdit>("EdQtde_RestTotal", 1, 2);
    pacote.rotulo("LbUsu_CadPacote", QStringLiteral("Usuário"), 2, 0);
    EdUsu_CadPacote = pacote.controle<QLineEdit>("EdUsu_CadPacote", 2, 0);
    pacote.rotulo("LbDta_CadPacote", QStringLiteral("Cadastro"), 2, 1);
    EdDta_CadPacote = pacote.controle<QLineEdit>("EdDta_CadPacote", 2, 1);
    for (QLineEdit* e : {EdQtde_RestTotal, EdUsu_CadPacote, EdDta_CadPacote}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    // Locked here for good: pHabBotoes opens only the total, the monthly quantity and the
    // accumulate box.
    for (DBEdit* e : {DBEdVigencia, DBEdQtde_RestMes, DBEdQtde_Realizado})
        pHabDBEdit(e, false);
    auto* botoesPacote = new QHBoxLayout;
    BtnInPacote = MakeButton(TbsPacote, "BtnInPacote", QStringLiteral("&Incluir"));
    BtnCancelaPacote = MakeButton(TbsPacote, "BtnCancelaPacote", QStringLiteral("Cancelar"));
    botoesPacote->addWidget(BtnInPacote);
    botoesPacote->addWidget(BtnCancelaPacote);
    botoesPacote->addStretch(1);
    pacote.grade()->addLayout(botoesPacote, 6, 0, 1, 4);
    pacote.grade()->setRowStretch(7, 1);
    layout->addWidget(PgcExame, 2);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BtnFechar = MakeButton(this, "BtnFechar", QStringLiteral("&Fechar"));
    rodape->addWidget(BtnFechar);
    layout->addLayout(rodape);

    // One button with two jobs, chosen by the dataset's state at the click; pHabBotoes changes the
    // caption to match. The exclude button and the laboratory pair work the same way.
    ConnectGuarded(BtnInExame, &QPushButton::clicked, this, [this] {
        if (CdsCli_ContrExCompl->IsEditing())
            pConfirmaExame();
        else
            pIncluiExames();
    });
    ConnectGuarded(BtnExExame, &QPushButton::clicked, this, [this] {
        if (CdsCli_ContrExCompl->IsEditing())
            pCancelaExame();
        else
            pExcluiExames();
    });
    ConnectGuarded(BtnInLaboratorio, &QPushButton::clicked, this, [this] {
        if (CdsCli_ExComplFor->IsEditing()) {
            // Checked before Post, so a laboratory without its default price, which pAbreAba marks
            // as required, is still in edit and can be corrected.
            pValidaCamposObrigatorios(CdsCli_ExComplFor);
            CdsCli_ExComplFor->Post();
            pAplicaExCompl(CdsCli_ExComplFor);
            pHabBotoes();
        } else {
            pIncluiLaboratorios();
        }
    });
    ConnectGuarded(BtnExLaboratorio, &QPushButton::clicked, this, [this] {
        // No refresh is called here: leaving edit mode raises stateChanged, and that runs
        // pHabBotoes.
        if (CdsCli_ExComplFor->IsEditing())
            CdsCli_ExComplFor->Cancel();
        else
            pExcluiLaboratorios();
    });
    ConnectGuarded(BtnPadrao, &QPushButton::clicked, this, [this] { pAlternaPadrao(); });
    ConnectGuarded(BtnInPacote, &QPushButton::clicked, this, [this] { pPacote(); });
    ConnectGuarded(BtnCancelaPacote, &QPushButton::clicked, this, [this] { pCancelaPacote(); });
    ConnectGuarded(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    // Connected after both pages are built. QTabWidget also emits currentChanged when its first
    // page goes in, and pAbreAba would then ask for a contract that this constructor does not set.
    ConnectGuarded(PgcExame, &QTabWidget::currentChanged, this, [this] { pAbreAba(); });
    connect(CdsCli_ContrExCompl, &ClientDataSet::currentChanged, this, [this] { Guard([this] { pMudouExame(); }); });
    // Moving among laboratories refreshes the buttons because the caption of BtnPadrao depends on
    // whether the current one is the default.
    connect(CdsCli_ExComplFor, &ClientDataSet::currentChanged, this, [this] { Guard([this] { pHabBotoes(); }); });
    resize(980, 660);
}

ClientDataSet* TFrmCadCli_ContrExCompl::Contrato() const
{
    return DsCli_Contrato->DataSet();
}

// The -1 is the fallback for a contract without a usable ID; pAbreAba opens nothing for values of
// 0 or less.
int TFrmCadCli_ContrExCompl::fID_Contrato() const
{
    return fInteiroCampo(Contrato(), "ID_Contrato", -1);
}

// The fallback of -1 is a valid answer here, meaning no current exam, and pMudouExame compares it
// like an ID. It must stay different from the -2 used to force a reload.
int TFrmCadCli_ContrExCompl::fID_Exame() const
{
    return fInteiroCampo(CdsCli_ContrExCompl, "ID_Exame", -1);
}

void TFrmCadCli_ContrExCompl::FormShow()
{
    // Product searches price by the client's table (table 1 without one).
    DM1->CdsEmpConn->SetTag(CdsCli_Ad ? qMax(1, fInteiroCampo(CdsCli_Ad, "ID_TabPreco", 1)) : 1);
    pAbreDetalhe(CdsCli_ContrExCompl, {fID_Contrato()});
    pColunas(CdsCli_ContrExCompl, DBGridExames, {{"DscExame", "Descrição"}, {"ID_Exame", "ID"}});
    // fID_Exame gives an exam's ID or -1, so -2 differs from both and makes pMudouExame load the
    // details even when the contract has no exams or the same exam is current again.
    m_exameMostrado = -2;
    pMudouExame();
}

void TFrmCadCli_ContrExCompl::pMudouExame()
{
    // A package or laboratory row in edit would be lost if its dataset were closed below, so a
    // change of exam is ignored until that edit ends.
    if (fEditandoPacote() || CdsCli_ExComplFor->IsEditing())
        return;
    const int exame = fID_Exame();
    GbxExames->setTitle(QStringLiteral("Exame - ")
                        + (exame > 0 ? CdsCli_ContrExCompl->FieldByName(QStringLiteral("DscExame"))->AsString().trimmed()
                                     : QString()));
    // currentChanged may arrive with the same exam still current. With exam 12 shown, another 12
    // leaves the details open; 15 closes both, and only the one on the visible tab is opened
    // again.
    if (exame != m_exameMostrado) {
        m_exameMostrado = exame;
        CdsCli_ExComplFor->Close();
        CdsCli_ExComplPrePago->Close();
        pAbreAba();
    }
    pHabBotoes();
}

// Opens a detail on first need: the dataset of the visible tab, and only while it is closed.
// Coming back to a tab therefore costs no new query until pMudouExame has closed the details.
void TFrmCadCli_ContrExCompl::pAbreAba()
{
    if (fID_Contrato() <= 0)
        return;
    const QVariantList chave = {fID_Contrato(), fID_Exame()};
    if (PgcExame->currentWidget() == TbsLaboratorios && !CdsCli_ExComplFor->Active()) {
        pAbreDetalhe(CdsCli_ExComplFor, chave);
        pColunas(CdsCli_ExComplFor, DBGridLaboratorios,
                 {{"ID_Fornecedor", "ID"}, {"Nome_Fornecedor", "Nome"}, {"Vlr_Venda", "Valor Venda Padrão - Fornecedor"}});
        // Set after the opening, when the fields can be found, and ahead of the required-field
        // check made on Confirmar.
        if (Field* f = CdsCli_ExComplFor->FindField(QStringLiteral("Vlr_Venda")))
            f->SetRequired(true);
    } else if (PgcExame->currentWidget() == TbsPacote && !CdsCli_ExComplPrePago->Active()) {
        pAbreDetalhe(CdsCli_ExComplPrePago, chave);
        pMostraPacote();
    }
    pHabBotoes();
}

bool TFrmCadCli_ContrExCompl::fEditandoPacote() const
{
    return CdsCli_ExComplPrePago->Active() && CdsCli_ExComplPrePago->IsEditing();
}

void TFrmCadCli_ContrExCompl::pMostraPacote()
{
    ClientDataSet* p = CdsCli_ExComplPrePago;
    // A package being included counts as a row before it is posted, so the user and date boxes are
    // filled for it too.
    const bool linha = p->Active() && (!p->IsEmpty() || p->IsEditing());
    // Worked out from two datasets and not stored: a total of 50 on the exam and 12 done in the
    // package leave 38. Typing a new total does not refresh it; that waits for Confirmar or
    // Cancelar.
    EdQtde_RestTotal->setText(linha ? QString::number(fInteiroCampo(CdsCli_ContrExCompl, "Qtde_ExComplPrePago")
                                                      - fInteiroCampo(p, "Qtde_Realizado"))
                                    : QString());
    if (linha)
        pMostraAuditoria(p, EdUsu_CadPacote, EdDta_CadPacote);
    else {
        EdUsu_CadPacote->clear();
        EdDta_CadPacote->clear();
    }
}

// Sets all captions, enabling and locks from the current state, so it can be called at any moment
// and in any order, and repeated calls do no harm. Methods that change data call it last.
void TFrmCadCli_ContrExCompl::pHabBotoes()
{
    const bool exames = fTemExames(CdsCli_ContrExCompl);
    const bool editandoExame = CdsCli_ContrExCompl->IsEditing();
    const bool editandoLab = CdsCli_ExComplFor->Active() && CdsCli_ExComplFor->IsEditing();
    const bool editandoPacote = fEditandoPacote();
    // While a package is edited the exam row is in edit too. Without this freeze the exam's own
    // Confirmar would be open and could post the total apart from the package.
    const bool congelado = editandoLab || editandoPacote;
    // The exams: paired buttons while the exam row is being edited.
    BtnInExame->setText(editandoExame ? QStringLiteral("Confirmar") : QStringLiteral("&Incluir"));
    BtnExExame->setText(editandoExame ? QStringLiteral("Cancelar") : QStringLiteral("&Excluir"));
    BtnInExame->setEnabled(!congelado);
    BtnExExame->setEnabled(!congelado && (editandoExame || exames));
    DBGridExames->setEnabled(!congelado && !editandoExame);
    // The price fields are open while merely browsing, since there is no edit button: typing in
    // one starts the edit, and the buttons then become Confirmar and Cancelar.
    for (DBEdit* e : DBEdVlr_Exame)
        pHabDBEdit(e, exames && !congelado);
    for (DBCheckBox* c : DBCkbCob_Exame)
        c->setEnabled(exames && !congelado);
    // The laboratories.
    BtnInLaboratorio->setText(editandoLab ? QStringLiteral("Confirmar") : QStringLiteral("&Incluir"));
    BtnExLaboratorio->setText(editandoLab ? QStringLiteral("Cancelar") : QStringLiteral("&Excluir"));
    // An edit of the laboratory itself does not close this condition, because the same button must
    // then serve as Confirmar. The grid below adds that test, so the row cannot change under the
    // edit.
    const bool incluiLab = exames && !editandoExame && CdsCli_ExComplFor->Active() && !editandoPacote;
    BtnInLaboratorio->setEnabled(incluiLab);
    DBGridLaboratorios->setEnabled(incluiLab && !editandoLab);
    const bool labs = incluiLab && fTemExames(CdsCli_ExComplFor);
    // The second part keeps Cancelar available for a first laboratory still being inserted,
    // whatever the row count says.
    BtnExLaboratorio->setEnabled(labs || editandoLab);
    BtnPadrao->setEnabled(labs && !editandoLab);
    for (DBEdit* e : DBEdVlr_Laboratorio)
        pHabDBEdit(e, labs);
    const int padrao = fInteiroCampo(CdsCli_ContrExCompl, "ID_ForPadrao");
    BtnPadrao->setText(labs && padrao > 0 && fInteiroCampo(CdsCli_ExComplFor, "ID_Fornecedor") == padrao
                           ? QStringLiteral("Sem Fornecedor Padrão")
                           : QStringLiteral("Definir como Fornecedor Padrão"));
    // The green row depends on ID_ForPadrao in the exams' dataset, so a change there would not by
    // itself make this grid repaint.
    DBGridLaboratorios->viewport()->update();
    // The package.
    BtnInPacote->setText(editandoPacote ? QStringLiteral("Confirmar") : QStringLiteral("&Incluir"));
    // Needs the package dataset open, which happens when its tab is first shown for the exam.
    BtnInPacote->setEnabled(editandoPacote
                            || (exames && !editandoExame && !editandoLab && CdsCli_ExComplPrePago->Active()));
    BtnCancelaPacote->setEnabled(editandoPacote);
    for (DBEdit* e : {DBEdQtde_ExComplPrePago, DBEdQtde_Mes})
        pHabDBEdit(e, editandoPacote);
    DBCkbAcumulaMes->setEnabled(editandoPacote);
    // With AutoEdit off, a bound control cannot start changing the stored package; edits begin
    // only in pPacote, which takes the exam row along.
    DsCli_ExComplPrePago->SetAutoEdit(editandoPacote);
}

// --- Exams ---------------------------------------------------------------------------------------

void TFrmCadCli_ContrExCompl::pIncluiExames()
{
    ClientDataSet* produtos = DM1->CdsProdutos;
    ClientDataSet* tmp = DM1->CdsTmp;
    // Both datasets belong to the shared data module, so they are closed on every way out: a
    // cancelled search, an exception or the normal end.
    const auto fim = qScopeGuard([&] {
        tmp->Close();
        produtos->Close();
    });
    produtos->SetTag(4);
    if (fPesquisar(4, produtos, FiltroPesquisa{QStringLiteral("ExamesComplementares")}, QStringLiteral("Descrição"),
                   QStringLiteral("Exames Complementares"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* ex = CdsCli_ContrExCompl;
    int ultimo = 0;
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const int exame = fInteiroCampo(tmp, "ID_Produto");
        // An exam already in the contract is passed over, as is a row without a positive ID. If 7
        // and 9 are picked and 7 is there, only 9 is added.
        if (exame <= 0 || ex->Locate(QStringLiteral("ID_Exame"), exame))
            continue;
        ex->Append();
        ex->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
        ex->FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(exame);
        // Cut to 60 characters before it goes into DscExame.
        ex->FieldByName(QStringLiteral("DscExame"))
            ->SetAsString(tmp->FieldByName(QStringLiteral("Descricao"))->AsString().left(60));
        if (const Field* v = tmp->FindField(QStringLiteral("Vlr_Venda")))
            ex->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(v->Value());
        for (const char* t : kTipos)
            ex->FieldByName(QStringLiteral("Cob_ExCompl") + QString::fromLatin1(t))->SetAsInteger(1);
        for (const char* campo : {"Logis_EncMed", "Tipo_TabVenda", "Status"})
            ex->FieldByName(QString::fromLatin1(campo))->SetAsInteger(0);
        ex->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        ex->Post();
        ultimo = exame;
    }
    // Sent once for all the exams picked, so a failure cancels every row added in this call, not
    // just the one that caused it.
    pAplicaExCompl(ex);
    // ultimo is still 0 when every pick was already in the list, and the cursor is then left
    // alone.
    if (ultimo > 0)
        ex->Locate(QStringLiteral("ID_Exame"), ultimo);
    m_exameMostrado = -2;
    pMudouExame();
}

void TFrmCadCli_ContrExCompl::pConfirmaExame()
{
    CdsCli_ContrExCompl->Post();
    pAplicaExCompl(CdsCli_ContrExCompl);
    pHabBotoes();
}

void TFrmCadCli_ContrExCompl::pCancelaExame()
{
    CdsCli_ContrExCompl->Cancel();
    pHabBotoes();
}

void TFrmCadCli_ContrExCompl::pExcluiExames()
{
    ClientDataSet* ex = CdsCli_ContrExCompl;
    if (!fTemExames(ex))
        return;
    QList<Bookmark> linhas = DBGridExames->SelectedBookmarks();
    const int n = int(linhas.size());
    // The plural question needs two or more selected rows: 3 selected rows ask about "os 3
    // registros", while 0 or 1 ask about "este registro".
    if (!Confirma(n >= 2 ? QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?").arg(n)
                         : QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    CdsCli_ExComplFor->Close();
    CdsCli_ExComplPrePago->Close();
    // Runs even when the server refuses an exam halfway, so the details and buttons always match
    // the exam that ends up current.
    const auto fim = qScopeGuard([this] {
        m_exameMostrado = -2;
        pMudouExame();
    });
    // The IDs are gathered first because each deletion changes the rows that the bookmarks refer
    // to. With nothing selected the current exam is taken.
    QList<int> exames;
    if (linhas.isEmpty()) {
        exames << fID_Exame();
    } else {
        for (Bookmark b : linhas) {
            ex->GotoBookmark(b);
            exames << fID_Exame();
        }
    }
    DBGridExames->ClearSelection();
    // One by one: a refusal of the server (the PCMSO lists the exam) stops
    // there, the exams removed before it stay removed.
    for (int exame : exames) {
        if (!ex->Locate(QStringLiteral("ID_Exame"), exame))
            continue;
        ex->Delete();
        // Applied inside the loop, so the log holds one deletion at a time and a refusal brings
        // back just that exam.
        pAplicaExCompl(ex);
    }
}

// --- Laboratories --------------------------------------------------------------------------------

void TFrmCadCli_ContrExCompl::pIncluiLaboratorios()
{
    ClientDataSet* fornecedores = DM1->CdsFornecedores;
    ClientDataSet* tmp = DM1->CdsTmp;
    // The suppliers' dataset serves as a plain search of people.
    fornecedores->SetTag(0);
    // The tag and the two datasets are shared with the rest of the program. They are restored and
    // closed on every exit, so a cancelled search or a failed query does not leave the suppliers
    // in search mode.
    const auto fim = qScopeGuard([&] {
        fornecedores->SetTag(18);
        fornecedores->Close();
        tmp->Close();
    });
    if (fPesquisar(18, fornecedores, FiltroPesquisa{QStringLiteral("Laboratorios")}, QStringLiteral("Nome"),
                   QStringLiteral("Laboratórios e Credenciadas"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* labs = CdsCli_ExComplFor;
    ClientDataSet preco;
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const int fornecedor = fInteiroCampo(tmp, "ID_Pessoa");
        // Keeps one row per laboratory for the exam: a laboratory already listed is skipped and
        // keeps the prices it has.
        if (fornecedor <= 0 || labs->Locate(QStringLiteral("ID_Fornecedor"), fornecedor))
            continue;
        // The laboratory's own price of the exam, 0 when it has none.
        pRetornaDataSetServer(&preco, QStringLiteral("SELECT Vlr_Venda FROM For_Produtos WHERE ID_Empresa = %1"
                                                     " AND ID_Fornecedor = %2 AND ID_Produto = %3")
                                          .arg(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"))
                                          .arg(fornecedor)
                                          .arg(fID_Exame()));
        labs->Append();
        labs->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
        labs->FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(fID_Exame());
        labs->FieldByName(QStringLiteral("ID_Fornecedor"))->SetAsInteger(fornecedor);
        labs->FieldByName(QStringLiteral("Nome_Fornecedor"))
            ->SetAsString(tmp->FieldByName(QStringLiteral("Nome"))->AsString().left(60));
        const Field* v = preco.Active() && !preco.IsEmpty() ? preco.FieldByName(QStringLiteral("Vlr_Venda")) : nullptr;
        // A price row whose value is null is treated like no row. Vlr_Venda is required, so 0.0 is
        // stored instead of leaving it empty.
        labs->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(v && !v->IsNull() ? v->Value() : QVariant(0.0));
        labs->FieldByName(QStringLiteral("Tipo_TabVenda"))->SetAsInteger(1);
        labs->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        labs->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        labs->Post();
    }
    // One sending for all the new laboratories; if it fails, none of them stays in the grid.
    pAplicaExCompl(labs);
    pHabBotoes();
}

void TFrmCadCli_ContrExCompl::pExcluiLaboratorios()
{
    ClientDataSet* labs = CdsCli_ExComplFor;
    if (!fTemExames(labs))
        return;
    const QList<Bookmark> linhas = DBGridLaboratorios->SelectedBookmarks();
    const int n = int(linhas.size());
    if (!Confirma(n >= 2 ? QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?").arg(n)
                         : QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    QList<int> fornecedores;
    // A single selected row is handled as the current one, so the bookmarks are walked only from
    // two upwards.
    if (n < 2) {
        fornecedores << fInteiroCampo(labs, "ID_Fornecedor");
    } else {
        for (Bookmark b : linhas) {
            labs->GotoBookmark(b);
            fornecedores << fInteiroCampo(labs, "ID_Fornecedor");
        }
    }
    DBGridLaboratorios->ClearSelection();
    // The default laboratory removed: the exam has none.
    ClientDataSet* ex = CdsCli_ContrExCompl;
    // Saved before the laboratories go, so the exam no longer names a supplier whose row is being
    // removed. For a default of 35 and a selection of 20 and 35 the field is cleared; for 20 alone
    // it is kept.
    if (fornecedores.contains(fInteiroCampo(ex, "ID_ForPadrao"))) {
        ex->Edit();
        ex->FieldByName(QStringLiteral("ID_ForPadrao"))->Clear();
        ex->Post();
        pAplicaExCompl(ex);
    }
    for (int f : fornecedores) {
        if (labs->Locate(QStringLiteral("ID_Fornecedor"), f))
            labs->Delete();
    }
    // Unlike the exams, the deletions are collected and sent together, so a refusal brings back
    // all the laboratories of this call.
    pAplicaExCompl(labs);
    pHabBotoes();
}

void TFrmCadCli_ContrExCompl::pAlternaPadrao()
{
    ClientDataSet* ex = CdsCli_ContrExCompl;
    const int lab = fInteiroCampo(CdsCli_ExComplFor, "ID_Fornecedor");
    // No current laboratory means there is nothing to make the default, and the exam is not put
    // into edit.
    if (lab <= 0)
        return;
    ex->Edit();
    Field* padrao = ex->FieldByName(QStringLiteral("ID_ForPadrao"));
    // Works as a switch: with 35 as default, using it on 35 clears the field and using it on 40
    // stores 40. The null test keeps an empty field from being read as a number.
    if (!padrao->IsNull() && padrao->AsInteger() == lab)
        padrao->Clear();
    else
        padrao->SetAsInteger(lab);
    ex->Post();
    pAplicaExCompl(ex);
    pHabBotoes();
}

// --- Package -------------------------------------------------------------------------------------

void TFrmCadCli_ContrExCompl::pPacote()
{
    ClientDataSet* p = CdsCli_ExComplPrePago;
    ClientDataSet* ex = CdsCli_ContrExCompl;
    // The same button runs both halves. The first click falls through to the code below, which
    // starts a new package; the next one finds it in edit and saves it here.
    if (fEditandoPacote()) {
        // Checked before either row is posted, so after a refusal both are still in edit and the
        // quantities can be corrected. A missing validity counts as 12 months.
        const RecusaPacote r = fConfereQuantidades(fInteiroCampo(ex, "Qtde_ExComplPrePago"), fInteiroCampo(p, "Qtde_Mes"),
                                                   fInteiroCampo(p, "Vigencia", 12));
        // The focus moves to the refused field before the message, since nothing after MsgBoxAbort
        // is expected to run.
        if (r.campo != CampoPacote::Nenhum) {
            (r.campo == CampoPacote::Total ? DBEdQtde_ExComplPrePago : DBEdQtde_Mes)->setFocus();
            MsgBoxAbort(r.mensagem);
        }
        // Both rows must be posted before the sending, because a row still in edit is not yet
        // among the pending changes.
        p->Post();
        if (ex->IsEditing())
            ex->Post();
        // The package and the exam's total in one transaction.
        pAplicaJuntos({ex, p});
        // A new package's registration date is the database's: read the row
        // back so that the form shows it.
        if (m_pacoteNovo) {
            p->Close();
            pAbreDetalhe(p, {fID_Contrato(), fID_Exame()});
        }
        m_pacoteNovo = false;
        pMostraPacote();
        pHabBotoes();
        return;
    }
    // Read before pNovoPacote, which puts a new row in the dataset and would make this test
    // meaningless afterwards.
    const bool substitui = !p->IsEmpty();
    if (substitui
        && !Confirma(QStringLiteral("Informamos que essa opção irá zerar as informações do pacote atual e criará um "
                                    "novo. Deseja realmente zerar essas infomações e criar um novo pacote?")))
        return;
    // The current package, if any, is replaced by the new one on Confirmar.
    pNovoPacote(p);
    // Edit can fail, for one when BeforeEdit finds no right to alter. The new package row is then
    // dropped, so it is not left in edit without the exam row that holds its total.
    try {
        ex->Edit();
    } catch (...) {
        pDescartaLinha(p);
        throw;
    }
    // The old total belongs to the package being replaced. It is cleared only within the exam's
    // open edit, so Cancelar restores it.
    if (substitui)
        ex->FieldByName(QStringLiteral("Qtde_ExComplPrePago"))->Clear();
    p->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
    p->FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(fID_Exame());
    m_pacoteNovo = true;
    pMostraPacote();
    pHabBotoes();
    DBEdQtde_ExComplPrePago->setFocus();
}

void TFrmCadCli_ContrExCompl::pCancelaPacote()
{
    // The package replaced comes back.
    pDescartaLinha(CdsCli_ExComplPrePago);
    // Undoes the other half of pPacote: the exam row leaves edit and its previous total comes
    // back. It must precede pMostraPacote, which subtracts from that total.
    if (CdsCli_ContrExCompl->IsEditing())
        CdsCli_ContrExCompl->Cancel();
    m_pacoteNovo = false;
    pMostraPacote();
    pHabBotoes();
}

// --- Closing -------------------------------------------------------------------------------------

bool TFrmCadCli_ContrExCompl::FormCloseQuery()
{
    for (ClientDataSet* d : {CdsCli_ContrExCompl, CdsCli_ExComplFor, CdsCli_ExComplPrePago}) {
        // ChangeCount catches rows already posted but not yet sent, which IsEditing no longer
        // reports. The first dataset found in either state decides the answer.
        if (d->Active() && (d->IsEditing() || d->ChangeCount() > 0))
            return fVerificaAlteracoes(d, false);
    }
    return true;
}

void TFrmCadCli_ContrExCompl::FormClose()
{
    // The details go before the exams they depend on. A row still open is discarded first, so
    // Close has no unfinished edit to deal with.
    for (ClientDataSet* d : {CdsCli_ExComplPrePago, CdsCli_ExComplFor, CdsCli_ContrExCompl}) {
        pDescartaLinha(d);
        d->Close();
    }
}

} // namespace vemo

#include "moc_UCadCli_ContrExCompl.cpp"
