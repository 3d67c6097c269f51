/*
 * Edits one training of a client together with the employees who took it and the professionals who
 * gave it, and generates or reopens its S-2245 event. The constructor builds the controls, but the
 * training row is the opener's and is only taken up in FormShow, which opens both lists. Edits
 * stay in the change logs of three datasets until pSalva validates them and applies them in one
 * transaction. Two tags hold the form's state: the form's own tells whether the training is
 * stored, and that of DseSocial_Eventos holds the pending event count. Status and that count
 * decide what can be edited.
 */
#include "UCadCli_TreiCap.h"

#include "UCadCli_Contratos.h"
#include "UCliListas.h"
#include "UTreiCapRegras.h"

#include "core/UManutencao.h"
#include "core/UCodigoLista.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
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

const QString kSalvarAntes = QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?");

// The required fields of a training, with the names the validation shows.
const std::pair<const char*, const char*> kObrigatorios[] = {
    {"ID_TreiCap", "Código do Treinamento/Capacitação"},
    {"dtTreiCap", "Início Treinamento"},
    {"durTreiCap", "Duração (hs)"},
};

// Tells whether a required field counts as missing. A field the dataset lacks is missing too, and
// text is trimmed first, so blanks do not pass. Types other than text and date are also missing
// when their integer value is 0: a duration of 0 is refused, while a date skips that test.
bool fVazio(const ClientDataSet* Cds, const char* sCampo)
{
    const Field* f = Cds->FindField(QString::fromLatin1(sCampo));
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty()
           || (f->DataType() != FieldType::String && f->DataType() != FieldType::Date && f->AsInteger() == 0);
}

// A list's buttons below its grid.
QHBoxLayout* fBotoes(QPushButton* Incluir, QPushButton* Excluir)
{
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(Incluir);
    h->addWidget(Excluir);
    return h;
}

} // namespace

// The order matters: datasets come first, then the data sources over them, then the controls bound
// to those sources, and the click handlers last. Nothing is read from the training here, because
// its row is not bound until the form is shown.
TFrmCadCli_TreiCap::TFrmCadCli_TreiCap(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadCli_TreiCap", QStringLiteral("Vemo® q5 - Treinamentos e Capacitações"), parent)
{
    CdsTreiCap = new ClientDataSet(this);
    CdsTreiCap->setObjectName(QStringLiteral("CdsTreiCap"));
    CdsTreiCapAtual = new ClientDataSet(this);
    CdsTreiCapAtual->setObjectName(QStringLiteral("CdsTreiCapAtual"));
    CdsCli_TreiCapFunc = fDetalheContrato(this, "CdsCli_TreiCapFunc", "DspCli_TreiCapFunc");
    CdsCli_TreiCapProf = fDetalheContrato(this, "CdsCli_TreiCapProf", "DspCli_TreiCapProf");
    // A refused delete, applied at once, reaches the user with the server's
    // text (an employee whose event was sent stays in the list).
    for (ClientDataSet* d : {CdsCli_TreiCapFunc, CdsCli_TreiCapProf})
        d->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
    DsCli_TreiCapFunc = new DataSource(CdsCli_TreiCapFunc, this);
    DsCli_TreiCapProf = new DataSource(CdsCli_TreiCapProf, this);
    // This source sits on the event dataset shared through DM1, but the source itself belongs to
    // the form. Its tag is therefore free to carry this training's pending count, which
    // Pendentes() reads.
    DseSocial_Eventos = new DataSource(DM1->CdseSocial_Eventos, this);
    DseSocial_Eventos->setObjectName(QStringLiteral("DseSocial_Eventos"));
    // Rows of a training take its id when it has one (a new training
    // writes it into them at its first save).
    for (ClientDataSet* d : {CdsCli_TreiCapFunc, CdsCli_TreiCapProf}) {
        d->AfterInsert = [this](ClientDataSet& ds) {
            if (fTreinamento() > 0)
                ds.FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(fTreinamento());
        };
    }
    // Each employee's own events, except while rows are added in bulk.
    CdsCli_TreiCapFunc->AfterScroll = [this](ClientDataSet& ds) {
        // Tag 1 on the employee list means that code, not the user, is moving through it. Without
        // this test a loop over 50 employees would reopen the event query at each step. Whoever
        // sets the tag must clear it and then call pAbreEventos if the current row may have
        // changed.
        if (ds.Tag() != 1)
            Guard([this] { pAbreEventos(); });
    };

    PaginaCadastro p(PanelDados, GradeDados);
    DBEdcodTreiCap = p.campo<DBEdit>("LbcodTreiCap", QStringLiteral("Código Treinamento"), "DBEdcodTreiCap", DsLinha,
                                     "codTreiCap", 0, 0);
    DBEdcodTreiCap->setMaximumWidth(120);
    p.rotulo("LbTreiCap", QStringLiteral("Código do Treinamento/Capacitação"), 0, 1, 3);
    DBLkpCmbTreiCap = p.controle<DBLookupComboBox>("DBLkpCmbTreiCap", 0, 1, 3);
    DBLkpCmbTreiCap->setDataSource(DsLinha);
    DBLkpCmbTreiCap->setDataField(QStringLiteral("ID_TreiCap"));
    DBLkpCmbTreiCap->SetKeyField(QStringLiteral("ID_TreiCap"));
    DBLkpCmbTreiCap->SetListField(QStringLiteral("Dsc_TreiCap"));
    DBLkpCmbTreiCap->SetListDataSet(CdsTreiCapAtual);
    DtpdtTreiCap = p.campo<DBDataPicker>("LbdtTreiCap", QStringLiteral("Início Treinamento"), "DtpdtTreiCap", DsLinha,
                                         "dtTreiCap", 1, 0);
    DBEddurTreiCap = p.campo<DBEdit>("LbdurTreiCap", QStringLiteral("Duração (hs)"), "DBEddurTreiCap", DsLinha,
                                     "durTreiCap", 1, 1);
    CmbmodTreiCap = p.campo<DBIndexComboBox>("LbmodTreiCap", QStringLiteral("Modalidade"), "CmbmodTreiCap", DsLinha,
                                             "modTreiCap", 1, 2);
    CmbmodTreiCap->addItems({QStringLiteral("Presencial"), QStringLiteral("Educação a Distância (EaD)"),
                             QStringLiteral("Semipresencial")});
    // Stored values start at 1 while combo positions start at 0, so "Presencial" is 1 and
    // "Semipresencial" is 3. Reordering the items would change the meaning of stored rows. The
    // type combo below follows the same rule.
    CmbmodTreiCap->SetOffset(1);
    CmbtpTreiCap = p.campo<DBIndexComboBox>("LbtpTreiCap", QStringLiteral("Tipo"), "CmbtpTreiCap", DsLinha, "tpTreiCap",
                                            1, 3);
    CmbtpTreiCap->addItems({QStringLiteral("Inicial"), QStringLiteral("Periódico"), QStringLiteral("Reciclagem"),
                            QStringLiteral("Eventual"), QStringLiteral("Outros ")});
    CmbtpTreiCap->SetOffset(1);
    DBCkbindTreinAnt = p.caixa("DBCkbindTreinAnt",
                               QStringLiteral("Treinamento Ocorreu Antes da Admissão, em outro Empregador"), DsLinha,
                               "indTreinAnt", 2, 0, 4);
    DBMemoobservacao = p.campo<DBMemo>("Lbobservacao", QStringLiteral("Observação"), "DBMemoobservacao", DsLinha,
                                       "observacao", 3, 0, 4);
    DBMemoobservacao->SetMaxLength(200);
    DBMemoobservacao->setMaximumHeight(60);

    BtnGerarS2245 = MakeButton(PanelDados, "BtnGerarS2245", QStringLiteral("Gerar S-2245"));
    LbGerarS2245 = MakeLabel(PanelDados, "LbGerarS2245", QString());
    auto* gerar = new QHBoxLayout;
    gerar->setSpacing(10);
    gerar->addWidget(BtnGerarS2245);
    gerar->addWidget(LbGerarS2245, 1);
    GradeDados->addLayout(gerar, 8, 0, 1, 4);

    PgcListas = MakeNamed<QTabWidget>(PanelDados, "PgcListas");
    auto* tbsFunc = MakeNamed<QWidget>(PgcListas, "TbsFuncionarios");
    auto* vf = new QVBoxLayout(tbsFunc);
    DBGridFuncionarios = MakeNamed<DBGrid>(tbsFunc, "DBGridFuncionarios");
    DBGridFuncionarios->setDataSource(DsCli_TreiCapFunc);
    DBGridFuncionarios->SetReadOnly(true);
    DBGridFuncionarios->SetMultiSelect(true);
    vf->addWidget(DBGridFuncionarios, 3);
    BtnInFuncionario = MakeButton(tbsFunc, "BtnInFuncionario", QStringLiteral("&Incluir"));
    BtnExFuncionario = MakeButton(tbsFunc, "BtnExFuncionario", QStringLiteral("&Excluir"));
    vf->addLayout(fBotoes(BtnInFuncionario, BtnExFuncionario));
    vf->addWidget(MakeLabel(tbsFunc, "LbeSocial_Eventos", QStringLiteral("Evento S-2245 - Treinamentos e Capacitações")));
    DBGrideSocial_Eventos = MakeNamed<DBGrid>(tbsFunc, "DBGrideSocial_Eventos");
    DBGrideSocial_Eventos->setDataSource(DseSocial_Eventos);
    DBGrideSocial_Eventos->SetReadOnly(true);
    vf->addWidget(DBGrideSocial_Eventos, 2);
    PgcListas->addTab(tbsFunc, QStringLiteral("Funcionários que Participaram do Treinamento"));
    auto* tbsProf = MakeNamed<QWidget>(PgcListas, "TbsProfissionais");
    auto* vp = new QVBoxLayout(tbsProf);
    DBGridProfissionais = MakeNamed<DBGrid>(tbsProf, "DBGridProfissionais");
    DBGridProfissionais->setDataSource(DsCli_TreiCapProf);
    // Unlike the employee grid, this one is not fixed as read-only, since "Ministrado Por" is
    // edited in place. pColunasListas locks its other columns and pHabListas switches the whole
    // grid.
    DBGridProfissionais->SetMultiSelect(true);
    vp->addWidget(DBGridProfissionais, 1);
    BtnInProfissional = MakeButton(tbsProf, "BtnInProfissional", QStringLiteral("&Incluir"));
    BtnExProfissional = MakeButton(tbsProf, "BtnExProfissional", QStringLiteral("&Excluir"));
    vp->addLayout(fBotoes(BtnInProfissional, BtnExProfissional));
    PgcListas->addTab(tbsProf, QStringLiteral("Profissionais Responsáveis pelo Treinamento/Capacitação"));
    GradeDados->addWidget(PgcListas, 9, 0, 1, 4);
    GradeDados->setRowStretch(9, 1);
    GradeDados->setColumnStretch(3, 1);

    CodigoListaDef def;
    def.Registro = nullptr; // bound at show (the opener's row)
    def.Edit = DBEdcodTreiCap;
    def.Lista = DBLkpCmbTreiCap;
    def.Detalhes = CdsTreiCapAtual;
    def.Catalogo = CdsTreiCap;
    def.pCarregaCatalogo = [this] { pCarregaCatalogo(); };
    def.sCampoID = QStringLiteral("ID_TreiCap");
    def.sCampoCodigo = QStringLiteral("codTreiCap");
    def.sCampoDescricao = QStringLiteral("Dsc_TreiCap");
    // Kept as a member because the definition is still incomplete: FormShow fills in Registro and
    // only then creates the CodigoLista from it.
    m_codigoDef = def;

    // Confirmar saves the training with its lists (the kit's own check of
    // the row alone is not the training's).
    Painel.BtnOk->disconnect(this);
    // Has to come after the disconnect above, which drops the connections from the button to this
    // form and would drop this one as well.
    ConnectGuarded(Painel.BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(Painel.BtnOk); });
    ConnectGuarded(BtnGerarS2245, &QPushButton::clicked, this, [this] { BtnGerarS2245Click(); });
    ConnectGuarded(BtnInFuncionario, &QPushButton::clicked, this, [this] { BtnInFuncionarioClick(); });
    ConnectGuarded(BtnExFuncionario, &QPushButton::clicked, this, [this] { BtnExFuncionarioClick(); });
    ConnectGuarded(BtnInProfissional, &QPushButton::clicked, this, [this] { BtnInProfissionalClick(); });
    ConnectGuarded(BtnExProfissional, &QPushButton::clicked, this, [this] { BtnExProfissionalClick(); });
    ConnectGuarded(DBGrideSocial_Eventos, &DBGrid::dblClicked, this, [this] { DBGrideSocial_EventosDblClick(); });
    resize(960, kMaxFormHeight);
}

// True once the training is stored. FormShow sets the tag for an existing training and pSalva sets
// it after a first save succeeds. It decides whether pSalva draws a new id and whether deleted
// list rows are applied at once.
bool TFrmCadCli_TreiCap::Gravado() const
{
    return Tag(this) == 1;
}

// The count is not computed here: it is what pContaPendentes or BtnGerarS2245Click last wrote, so
// either must run before the editing state is refreshed.
int TFrmCadCli_TreiCap::Pendentes() const
{
    return int(Tag(DseSocial_Eventos));
}

int TFrmCadCli_TreiCap::fCliente() const
{
    return fInteiroCampo(Treinamento(), "ID_Cliente");
}

// Gives 0 when there is no training row. Callers take a value of 0 or less as a training without
// an id yet, and then neither query events nor stamp the id into list rows.
int TFrmCadCli_TreiCap::fTreinamento() const
{
    return Treinamento() ? fInteiroCampo(Treinamento(), "ID_CliTreiCap") : 0;
}

// The one list of what is saved as a unit. fTemAlteracoes checks the same datasets that
// pAplicaJuntos receives, so a dataset added here is covered by both.
QList<ClientDataSet*> TFrmCadCli_TreiCap::fSalvosJuntos() const
{
    return {Treinamento(), CdsCli_TreiCapFunc, CdsCli_TreiCapProf};
}

// Prepares the form in dependent steps: the row's defaults, the catalogue entry it shows, the two
// lists, the events of the first employee, the pending count and finally the enabled state, which
// needs that count.
void TFrmCadCli_TreiCap::FormShow()
{
    CursorEspera espera;
    ClientDataSet* t = Treinamento();
    pSetCli_Cfg(fCliente());
    // Created here and not in the constructor because it needs the opener's row. The test keeps a
    // second show from creating another one.
    if (!m_codigo) {
        m_codigoDef.Registro = t;
        m_codigo = new CodigoLista(m_codigoDef, this);
    }
    // A new training starts with the first choice of both combos, "Presencial" and "Inicial",
    // which are stored as 1, and with the logged user as its author.
    if (t->State() == DataSetState::Insert || fTreinamento() <= 0) {
        for (const char* campo : {"modTreiCap", "tpTreiCap", "indTreinAnt"})
            t->FieldByName(QString::fromLatin1(campo))->SetAsInteger(1);
        t->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        t->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(windowTitle() + QStringLiteral(" - Incluindo novo registro"));
    } else {
        SetTag(this, 1);
        Painel.Panel->setFocus();
        pMostraAuditoria(t, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    // The field labels come from the same table that pValida uses, so a field carries the name
    // shown when it is missing.
    for (const auto& [campo, rotulo] : kObrigatorios) {
        Field* f = t->FieldByName(QString::fromLatin1(campo));
        f->SetDisplayLabel(QString::fromUtf8(rotulo));
    }
    pCampoData(*t, "dtTreiCap");
    m_codigo->SetUltimoCodigo(t->FieldByName(QStringLiteral("codTreiCap"))->AsString());
    const int catalogo = fInteiroCampo(t, "ID_TreiCap");
    // Loads just the one catalogue entry the training uses. There is no Status filter here, unlike
    // in pCarregaCatalogo, so an entry no longer offered for choice still shows its description.
    // With no entry chosen, the query gives one blank row with id 0.
    pRetornaDataSetServer(CdsTreiCapAtual,
                          catalogo < 1 ? QStringLiteral("SELECT 0 AS ID_TreiCap, '' AS codTreiCap, '' AS Dsc_TreiCap")
                                       : QStringLiteral("SELECT ID_TreiCap, codTreiCap, Descricao AS Dsc_TreiCap"
                                                        " FROM TreiCap WHERE ID_TreiCap = %1")
                                             .arg(catalogo));
    DBLkpCmbTreiCap->SetListDataSet(CdsTreiCapAtual);

    // A new training opens its lists for id -1, so that they are active and have their fields,
    // ready for rows to be appended before any id exists.
    const QVariant id = fTreinamento() > 0 ? QVariant(fTreinamento()) : QVariant(-1);
    // Opening the list moves its current row, so the scroll handler is held off until both lists
    // are open. The explicit pAbreEventos below then queries the events a single time.
    CdsCli_TreiCapFunc->SetTag(1);
    pAbreDetalhe(CdsCli_TreiCapFunc, {id});
    pAbreDetalhe(CdsCli_TreiCapProf, {id});
    CdsCli_TreiCapFunc->SetTag(0);
    pColunasListas();
    CdsCli_TreiCapFunc->First();
    pAbreEventos();
    // Must precede pHabEdicao, which takes the pending count from the tag written here.
    pContaPendentes();
    pHabEdicao();
}

// Sets up fields and grid columns together. It needs the lists open, because it works on their
// fields, and it is called again after the employee list is reopened.
void TFrmCadCli_TreiCap::pColunasListas()
{
    for (ClientDataSet* d : {CdsCli_TreiCapFunc, CdsCli_TreiCapProf}) {
        if (Field* cpf = d->FindField(QStringLiteral("CPF"))) {
            // A formatted number takes 14 characters, 11 digits and 3 separators, so a width of 16
            // shows it whole.
            cpf->SetEditMask(QStringLiteral("999.999.999-99;0; "));
            cpf->SetDisplayWidth(16);
        }
    }
    if (Field* tp = CdsCli_TreiCapProf->FindField(QStringLiteral("tpProf")))
        tp->SetDisplayWidth(24);
    pColunas(CdsCli_TreiCapFunc, DBGridFuncionarios,
             {{"Nome_Funcionario", "Funcionário"}, {"CPF", "CPF"}, {"ID_Funcionario", "ID"},
              {"ID_EvS2245", "Evento S-2245"}});
    pColunas(CdsCli_TreiCapProf, DBGridProfissionais,
             {{"Nome_Profissional", "Profissional"}, {"CPF", "CPF"}, {"tpProf", "Ministrado Por"}});
    // Name and CPF are copied from the chosen person when the row is added, so they are locked
    // here and "Ministrado Por" remains the editable column.
    for (const char* coluna : {"Nome_Profissional", "CPF"})
        DBGridProfissionais->SetColumnReadOnly(QString::fromLatin1(coluna), true);
    DBGridProfissionais->SetColumnPickList(
        QStringLiteral("tpProf"), {QStringLiteral("Empregado do Declarante"), QStringLiteral("Sem vínculo de Emprego")},
        1);
}

// Runs when the code and list pair asks for the catalogue, through the callback set in the
// constructor. It offers only entries with Status 0, ordered by code.
void TFrmCadCli_TreiCap::pCarregaCatalogo()
{
    pRetornaDataSetServer(CdsTreiCap, QStringLiteral("SELECT ID_TreiCap, codTreiCap, Descricao AS Dsc_TreiCap"
                                                     " FROM TreiCap WHERE Status = 0 ORDER BY codTreiCap"));
}

// Shows the S-2245 events of the current employee in this training. The shared dataset is closed
// before the checks, so an empty list or a training without an id leaves the grid empty instead of
// showing the previous employee's events.
void TFrmCadCli_TreiCap::pAbreEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const int funcionario = fInteiroCampo(CdsCli_TreiCapFunc, "ID_Funcionario");
    ev->Close();
    if (funcionario <= 0 || fTreinamento() <= 0)
        return;
    // The parameter list is fetched only when the dataset has none yet; later calls just give new
    // values.
    if (ev->params().isEmpty())
        ev->FetchParams();
    // The employee goes in as the child record and the training as the main one: for employee 40
    // in training 12, ID_RegFilho is 40 and ID_Registro is 12.
    ev->ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
    ev->ParamByName(QStringLiteral("ID_RegFilho")).value = funcionario;
    ev->ParamByName(QStringLiteral("codEvento")).value = 2245;
    ev->ParamByName(QStringLiteral("ID_Registro")).value = fTreinamento();
    ev->Open();
    DBGrideSocial_Eventos->SetColumns({QStringLiteral("ID_EveSocial"), QStringLiteral("Dsc_tpOperacao"),
                                       QStringLiteral("Dsc_Status"), QStringLiteral("nrRecibo"),
                                       QStringLiteral("Dta_Cad"), QStringLiteral("Usu_Cad")},
                                      {QStringLiteral("ID"), QStringLiteral("Operação"), QStringLiteral("Status"),
                                       QStringLiteral("Recibo"), QStringLiteral("Data"), QStringLiteral("Usuário")});
}

// Walks the employee list to gather the situation and status of each row's event, lets
// fEventosPendentes judge them and stores the result in the tag that Pendentes() reads.
void TFrmCadCli_TreiCap::pContaPendentes()
{
    // The employees' events in list order, the first one deciding.
    QList<EventoFuncionario> eventos;
    ClientDataSet* f = CdsCli_TreiCapFunc;
    f->SetTag(1);
    const Bookmark atual = f->IsEmpty() ? Bookmark() : f->GetBookmark();
    // Returns to the row the user was on before clearing the tag. In the opposite order, the jump
    // back would set off the scroll handler and query the events again. An empty list has no row
    // to return to.
    const auto volta = qScopeGuard([f, atual] {
        if (!f->IsEmpty() && f->BookmarkValid(atual))
            f->GotoBookmark(atual);
        f->SetTag(0);
    });
    for (f->First(); !f->Eof(); f->Next())
        eventos << EventoFuncionario{fInteiroCampo(f, "SituacaoS2245"), fInteiroCampo(f, "StatusS2245")};
    SetTag(DseSocial_Eventos, fEventosPendentes(eventos));
}

// Applies the state that fEstadoTreinamento derives from Status and the pending count: which
// fields are open, the button's text and the explanation beside it. Call it after either value
// changes.
void TFrmCadCli_TreiCap::pHabEdicao()
{
    const int status = fInteiroCampo(Treinamento(), "Status");
    const EstadoTreinamento e = fEstadoTreinamento(status, Pendentes());
    DsLinha->SetAutoEdit(e.editavel);
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbTreiCap, DtpdtTreiCap, DBCkbindTreinAnt, CmbmodTreiCap,
                                                      CmbtpTreiCap})
        w->setEnabled(e.editavel);
    pHabDBEdit(DBEdcodTreiCap, e.editavel);
    pHabDBEdit(DBEddurTreiCap, e.editavel);
    pHabDBMemo(DBMemoobservacao, e.editavel);
    BtnGerarS2245->setText(e.textoBotao);
    LbGerarS2245->setText(e.explicacao);
    pHabListas();
}

// Separate from pHabEdicao because adding or deleting rows changes only these buttons: a delete
// button needs at least one row. Employees and professionals follow different flags, so one list
// can be open while the other is locked.
void TFrmCadCli_TreiCap::pHabListas()
{
    const int status = fInteiroCampo(Treinamento(), "Status");
    const EstadoTreinamento e = fEstadoTreinamento(status, Pendentes());
    BtnInFuncionario->setEnabled(e.editavel);
    BtnExFuncionario->setEnabled(e.editavel && !CdsCli_TreiCapFunc->IsEmpty());
    BtnInProfissional->setEnabled(e.incluiProfissional);
    BtnExProfissional->setEnabled(e.incluiProfissional && !CdsCli_TreiCapProf->IsEmpty());
    // "Ministrado Por" is the only column the user edits, while the list has rows.
    DBGridProfissionais->SetReadOnly(!e.incluiProfissional || CdsCli_TreiCapProf->IsEmpty());
    DsCli_TreiCapProf->SetAutoEdit(e.incluiProfissional);
}

// --- Save ------------------------------------------------------------------------------------

void TFrmCadCli_TreiCap::pValida()
{
    // Collects the missing fields and the size of both lists before showing anything, so the user
    // gets all the problems in one message. A list that is not open counts as having 0 rows.
    ClientDataSet* t = Treinamento();
    QStringList vazios;
    for (const auto& [campo, rotulo] : kObrigatorios) {
        if (fVazio(t, campo))
            vazios << QString::fromUtf8(rotulo);
    }
    QStringList linhas = fLinhasValidacaoTreinamento(
        vazios, CdsCli_TreiCapFunc->Active() ? CdsCli_TreiCapFunc->RecordCount() : 0,
        CdsCli_TreiCapProf->Active() ? CdsCli_TreiCapProf->RecordCount() : 0);
    if (linhas.isEmpty())
        return;
    pMsgCamposObrigatorios(linhas);
    // pSalva gets no result to test, so it relies on Abort unwinding past it: no id is drawn and
    // nothing is applied for an invalid training.
    Abort();
}

// A row still being edited counts as a change even though it is not in the change log yet, so
// values typed but not posted are not overlooked.
bool TFrmCadCli_TreiCap::fTemAlteracoes() const
{
    for (ClientDataSet* d : fSalvosJuntos()) {
        if (d->Active() && (d->IsEditing() || d->ChangeCount() > 0))
            return true;
    }
    return false;
}

// Order matters: list rows are posted, the whole is validated, a first save gets its id, the
// training is posted and the three datasets are applied. An exception at any step leaves Gravado()
// as it was, so a first save that fails is tried again as a first save, with a newly drawn id.
void TFrmCadCli_TreiCap::pSalva()
{
    ClientDataSet* t = Treinamento();
    // An open list row is posted first, so that validation counts it and the transaction includes
    // it.
    for (ClientDataSet* d : {CdsCli_TreiCapFunc, CdsCli_TreiCapProf}) {
        if (d->IsEditing())
            d->Post();
    }
    pValida();
    if (!Gravado()) {
        // The first save: the training's id, written into the rows of its lists.
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_CliTreiCap"));
        if (!t->IsEditing())
            t->Edit();
        t->FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(id);
        // Rows added before the first save have no training id, so each one is rewritten: with id
        // 12, three employees and two professionals, five rows receive 12. The tag stops the
        // scroll handler, which would now find a valid id and query events at each step.
        for (ClientDataSet* d : {CdsCli_TreiCapFunc, CdsCli_TreiCapProf}) {
            d->SetTag(1);
            const auto fim = qScopeGuard([d] { d->SetTag(0); });
            for (d->First(); !d->Eof(); d->Next()) {
                d->Edit();
                d->FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(id);
                d->Post();
            }
        }
    }
    if (t->IsEditing())
        t->Post();
    // The training and its lists in one transaction.
    pAplicaJuntos(fSalvosJuntos());
    // Marked as stored only after the transaction has succeeded. The registration date is read
    // back before the audit fields are shown, so they have it to display.
    if (!Gravado()) {
        SetTag(this, 1);
        pLeRegistro();
        pMostraAuditoria(t, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
}

// A new training's registration date and time are the database's: read back
// into the saved row, which keeps no pending change for them.
void TFrmCadCli_TreiCap::pLeRegistro()
{
    ClientDataSet* t = Treinamento();
    ClientDataSet* tmp = DM1->CdsTmp;
    const auto fim = qScopeGuard([tmp] { tmp->Close(); });
    pRetornaDataSetServer(tmp, QStringLiteral("SELECT Dta_Cad, Hora_Cad FROM Cli_TreiCap WHERE ID_CliTreiCap = %1")
                                   .arg(fTreinamento()));
    // MergeChangeLog below makes the current values count as already stored. With other changes
    // pending, those would never be sent, so in that case nothing is read back.
    if (tmp->IsEmpty() || t->ChangeCount() > 0)
        return;
    t->Edit();
    for (const char* campo : {"Dta_Cad", "Hora_Cad"}) {
        Field* f = t->FindField(QString::fromLatin1(campo));
        if (f)
            f->SetValue(tmp->FieldByName(QString::fromLatin1(campo))->Value());
    }
    t->Post();
    // Without this, the two values just posted would count as a change, and the next S-2245
    // request would ask the user to save.
    t->MergeChangeLog();
}

// Other buttons keep the base behaviour. For the confirm button the form closes only if pSalva
// returns normally; a failed validation or a refused save leaves it open with the user's data.
void TFrmCadCli_TreiCap::BtnOkClick(QPushButton* Sender)
{
    if (Sender != Painel.BtnOk) {
        TFrmLinhaCadastro::BtnOkClick(Sender);
        return;
    }
    pSalva();
    done(mrOk);
}

// Switches the training between two states. From Status 2 it is reopened for correction and goes
// to 1; from any other Status the event is generated and it goes to 2. The change is applied to
// the server before the form shows it.
void TFrmCadCli_TreiCap::BtnGerarS2245Click()
{
    ClientDataSet* t = Treinamento();
    // Pending edits are saved first, with full validation, so the event is generated from stored
    // data. Declining stops everything; declining the later confirmation does not undo this save.
    if (fTemAlteracoes()) {
        if (!Confirma(kSalvarAntes))
            return;
        pSalva();
    }
    const int status = fInteiroCampo(t, "Status");
    // These are the values for generating: Status 2 with one event pending. Reopening replaces
    // them with Status 1 and none pending.
    int novo = 2;
    int pendentes = 1;
    if (status == 2) {
        if (!Confirma(QStringLiteral("Essa operação irá reabrir o registro para correção das informações envidadas. "
                                     "Confirma a reabertura do registro para geração de uma retificação?")))
            return;
        novo = 1;
        pendentes = 0;
    } else if (!Confirma(QStringLiteral("Confirma a geração e a disponibilização deste evento?"))) {
        return;
    }
    const int antes = Pendentes();
    t->Edit();
    t->FieldByName(QStringLiteral("Status"))->SetAsInteger(novo);
    t->Post();
    try {
        pAplicaJuntos(fSalvosJuntos());
    } catch (...) {
        // Refused: the training stays as it was stored.
        t->CancelUpdates();
        SetTag(DseSocial_Eventos, antes);
        pHabEdicao();
        // Rethrown once the row, the count and the controls are back as they were, so the refresh
        // below does not run for a refused change.
        throw;
    }
    SetTag(DseSocial_Eventos, pendentes);
    // The employees' rows show the events the server derived.
    CdsCli_TreiCapFunc->SetTag(1);
    // The list is read again because the server fills the event columns of its rows. The training
    // has an id by now, and the columns are set up again for the reopened dataset.
    pAbreDetalhe(CdsCli_TreiCapFunc, {fTreinamento()});
    CdsCli_TreiCapFunc->SetTag(0);
    pColunasListas();
    CdsCli_TreiCapFunc->First();
    pAbreEventos();
    pHabEdicao();
}

// --- Employees ----------------------------------------------------------------------------------

void TFrmCadCli_TreiCap::BtnInFuncionarioClick()
{
    // Reuses the general employee search, created by class name, and reaches its controls by
    // object name. Renaming one of those controls breaks this method. The chosen employees only
    // enter the local list; pSalva stores them.
    std::unique_ptr<FormBase> pesquisa =
        fCriaTela(QStringLiteral("TFrmPesquisaFuncionario"), QStringLiteral("Pesquisa Geral de Funcionários"));
    ClientDataSet* lista = DM1->CdsCli_Funcionarios;
    // Set up before the first possible exit, so both search datasets are closed on cancel, on
    // abort and after a normal choice.
    const auto fecha = qScopeGuard([lista] {
        DM1->CdsFuncionarios->Close();
        lista->Close();
    });
    // The training's client, fixed; several employees can be chosen.
    auto* lbCliente = pesquisa->findChild<QLabel*>(QStringLiteral("LbID_Cliente"));
    auto* edCliente = pesquisa->findChild<QLineEdit*>(QStringLiteral("EdID_Cliente"));
    auto* edNome = pesquisa->findChild<QLineEdit*>(QStringLiteral("EdNome_Empresa"));
    auto* grade = pesquisa->findChild<DBGrid*>(QStringLiteral("DBGridPesquisa"));
    // Without these controls the search could not be limited to the training's client, so it is
    // not shown at all.
    if (!lbCliente || !edCliente || !edNome || !grade)
        MsgBoxAbort(fMsgTelaIndisponivel(QStringLiteral("Pesquisa Geral de Funcionários")));
    // The client is given both as the label's tag and as text. The text is then read-only and the
    // company link below is disabled, so the user cannot switch to another client.
    SetTag(lbCliente, fCliente());
    edCliente->setText(QString::number(fCliente()));
    edCliente->setReadOnly(true);
    edNome->setText(fValorCampo(DM1->CdsClientes, "Nome").toString());
    if (auto* link = pesquisa->findChild<QLabel*>(QStringLiteral("LbPesqEmpresa")))
        link->setEnabled(false);
    for (const char* botao : {"BtnEditar", "BtnIncluir"}) {
        if (auto* b = pesquisa->findChild<QPushButton*>(QString::fromLatin1(botao)))
            b->hide();
    }
    grade->SetMultiSelect(true);
    if (ShowModal(pesquisa.get()) != mrOk || !lista->Active() || lista->IsEmpty())
        return;
    const QList<Bookmark> escolhidos = fLinhasEscolhidas(lista, grade);
    ClientDataSet* f = CdsCli_TreiCapFunc;
    f->SetTag(1);
    // The tag is cleared before the events are opened for the row that is now current. Both calls
    // run inside Guard because an exception leaving a scope guard's destructor would end the
    // program.
    const auto fim = qScopeGuard([this, f] {
        f->SetTag(0);
        Guard([this] {
            pAbreEventos();
            pHabListas();
        });
    });
    for (Bookmark b : escolhidos) {
        lista->GotoBookmark(b);
        const int id = fInteiroCampo(lista, "ID_Funcionario");
        // Rows without an id and employees already listed are skipped: if 9 is in the list and the
        // user picks 7 and 9, only 7 is added.
        if (id <= 0 || f->Locate(QStringLiteral("ID_Funcionario"), id))
            continue;
        // Append sets off AfterInsert, which writes the training's id when there is one, so it is
        // not set here.
        f->Append();
        f->FieldByName(QStringLiteral("ID_Funcionario"))->SetAsInteger(id);
        f->FieldByName(QStringLiteral("Nome_Funcionario"))->SetValue(fValorCampo(lista, "Nome_Funcionario"));
        f->FieldByName(QStringLiteral("CPF"))->SetValue(fValorCampo(lista, "CPF"));
        f->Post();
    }
}

void TFrmCadCli_TreiCap::BtnExFuncionarioClick()
{
    // The buttons are refreshed on leaving, even when a refused delete throws, because some of the
    // selected rows may already be gone.
    const auto fim = qScopeGuard([this] { Guard([this] { pHabListas(); }); });
    // A saved training's rows go at once; a new one's leave its change log.
    pExcluiSelecionados(CdsCli_TreiCapFunc, DBGridFuncionarios, Gravado());
}

// --- Professionals ------------------------------------------------------------------------------

void TFrmCadCli_TreiCap::BtnInProfissionalClick()
{
    // Works in two passes over the people chosen in the search: the first checks them all, the
    // second adds them. One person of unknown kind therefore stops the whole choice before the
    // list is touched.
    ClientDataSet* profissionais = DM1->CdsProfissionais;
    ClientDataSet* escolhidos = DM1->CdsTmp;
    // CdsTmp is shared, and pLeRegistro uses it too, so it is released on every way out, including
    // the abort below.
    const auto fecha = qScopeGuard([profissionais, escolhidos] {
        pFechaCDSTmp(escolhidos);
        profissionais->Close();
    });
    if (fPesquisar(117, profissionais, FiltroPesquisa{QStringLiteral("ResponsaveisTreinamento"), fCliente()},
                   QStringLiteral("Nome"), QStringLiteral("Profissionais"), 0, 1, 0)
        != mrOk)
        return;
    // Who gave the training follows from the person's kind, which the
    // search gives: a person without it is not taken for an employee of the
    // client, and nothing is added.
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        // fTpProf gives no value when the kind is unknown. The second pass uses its result without
        // testing it and depends on this check having covered the same rows.
        if (!fTpProf(fValorCampo(escolhidos, "Profissional")))
            MsgBoxAbort(QStringLiteral("Não foi possível saber se %1 é empregado do cliente ou profissional sem vínculo"
                                       " de emprego: a pesquisa não trouxe essa informação. Nenhum profissional foi"
                                       " incluído. Tente novamente e, se persistir, informe o Suporte Técnico.")
                            .arg(fValorCampo(escolhidos, "Nome").toString()));
    }
    ClientDataSet* p = CdsCli_TreiCapProf;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const int id = fInteiroCampo(escolhidos, "ID_Pessoa");
        // The person's id from the search is compared with the list's ID_Profissional, so someone
        // already listed is not added twice and keeps the "Ministrado Por" set before.
        if (id <= 0 || p->Locate(QStringLiteral("ID_Profissional"), id))
            continue;
        p->Append();
        p->FieldByName(QStringLiteral("ID_Profissional"))->SetAsInteger(id);
        p->FieldByName(QStringLiteral("Nome_Profissional"))->SetValue(fValorCampo(escolhidos, "Nome"));
        p->FieldByName(QStringLiteral("CPF"))->SetValue(fValorCampo(escolhidos, "Nro_Docto"));
        p->FieldByName(QStringLiteral("tpProf"))->SetAsInteger(*fTpProf(fValorCampo(escolhidos, "Profissional")));
        p->Post();
    }
    pHabListas();
}

void TFrmCadCli_TreiCap::BtnExProfissionalClick()
{
    const auto fim = qScopeGuard([this] { Guard([this] { pHabListas(); }); });
    // As with employees, a stored training's rows are deleted on the server at once, while those
    // of a new training only leave the local list.
    pExcluiSelecionados(CdsCli_TreiCapProf, DBGridProfissionais, Gravado());
}

// --- Events ---------------------------------------------------------------------------------------

void TFrmCadCli_TreiCap::DBGrideSocial_EventosDblClick()
{
    // pAbreEventos leaves this dataset closed when there is no employee or no training id, so a
    // double click on the empty grid does nothing.
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    if (!ev->Active() || ev->IsEmpty())
        return;
    std::unique_ptr<FormBase> editor = fCriaCadastro(QStringLiteral("TFrmeSocial_Eventos"), QStringLiteral("Eventos do eSocial"));
    ev->SetTag(0);
    // The shared dataset's tag goes back to 0 however the editor ends, even by an exception, so a
    // value set meanwhile does not remain for its next user.
    const auto fim = qScopeGuard([ev] { ev->SetTag(0); });
    ShowModal(editor.get());
}

} // namespace vemo

#include "moc_UCadCli_TreiCap.cpp"
