/*
 * Edits one slip row and its exam rows, held in two client datasets and sent to the server
 * together. The constructor creates the datasets and then the controls bound to them, and FormShow
 * loads what belongs to the current slip. Confirmar, printing and the exam buttons reach the
 * server through pGravarGuia or an exam apply of their own. The tag of LbStatus holds the status
 * last taken as settled, and the conclusion check and the exam marks compare against it. On
 * closing, leftover changes are dropped, and m_nova with m_resultado decides whether the slip
 * itself is removed.
 */
#include "UGuia_Enc.h"

#include "UGuiaEncRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/remote/ServerProxy.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

// Both numbers go to fPermissao, from the exam dataset's handlers and from BtnInExamesClick, so
// the two places ask for the same right.
constexpr qint16 kMenuGuia = 4;
constexpr qint16 kModuloGuia = 321;

// The attendances' server data module: a new slip cancelled.
class TDMAtendimentosGuia : public remote::ServerProxy {
public:
    // The name selects the module on the server side, so it has to match the one registered there.
    explicit TDMAtendimentosGuia(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAtendimentos")) { }
    // FormClose refreshes the slip list only when this returns true.
    bool pDescartaGuiaNova(qint32 iID_GuiaEnc) { return call<bool>("pDescartaGuiaNova", iID_GuiaEnc); }
};

// A null field gives an empty text, which lets the result go straight into an edit.
QString textoGuia(const ClientDataSet* Cds, const char* sCampo)
{
    const QVariant v = fValorCampo(Cds, sCampo);
    return v.isNull() ? QString() : v.toString();
}

// These edits are bound to no dataset: the opener or FormShow writes their text. Without focus
// they also stay out of the tab order.
QLineEdit* edLeituraGuia(QWidget* Pai, const char* sNome)
{
    auto* e = MakeNamed<QLineEdit>(Pai, sNome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// DsGuia_Enc starts on the shared slip dataset. The controls bind to this source and not to the
// dataset, so an opener that rebinds the source moves them all at once.
TFrmGuia_Enc::TFrmGuia_Enc(QWidget* parent) : FormBase(parent), DsGuia_Enc(new DataSource(DM1->CdsGuia_Enc, this))
{
    setObjectName(QStringLiteral("FrmGuia_Enc"));
    SetCaption(QStringLiteral("Vemo® q5 - Guia de Encaminhamento"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DsGuia_Enc->setObjectName(QStringLiteral("DsGuia_Enc"));

    // The form is the parent of its three datasets, so they are destroyed with it; the slip's own
    // dataset is not among them.
    CdsGuiaEnc_Exames = new ClientDataSet(this);
    CdsGuiaEnc_Exames->setObjectName(QStringLiteral("CdsGuiaEnc_Exames"));
    CdsGuiaEnc_Exames->SetRemoteServer(DM1->DMAtendimentos);
    CdsGuiaEnc_Exames->SetProviderName(QStringLiteral("DspGuiaEnc_Exames"));
    // A row the server refuses becomes an exception with the server's message, so the save stops
    // there instead of going on with a reconcile action.
    CdsGuiaEnc_Exames->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    // Every change of a slip's exams is an edit of the slip.
    CdsGuiaEnc_Exames->BeforeInsert = CdsGuiaEnc_Exames->BeforeEdit = CdsGuiaEnc_Exames->BeforeDelete =
        [](ClientDataSet&) { fPermissao(kMenuGuia, kModuloGuia, 0, nivModulo, opAlterar, true, true); };
    DsGuiaEnc_Exames = new DataSource(CdsGuiaEnc_Exames, this);
    DsGuiaEnc_Exames->setObjectName(QStringLiteral("DsGuiaEnc_Exames"));
    // CdsDetalhes takes the slip's descriptive names, including that of its stored unit;
    // CdsUnidAtend takes the full unit list, and only if the list is dropped down.
    CdsDetalhes = new ClientDataSet(this);
    CdsDetalhes->setObjectName(QStringLiteral("CdsDetalhes"));
    CdsUnidAtend = new ClientDataSet(this);
    CdsUnidAtend->setObjectName(QStringLiteral("CdsUnidAtend"));
    // Has to come last: pMonta hands these datasets and sources to the controls, and their
    // pointers have no value before the lines above.
    pMonta();
}

// Reads the source on each call, so the methods follow a rebinding by the opener. Don't keep the
// result in a member.
ClientDataSet* TFrmGuia_Enc::Guia() const
{
    return DsGuia_Enc->DataSet();
}

// Builds the controls and their connections but reads no slip data; that waits for FormShow, when
// the opener has chosen the row and filled in its names.
void TFrmGuia_Enc::pMonta()
{
    resize(980, 600);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = MakeNamed<QWidget>(this, "PnlTopo");
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(0, 0, 0, 0);
    const auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        QLabel* l = MakeLabel(topo, nome, texto);
        g->addWidget(l, 2 * linha, coluna, 1, colunas);
        return l;
    };
    const auto controle = [&](QWidget* w, int linha, int coluna, int colunas = 1) {
        g->addWidget(w, 2 * linha + 1, coluna, 1, colunas);
    };

    // The title and its red asterisk share one grid cell, so they need a layout of their own
    // instead of rotulo.
    auto* laboratorio = new QHBoxLayout;
    laboratorio->setSpacing(2);
    laboratorio->addWidget(MakeLabel(topo, "LbID_UnidAtend", QStringLiteral("Laboratório")));
    QLabel* obrigatorio = MakeLabel(topo, "LbID_UnidAtend_Obrig", QStringLiteral("*"));
    obrigatorio->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    laboratorio->addWidget(obrigatorio);
    laboratorio->addStretch(1);
    g->addLayout(laboratorio, 0, 0, 1, 3);
    DBLkpCmbUnidAtend = MakeNamed<DBLookupComboBox>(topo, "DBLkpCmbUnidAtend");
    DBLkpCmbUnidAtend->setDataSource(DsGuia_Enc);
    DBLkpCmbUnidAtend->setDataField(QStringLiteral("ID_UnidAtend"));
    controle(DBLkpCmbUnidAtend, 0, 0, 3);
    rotulo("LbTipo_Exame", QStringLiteral("Tipo Exame"), 0, 3, 2);
    CmbTipo_Exame = MakeNamed<QComboBox>(topo, "CmbTipo_Exame");
    CmbTipo_Exame->addItems(fItensTipoExameGuia());
    // The exam type is shown, not edited: the combo is unbound and FormShow picks its item from
    // Tipo_Exame.
    CmbTipo_Exame->setEnabled(false);
    controle(CmbTipo_Exame, 0, 3, 2);
    LbID_GuiaEnc = MakeLabel(topo, "LbID_GuiaEnc", QString());
    QFont numero = LbID_GuiaEnc->font();
    numero.setBold(true);
    numero.setPointSize(numero.pointSize() + 6);
    LbID_GuiaEnc->setFont(numero);
    LbID_GuiaEnc->setStyleSheet(QStringLiteral("color: maroon;"));
    LbID_GuiaEnc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Spans rows 0 and 1 in columns 5 and 6, the space left free by the unit (columns 0 to 2) and
    // the exam type (3 and 4).
    g->addWidget(LbID_GuiaEnc, 0, 5, 2, 2);

    rotulo("LbNome_Empresa", QStringLiteral("Empresa"), 1, 0, 3);
    EdNome_Empresa = edLeituraGuia(topo, "EdNome_Empresa");
    controle(EdNome_Empresa, 1, 0, 3);
    rotulo("LbNome_Funcionario", QStringLiteral("Funcionário"), 1, 3, 4);
    EdNome_Funcionario = edLeituraGuia(topo, "EdNome_Funcionario");
    controle(EdNome_Funcionario, 1, 3, 4);

    rotulo("LbNome_Local", QStringLiteral("Estabelecimento"), 2, 0, 3);
    EdNome_Local = edLeituraGuia(topo, "EdNome_Local");
    controle(EdNome_Local, 2, 0, 3);
    rotulo("LbDsc_Lotacao", QStringLiteral("Ambiente de Trabalho"), 2, 3, 2);
    EdDsc_Lotacao = edLeituraGuia(topo, "EdDsc_Lotacao");
    controle(EdDsc_Lotacao, 2, 3, 2);
    rotulo("LbDsc_Cargo", QStringLiteral("Cargo"), 2, 5, 2);
    EdDsc_Cargo = edLeituraGuia(topo, "EdDsc_Cargo");
    controle(EdDsc_Cargo, 2, 5, 2);

    // The label is kept in a member because its tag carries the remembered status; its text plays
    // no part in that.
    LbStatus = rotulo("LbStatus", QStringLiteral("Status"), 3, 0);
    CmbStatus = MakeNamed<DBIndexComboBox>(topo, "CmbStatus");
    CmbStatus->addItems(fItensStatusGuiaEditor());
    CmbStatus->setDataSource(DsGuia_Enc);
    CmbStatus->setDataField(QStringLiteral("Status"));
    controle(CmbStatus, 3, 0);
    rotulo("LbDta_Conclusao", QStringLiteral("Data Conclusão"), 3, 1);
    DtpDta_Conclusao = MakeNamed<DBDataPicker>(topo, "DtpDta_Conclusao");
    DtpDta_Conclusao->setDataSource(DsGuia_Enc);
    DtpDta_Conclusao->setDataField(QStringLiteral("Dta_Conclusao"));
    controle(DtpDta_Conclusao, 3, 1);
    rotulo("LbDta_Cad", QStringLiteral("Data"), 3, 2);
    DtpDta_Cad = MakeNamed<QDateEdit>(topo, "DtpDta_Cad");
    DtpDta_Cad->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Date and time of registration are unbound and disabled, so a value shown here is not written
    // back to the row.
    DtpDta_Cad->setEnabled(false);
    controle(DtpDta_Cad, 3, 2);
    rotulo("LbHora_Cad", QStringLiteral("Hora"), 3, 3);
    DtpHora_Cad = MakeNamed<QTimeEdit>(topo, "DtpHora_Cad");
    DtpHora_Cad->setDisplayFormat(QStringLiteral("HH:mm"));
    DtpHora_Cad->setEnabled(false);
    controle(DtpHora_Cad, 3, 3);
    rotulo("LbID_Atendimento", QStringLiteral("nº Atendimento"), 3, 4);
    DBEdID_Atendimento = MakeNamed<DBEdit>(topo, "DBEdID_Atendimento");
    DBEdID_Atendimento->setDataSource(DsGuia_Enc);
    DBEdID_Atendimento->setDataField(QStringLiteral("ID_Atendimento"));
    controle(DBEdID_Atendimento, 3, 4);
    rotulo("LbUsuario", QStringLiteral("Usuário"), 3, 5);
    EdUsuario = edLeituraGuia(topo, "EdUsuario");
    controle(EdUsuario, 3, 5);
    BtnImprimir = MakeButton(topo, "BtnImprimir", QStringLiteral("Imprimir Guia"));
    controle(BtnImprimir, 3, 6);
    // Seven columns of equal weight, 0 to 6; a control placed in a further column would need this
    // limit raised.
    for (int c = 0; c < 7; ++c)
        g->setColumnStretch(c, 1);
    raiz->addWidget(topo);

    PgcGuia = MakeNamed<QTabWidget>(this, "PgcGuia");
    TabShtProcedimentos = MakeNamed<QWidget>(PgcGuia, "TabShtProcedimentos");
    PgcGuia->addTab(TabShtProcedimentos, QStringLiteral("Procedimentos"));
    auto* aba = new QVBoxLayout(TabShtProcedimentos);
    auto* botoes = new QHBoxLayout;
    BtnInExames = MakeButton(TabShtProcedimentos, "BtnInExames", QStringLiteral("&Incluir"));
    BtnExExames = MakeButton(TabShtProcedimentos, "BtnExExames", QStringLiteral("&Excluir"));
    botoes->addWidget(BtnInExames);
    botoes->addWidget(BtnExExames);
    botoes->addStretch(1);
    aba->addLayout(botoes);
    GridExames = MakeNamed<DBGrid>(TabShtProcedimentos, "GridExames");
    GridExames->setDataSource(DsGuiaEnc_Exames);
    // The grid itself edits nothing. The Status cell changes only through checkClicked, which
    // leads to pMarcaRealizado and its conditions.
    GridExames->SetReadOnly(true);
    // Several rows can be marked at once, for BtnExExamesClick to delete as a group.
    GridExames->SetMultiSelect(true);
    GridExames->SetColumns({QStringLiteral("DscExame"), QStringLiteral("ID_Exame"), QStringLiteral("Status")},
                           {QStringLiteral("Descrição"), QStringLiteral("ID"), QStringLiteral("Realizado")});
    GridExames->SetColumnCheck(QStringLiteral("Status"), 0);
    pCtrlASelecionaTodos(GridExames);
    aba->addWidget(GridExames, 1);
    raiz->addWidget(PgcGuia, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancelar);
    raiz->addLayout(rodape);

    // The unit: chosen from its list only; the whole list loads on the first
    // drop-down (until then the list holds the stored unit alone).
    fLigaLista(DBLkpCmbUnidAtend, CdsDetalhes, "ID_UnidAtend", "Nome_UnidAtend");
    pListaEscolha(DBLkpCmbUnidAtend, [this] {
        DBLkpCmbUnidAtend->SetListDataSet(CdsUnidAtend);
        pRetornaDataSetServer(CdsUnidAtend, fSQLUnidadesGuia());
    });

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // Leaves without saving; FormClose then drops the pending changes and, for a new slip not
    // printed, asks the server to remove it.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    ConnectGuarded(BtnInExames, &QPushButton::clicked, this, [this] { BtnInExamesClick(); });
    ConnectGuarded(BtnExExames, &QPushButton::clicked, this, [this] { BtnExExamesClick(); });
    connect(GridExames, &DBGrid::checkClicked, this, [this] { Guard([this] { pMarcaRealizado(); }); });
}

// True for a row still in edit as well as for posted changes not yet sent, since a row being typed
// in may not be in the change count. A null or closed dataset has nothing pending.
bool TFrmGuia_Enc::fPendente(ClientDataSet* Cds) const
{
    return Cds && Cds->Active() && (Cds->IsEditing() || Cds->ChangeCount() > 0);
}

// --- Showing --------------------------------------------------------------------------------------------------

void TFrmGuia_Enc::FormShow()
{
    // Fills the unbound controls from the current row, then opens the exams and sets what is
    // enabled. The order matters: the details query feeds the names and the unit list, and
    // pHabilita looks at the opened exams.
    CursorEspera espera;
    ClientDataSet* g = Guia();
    LbID_GuiaEnc->setText(fNumeroGuia(fValorCampo(g, "ID_GuiaEnc")));
    const QVariant data = fValorCampo(g, "Dta_Cad");
    // Without a stored date the control keeps the date it had.
    if (!data.isNull())
        DtpDta_Cad->setDate(data.toDate());
    const QVariant hora = fValorCampo(g, "Hora_Cad");
    // A missing hour shows the current time, for display only.
    DtpHora_Cad->setTime(hora.isNull() ? QTime::currentTime() : hora.toTime());

    // Must be read before EdNome_Local is filled below, since its emptiness is the sign that the
    // opener gave no establishment. The same answer selects the details query.
    const bool ocupacao = EdNome_Local->text().isEmpty();
    pRetornaDataSetServer(CdsDetalhes, fSQLDetalhesGuia(ocupacao),
                          {{QStringLiteral("ID_GuiaEnc"), fInteiroCampo(g, "ID_GuiaEnc", -1)}});
    if (ocupacao) {
        // ID_Local 0, or none, stands for the company itself, so the company's name is shown; with
        // ID_Local 7 the name comes from Nome_Estab.
        EdNome_Local->setText(fInteiroCampo(g, "ID_Local", 0) == 0 ? EdNome_Empresa->text()
                                                                    : textoGuia(CdsDetalhes, "Nome_Estab"));
    }
    // Tested apart from the establishment. Workplace and position go together: if the opener wrote
    // a workplace, the position is left as it is too.
    if (EdDsc_Lotacao->text().isEmpty()) {
        EdDsc_Lotacao->setText(textoGuia(CdsDetalhes, "Dsc_Amb"));
        EdDsc_Cargo->setText(textoGuia(CdsDetalhes, "Dsc_Cargo"));
    }
    // Bound again now that CdsDetalhes has its row, so the combo can show the stored unit's name
    // before the full list is loaded.
    fLigaLista(DBLkpCmbUnidAtend, CdsDetalhes, "ID_UnidAtend", "Nome_UnidAtend");

    CmbTipo_Exame->setCurrentIndex(fItemTipoExameGuia(fValorCampo(g, "Tipo_Exame")));
    // The starting point for the conclusion check. It must be the stored status, so it is taken
    // before the user can touch CmbStatus.
    SetTag(LbStatus, fInteiroCampo(g, "Status", 0));
    // The parameters come from the server's provider and are fetched once; ParamByName below needs
    // them to exist.
    if (CdsGuiaEnc_Exames->params().isEmpty())
        CdsGuiaEnc_Exames->FetchParams();
    const int numero = fInteiroCampo(g, "ID_GuiaEnc", 0);
    // A slip without a positive number asks for -1: 0 becomes -1, while 57 stays 57.
    CdsGuiaEnc_Exames->ParamByName(QStringLiteral("ID_GuiaEnc")).value = numero > 0 ? numero : -1;
    CdsGuiaEnc_Exames->Open();
    pHabilita();
    EdUsuario->setText(textoGuia(CdsDetalhes, "Usuario"));
}

// Hands four facts to fHabGuia and applies its answer to the controls. The exams must be open
// already, because whether there are any is one of the facts.
void TFrmGuia_Enc::pHabilita()
{
    ClientDataSet* g = Guia();
    const HabGuia h = fHabGuia(fInteiroCampo(g, "Status", 0), fInteiroCampo(g, "Orig_Registro", 0),
                               fValorCampo(g, "ID_Atendimento").isNull(), !CdsGuiaEnc_Exames->IsEmpty());
    DBLkpCmbUnidAtend->setEnabled(h.unidade);
    CmbStatus->setEnabled(h.status);
    DtpDta_Conclusao->setEnabled(h.data);
    BtnInExames->setEnabled(h.incluir);
    BtnExExames->setEnabled(h.excluir);
    pHabDBEdit(DBEdID_Atendimento, h.atendimento);
}

// --- Saving ---------------------------------------------------------------------------------------------------

void TFrmGuia_Enc::pGravarGuia()
{
    // Checks first, then posts, then applies. A failed check leaves by MsgBoxAbort before anything
    // is posted, so the edits remain in the row for the user to correct.
    ClientDataSet* g = Guia();
    if (fValorCampo(g, "ID_UnidAtend").isNull()) {
        DBLkpCmbUnidAtend->setFocus();
        MsgBoxAbort(fMsgLaboratorioObrigatorio());
    }
    DBLkpCmbUnidAtend->setEnabled(false);

    DadosConclusao d;
    // The remembered status beside the row's current one shows whether this save concludes the
    // slip. Opened at 0 and switched to 1, the pair is 0 and 1; once that conclusion has passed, a
    // further save in the same window gives 1 and 1.
    d.statusMostrado = Tag(LbStatus);
    d.status = fInteiroCampo(g, "Status", 0);
    d.dataVazia = fValorCampo(g, "Dta_Conclusao").isNull();
    d.atendimentoVazio = fValorCampo(g, "ID_Atendimento").isNull();
    d.origem = fInteiroCampo(g, "Orig_Registro", 0);
    const PassoConclusao passo = fPassoConclusao(d);
    switch (passo) {
    // This case and the next have no break: they rely on MsgBoxAbort to leave the method. The
    // focus is set before the message, so the user returns to the field that is missing.
    case PassoConclusao::FaltaData:
        DtpDta_Conclusao->setFocus();
        MsgBoxAbort(fMsgConclusao(passo));
    case PassoConclusao::FaltaAtendimento:
        DBEdID_Atendimento->setFocus();
        MsgBoxAbort(fMsgConclusao(passo));
    case PassoConclusao::ConfereAtendimento:
        // The attendance number is looked up together with the slip's client and employee. An
        // empty Status means no row was found, and the save is refused; otherwise the conclusion
        // goes on in the case below.
        if (fRetornaCampo(fSQLAtendimentoAbertoGuia(), QStringLiteral("Status"),
                          {{QStringLiteral("ID_Cliente"), fValorCampo(g, "ID_Cliente")},
                           {QStringLiteral("ID_Funcionario"), fValorCampo(g, "ID_Funcionario")},
                           {QStringLiteral("ID_Atendimento"), fValorCampo(g, "ID_Atendimento")}})
                .isEmpty())
            MsgBoxAbort(fMsgAtendimentoGuiaInvalido());
        [[fallthrough]];
    case PassoConclusao::Conclui:
        // A concluded slip is locked at once, as the window may stay open after a save made for
        // printing or by an exam button.
        CmbStatus->setEnabled(false);
        DtpDta_Conclusao->setEnabled(false);
        pHabDBEdit(DBEdID_Atendimento, false);
        // Moves the remembered status forward, so a later save does not treat the same conclusion
        // as new, and pMarcaRealizado stops accepting marks.
        SetTag(LbStatus, d.status);
        break;
    case PassoConclusao::Nenhum:
        break;
    }

    // Both rows are posted before the change counts are read, so that the last edit is among the
    // changes to send.
    if (g->IsEditing())
        g->Post();
    ClientDataSet* exames = CdsGuiaEnc_Exames;
    if (exames->Active() && exames->IsEditing())
        exames->Post();
    // The exams first: a slip concluded in this save takes its marks with it.
    QList<ClientDataSet*> conjuntos;
    if (exames->Active() && exames->ChangeCount() > 0)
        conjuntos << exames;
    if (g->ChangeCount() > 0)
        conjuntos << g;
    // With no changes in either dataset the server is not called.
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
}

void TFrmGuia_Enc::BtnOkClick()
{
    // A typed value is taken by its control first.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // A failed check or a refused apply leaves here by exception, so the form closes with mrOk
    // only after the save has gone through.
    pGravarGuia();
    done(mrOk);
}

// Runs before the exam buttons do their work, so a pending slip edit is saved ahead of the exam
// changes. Abort ends the calling button's handler as well, not just this method.
void TFrmGuia_Enc::pSalvaAntes()
{
    if (!Guia()->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pGravarGuia();
}

void TFrmGuia_Enc::BtnImprimirClick()
{
    // Has to come before the pending test: a value still being typed would otherwise not count as
    // a change and would be missing from the print.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    if (fPendente(Guia()) || (CdsGuiaEnc_Exames->Active() && CdsGuiaEnc_Exames->ChangeCount() > 0)) {
        if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
            Abort();
        pGravarGuia();
    }
    // A printed slip may be in the employee's hands: it stays.
    m_nova = false;
    // The report receives only the company and slip numbers, not the rows held here, which is why
    // pending changes are saved first. m_nova is already off by now, so the slip is kept even if
    // the preview fails.
    pExecutaPacote(QStringLiteral("rpt_referral_slip.bpl"), QStringLiteral("TQRFrm_GuiaEnc"), QStringLiteral("QuickRep1"),
                   fParametrosGuia(fValorCampo(DM1->CdsEmpConn, "ID_Empresa"), fValorCampo(Guia(), "ID_GuiaEnc")),
                   mpPreparaPreview, 0);
}

// --- Exams ----------------------------------------------------------------------------------------------------

void TFrmGuia_Enc::BtnInExamesClick()
{
    // Runs on each way out, including a cancelled search and an abort, so the product list is
    // closed and Excluir matches the exams actually present.
    const auto fim = qScopeGuard([this] {
        DM1->CdsProdutos->Close();
        BtnExExames->setEnabled(BtnInExames->isEnabled() && !CdsGuiaEnc_Exames->IsEmpty());
    });
    pSalvaAntes();
    // Asked before the search opens, so a user without the right is stopped before choosing; the
    // dataset's BeforeInsert asks again for each row.
    fPermissao(kMenuGuia, kModuloGuia, 0, nivModulo, opAlterar, true, true);
    // Every active exam, the clinical ones included: a slip may send the
    // employee to an outside unit for his clinical exam too.
    if (fPesquisar(4, DM1->CdsProdutos, FiltroPesquisa{QStringLiteral("ExamesAtivos")}, QStringLiteral("Descrição"),
                   QStringLiteral("Procedimentos"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* exames = CdsGuiaEnc_Exames;
    // The search leaves the chosen rows in the shared CdsTmp, which is closed at the end once they
    // are copied.
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const QVariant guia = fValorCampo(Guia(), "ID_GuiaEnc");
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant produto = fValorCampo(escolhidos, "ID_Produto");
        // Skips rows without a product and exams already on the slip. Rows just added count too:
        // with 12 on the slip and 12, 15, 15 chosen, a single 15 is added.
        if (produto.isNull() || exames->Locate(QStringLiteral("ID_Exame"), produto))
            continue;
        exames->Append();
        exames->FieldByName(QStringLiteral("ID_GuiaEnc"))->SetValue(guia);
        exames->FieldByName(QStringLiteral("ID_Exame"))->SetValue(produto);
        exames->FieldByName(QStringLiteral("DscExame"))->SetValue(fValorCampo(escolhidos, "Descricao"));
        exames->FieldByName(QStringLiteral("Orig_Registro"))->SetAsInteger(0);
        // A new exam starts at 1, not done; a click in the Realizado column turns it to 0.
        exames->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        exames->Post();
    }
    // Included exams are stored at once and do not wait for Confirmar. Pending marks are in the
    // same change count, so they are sent along.
    if (exames->ChangeCount() > 0)
        pAplicaJuntos({exames});
    pFechaCDSTmp(escolhidos);
}

void TFrmGuia_Enc::BtnExExamesClick()
{
    // Excluir goes off when the last exam is gone, and also when Incluir is disabled, as after a
    // conclusion handled by pHabilita.
    const auto fim = qScopeGuard([this] {
        BtnExExames->setEnabled(BtnInExames->isEnabled() && !CdsGuiaEnc_Exames->IsEmpty());
    });
    pSalvaAntes();
    if (CdsGuiaEnc_Exames->IsEmpty())
        return;
    pExcluiSelecionados(CdsGuiaEnc_Exames, GridExames, true);
}

// Only an open slip takes marks, so both the remembered status and the one now in the row must be
// 0. Choosing another status in CmbStatus therefore stops the marks even before it is saved.
void TFrmGuia_Enc::pMarcaRealizado()
{
    ClientDataSet* exames = CdsGuiaEnc_Exames;
    if (Tag(LbStatus) != 0 || fInteiroCampo(Guia(), "Status", 0) != 0 || !exames->Active() || exames->IsEmpty())
        return;
    // Edit fires BeforeEdit, which checks the permission before the value changes.
    exames->Edit();
    // Flips between the two values: 0 becomes 1 and 1 becomes 0. A null counts as 1, so its first
    // click gives 0. The change stays local until the next save.
    exames->FieldByName(QStringLiteral("Status"))->SetAsInteger(fInteiroCampo(exames, "Status", 1) == 0 ? 1 : 0);
    exames->Post();
}

// --- Closing --------------------------------------------------------------------------------------------------

bool TFrmGuia_Enc::FormCloseQuery()
{
    if (ModalResult() == mrOk)
        return true;
    // The slip's row is dealt with first and then the exam changes; a refusal at either point
    // keeps the window open.
    if (!fPodeFecharLinha(Guia()))
        return false;
    if (CdsGuiaEnc_Exames->Active() && CdsGuiaEnc_Exames->ChangeCount() > 0)
        return Confirma(QStringLiteral("Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela"
                                       " sem pressionar \"Confirmar\", os dados digitados nesta tela serão perdidos."
                                       " Deseja realmente sair?"));
    return true;
}

void TFrmGuia_Enc::FormClose()
{
    // Drops what was not saved before anything is closed, so the opener's list is not left with
    // half-edited values. That list stays open; only the form's own three datasets are closed.
    pDescartaLinha(Guia());
    pDescartaLinha(CdsGuiaEnc_Exames);
    for (ClientDataSet* ds : {CdsGuiaEnc_Exames, CdsDetalhes, CdsUnidAtend})
        ds->Close();
    if (!m_nova || m_resultado == mrOk)
        return;
    // A new slip left without "Confirmar": the server removes it, and the
    // opener's list no longer shows it.
    m_nova = false;
    // The slip number comes from the opener's current row, still there after the discard. m_nova
    // is cleared before the call, so a second pass through here would not ask for the removal
    // again.
    if (TDMAtendimentosGuia(DM1->SQLConn).pDescartaGuiaNova(fInteiroCampo(Guia(), "ID_GuiaEnc", 0)))
        Guia()->Refresh();
}

void TFrmGuia_Enc::pMarcaNova()
{
    // Stays set until the slip is printed or the close handles it, so it has to be called before
    // the window closes.
    m_nova = true;
}

void TFrmGuia_Enc::done(int iResultado)
{
    // FormClose runs before the dialog takes its result: it reads it here.
    m_resultado = iResultado;
    FormBase::done(iResultado);
}

} // namespace vemo
