/*
 * Edits one risk map: its PPRA, LTCAT and PCMSO programmes, their responsible professionals,
 * addenda and attached documents. The header row belongs to the client form's lists: pAbreSobre
 * must attach it before FormShow runs, and the additional data and responsible lists are the
 * form's own datasets keyed by the map's id. Edits stay in these datasets until pGrava applies
 * them together; actions that need stored data call pSalvaAntes first. Status changes go through
 * pAplicaEstado, which restores the old values if the save fails. After nearly every action
 * pMostraEstado derives again from the header what is enabled and visible, so the rules about
 * states sit there and in pHabCiclo.
 */
#include "UCadCli_MapRiscos.h"
#include "UCadCli_MRAdendos.h"
#include "UCadCli_MRPPRA.h"

#include "UMapaRiscosRegras.h"
#include "UMapaServidor.h"

#include "clients/UCadClientes.h"
#include "clients/UCodigoCatalogo.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UInformativo.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "core/rules/UDocumentos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Shared by pSalvaAntes and BtnVigenciaPCMSOClick, so that both ask the same question before
// storing pending edits.
const QString kPerguntaSalvar = QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?");

// A missing or closed dataset, an unknown column and a null value all give an invalid QVariant, so
// callers handle one empty case and need no checks of their own.
QVariant valor(const ClientDataSet* ds, const char* campo)
{
    if (!ds || !ds->Active())
        return {};
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// The fallback applies only when there is no value; a stored 0 comes back as 0. This matters for
// columns read with a fallback of 1, such as eSocial, where empty and 0 must lead to different
// paths.
int inteiro(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    const QVariant v = valor(ds, campo);
    return v.isNull() ? padrao : v.toInt();
}

// Gives the text appended to the one-row queries. 57 gives 57, while null, 0 and negative values
// give -1, so the SQL stays valid and finds no row. Going through toInt also keeps anything but a
// number out of the statement.
QString id(const QVariant& v)
{
    return v.isNull() || v.toInt() < 1 ? QStringLiteral("-1") : QString::number(v.toInt());
}

// A read-only edit of the form (texts the form writes).
QLineEdit* fTexto(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    // Without a focus policy the Tab key skips these edits, which the user cannot change anyway.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Opens a dataset on one map. It is closed first so that the new parameter takes effect, and the
// parameters are fetched only when the list is still empty. An id of 0, as a map not yet stored
// has, becomes -1: the dataset opens without rows but with its fields, so rows can be appended.
void pAbreComID(ClientDataSet* Cds, int iID)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("ID_MapRisco")).value = iID > 0 ? iID : -1;
    Cds->Open();
}

// The texts of a programme's title by the kind of survey.
QString fTipoLevantamento(int iTipo)
{
    // Used both for the captions of the radio group and for the page titles, so the two agree. Any
    // value other than 1 or 2 reads as the first kind, 0.
    switch (iTipo) {
    case 1:
        return QStringLiteral("Renovação");
    case 2:
        return QStringLiteral("Revisão");
    default:
        return QStringLiteral("Implantação");
    }
}

} // namespace

// Only builds the widgets and datasets; no header is attached yet and no row is loaded. The pages
// create their own parts, among them the addenda dataset and the two responsible lists, so code
// that uses those has to run after the tabs are built.
TFrmCadCli_MapRiscos::TFrmCadCli_MapRiscos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_MapRiscos"));
    SetCaption(QStringLiteral("Mapeamento de Riscos"));
    DsCli_MapRiscos = new DataSource(this);
    DsCli_MapRiscos->setObjectName(QStringLiteral("DsCli_MapRiscos"));
    CdsCli_MRAd = new ClientDataSet(this);
    CdsCli_MRAd->setObjectName(QStringLiteral("CdsCli_MRAd"));
    CdsCli_MRAd->SetProviderName(QStringLiteral("DspCli_MRAd"));
    CdsCli_MRAd->SetRemoteServer(DM1->DMClientes);
    DsCli_MRAd = new DataSource(this);
    DsCli_MRAd->SetDataSet(CdsCli_MRAd);
    CdsDoctos_Anexo = new ClientDataSet(this);
    CdsDoctos_Anexo->setObjectName(QStringLiteral("CdsDoctos_Anexo"));
    CdsDoctos_Anexo->SetProviderName(QStringLiteral("DspDoctos_Anexo"));
    CdsDoctos_Anexo->SetRemoteServer(DM1->DMCadastros);
    // Rows with Status 2 or more are hidden, the same limit the queries of fSlots and
    // FormCloseQuery put on attached documents.
    CdsDoctos_Anexo->SetFilter(QStringLiteral("Status < 2"));
    CdsDoctos_Anexo->SetFiltered(true);
    // A new copy's slot link goes with the apply that gives it its file.
    CdsDoctos_Anexo->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = m_vinculoCopia; };

    // The map's id, its site, the provider company and the kind of survey.
    auto* topo = MakeNamed<QWidget>(this, "PanelTopo");
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(10, 8, 10, 4);
    g->setVerticalSpacing(2);
    LbID = MakeLabel(topo, "LbID", QStringLiteral("ID"));
    EdID_MapRisco = fTexto(topo, "EdID_MapRisco");
    EdID_MapRisco->setMaximumWidth(90);
    g->addWidget(LbID, 0, 0);
    g->addWidget(EdID_MapRisco, 1, 0);
    g->addWidget(MakeLabel(topo, "LbLocalLevantamento", QStringLiteral("Estabelecimento")), 0, 1);
    EdLocalLevantamento = fTexto(topo, "EdLocalLevantamento");
    g->addWidget(EdLocalLevantamento, 1, 1);
    LbID_Empresa = MakeLabel(topo, "LbID_Empresa", QStringLiteral("Empresa Prestadora"));
    g->addWidget(LbID_Empresa, 0, 2);
    // The last argument is false, so the form's event filter is installed on this box and the
    // Delete key cannot empty it.
    DBLkpCmbEmpresa = fLookup(topo, "DBLkpCmbEmpresa", "ID_Empresa", "ID_Pessoa", [] {
        return QStringLiteral("SELECT E.ID_Pessoa,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT E.ID_Pessoa,E.Nome FROM Pessoas E WHERE E.ID_Pessoa = "), false);
    g->addWidget(DBLkpCmbEmpresa, 1, 2);
    g->addWidget(MakeLabel(topo, "LbtpLevFatRiscos", QStringLiteral("Levantamento dos Fatores de Riscos")), 0, 3);
    CmbtpLevFatRiscos = MakeNamed<DBIndexComboBox>(topo, "CmbtpLevFatRiscos");
    CmbtpLevFatRiscos->addItems(
        {QStringLiteral("Ambiente de Trabalho e Cargos"), QStringLiteral("Grupo Homogêneo de Exposição")});
    CmbtpLevFatRiscos->setDataSource(DsCli_MapRiscos);
    CmbtpLevFatRiscos->setDataField(QStringLiteral("tpLevFatRiscos"));
    g->addWidget(CmbtpLevFatRiscos, 1, 3);
    g->addWidget(MakeLabel(topo, "LbnrRevisao", QStringLiteral("Revisão")), 0, 4);
    EdnrRevisao = fTexto(topo, "EdnrRevisao");
    EdnrRevisao->setMaximumWidth(60);
    g->addWidget(EdnrRevisao, 1, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 2);
    g->setColumnStretch(3, 1);

    PgcMap_Riscos = MakeNamed<QTabWidget>(this, "PgcMap_Riscos");
    PgcMap_Riscos->addTab(fPaginaPPRA(), QStringLiteral("Elaboração do PPRA"));
    PgcMap_Riscos->addTab(fPaginaLTCAT(), QStringLiteral("Elaboração do LTCAT"));
    PgcMap_Riscos->addTab(fPaginaPCMSO(), QStringLiteral("Elaboração do PCMSO"));
    PgcMap_Riscos->addTab(fPaginaAdendos(), QStringLiteral("Adendos"));
    PgcMap_Riscos->addTab(fPaginaDoctosAnexos(), QStringLiteral("Documentos Anexados"));
    PgcMap_Riscos->addTab(fPaginaComplementos(), QStringLiteral("Complementos"));
    // Connected after the tabs are added, because adding the first tab already changes the current
    // page and would run pEntraPagina before a header exists.
    ConnectGuarded(PgcMap_Riscos, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });

    auto* botoes = MakeNamed<QWidget>(this, "PanelBotoes");
    auto* hb = new QHBoxLayout(botoes);
    hb->setContentsMargins(10, 4, 10, 8);
    hb->addStretch(1);
    BtnOk = MakeButton(botoes, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(botoes, "BtnCancelar", QStringLiteral("C&ancelar"));
    hb->addWidget(BtnOk);
    hb->addWidget(BtnCancelar);
    // Both buttons share one handler, which tells them apart by the pointer it receives.
    for (QPushButton* b : {BtnOk, BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topo);
    layout->addWidget(PgcMap_Riscos, 1);
    layout->addWidget(botoes);

    resize(1000, 640);
}

TFrmCadCli_MapRiscos::~TFrmCadCli_MapRiscos() = default;

// Null until pAbreSobre has attached the dataset. It is the same object as the client form's list
// of maps, so moving or reopening that list moves this header too.
ClientDataSet* TFrmCadCli_MapRiscos::Cabecalho() const
{
    return DsCli_MapRiscos->DataSet();
}

// Gives 0 while a new map has no id. Code that puts the id in SQL turns this into -1 where a query
// for 0 is not wanted.
int TFrmCadCli_MapRiscos::fMapa() const
{
    return inteiro(Cabecalho(), "ID_MapRisco");
}

// Creates a lookup box with a list dataset of its own and two queries: fSQLLista for the whole
// list, run when the user opens it, and sSQLLinha for just the stored row. The list query is a
// function so that values such as the client or map id are read at that moment and not when the
// page is built. Without Fonte the box is bound to the header.
DBLookupComboBox* TFrmCadCli_MapRiscos::fLookup(QWidget* Pai, const char* sNome, const char* sCampo, const char* sChave,
                                                const std::function<QString()>& fSQLLista, const QString& sSQLLinha,
                                                bool bApaga, DataSource* Fonte)
{
    auto* lista = new ClientDataSet(this);
    // Drops the eight characters of DBLkpCmb from the name: DBLkpCmbEmpresa gives CdsEmpresa. A
    // widget name with another prefix would be cut in the wrong place.
    lista->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(sNome).mid(8));
    auto* c = MakeNamed<DBLookupComboBox>(Pai, sNome);
    c->SetListDataSet(lista);
    c->SetKeyField(QString::fromLatin1(sChave));
    c->SetListField(QStringLiteral("Nome"));
    c->setDataSource(Fonte ? Fonte : DsCli_MapRiscos);
    c->setDataField(QString::fromLatin1(sCampo));
    // The hint holds the start of the one-row query. The callers of pCarregaLinha read it back
    // with Hint, so replacing this hint with a help text would break the loading of the current
    // row.
    SetHint(c, sSQLLinha);
    pListaEscolha(c, [lista, fSQLLista] { pRetornaDataSetServer(lista, fSQLLista()); });
    // The last filter installed sees the keys first.
    if (!bApaga)
        c->installEventFilter(this);
    return c;
}

// Fills the list with just the row the header refers to, enough to show the name without loading
// everyone. With 57 in the header the query ends in ID_Pessoa = 57; with an empty column it ends
// in -1 and the box stays blank.
void TFrmCadCli_MapRiscos::pCarregaLinha(DBLookupComboBox* Lista, const QString& sSQLLinha)
{
    pRetornaDataSetServer(Lista->ListDataSet(),
                          sSQLLinha + id(valor(Cabecalho(), Lista->dataField().toLatin1().constData())));
}

// Lays out the PPRA page and binds its fields. What is editable or visible is not decided here,
// except for the kind of survey; pMostraEstado sets the rest from the header each time.
QWidget* TFrmCadCli_MapRiscos::fPaginaPPRA()
{
    TbsPPRA = MakeNamed<QWidget>(this, "TbsPPRA");
    auto* g = new QGridLayout(TbsPPRA);
    g->setVerticalSpacing(2);
    LbTituloPPRA = MakeLabel(TbsPPRA, "LbTituloPPRA", QString());
    QFont negrito = LbTituloPPRA->font();
    negrito.setBold(true);
    LbTituloPPRA->setFont(negrito);
    g->addWidget(LbTituloPPRA, 0, 0, 1, 6);

    DBRgpTipo_LevPPRA = MakeNamed<DBRadioGroup>(TbsPPRA, "DBRgpTipo_LevPPRA");
    DBRgpTipo_LevPPRA->setTitle(QStringLiteral("Tipo Levantamento"));
    DBRgpTipo_LevPPRA->SetItems({fTipoLevantamento(0), fTipoLevantamento(1), fTipoLevantamento(2)},
                                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    DBRgpTipo_LevPPRA->SetColumns(3);
    DBRgpTipo_LevPPRA->setDataSource(DsCli_MapRiscos);
    DBRgpTipo_LevPPRA->setDataField(QStringLiteral("Tipo_LevPPRA"));
    // The kind is shown but not chosen here, and nothing in this form enables it again. The
    // period, the revision fields and the titles all depend on it.
    DBRgpTipo_LevPPRA->setEnabled(false);
    g->addWidget(DBRgpTipo_LevPPRA, 1, 0, 2, 2);

    // Makes a label in row 1 and a date picker bound to the given header column in row 2 of the
    // same grid column.
    const auto data = [&](const char* rotulo, const char* nome, const QString& texto, const char* campo, int col) {
        g->addWidget(MakeLabel(TbsPPRA, rotulo, texto), 1, col);
        auto* d = MakeNamed<DBDataPicker>(TbsPPRA, nome);
        d->setDataSource(DsCli_MapRiscos);
        d->setDataField(QString::fromLatin1(campo));
        g->addWidget(d, 2, col);
        return d;
    };
    DtpDta_LevPPRA = data("LbDta_LevPPRA", "DtpDta_LevPPRA", QStringLiteral("Data Levantamento"), "Dta_LevPPRA", 2);
    DtpDta_IniPPRA = data("LbDta_IniPPRA", "DtpDta_IniPPRA", QStringLiteral("Data PPRA"), "Dta_IniPPRA", 3);
    DtpDta_FinPPRA = data("LbDta_FinPPRA", "DtpDta_FinPPRA", QStringLiteral("Vigência"), "Dta_FinPPRA", 4);
    g->addWidget(MakeLabel(TbsPPRA, "LbQtde_FuncLev", QStringLiteral("Quantidade Funcionários")), 1, 5);
    DBEdQtde_FuncLev = MakeNamed<DBEdit>(TbsPPRA, "DBEdQtde_FuncLev");
    DBEdQtde_FuncLev->setDataSource(DsCli_MapRiscos);
    DBEdQtde_FuncLev->setDataField(QStringLiteral("Qtde_FuncLev"));
    g->addWidget(DBEdQtde_FuncLev, 2, 5);

    LbRevisao = MakeLabel(TbsPPRA, "LbRevisao", QStringLiteral("Motivo da Revisão"));
    DBEdRevisao = MakeNamed<DBEdit>(TbsPPRA, "DBEdRevisao");
    // The reason for the revision lives in the additional data, while its date, bound just below,
    // is a header column. Both are stored by the same save.
    DBEdRevisao->setDataSource(DsCli_MRAd);
    DBEdRevisao->setDataField(QStringLiteral("Revisao"));
    LbDta_Revisao = MakeLabel(TbsPPRA, "LbDta_Revisao", QStringLiteral("Data da Revisão"));
    DtpDta_Revisao = MakeNamed<DBDataPicker>(TbsPPRA, "DtpDta_Revisao");
    DtpDta_Revisao->setDataSource(DsCli_MapRiscos);
    DtpDta_Revisao->setDataField(QStringLiteral("Dta_Revisao"));
    g->addWidget(LbRevisao, 3, 0, 1, 4);
    g->addWidget(LbDta_Revisao, 3, 4);
    g->addWidget(DBEdRevisao, 4, 0, 1, 4);
    g->addWidget(DtpDta_Revisao, 4, 4);

    DBCkbPPRA_Terceirizado = MakeNamed<DBCheckBox>(TbsPPRA, "DBCkbPPRA_Terceirizado");
    DBCkbPPRA_Terceirizado->setText(QStringLiteral("Terceirizado"));
    DBCkbPPRA_Terceirizado->setDataSource(DsCli_MapRiscos);
    DBCkbPPRA_Terceirizado->setDataField(QStringLiteral("PPRA_Terceirizado"));
    g->addWidget(DBCkbPPRA_Terceirizado, 6, 0);
    g->addWidget(MakeLabel(TbsPPRA, "LbPrestPPRA", QStringLiteral("Prestadora Responsável pela Elaboração")), 5, 1, 1, 2);
    DBLkpCmbPrestPPRA = fLookup(TbsPPRA, "DBLkpCmbPrestPPRA", "ID_PrestPPRA", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestPPRA, 6, 1, 1, 2);
    g->addWidget(MakeLabel(TbsPPRA, "LbAcompPPRA", QStringLiteral("Representante Designado(a) pelo Empregador")), 5, 3,
                 1, 3);
    // Offers the contacts of the map's client. The client id is read when the list is opened, so
    // the page can be built before a header is attached.
    DBLkpCmbAcompPPRA = fLookup(TbsPPRA, "DBLkpCmbAcompPPRA", "ID_AcompPPRA", "ID_Contato", [this] {
        return QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                              " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY NOME")
            .arg(inteiro(Cabecalho(), "ID_Cliente"));
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbAcompPPRA, 6, 3, 1, 3);
    g->addWidget(MakeLabel(TbsPPRA, "LbRespAmbPPP", QStringLiteral("Principal Responsável pelos Registros Ambientais")),
                 7, 0, 1, 3);
    // Only professionals stored for this map in Cli_RespPPRA can be picked, so the list of
    // responsibles has to be applied before a new name shows up here. A map without an id asks for
    // -1 and gets an empty list.
    DBLkpCmbRespAmbPPP = fLookup(TbsPPRA, "DBLkpCmbRespAmbPPP", "ID_RespAmbPPP", "ID_Profissional", [this] {
        return QStringLiteral("SELECT R.ID_Profissional, P.Nome FROM Cli_RespPPRA R INNER JOIN Pessoas P"
                              " ON R.ID_Profissional = P.ID_Pessoa WHERE R.ID_MapRisco = %1 ORDER BY NOME")
            .arg(fMapa() > 0 ? fMapa() : -1);
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbRespAmbPPP, 8, 0, 1, 3);

    PgcPPRA = MakeNamed<QTabWidget>(TbsPPRA, "PgcPPRA");
    // The result must be assigned to RespPPRA: the handlers set up inside fListaResponsaveis refer
    // to that member, chosen by the false passed last.
    RespPPRA = fListaResponsaveis(PgcPPRA, "RespPPRA",
                                  QStringLiteral("Responsáveis pela Elaboração e  Registros Ambientais "), false);
    g->addWidget(PgcPPRA, 9, 0, 1, 6);
    g->setRowStretch(9, 1);
    // The last argument is the programme's number, 0 for PPRA, 1 for LTCAT and 2 for PCMSO.
    // BtnElaborarClick uses the same number as an index, so the three pages must keep this
    // numbering.
    g->addWidget(fBotoesPrograma(TbsPPRA, BtnElaborarPPRA, "BtnElaborarPPRA", BtnFinalizarPPRA, "BtnFinalizarPPRA",
                                 QStringLiteral("Finalizar PPRA"), 0),
                 10, 0, 1, 6);
    g->addWidget(fGrupoDocumentos(TbsPPRA, 0), 11, 0, 1, 6);
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 1);

    pLigaInicio("Dta_IniPPRA", "Dta_FinPPRA");
    return TbsPPRA;
}

// Lays out the LTCAT page. It has one date and no period, so unlike the other two programme pages
// it links no start date to an end date.
QWidget* TFrmCadCli_MapRiscos::fPaginaLTCAT()
{
    TbsLTCAT = MakeNamed<QWidget>(this, "TbsLTCAT");
    auto* g = new QGridLayout(TbsLTCAT);
    g->setVerticalSpacing(2);
    g->addWidget(MakeLabel(TbsLTCAT, "LbDta_LevLTCAT", QStringLiteral("Data Realização")), 0, 0);
    DtpDta_LevLTCAT = MakeNamed<DBDataPicker>(TbsLTCAT, "DtpDta_LevLTCAT");
    DtpDta_LevLTCAT->setDataSource(DsCli_MapRiscos);
    DtpDta_LevLTCAT->setDataField(QStringLiteral("Dta_LevLTCAT"));
    g->addWidget(DtpDta_LevLTCAT, 1, 0);
    g->addWidget(MakeLabel(TbsLTCAT, "LbPrestLTCAT", QStringLiteral("Prestadora Responsável pela Elaboração")), 0, 1);
    DBLkpCmbPrestLTCAT = fLookup(TbsLTCAT, "DBLkpCmbPrestLTCAT", "ID_PrestLTCAT", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Prestador, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestLTCAT, 1, 1);
    g->addWidget(MakeLabel(TbsLTCAT, "LbRespProfLTCAT",
                           QStringLiteral("Profissional Técnico Responsável pela Elaboração")),
                 2, 0, 1, 2);
    // A professional qualifies with at least one of three settings at 0, which stands for yes in
    // these columns. EXISTS keeps a person with several settings rows from being listed more than
    // once.
    DBLkpCmbRespProfLTCAT = fLookup(TbsLTCAT, "DBLkpCmbRespProfLTCAT", "ID_ProfLTCAT", "ID_Profissional", [] {
        return QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P WHERE P.Usuario IN (1, 2)"
                              " AND P.Profissional = 1 AND EXISTS (SELECT 1 FROM Prof_Cfg PCfg"
                              " WHERE PCfg.ID_Profissional = P.ID_Pessoa AND (PCfg.Eng_Seguranca = 0"
                              " OR PCfg.Eng_Ambiental = 0 OR PCfg.Medico = 0)) ORDER BY P.Nome");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbRespProfLTCAT, 3, 0, 1, 2);
    g->addWidget(MakeLabel(TbsLTCAT, "LbAcompLTCAT", QStringLiteral("Representante Designado(a) pelo Empregador")), 4, 0,
                 1, 2);
    DBLkpCmbAcompLTCAT = fLookup(TbsLTCAT, "DBLkpCmbAcompLTCAT", "ID_AcompLTCAT", "ID_Contato", [this] {
        return QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                              " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY NOME")
            .arg(inteiro(Cabecalho(), "ID_Cliente"));
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbAcompLTCAT, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    g->addWidget(fBotoesPrograma(TbsLTCAT, BtnElaborarLTCAT, "BtnElaborarLTCAT", BtnFinalizarLTCAT, "BtnFinalizarLTCAT",
                                 QStringLiteral("Finalizar LTCAT"), 1),
                 7, 0, 1, 2);
    g->addWidget(fGrupoDocumentos(TbsLTCAT, 1), 8, 0, 1, 2);
    return TbsLTCAT;
}

// Lays out the PCMSO page, with a period and a responsible list as on the PPRA page. Its fields
// stay disabled until the PPRA is finished, which pMostraEstado decides.
QWidget* TFrmCadCli_MapRiscos::fPaginaPCMSO()
{
    TbsPCMSO = MakeNamed<QWidget>(this, "TbsPCMSO");
    auto* g = new QGridLayout(TbsPCMSO);
    g->setVerticalSpacing(2);
    LbTituloPCMSO = MakeLabel(TbsPCMSO, "LbTituloPCMSO", QString());
    QFont negrito = LbTituloPCMSO->font();
    negrito.setBold(true);
    LbTituloPCMSO->setFont(negrito);
    g->addWidget(LbTituloPCMSO, 0, 0, 1, 4);
    g->addWidget(MakeLabel(TbsPCMSO, "LbDta_IniPCMSO", QStringLiteral("Data PCMSO")), 1, 0);
    DtpDta_IniPCMSO = MakeNamed<DBDataPicker>(TbsPCMSO, "DtpDta_IniPCMSO");
    DtpDta_IniPCMSO->setDataSource(DsCli_MapRiscos);
    DtpDta_IniPCMSO->setDataField(QStringLiteral("Dta_IniPCMSO"));
    g->addWidget(DtpDta_IniPCMSO, 2, 0);
    g->addWidget(MakeLabel(TbsPCMSO, "LbDta_FinPCMSO", QStringLiteral("Vigência")), 1, 1);
    DtpDta_FinPCMSO = MakeNamed<DBDataPicker>(TbsPCMSO, "DtpDta_FinPCMSO");
    DtpDta_FinPCMSO->setDataSource(DsCli_MapRiscos);
    DtpDta_FinPCMSO->setDataField(QStringLiteral("Dta_FinPCMSO"));
    g->addWidget(DtpDta_FinPCMSO, 2, 1);
    g->addWidget(MakeLabel(TbsPCMSO, "LbPrestPCMSO", QStringLiteral("Prestadora Responsável pela Elaboração")), 1, 2);
    DBLkpCmbPrestPCMSO = fLookup(TbsPCMSO, "DBLkpCmbPrestPCMSO", "ID_PrestPCMSO", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Prestador, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestPCMSO, 2, 2);
    g->addWidget(MakeLabel(TbsPCMSO, "LbMed_Coord", QStringLiteral("Médico Coordenador")), 1, 3);
    // Offers only the map's PCMSO responsibles whose Coordenacao is 0, that is, ticked. pMarca and
    // BtnExResponsavelClick empty the header column when the chosen physician loses the tick or
    // the row.
    DBLkpCmbMed_Coord = fLookup(TbsPCMSO, "DBLkpCmbMed_Coord", "ID_MedCoord", "ID_Medico", [this] {
        return QStringLiteral("SELECT R.ID_Profissional ID_Medico, P.Nome FROM Cli_RespPCMSO R INNER JOIN Pessoas P"
                              " ON R.ID_Profissional = P.ID_Pessoa WHERE R.ID_MapRisco = %1"
                              " AND R.Coordenacao = 0 ORDER BY NOME")
            .arg(fMapa() > 0 ? fMapa() : -1);
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbMed_Coord, 2, 3);
    PgcPCMSO = MakeNamed<QTabWidget>(TbsPCMSO, "PgcPCMSO");
    RespPCMSO = fListaResponsaveis(PgcPCMSO, "RespPCMSO", QStringLiteral("Responsáveis pela Elaboração e Coordenação"),
                                   true);
    g->addWidget(PgcPCMSO, 3, 0, 1, 4);
    g->setRowStretch(3, 1);
    g->addWidget(fBotoesPrograma(TbsPCMSO, BtnElaborarPCMSO, "BtnElaborarPCMSO", BtnVigenciaPCMSO, "BtnVigenciaPCMSO",
                                 QStringLiteral("Colocar PCMSO em Vigência"), 2),
                 4, 0, 1, 4);
    g->addWidget(fGrupoDocumentos(TbsPCMSO, 2), 5, 0, 1, 4);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    // From here on a changed start date fills the end date while the header is being edited.
    pLigaInicio("Dta_IniPCMSO", "Dta_FinPCMSO");
    return TbsPCMSO;
}

// Lays out the complements page. The CNAE edit is not bound to a column: m_cnae handles the typed
// code and writes the choice to the header through pEscolhe, and the texts beside it are filled by
// pMostraCNAE.
QWidget* TFrmCadCli_MapRiscos::fPaginaComplementos()
{
    TbsComplementos = MakeNamed<QWidget>(this, "TbsComplementos");
    auto* g = new QGridLayout(TbsComplementos);
    g->setVerticalSpacing(2);
    g->addWidget(MakeLabel(TbsComplementos, "LbCod_CNAE", QStringLiteral("CNAE")), 0, 0);
    MaskEdCod_CNAE = MakeNamed<MaskEdit>(TbsComplementos, "MaskEdCod_CNAE");
    MaskEdCod_CNAE->SetEditMask(QStringLiteral("9999-9-99;0; "));
    g->addWidget(MaskEdCod_CNAE, 1, 0);
    LbPesqCNAE = MakeLabel(TbsComplementos, "LbPesqCNAE", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqCNAE->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    g->addWidget(LbPesqCNAE, 0, 1);
    EdDsc_CNAE = fTexto(TbsComplementos, "EdDsc_CNAE");
    g->addWidget(EdDsc_CNAE, 1, 1);
    g->addWidget(MakeLabel(TbsComplementos, "LbCod_CIPAGrupo", QStringLiteral("Grupo da CIPA")), 0, 2);
    EdCod_CIPAGrupo = fTexto(TbsComplementos, "EdCod_CIPAGrupo");
    g->addWidget(EdCod_CIPAGrupo, 1, 2);
    g->addWidget(MakeLabel(TbsComplementos, "LbGrau_Risco", QStringLiteral("G.Risco")), 0, 3);
    EdGrau_Risco = fTexto(TbsComplementos, "EdGrau_Risco");
    g->addWidget(EdGrau_Risco, 1, 3);
    g->addWidget(MakeLabel(TbsComplementos, "LbPct_RAT", QStringLiteral("RAT")), 0, 4);
    EdPct_RAT = fTexto(TbsComplementos, "EdPct_RAT");
    g->addWidget(EdPct_RAT, 1, 4);
    LbObs_Revisao = MakeLabel(TbsComplementos, "LbObs_Revisao", QStringLiteral("Detalhamento da Revisão"));
    g->addWidget(LbObs_Revisao, 2, 0, 1, 5);
    DBMemoObs_Revisao = MakeNamed<DBMemo>(TbsComplementos, "DBMemoObs_Revisao");
    DBMemoObs_Revisao->setDataSource(DsCli_MRAd);
    DBMemoObs_Revisao->setDataField(QStringLiteral("Obs_Revisao"));
    g->addWidget(DBMemoObs_Revisao, 3, 0, 1, 5);
    g->addWidget(MakeLabel(TbsComplementos, "LbDta_Cad", QStringLiteral("Cadastro")), 4, 0);
    EdDta_Cad = fTexto(TbsComplementos, "EdDta_Cad");
    g->addWidget(EdDta_Cad, 5, 0);
    g->addWidget(MakeLabel(TbsComplementos, "LbUsu_Cad", QStringLiteral("Usuário")), 4, 1);
    EdUsu_Cad = fTexto(TbsComplementos, "EdUsu_Cad");
    g->addWidget(EdUsu_Cad, 5, 1);
    g->setColumnStretch(1, 3);
    g->setRowStretch(3, 1);
    auto* reabre = new QHBoxLayout;
    reabre->setSpacing(6);
    reabre->setContentsMargins(0, 6, 0, 0);
    BtnReabrirMR = MakeButton(TbsComplementos, "BtnReabrirMR", QStringLiteral("Reabrir Mapeamento"));
    BtnReabrirPCMSO = MakeButton(TbsComplementos, "BtnReabrirPCMSO", QStringLiteral("Reabrir PCMSO"));
    reabre->addWidget(BtnReabrirMR);
    reabre->addWidget(BtnReabrirPCMSO);
    reabre->addStretch(1);
    g->addLayout(reabre, 6, 0, 1, 5);
    ConnectGuarded(BtnReabrirMR, &QPushButton::clicked, this, [this] { BtnReabrirMRClick(); });
    ConnectGuarded(BtnReabrirPCMSO, &QPushButton::clicked, this, [this] { BtnReabrirPCMSOClick(); });

    m_cnae = std::make_unique<clients::CodigoCatalogo>(this, MaskEdCod_CNAE, "DspCNAE", DM1->DMCNAE, "Cod_CNAE",
                                                       "ID_CNAE");
    // Receives the id of the chosen activity. A positive id is stored; anything else clears the
    // activity together with the CIPA group, since the group follows from the activity. The header
    // is put in edit state first because its fields are written directly.
    m_cnae->pEscolhe = [this](int iID) {
        ClientDataSet* h = Cabecalho();
        if (!h->IsEditing())
            h->Edit();
        if (iID > 0) {
            h->FieldByName(QStringLiteral("ID_CNAE"))->SetAsInteger(iID);
        } else {
            h->FieldByName(QStringLiteral("ID_CNAE"))->Clear();
            h->FieldByName(QStringLiteral("ID_CIPAGrupo"))->Clear();
        }
        pMostraCNAE(iID, true);
    };
    // The event filter calls pLembra when the edit gains focus and editingFinished calls pSai, so
    // each visit to the field has a beginning and an end for m_cnae.
    MaskEdCod_CNAE->installEventFilter(this);
    connect(MaskEdCod_CNAE, &QLineEdit::editingFinished, this, [this] { Guard([this] { m_cnae->pSai(); }); });
    // Enter moves to the next widget just as Tab would.
    connect(MaskEdCod_CNAE, &QLineEdit::returnPressed, this, [this] {
        if (QWidget* w = MaskEdCod_CNAE->nextInFocusChain())
            w->setFocus(Qt::TabFocusReason);
    });
    ConnectGuarded(LbPesqCNAE, &QLabel::linkActivated, this, [this] { LbPesqCNAEClick(); });
    return TbsComplementos;
}

// Builds one tab with the grid, dataset and buttons of a responsible list, naming everything from
// sNome: RespPPRA gives CdsCli_RespPPRA, DspCli_RespPPRA and DBGridCli_RespPPRA. The provider name
// is built the same way, so sNome cannot be changed freely.
ListaResponsaveis TFrmCadCli_MapRiscos::fListaResponsaveis(QTabWidget* Pai, const char* sNome, const QString& sTitulo,
                                                           bool bPCMSO)
{
    ListaResponsaveis l;
    l.bPCMSO = bPCMSO;
    const QString nome = QString::fromLatin1(sNome);
    l.Pagina = MakeNamed<QWidget>(Pai, ("Ts" + nome).toLatin1().constData());
    l.Cds = new ClientDataSet(this);
    l.Cds->setObjectName(QStringLiteral("CdsCli_") + nome);
    l.Cds->SetProviderName(QStringLiteral("DspCli_") + nome);
    l.Cds->SetRemoteServer(DM1->DMClientes);
    l.Ds = new DataSource(this);
    l.Ds->SetDataSet(l.Cds);
    auto* v = new QHBoxLayout(l.Pagina);
    l.Grid = MakeNamed<DBGrid>(l.Pagina, ("DBGridCli_" + nome).toLatin1().constData());
    l.Grid->setDataSource(l.Ds);
    l.Grid->SetReadOnly(true);
    l.Grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(l.Grid);
    v->addWidget(l.Grid, 1);
    auto* b = new QVBoxLayout;
    l.BtnIncluir = MakeButton(l.Pagina, ("BtnInCli_" + nome).toLatin1().constData(), QStringLiteral("&Incluir"));
    l.BtnExcluir = MakeButton(l.Pagina, ("BtnExCli_" + nome).toLatin1().constData(), QStringLiteral("&Excluir"));
    b->addWidget(l.BtnIncluir);
    b->addWidget(l.BtnExcluir);
    b->addStretch(1);
    v->addLayout(b);
    Pai->addTab(l.Pagina, sTitulo);

    // Every insert, edit and delete of a row: the programme not finished,
    // then the edit right of the maps' module.
    ListaResponsaveis* lista = bPCMSO ? &RespPCMSO : &RespPPRA;
    // The handlers keep the address of the form's member and not of the local l, which is gone
    // once the method returns. They therefore see the list only after the caller has assigned the
    // result to that member.
    const auto guarda = [this, lista](ClientDataSet&) { pGuardaLista(*lista); };
    // The guard runs before the dataset changes, so a refusal raised there leaves the row
    // untouched. It covers changes by the buttons and by a click on a tick alike.
    l.Cds->BeforeInsert = guarda;
    l.Cds->BeforeEdit = guarda;
    l.Cds->BeforeDelete = guarda;
    ConnectGuarded(l.BtnIncluir, &QPushButton::clicked, this, [this, lista] { BtnInResponsavelClick(*lista); });
    ConnectGuarded(l.BtnExcluir, &QPushButton::clicked, this, [this, lista] { BtnExResponsavelClick(*lista); });
    // The grid passes the name of the clicked column, which lets one handler serve both tick
    // columns.
    connect(l.Grid, &DBGrid::checkClicked, this,
            [this, lista](const QString& campo) { Guard([&] { pMarca(*lista, campo); }); });
    return l;
}

// Watches the CNAE edit and the provider box. The focus event is only noted and passed on, while
// Delete on the provider box returns true and so never reaches it.
bool TFrmCadCli_MapRiscos::eventFilter(QObject* Obj, QEvent* Evento)
{
    if (Obj == MaskEdCod_CNAE && m_cnae && Evento->type() == QEvent::FocusIn)
        m_cnae->pLembra();
    // The provider company is chosen, never cleared.
    if (Obj == DBLkpCmbEmpresa && Evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Delete)
        return true;
    return FormBase::eventFilter(Obj, Evento);
}

// Must be called before the form is shown, since FormShow and most other methods use both m_listas
// and the header. The lists are only pointed to, so they have to outlive this form.
void TFrmCadCli_MapRiscos::pAbreSobre(clients::TListasCliente* Listas)
{
    m_listas = Listas;
    DsCli_MapRiscos->SetDataSet(Listas->CdsCli_MapRiscos);
}

// Picks the state that governs a list: Status_PCMSO for the PCMSO responsibles and Status_PPRA for
// the others.
int TFrmCadCli_MapRiscos::fStatusPrograma(const ListaResponsaveis& Lista) const
{
    return inteiro(Cabecalho(), Lista.bPCMSO ? "Status_PCMSO" : "Status_PPRA");
}

// The state is tested before the right, so on a finished programme everyone gets the message that
// it can only be consulted, whatever their permissions.
void TFrmCadCli_MapRiscos::pGuardaLista(const ListaResponsaveis& Lista)
{
    if (fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    fPermissao(2, 301, 0, nivModulo, opAlterar, true, true);
}

void TFrmCadCli_MapRiscos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* h = Cabecalho();
    EdLocalLevantamento->setText(m_listas->DBLkpCmbLocalLev->currentText());
    // Runs at the end of FormShow however it ends, so the screen matches the header even when one
    // of the loads below fails.
    const auto sempre = qScopeGuard([this] {
        Guard([this] { pMostraCaixas(0); });
        pMostraEstado();
    });
    // A header that is not being edited is a stored map. One in insert state is new and gets its
    // defaults before anything is displayed.
    if (!h->IsEditing())
        m_gravado = true;
    else if (h->State() == DataSetState::Insert)
        pNovoMapa();
    // pNovoMapa has already opened the additional data and appended its row, which a second
    // opening would throw away.
    if (!CdsCli_MRAd->Active())
        pAbreComID(CdsCli_MRAd, fMapa());
    if (m_gravado && CdsCli_MRAd->IsEmpty()) {
        // A stored map without its additional data gets it with the next save.
        CdsCli_MRAd->Append();
        CdsCli_MRAd->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
        for (const auto& [campo, v] : fPadroesNovoAdicional())
            CdsCli_MRAd->FieldByName(campo)->SetValue(v);
    }

    // The provider can be chosen only while the map has none; once stored, it stays fixed.
    DBLkpCmbEmpresa->setEnabled(inteiro(h, "ID_Empresa") < 1);
    // Loads the names for the provider and the PPRA page only. The boxes of the other programmes
    // wait for the first visit to their page in pEntraPagina.
    for (DBLookupComboBox* c : {DBLkpCmbEmpresa, DBLkpCmbPrestPPRA, DBLkpCmbAcompPPRA, DBLkpCmbRespAmbPPP})
        pCarregaLinha(c, Hint(c));
    pAbreLista(RespPPRA);
}

// Fills a header in insert state: first the site and activity, then the defaults, and last a row
// of additional data. Everything stays unsaved, and the map's id is still missing until pGrava
// gets one.
void TFrmCadCli_MapRiscos::pNovoMapa()
{
    ClientDataSet* h = Cabecalho();
    h->FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(m_listas->LocalMapas());
    // The client's main activity seeds the map's.
    const int cnae = inteiro(m_listas->Form()->CdsPess_Juridica, "ID_CNAE");
    if (cnae > 0) {
        h->FieldByName(QStringLiteral("ID_CNAE"))->SetAsInteger(cnae);
        // Also stores the activity's CIPA group, as the second argument is true. The flag set next
        // keeps pEntraPagina from loading the same activity again on the first visit to the
        // complements.
        pMostraCNAE(cnae, true);
        m_complementosCarregados = true;
    }
    // Called with the client's id before the eSocial setting is read from CdsCli_Cfg below;
    // BtnInAdendoClick keeps the same order.
    pSetCli_Cfg(inteiro(h, "ID_Cliente"));
    OrigemNovoMapa origem;
    origem.tpLevFatRiscos = valor(DM1->CdsCfgConn, "tpLevFatRiscos");
    origem.tpDocumentacao = valor(DM1->CdsCfgConn, "tpDocumentacao");
    // The kinds of survey are read from the new row itself, so what was set there before the form
    // opened takes part in choosing the defaults.
    origem.Tipo_LevPPRA = inteiro(h, "Tipo_LevPPRA");
    origem.Tipo_LevPCMSO = inteiro(h, "Tipo_LevPCMSO");
    origem.Empresa = [](const QString& campo) { return valor(DM1->CdsEmpConn, campo.toLatin1().constData()); };
    origem.gerEveSocial = valor(DM1->CdsCfgConn, "gerEveSocial");
    origem.eSocialCliente = valor(DM1->CdsCli_Cfg, "eSocial");
    origem.ID_Usu_Cad = fIDUsuarioLogado();
    // A default without a value clears the field, which differs from leaving it alone. Columns the
    // header does not have are skipped.
    for (const auto& [campo, v] : fPadroesNovoMapa(origem)) {
        if (Field* f = h->FindField(campo)) {
            if (v.isNull())
                f->Clear();
            else
                f->SetValue(v);
        }
    }
    // The map has no id yet, so this opens an empty dataset, and the appended row is left without
    // ID_MapRisco. pGrava fills it in once the header has its key.
    pAbreComID(CdsCli_MRAd, fMapa());
    CdsCli_MRAd->Append();
    for (const auto& [campo, v] : fPadroesNovoAdicional())
        CdsCli_MRAd->FieldByName(campo)->SetValue(v);
}

// Opens the list for the current map and sets up its grid. It has to run again after the first
// save, because a list opened for an unsaved map is bound to the id -1.
void TFrmCadCli_MapRiscos::pAbreLista(ListaResponsaveis& Lista)
{
    pAbreComID(Lista.Cds, fMapa());
    if (Field* f = Lista.Cds->FindField(QStringLiteral("Nome_Profissional")))
        f->SetDisplayLabel(QStringLiteral("Nome Completo"));
    if (Field* f = Lista.Cds->FindField(QStringLiteral("ID_Profissional")))
        f->SetDisplayLabel(QStringLiteral("ID"));
    // The lists share the Elaboracao column but differ in the second tick: Coordenacao for PCMSO
    // and respReg for PPRA. In both columns 0 is drawn as ticked.
    const QString marca = Lista.bPCMSO ? QStringLiteral("Coordenacao") : QStringLiteral("respReg");
    Lista.Grid->SetColumns({QStringLiteral("Nome_Profissional"), QStringLiteral("ID_Profissional"),
                            QStringLiteral("Elaboracao"), marca},
                           {QStringLiteral("Nome Completo"), QStringLiteral("ID"), QStringLiteral("Elaboração"),
                            Lista.bPCMSO ? QStringLiteral("Coordenação") : QStringLiteral("Ambientais")});
    Lista.Grid->SetColumnCheck(QStringLiteral("Elaboracao"), 0);
    Lista.Grid->SetColumnCheck(marca, 0);
    pHabListas();
}

// The PCMSO buttons need the PPRA finished, state 2, and deleting also needs rows. With the PPRA
// in state 1 both PCMSO buttons are off, even if the list has rows.
void TFrmCadCli_MapRiscos::pHabListas()
{
    const ClientDataSet* h = Cabecalho();
    const bool ppraFinalizado = inteiro(h, "Status_PPRA") == 2;
    RespPPRA.BtnExcluir->setEnabled(RespPPRA.Cds->Active() && !RespPPRA.Cds->IsEmpty());
    RespPCMSO.BtnIncluir->setEnabled(ppraFinalizado);
    RespPCMSO.BtnExcluir->setEnabled(ppraFinalizado && RespPCMSO.Cds->Active() && !RespPCMSO.Cds->IsEmpty());
}

// Derives the whole look of the form from the header and the client's lists, so it can be called
// after any change and any number of times. It writes no header column, only widgets and the two
// cached ids, contract and map in force.
void TFrmCadCli_MapRiscos::pMostraEstado()
{
    const ClientDataSet* h = Cabecalho();
    // The site's row of the record's establishments, found without moving.
    const ClientDataSet* locais = m_listas->CdsLocais;
    // The site is looked up by value, which leaves the list of establishments on the row the
    // client form is showing.
    const QVariantList local{inteiro(h, "ID_Local")};
    const bool temLocais = locais->Active();
    const VigenciaMapa vigencia = fVigenciaMapa(
        inteiro(h, "ID_Local"),
        temLocais ? locais->Lookup(QStringLiteral("ID_Local"), local, QStringLiteral("ID_Contrato")) : QVariant(),
        temLocais ? locais->Lookup(QStringLiteral("ID_Local"), local, QStringLiteral("ID_MapRisco")) : QVariant(),
        valor(m_listas->Form()->CdsCli_Ad, "ID_Contrato"), valor(m_listas->Form()->CdsCli_Ad, "ID_MapRisco"));
    m_contrato = vigencia.iContrato;
    // After a PCMSO has been put in force here, the client's lists may still name the previous
    // map, so the id remembered in m_vigenteServidor takes precedence once it is set.
    m_mapaVigente = m_vigenteServidor.isValid() ? m_vigenteServidor.toInt() : vigencia.iMapa;
    SetTag(LbID_Empresa, m_contrato);
    SetTag(EdID_MapRisco, m_mapaVigente);
    SetTag(this, m_gravado ? 1 : 0);
    EdID_MapRisco->setText(fMapa() > 0 ? QString::number(fMapa()) : QString());
    const QVariant revisao = valor(h, "nrRevisao");
    // Revision 3 is shown as 03 and 12 as 12; a map without a revision number shows nothing.
    EdnrRevisao->setText(revisao.isNull() ? QString() : QStringLiteral("%1").arg(revisao.toInt(), 2, 10, QChar(u'0')));

    // The PPRA header: editable until the PPRA is finished (a new map that
    // was never stored, always); a revision keeps the copied period.
    const int statusPPRA = inteiro(h, "Status_PPRA");
    const int tipo = inteiro(h, "Tipo_LevPPRA");
    const bool ppra = !m_gravado || statusPPRA < 2;
    // The kind of risk survey can be changed on an unsaved map, or on a stored one with
    // documentation type 1 whose PPRA has not been started. With type 0 it is fixed after the
    // first save.
    CmbtpLevFatRiscos->setEnabled(!m_gravado || (inteiro(h, "tpDocumentacao") == 1 && statusPPRA == 0));
    for (QWidget* w : std::initializer_list<QWidget*>{DtpDta_LevPPRA, DtpDta_Revisao, DBCkbPPRA_Terceirizado,
                                                      DBLkpCmbPrestPPRA, DBLkpCmbAcompPPRA, DBLkpCmbRespAmbPPP,
                                                      DBEdQtde_FuncLev})
        w->setEnabled(ppra);
    pHabDBEdit(DBEdRevisao, ppra);
    DtpDta_IniPPRA->setEnabled(ppra && tipo < 2);
    DtpDta_FinPPRA->setEnabled(ppra && tipo < 2);
    // Kind 2 is a revision. Only then are the reason, the date and the details shown, and the
    // titles end in the number, as in Revisão 03, where the other kinds end in their own name.
    const bool revisaoVisivel = tipo == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{LbRevisao, DBEdRevisao, LbDta_Revisao, DtpDta_Revisao,
                                                      LbObs_Revisao, DBMemoObs_Revisao})
        w->setVisible(revisaoVisivel);
    const QString sufixo = revisaoVisivel ? QStringLiteral("Revisão ") + EdnrRevisao->text() : fTipoLevantamento(tipo);
    LbTituloPPRA->setText(QStringLiteral("Programa de Prevenção de Riscos Ambientais - ") + sufixo);
    LbTituloPCMSO->setText(QStringLiteral("Programa de Controle Médico de Saúde Ocupacional - ") + sufixo);

    // LTCAT and PCMSO: editable once the PPRA is finished, until their own end.
    const bool ltcat = statusPPRA == 2 && inteiro(h, "Status_LTCAT") < 2;
    for (QWidget* w : std::initializer_list<QWidget*>{DtpDta_LevLTCAT, DBLkpCmbPrestLTCAT, DBLkpCmbRespProfLTCAT,
                                                      DBLkpCmbAcompLTCAT})
        w->setEnabled(ltcat);
    // With the PPRA in state 2 and the PCMSO in state 1 the fields are open; a PCMSO in state 2
    // closes them again. The two dates also need a kind below 2.
    const bool pcmso = statusPPRA == 2 && inteiro(h, "Status_PCMSO") < 2;
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbPrestPCMSO, DBLkpCmbMed_Coord})
        w->setEnabled(pcmso);
    DtpDta_IniPCMSO->setEnabled(pcmso && tipo < 2);
    DtpDta_FinPCMSO->setEnabled(pcmso && tipo < 2);
    pHabListas();
    // Comes last because it compares the map with m_mapaVigente, which is set further up in this
    // method.
    pHabCiclo();
}

// Loads a page's data when it is opened. LTCAT and PCMSO load on their first visit only, whereas
// the addenda and the attached documents are read again each time. The state is refreshed at the
// end whichever page was opened.
void TFrmCadCli_MapRiscos::pEntraPagina()
{
    CursorEspera espera;
    QWidget* pagina = PgcMap_Riscos->currentWidget();
    if (pagina == TbsLTCAT && !m_ltcatVisitada) {
        m_ltcatVisitada = true;
        pMostraCaixas(1);
        for (DBLookupComboBox* c : {DBLkpCmbPrestLTCAT, DBLkpCmbAcompLTCAT, DBLkpCmbRespProfLTCAT})
            pCarregaLinha(c, Hint(c));
    } else if (pagina == TbsPCMSO && !m_pcmsoVisitada) {
        m_pcmsoVisitada = true;
        pMostraCaixas(2);
        for (DBLookupComboBox* c : {DBLkpCmbPrestPCMSO, DBLkpCmbMed_Coord})
            pCarregaLinha(c, Hint(c));
        pAbreLista(RespPCMSO);
    } else if (pagina == TbsAdendos) {
        pAbreAdendos();
    } else if (pagina == TbsDoctosAnexos) {
        pAbreDoctosAnexos();
    } else if (pagina == TbsComplementos) {
        const int cnae = inteiro(Cabecalho(), "ID_CNAE");
        // The activity is shown once. The false passed to pMostraCNAE keeps a CIPA group already
        // stored, so merely looking at the page does not replace it.
        if (!m_complementosCarregados) {
            m_complementosCarregados = true;
            if (cnae > 0)
                pMostraCNAE(cnae, false);
        }
        // An unsaved map has no audit data, so the texts wait for a visit after the first save.
        // Once the user name is filled they are not read again.
        if (m_gravado && EdUsu_Cad->text().isEmpty())
            pMostraAuditoria(Cabecalho(), EdUsu_Cad, EdDta_Cad);
    }
    pMostraEstado();
}

// Shows an activity and, where needed, stores its CIPA group. With bSempreGrupo the group of the
// activity replaces the stored one; without it only an empty group is filled.
void TFrmCadCli_MapRiscos::pMostraCNAE(int iID_CNAE, bool bSempreGrupo)
{
    const clients::AtividadeCNAE a = clients::fAtividadeCNAE(iID_CNAE);
    ClientDataSet* h = Cabecalho();
    Field* grupo = h->FieldByName(QStringLiteral("ID_CIPAGrupo"));
    // The header goes into edit state only if the group really changes. Without the comparison,
    // just showing the same activity would mark the map as modified and make the form ask about
    // saving.
    if (!a.ID_CIPAGrupo.isNull() && (bSempreGrupo || grupo->IsNull()) && grupo->Value() != a.ID_CIPAGrupo) {
        if (!h->IsEditing())
            h->Edit();
        grupo->SetValue(a.ID_CIPAGrupo);
    }
    // The code is written to the edit only when it differs, so the text the user has just typed is
    // not set again.
    if (MaskEdCod_CNAE->Text() != a.Codigo)
        m_cnae->pMostra(a.Codigo);
    EdDsc_CNAE->setText(a.Descricao);
    EdGrau_Risco->setText(a.Grau);
    EdPct_RAT->setText(a.RAT);
    EdCod_CIPAGrupo->setText(fTextoCIPAGrupo(a.Cod_CIPAGrupo));
}

void TFrmCadCli_MapRiscos::LbPesqCNAEClick()
{
    clients::pPesquisaCNAE(*m_cnae);
}

// Links a start date to its end date through a field link of its own. The two names are kept as
// bare pointers in the handler, so they must be string literals or other text that outlives the
// form.
void TFrmCadCli_MapRiscos::pLigaInicio(const char* sInicio, const char* sFim)
{
    // Whoever stores the start (the picker, typed or picked in its calendar).
    auto* link = new FieldLink(this);
    link->setDataSource(DsCli_MapRiscos);
    link->setDataField(QString::fromLatin1(sInicio));
    // The link reports every change of the field, including another row being shown, so
    // pEscreveInicio has to sort out the real edits.
    connect(link, &FieldLink::dataChanged, this, [this, sInicio, sFim] { Guard([&] { pEscreveInicio(sInicio, sFim); }); });
}

// Computes the end of a period from its start. It is also called when the row is merely loaded or
// redrawn, and must not touch the end date then.
void TFrmCadCli_MapRiscos::pEscreveInicio(const char* sInicio, const char* sFim)
{
    ClientDataSet* h = Cabecalho();
    if (!h || !h->Active())
        return;
    // Only a start that changed: the row shown again leaves the end alone.
    const QVariant inicio = valor(h, sInicio);
    // One remembered value per start column, so PPRA and PCMSO do not disturb each other. The
    // reference writes back into m_inicios.
    QVariant& anterior = m_inicios[QString::fromLatin1(sInicio)];
    if (inicio == anterior)
        return;
    // Remembered before the edit state is tested. A start loaded with a stored map is thus
    // recorded as known, and a later edit of another column does not recompute the end date the
    // map already has.
    anterior = inicio;
    if (!h->IsEditing() || inicio.isNull())
        return;
    const QDate fim = fFimVigencia(inicio.toDate());
    Field* f = h->FieldByName(QString::fromLatin1(sFim));
    // An end date that is already right is not written again.
    if (f->IsNull() || f->AsDate() != fim)
        f->SetValue(fim);
}

// Saves the header with all its detail data in one apply. The first save takes a separate path
// because the details need a key that does not exist yet. Failures leave by exception, so callers
// may treat a normal return as stored.
void TFrmCadCli_MapRiscos::pGrava()
{
    ClientDataSet* h = Cabecalho();
    CursorEspera espera;
    // Checked before any field is changed or posted, so a refusal leaves the edits as they were.
    // The focus is set first because the message call does not return.
    if (inteiro(h, "ID_Empresa") < 1) {
        DBLkpCmbEmpresa->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa prestadora."));
    }
    if (h->IsEditing()) {
        // Programmes without a provider get the map's company. With company 57, an empty
        // ID_PrestPPRA becomes 57 while an ID_PrestLTCAT of 80 stays 80.
        for (const char* prest : {"ID_PrestPPRA", "ID_PrestLTCAT", "ID_PrestPCMSO"}) {
            Field* f = h->FieldByName(QString::fromLatin1(prest));
            if (f->IsNull() || f->AsInteger() < 1)
                f->SetAsInteger(inteiro(h, "ID_Empresa"));
        }
    }
    if (!m_gravado) {
        // The header and its additional data in one transaction.
        fPrimeiraGravacao(
            h, QStringLiteral("ID_MapRisco"),
            [this](const QVariant& chave) {
                EdID_MapRisco->setText(chave.toString());
                // Once the header has its key, the additional data gets the same id. A row already
                // in edit or insert state is used as it is, an empty dataset gets a new row, and
                // an existing row is opened for editing, so the id is written and posted in all
                // three cases.
                if (CdsCli_MRAd->Active()) {
                    if (!CdsCli_MRAd->IsEditing() && CdsCli_MRAd->IsEmpty())
                        CdsCli_MRAd->Append();
                    else if (!CdsCli_MRAd->IsEditing())
                        CdsCli_MRAd->Edit();
                    CdsCli_MRAd->FieldByName(QStringLiteral("ID_MapRisco"))->SetValue(chave);
                    CdsCli_MRAd->Post();
                }
            },
            [this, h] { pAplicaJuntos({h, CdsCli_MRAd}); });
        // Reached only when the apply has succeeded. After a failure the map still counts as
        // unsaved, and the next attempt takes the first-save path again.
        m_gravado = true;
        SetTag(this, 1);
        DBLkpCmbEmpresa->setEnabled(false);
        pMostraPrestadoras();
        // The responsible lists are left out here: they were opened without a map id. pSalvaAntes
        // opens them again once the id exists.
        return;
    }
    // The header leads the list and is followed by the detail datasets that are open; the PCMSO
    // list is not until its page has been visited or its data was needed. Rows still being edited
    // are posted first, so what the user typed last is included.
    QList<ClientDataSet*> juntos{h};
    for (ClientDataSet* d : {CdsCli_MRAd, RespPPRA.Cds, RespPCMSO.Cds}) {
        if (!d->Active())
            continue;
        if (d->IsEditing())
            d->Post();
        juntos << d;
    }
    if (h->IsEditing())
        h->Post();
    pAplicaJuntos(juntos);
    DBLkpCmbEmpresa->setEnabled(inteiro(h, "ID_Empresa") < 1);
    pMostraPrestadoras();
}

// Called after each save, since pGrava may have filled in providers whose names the boxes do not
// know yet.
void TFrmCadCli_MapRiscos::pMostraPrestadoras()
{
    // The programmes' provider companies the save may have filled.
    for (DBLookupComboBox* c : {DBLkpCmbPrestPPRA, DBLkpCmbPrestLTCAT, DBLkpCmbPrestPCMSO}) {
        const ClientDataSet* lista = c->ListDataSet();
        // A list with more than one row was loaded in full and already has the name. Only closed,
        // empty or one-row lists are replaced by the header's current row.
        if (!lista->Active() || lista->RecordCount() <= 1)
            pCarregaLinha(c, Hint(c));
    }
}

// Makes sure the map exists on the server and has no pending header or additional data before an
// action relies on it. Without pending edits it does nothing; if the user declines to save, the
// calling action is aborted.
void TFrmCadCli_MapRiscos::pSalvaAntes()
{
    const bool pendente = Cabecalho()->IsEditing() || !m_gravado
        || (CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0));
    if (!pendente)
        return;
    if (!Confirma(kPerguntaSalvar))
        Abort();
    // Read before pGrava, which sets m_gravado, because afterwards a first save could not be told
    // from a later one.
    const bool novo = !m_gravado;
    pGrava();
    // The lists of an unsaved map were opened with the id -1 and have to be opened again under the
    // new id.
    if (novo) {
        pAbreLista(RespPPRA);
        if (m_pcmsoVisitada)
            pAbreLista(RespPCMSO);
    }
    pMostraEstado();
}

// If pGrava fails its exception skips done, so the window stays open with the edits. Cancelling
// saves nothing.
void TFrmCadCli_MapRiscos::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnOk) {
        pGrava();
        done(mrOk);
    } else {
        done(mrCancel);
    }
}

// Refreshes the header's lookup that draws on the given list, the coordinating physician for PCMSO
// and the main environmental responsible for PPRA, and then the list buttons.
void TFrmCadCli_MapRiscos::pDepoisLista(const ListaResponsaveis& Lista)
{
    // Runs while an action ends, failed or not: what fails here is shown,
    // never thrown.
    Guard([&] {
        // Only the current row: the next drop-down loads the list again.
        DBLookupComboBox* cabecalho = Lista.bPCMSO ? DBLkpCmbMed_Coord : DBLkpCmbRespAmbPPP;
        pCarregaLinha(cabecalho, Hint(cabecalho));
        pHabListas();
    });
}

// Adds the professionals picked in the search window to the list and applies them at once. For
// PCMSO the state is checked before the window opens; for both lists the dataset's insert guard
// checks it again at each row.
void TFrmCadCli_MapRiscos::BtnInResponsavelClick(ListaResponsaveis& Lista)
{
    if (Lista.bPCMSO && fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    pSalvaAntes();
    // Set up after the save and before the search, so the shared datasets of DM1 are closed
    // whether the user picks, cancels or an error occurs.
    const auto fim = qScopeGuard([this, &Lista] {
        pFechaCDSTmp(DM1->CdsTmp);
        DM1->CdsProfissionais->Close();
        pDepoisLista(Lista);
    });
    // An empty PPRA_Terceirizado is read as 1. The value selects both the search filter and the
    // message shown when nobody is found, so the two stay in step.
    const int terceirizado = inteiro(Cabecalho(), "PPRA_Terceirizado", 1);
    const FiltroPesquisa filtro{fFiltroResponsaveis(Lista.bPCMSO, terceirizado), 0,
                                fMsgResponsaveisNaoEncontrados(Lista.bPCMSO, terceirizado)};
    if (fPesquisar(117, DM1->CdsProfissionais, filtro, QStringLiteral("Nome"), QStringLiteral("Profissionais"), 0, 1, 0)
        != mrOk)
        Abort();
    ClientDataSet* escolhidos = DM1->CdsTmp;
    ClientDataSet* ds = Lista.Cds;
    bool incluiu = false;
    // Someone already in the list is skipped, so picking 12, 15 and 20 when 15 is present adds
    // only 12 and 20. Both tick columns of a new row start at 0, which is ticked.
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant pessoa = escolhidos->FieldByName(QStringLiteral("ID_Pessoa"))->Value();
        if (ds->Locate(QStringLiteral("ID_Profissional"), pessoa))
            continue;
        ds->Append();
        ds->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
        ds->FieldByName(QStringLiteral("ID_Profissional"))->SetValue(pessoa);
        ds->FieldByName(QStringLiteral("Nome_Profissional"))
            ->SetAsString(escolhidos->FieldByName(QStringLiteral("Nome"))->AsString());
        ds->FieldByName(QStringLiteral("Elaboracao"))->SetAsInteger(0);
        ds->FieldByName(Lista.bPCMSO ? QStringLiteral("Coordenacao") : QStringLiteral("respReg"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        ds->Post();
        incluiu = true;
    }
    // One apply for all new rows, and none when everyone picked was already there.
    if (incluiu)
        pAplicaJuntos({ds});
}

// Deletes the selected responsibles and, if one of them is named in the header, empties that
// header column in the same apply. Both go together so the header does not point to someone who is
// no longer in the list.
void TFrmCadCli_MapRiscos::BtnExResponsavelClick(ListaResponsaveis& Lista)
{
    if (Lista.bPCMSO && fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    // Besides storing edits, this ensures that the header has no pending change of its own. The
    // undo further down relies on it, as it reverts the whole header record.
    pSalvaAntes();
    ClientDataSet* ds = Lista.Cds;
    if (!ds->Active() || ds->IsEmpty())
        return;
    // Taken before the question and the deletions, while the selection and the current row are
    // still as the user left them.
    const QList<Bookmark> linhas = fLinhasExcluidas(ds, Lista.Grid);
    const int quantos = int(Lista.Grid->SelectedBookmarks().size());
    if (!Confirma(quantos <= 1
                      ? QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")
                      : QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?").arg(quantos)))
        Abort();
    CursorEspera espera;
    ClientDataSet* h = Cabecalho();
    const char* coluna = Lista.bPCMSO ? "ID_MedCoord" : "ID_RespAmbPPP";
    bool aplicado = false;
    const auto fim = qScopeGuard([this, &Lista, ds, h, &aplicado] {
        // Nothing stays half done: what was not applied goes back (the
        // header had no pending change before, it was saved above).
        if (!aplicado) {
            if (ds->ChangeCount() > 0)
                ds->CancelUpdates();
            if (h->IsEditing())
                h->Cancel();
            if (h->ChangeCount() > 0)
                h->RevertRecord();
        }
        Lista.Grid->ClearSelection();
        pDepoisLista(Lista);
    });
    bool esvazia = false;
    for (const Bookmark b : linhas) {
        // The loop changes the dataset it goes through, so each bookmark is checked again before
        // use.
        if (!ds->BookmarkValid(b))
            continue;
        ds->GotoBookmark(b);
        // Evaluated before the Delete, since the professional's id comes from the row about to go.
        // Once one row has matched, the flag stays true.
        esvazia = esvazia || fEsvaziaCabecalho(valor(h, coluna), inteiro(ds, "ID_Profissional"));
        ds->Delete();
    }
    // The rows and the emptied header column together.
    QList<ClientDataSet*> juntos{ds};
    if (esvazia) {
        if (!h->IsEditing())
            h->Edit();
        h->FieldByName(QString::fromLatin1(coluna))->Clear();
        h->Post();
        // The header is put in front of the list, the same order pGrava uses.
        juntos.prepend(h);
    }
    pAplicaJuntos(juntos);
    // Must stay behind the apply: until it is set, the exit guard takes every exit for a failure
    // and undoes the deletions.
    aplicado = true;
}

// Toggles one tick of the current row. The change is only posted locally; it reaches the server
// with the next pGrava, which includes both responsible lists.
void TFrmCadCli_MapRiscos::pMarca(ListaResponsaveis& Lista, const QString& sCampo)
{
    ClientDataSet* ds = Lista.Cds;
    if (!ds->Active() || ds->IsEmpty())
        return;
    Field* f = ds->FieldByName(sCampo);
    const int novo = fAlternaMarca(f->Value());
    // Going into edit state runs the dataset's guard, so on a finished programme or without the
    // right the toggle stops here, before the value is written.
    if (!ds->IsEditing())
        ds->Edit();
    f->SetAsInteger(novo);
    ds->Post();
    // An unmarked coordinator who is the header's physician leaves it.
    if (Lista.bPCMSO && sCampo.compare(QStringLiteral("Coordenacao"), Qt::CaseInsensitive) == 0 && novo == 1) {
        // A value of 1 is unticked. The physician is cleared in the header only if it is this
        // professional; another coordinator's entry stays. The header is posted locally too and
        // goes out with the same save as the tick.
        ClientDataSet* h = Cabecalho();
        if (fEsvaziaCabecalho(valor(h, "ID_MedCoord"), inteiro(ds, "ID_Profissional"))) {
            if (!h->IsEditing())
                h->Edit();
            h->FieldByName(QStringLiteral("ID_MedCoord"))->Clear();
            h->Post();
        }
    }
    Lista.Grid->viewport()->update();
}

// Collects three possible obstacles and leaves their order to fPodeFechar, which calls back with
// the question to ask. Each answer decides whether the form may close.
bool TFrmCadCli_MapRiscos::FormCloseQuery()
{
    ClientDataSet* h = Cabecalho();
    // Both edits in progress and posted rows that were not applied count as pending, because a
    // Post alone does not reach the server.
    const bool adicional = CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0);
    const bool cabecalho = h && h->Active() && (h->IsEditing() || h->ChangeCount() > 0);
    bool uploadFaltando = false;
    if (fUploadPCMSOFaltando(inteiro(h, "tpDocumentacao"), inteiro(h, "Status_PCMSO"),
                             inteiro(CdsCli_MRAd, "UpLoad_PCMSOBase", 1), true)) {
        // The database is asked only when a copy id is stored; without one the empty text counts
        // as not found. The row must belong to this client and map and have a Status below 2.
        const int copia = inteiro(CdsCli_MRAd, "ID_DigPCMSOBase");
        const QString achado =
            copia > 0 ? fRetornaCampo(QStringLiteral("SELECT ID_DoctoAnexo FROM Doctos_Anexo WHERE Tipo_Docto = 2"
                                                     " AND Status < 2 AND ID_Cliente = %1 AND ID_Registro = %2"
                                                     " AND ID_DoctoAnexo = %3")
                                          .arg(inteiro(h, "ID_Cliente"))
                                          .arg(fMapa())
                                          .arg(copia),
                                      QStringLiteral("ID_DoctoAnexo"))
                      : QString();
        uploadFaltando = fUploadPCMSOFaltando(inteiro(h, "tpDocumentacao"), inteiro(h, "Status_PCMSO"),
                                              inteiro(CdsCli_MRAd, "UpLoad_PCMSOBase", 1), !achado.isEmpty());
    }
    return fPodeFechar(adicional, cabecalho, uploadFaltando, [&](PerguntaFechamento p) {
        switch (p) {
        case PerguntaFechamento::AdicionalPendente:
            return fVerificaAlteracoes(CdsCli_MRAd, false);
        case PerguntaFechamento::CabecalhoPendente:
            return fVerificaAlteracoes(h, false);
        case PerguntaFechamento::UploadPCMSO:
            return Confirma(fPerguntaUploadPCMSO());
        }
        return true;
    });
}

void TFrmCadCli_MapRiscos::FormClose()
{
    // The header is left posted and applied, or as it was.
    pDescartaLinha(Cabecalho());
    // The form's own datasets are discarded and closed. The header only has its row put right
    // above and stays open, because it belongs to the client form's lists.
    for (ClientDataSet* d : {CdsCli_MRAd, RespPPRA.Cds, RespPCMSO.Cds, CdsCli_MRAdendos, CdsDoctos_Anexo}) {
        pDescartaLinha(d);
        d->Close();
    }
}

// --- The programmes' life cycle ---------------------------------------------------------------

QWidget* TFrmCadCli_MapRiscos::fBotoesPrograma(QWidget* Pai, QPushButton*& Elaborar, const char* sElaborar,
                                               QPushButton*& Finalizar, const char* sFinalizar,
                                               const QString& sTextoFinalizar, int iPrograma)
{
    // The panel's name carries the programme's number, so the three pages get PanelCiclo0,
    // PanelCiclo1 and PanelCiclo2.
    auto* barra = MakeNamed<QWidget>(Pai, (QByteArray("PanelCiclo") + QByteArray::number(iPrograma)).constData());
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 4, 0, 0);
    // Created without a caption, because pHabCiclo sets it from the programme's state. The button
    // pointers are returned through the reference arguments into the form's members.
    Elaborar = MakeButton(barra, sElaborar, QString());
    Finalizar = MakeButton(barra, sFinalizar, sTextoFinalizar);
    h->addWidget(Elaborar);
    h->addWidget(Finalizar);
    h->addStretch(1);
    ConnectGuarded(Elaborar, &QPushButton::clicked, this, [this, iPrograma] { BtnElaborarClick(iPrograma); });
    // All three programmes share the elaboration handler, but each has its own way to finish;
    // number 2 takes the default branch.
    switch (iPrograma) {
    case 0:
        ConnectGuarded(Finalizar, &QPushButton::clicked, this, [this] { BtnFinalizarPPRAClick(); });
        break;
    case 1:
        ConnectGuarded(Finalizar, &QPushButton::clicked, this, [this] { BtnFinalizarLTCATClick(); });
        break;
    default:
        ConnectGuarded(Finalizar, &QPushButton::clicked, this, [this] { BtnVigenciaPCMSOClick(); });
        break;
    }
    return barra;
}

// Collects the states into an EstadoCiclo, lets fBotoesCiclo decide, and copies the answer to the
// buttons. To change when a programme can be started, finished or reopened, look in that rule and
// not here.
void TFrmCadCli_MapRiscos::pHabCiclo()
{
    const ClientDataSet* h = Cabecalho();
    EstadoCiclo e;
    e.bGravado = m_gravado;
    e.Status = inteiro(h, "Status");
    e.Status_PPRA = inteiro(h, "Status_PPRA");
    e.Status_LTCAT = inteiro(h, "Status_LTCAT");
    e.Status_PCMSO = inteiro(h, "Status_PCMSO");
    // The map is in force only if it is stored, has an id and equals the one pMostraEstado found.
    // The test for an id keeps an unsaved map, id 0, from matching an empty map in force.
    e.bVigente = m_gravado && fMapa() > 0 && m_mapaVigente == fMapa();
    // The reopens are shown only to whom may use them, without a message.
    e.bReabrirPermitido = fPermissao(2, 301, recReabrirVisivel, nivRecurso, opAcesso, false, false);
    const BotoesCiclo b = fBotoesCiclo(e);
    BtnElaborarPPRA->setText(b.sElaborarPPRA);
    BtnElaborarLTCAT->setText(b.sElaborarLTCAT);
    BtnElaborarPCMSO->setText(b.sElaborarPCMSO);
    BtnFinalizarPPRA->setEnabled(b.bFinalizarPPRA);
    BtnElaborarLTCAT->setEnabled(b.bElaborarLTCAT);
    BtnFinalizarLTCAT->setEnabled(b.bFinalizarLTCAT);
    BtnElaborarPCMSO->setEnabled(b.bElaborarPCMSO);
    BtnVigenciaPCMSO->setEnabled(b.bVigenciaPCMSO);
    for (int programa = 0; programa < 3; ++programa)
        pHabDocumentos(programa);
    // Attached documents refer to the map's id, so their page stays hidden until the first save.
    PgcMap_Riscos->setTabVisible(PgcMap_Riscos->indexOf(TbsDoctosAnexos), m_gravado);
    BtnReabrirMR->setVisible(b.bReabrirVisivel);
    BtnReabrirPCMSO->setVisible(b.bReabrirVisivel);
    BtnReabrirMR->setEnabled(b.bReabrirMR);
    BtnReabrirPCMSO->setEnabled(b.bReabrirPCMSO);
    // Addenda belong to the standard documentation.
    PgcMap_Riscos->setTabVisible(PgcMap_Riscos->indexOf(TbsAdendos), inteiro(h, "tpDocumentacao") == 0);
    pHabAdendos();
}

// Writes a group of state columns and saves the whole map with them. The old values are read
// first; if the save fails, they are written back, so the screen does not show a state the server
// refused.
void TFrmCadCli_MapRiscos::pAplicaEstado(const QList<QPair<QString, QVariant>>& Campos, const QString& sComando)
{
    ClientDataSet* h = Cabecalho();
    QList<QPair<QString, QVariant>> antes;
    for (const auto& [campo, v] : Campos)
        antes.append({campo, h->FieldByName(campo)->Value()});
    if (!h->IsEditing())
        h->Edit();
    for (const auto& [campo, v] : Campos)
        h->FieldByName(campo)->SetValue(v);
    // The command for the server is left in this button's hint while pGrava runs and is removed on
    // every exit, so a later save does not carry it along.
    QPushButton* canal = m_listas->Mapas.BtnIncluir;
    SetHint(canal, sComando);
    bool aplicado = false;
    const auto fim = qScopeGuard([&] {
        SetHint(canal, QString());
        if (aplicado)
            return;
        // The states stay as the server has them.
        Guard([&] {
            // The failed save may have posted the header already, so it is put in edit state again
            // before the old values go back. The guard runs while an exception may be on its way,
            // hence the inner Guard.
            if (!h->IsEditing())
                h->Edit();
            for (const auto& [campo, v] : antes)
                h->FieldByName(campo)->SetValue(v);
            h->Post();
        });
    });
    pGrava();
    // Set only after pGrava returned; any exception before it leaves the flag false and triggers
    // the restoring.
    aplicado = true;
}

QList<SlotDocumento> TFrmCadCli_MapRiscos::fSlots(const QStringList& Slots, int iTipo_Docto)
{
    // The map's attached documents of the type that are still there.
    ClientDataSet copias;
    // One query brings all valid copies of the type, and each slot is then looked up locally, so
    // four slots do not need four queries.
    pRetornaDataSetServer(&copias, QStringLiteral("SELECT ID_DoctoAnexo FROM Doctos_Anexo WHERE ID_Cliente = %1"
                                                  " AND ID_Registro = %2 AND Tipo_Docto = %3 AND Status < 2")
                                       .arg(inteiro(Cabecalho(), "ID_Cliente"))
                                       .arg(fMapa())
                                       .arg(iTipo_Docto));
    QList<SlotDocumento> l;
    for (const QString& slot : Slots) {
        SlotDocumento d;
        // The slot's name completes two columns of the additional data: PPRABase gives
        // UpLoad_PPRABase and ID_DigPPRABase. The slot names are therefore column suffixes and
        // must match them exactly.
        d.iUpLoad = inteiro(CdsCli_MRAd, (QStringLiteral("UpLoad_") + slot).toLatin1().constData(), 0);
        const int copia = inteiro(CdsCli_MRAd, (QStringLiteral("ID_Dig") + slot).toLatin1().constData(), 0);
        // A stored id is not enough: the copy counts only if its document is still among the valid
        // ones. An id of 0 skips the lookup.
        d.bCopia = copia > 0 && copias.Locate(QStringLiteral("ID_DoctoAnexo"), copia);
        l << d;
    }
    return l;
}

// Opens a programme's editor, starting the programme first if it is in state 0. From state 1 on
// there is no question and no change of state. It saves pending edits at the start, so the editor
// works on a stored map.
void TFrmCadCli_MapRiscos::BtnElaborarClick(int iPrograma)
{
    // The three tables are indexed by iPrograma and must keep the order PPRA, LTCAT, PCMSO; the
    // value has to lie between 0 and 2.
    static const char* const estados[] = {"Status_PPRA", "Status_LTCAT", "Status_PCMSO"};
    static const int recursos[] = {recElaborarPPRA, recElaborarLTCAT, recElaborarPCMSO};
    pSalvaAntes();
    ClientDataSet* h = Cabecalho();
    if (iPrograma == 0 && inteiro(h, "ID_Empresa") < 1) {
        DBLkpCmbEmpresa->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa prestadora."));
    }
    // The guard also covers the time the editor is open, so the buttons are brought up to date
    // after it closes and after a refusal.
    const auto sempre = qScopeGuard([this] { Guard([this] { pMostraEstado(); }); });
    fPermissao(2, 301, qint16(recursos[iPrograma]), nivRecurso, opAcesso, true, true);
    if (inteiro(h, estados[iPrograma]) == 0) {
        static const char* const perguntas[] = {
            "Deseja realmente iniciar o processo de elaboração do Programa de Prevenção de Riscos Ambientais - PPRA?",
            "Deseja realmente iniciar o processo de elaboração Laudo Técnico das Condições Ambientais do Trabalho - "
            "LTCAT",
            "Deseja realmente iniciar o processo de elaboração do Programa de Controle Médico de Saúde Ocupacional - "
            "PCMSO?"};
        // Starting a PPRA needs a contract for the site or the client, as found by pMostraEstado.
        // A PPRA already started is not stopped here.
        if (iPrograma == 0 && m_contrato < 1)
            MsgBoxAbort(fMsgSemContrato());
        if (!Confirma(QString::fromUtf8(perguntas[iPrograma])))
            Abort();
        QList<QPair<QString, QVariant>> campos{{QString::fromLatin1(estados[iPrograma]), 1}};
        if (iPrograma == 0)
            campos.append({QStringLiteral("ID_Usu_FinPPRA"), fIDUsuarioLogado()});
        // If the save fails, the exception leaves the method and the editor is not opened on a
        // programme that was not started.
        pAplicaEstado(campos);
        pMostraEstado();
    }
    pAbreEditor(iPrograma);
}

// Shows the elaboration editor over the current header. The mode goes into the editor's tag before
// pAbreSobre hands over the data, and the call returns only when the editor is closed.
void TFrmCadCli_MapRiscos::pAbreEditor(int iModo)
{
    ClientDataSet* h = Cabecalho();
    // The programme's elaboration editor on this map row (modes 4 and 5: on
    // the current addendum).
    TFrmCadCli_MRPPRA editor(this);
    SetTag(&editor, iModo);
    ContextoElaboracao ctx;
    ctx.CdsMapa = h;
    // Only modes 4 and 5 get the addenda dataset, which must then stand on the addendum to edit;
    // in the other modes the pointer is not set here.
    if (iModo == 4 || iModo == 5)
        ctx.CdsAdendo = CdsCli_MRAdendos;
    ctx.sLocal = EdLocalLevantamento->text();
    const ClientDataSet* locais = m_listas->CdsLocais;
    ctx.sNroDocto = fNroDoctoLocal();
    // Looked up without moving the list of establishments; 0 is used when that list is closed.
    ctx.iLocalAmb = locais->Active()
        ? locais->Lookup(QStringLiteral("ID_Local"), QVariantList{inteiro(h, "ID_Local")}, QStringLiteral("localAmb")).toInt()
        : 0;
    ctx.iContrato = m_contrato;
    ctx.iTabPreco = inteiro(m_listas->Form()->CdsCli_Ad, "ID_TabPreco");
    editor.pAbreSobre(ctx);
    ShowModal(&editor);
}

// Reads the document number of the map's site without moving the list of establishments. A closed
// list gives an empty text, which passes through the formatting unchanged.
QString TFrmCadCli_MapRiscos::fNroDoctoLocal() const
{
    const ClientDataSet* locais = m_listas->CdsLocais;
    const QString docto = locais->Active()
        ? locais->Lookup(QStringLiteral("ID_Local"), QVariantList{inteiro(Cabecalho(), "ID_Local")},
                         QStringLiteral("Nro_Docto"))
              .toString()
              .trimmed()
        : QString();
    return fDocumentoFormatado(docto);
}

// The length decides the mask: 14 digits is a company's CNPJ and 11 a person's CPF. Any other
// text, including an empty one or a number already formatted, is returned as it came.
QString TFrmCadCli_MapRiscos::fDocumentoFormatado(const QString& sDocto)
{
    return sDocto.size() == 14 ? EditMask::formatMaskText(fMascaraDocumento(1), sDocto)
        : sDocto.size() == 11  ? EditMask::formatMaskText(fMascaraDocumento(0), sDocto)
                               : sDocto;
}

// Gathers what the relocation window needs to know about the map. The current and the new map
// start out equal; BtnVigenciaPCMSOConfirma replaces the current one with the previous map when it
// renews.
ContextoRealocacao TFrmCadCli_MapRiscos::fContextoRealocacao(ModoRealocacao Modo)
{
    const ClientDataSet* h = Cabecalho();
    ContextoRealocacao c;
    c.Modo = Modo;
    c.iID_Empresa = inteiro(h, "ID_Empresa");
    c.iID_Cliente = inteiro(h, "ID_Cliente");
    c.iID_MapRisco = fMapa();
    c.iID_MapRiscoAtual = fMapa();
    c.iID_Local = inteiro(h, "ID_Local");
    c.iID_RespAmbPPP = inteiro(h, "ID_RespAmbPPP");
    c.iID_MedCoord = inteiro(h, "ID_MedCoord");
    c.ieSocial = inteiro(h, "eSocial");
    c.itpLevFatRiscos = inteiro(h, "tpLevFatRiscos");
    c.sNome_Cliente = valor(DM1->CdsClientes, "Nome").toString();
    c.sCNPJ_Cliente = fDocumentoFormatado(valor(DM1->CdsClientes, "Nro_Docto").toString().trimmed());
    c.sNome_Local = EdLocalLevantamento->text();
    c.sCNPJ_Local = fNroDoctoLocal();
    return c;
}

// Collects everything the check before finishing the PPRA looks at, without deciding anything
// itself. The responsibles are loaded first if their list is closed, since a closed list would
// look like one without people.
DadosFinalizarPPRA TFrmCadCli_MapRiscos::fDadosFinalizarPPRA()
{
    ClientDataSet* h = Cabecalho();
    if (!RespPPRA.Cds->Active())
        pAbreLista(RespPPRA);
    DadosFinalizarPPRA d;
    d.Tipo_LevPPRA = inteiro(h, "Tipo_LevPPRA");
    // The field is shown only for a revision, kind 2, so this tells the check whether a reason
    // applies to this map.
    d.bMotivoVisivel = DBEdRevisao->isVisibleTo(this);
    d.sMotivo = valor(CdsCli_MRAd, "Revisao").toString();
    d.dRevisao = valor(h, "Dta_Revisao").toDate();
    d.dIniPPRA = valor(h, "Dta_IniPPRA").toDate();
    d.dFinPPRA = valor(h, "Dta_FinPPRA").toDate();
    d.dLevPPRA = valor(h, "Dta_LevPPRA").toDate();
    // Tests for a value and not for more than zero, so a count of 0 that was typed in counts as
    // filled.
    d.bQtdeFuncLev = !valor(h, "Qtde_FuncLev").isNull();
    d.iResponsaveis = RespPPRA.Cds->RecordCount();
    // 0 is a ticked respReg, so this asks whether at least one person answers for the
    // environmental records. The lookup leaves the list on the row it finds.
    d.bRespRegistros = RespPPRA.Cds->Locate(QStringLiteral("respReg"), 0);
    d.bPrestadora = inteiro(h, "ID_PrestPPRA") > 0;
    d.bPrincipalResp = inteiro(h, "ID_RespAmbPPP") > 0;
    d.bRepresentante = inteiro(h, "ID_AcompPPRA") > 0;
    d.tpDocumentacao = inteiro(h, "tpDocumentacao");
    d.Slots = fSlots({QStringLiteral("PPRABase"), QStringLiteral("PPRAAnexoI"), QStringLiteral("PPRAAnexoII"),
                      QStringLiteral("PPRAAnexoIII")},
                     2);
    return d;
}

// Checks the right and the required data, asks the user and then moves the PPRA to state 2. That
// state closes the PPRA fields and opens LTCAT and PCMSO in pMostraEstado.
void TFrmCadCli_MapRiscos::BtnFinalizarPPRAClick()
{
    fPermissao(2, 301, recFinalizarPPRA, nivRecurso, opAcesso, true, true);
    ClientDataSet* h = Cabecalho();
    QStringList faltas = fFaltasFinalizarPPRA(fDadosFinalizarPPRA());
    pMsgCamposObrigatorios(faltas);
    CursorEspera espera;
    // BtnVigenciaPCMSOConfirma puts its mode in this tag; here it is cleared before the states are
    // applied.
    m_listas->Form()->CdsCli_Ad->SetTag(0);
    if (!Confirma(QStringLiteral("Informamos que essa operação irá finalizar a elaboração do PPRA. Após essa operação, "
                                 "não será possível realizar mais nenhuma alteração. Deseja realmente finalizar?")))
        Abort();
    // A survey by homogeneous exposure groups: the server hands the groups'
    // risks to the positions with this apply.
    const QString comando = inteiro(h, "tpLevFatRiscos") == 1
        ? QStringLiteral("G%1;0;%2;").arg(fMapa()).arg(fIDUsuarioLogado())
        : QString();
    const auto sempre = qScopeGuard([this] { Guard([this] { pMostraEstado(); }); });
    // Finishing map 120 as user 7 in a survey by exposure groups sends the command G120;0;7; while
    // a survey by environment sends an empty one.
    pAplicaEstado({{QStringLiteral("Status_PPRA"), 2}}, comando);
}

// Collects what the LTCAT check looks at. There is no list of responsibles to load, and the
// document slots are searched under type 3, where PPRA and PCMSO use 2.
DadosFinalizarLTCAT TFrmCadCli_MapRiscos::fDadosFinalizarLTCAT()
{
    ClientDataSet* h = Cabecalho();
    DadosFinalizarLTCAT d;
    d.dLevLTCAT = valor(h, "Dta_LevLTCAT").toDate();
    d.bPrestadora = inteiro(h, "ID_PrestLTCAT") > 0;
    d.bProfissional = inteiro(h, "ID_ProfLTCAT") > 0;
    d.bRepresentante = inteiro(h, "ID_AcompLTCAT") > 0;
    d.tpDocumentacao = inteiro(h, "tpDocumentacao");
    d.Slots = fSlots({QStringLiteral("LTCATBase"), QStringLiteral("LTCATAnexoI")}, 3);
    return d;
}

// Follows the steps of the PPRA: right, required data, question, change of state. The guard is set
// up only after the question, since nothing has changed before it.
void TFrmCadCli_MapRiscos::BtnFinalizarLTCATClick()
{
    fPermissao(2, 301, recFinalizarLTCAT, nivRecurso, opAcesso, true, true);
    QStringList faltas = fFaltasFinalizarLTCAT(fDadosFinalizarLTCAT());
    pMsgCamposObrigatorios(faltas);
    if (!Confirma(QStringLiteral("Informamos que essa operação irá finalizar a elaboração do LTCAT. Após essa operação, "
                                 "não será possível realizar mais nenhuma alteração. Deseja realmente finalizar?")))
        Abort();
    const auto sempre = qScopeGuard([this] {
        m_listas->Form()->CdsCli_Ad->SetTag(0);
        Guard([this] { pMostraEstado(); });
    });
    // The state and the user who finished go in one call, so they are saved together and also
    // restored together after a failure.
    pAplicaEstado({{QStringLiteral("Status_LTCAT"), 2}, {QStringLiteral("ID_Usu_FinLTCAT"), fIDUsuarioLogado()}});
}

// Prepares for putting the PCMSO in force: saves pending edits, checks the right and then the
// required data. The save comes first because the server later works from the stored map. The
// question and the operation itself follow in BtnVigenciaPCMSOConfirma.
void TFrmCadCli_MapRiscos::BtnVigenciaPCMSOClick()
{
    ClientDataSet* h = Cabecalho();
    if (h->IsEditing() || (CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0))) {
        if (!Confirma(kPerguntaSalvar))
            Abort();
        pGrava();
    }
    fPermissao(2, 301, recVigenciaPCMSO, nivRecurso, opAcesso, true, true);
    QStringList faltas = fFaltasVigenciaPCMSO(fDadosVigenciaPCMSO());
    pMsgCamposObrigatorios(faltas);
    BtnVigenciaPCMSOConfirma();
}

// Collects what the PCMSO check looks at, opening the responsibles if their page was never
// visited. The PPRA's period is included so that the PCMSO's start can be compared with it.
DadosVigenciaPCMSO TFrmCadCli_MapRiscos::fDadosVigenciaPCMSO()
{
    ClientDataSet* h = Cabecalho();
    if (!RespPCMSO.Cds->Active())
        pAbreLista(RespPCMSO);
    DadosVigenciaPCMSO d;
    d.dIniPCMSO = valor(h, "Dta_IniPCMSO").toDate();
    // The date comes from the database server, so a wrong clock on the workstation does not affect
    // the check.
    d.dHoje = fDtaDBServer().date();
    d.dIniPPRA = valor(h, "Dta_IniPPRA").toDate();
    d.dFinPPRA = valor(h, "Dta_FinPPRA").toDate();
    d.bPrestadora = inteiro(h, "ID_PrestPCMSO") > 0;
    d.iResponsaveis = RespPCMSO.Cds->RecordCount();
    d.tpDocumentacao = inteiro(h, "tpDocumentacao");
    d.Slots = fSlots({QStringLiteral("PCMSOBase"), QStringLiteral("PCMSOAnexoI"), QStringLiteral("PCMSOAnexoII"),
                      QStringLiteral("PCMSOAnexoIII")},
                     2);
    return d;
}

// Puts the PCMSO in force in one of three ways. A first map goes straight to the server; a renewal
// without divergent employees goes there with its period; a renewal with divergent ones goes
// through the relocation window. Success is remembered in m_vigenteServidor and the map is read
// again.
void TFrmCadCli_MapRiscos::BtnVigenciaPCMSOConfirma()
{
    ClientDataSet* h = Cabecalho();
    if (!Confirma(QStringLiteral("Essa operação colocará o PCMSO em vigência, liberando o quadro de exames para "
                                 "atendimento.  Também irá atualizar as informações dos ambientes de trabalho e dos "
                                 "funcionários realocados para transmissão ao eSocial.  Deseja realmente prosseguir?")))
        Abort();

    ClientDataSet* adicional = m_listas->Form()->CdsCli_Ad;
    ClientDataSet* tmp = DM1->CdsTmp;
    // Every exit, also the early return after the relocation, clears the mode in the tag, closes
    // the shared temporary dataset and refreshes the screen.
    const auto sempre = qScopeGuard([this, adicional, tmp] {
        adicional->SetTag(0);
        pFechaCDSTmp(tmp);
        Guard([this] { pMostraEstado(); });
    });
    pFechaCDSTmp(tmp);
    DM1->CdseSocial_Eventos->Close();
    // The map in force and the previous map, as the server holds them now.
    const int mapa = fMapa();
    const int local = inteiro(h, "ID_Local");
    CursorEspera espera;
    // A map of a site compares with the map linked to that site, and a map without a site with the
    // one linked to the client. The query runs now because the lists on screen may be out of date.
    if (local > 0)
        pRetornaDataSetServer(tmp, QStringLiteral("SELECT CLS.ID_MapRisco, CMR.Dta_IniPPRA, CMR.Dta_FinPPRA"
                                                  " FROM Cli_LotaSub CLS LEFT JOIN Cli_MapRiscos CMR"
                                                  " ON CMR.ID_MapRisco = CLS.ID_MapRisco WHERE CLS.ID_Lotacao = %1")
                                       .arg(local));
    else
        pRetornaDataSetServer(tmp, QStringLiteral("SELECT CMR.ID_MapRisco, CMR.Dta_IniPPRA, CMR.Dta_FinPPRA"
                                                  " FROM Cli_AD CA INNER JOIN Cli_MapRiscos CMR"
                                                  " ON CMR.ID_MapRisco = CA.ID_MapRisco WHERE CA.ID_Cliente = %1")
                                       .arg(inteiro(h, "ID_Cliente")));
    // Compares this map with the one the server has in force; the result says whether this is a
    // renewal and which map it replaces. If the query found no row, the previous map is passed as
    // 0.
    const ModoVigencia modo = fModoVigencia(local, mapa, inteiro(tmp, "ID_MapRisco"));
    adicional->SetTag(modo.iModo);
    bool ok = false;
    if (modo.Renovacao()) {
        const PeriodoRenovacao periodo =
            fPeriodoRenovacao(inteiro(h, "Tipo_LevPPRA"), valor(h, "Dta_Revisao").toDate(),
                              valor(h, "Dta_IniPPRA").toDate(), valor(tmp, "Dta_FinPPRA").toDate());
        // Employees whose occupation does not match the new map must be relocated first, so this
        // is asked before the server changes anything.
        if (fExecFunc_LotaDivergente(inteiro(h, "ID_Cliente"), modo.iMapaAnterior, mapa, 0)) {
            MsgBox(QStringLiteral("Existem funcionários com ocupação divergente. Para prosseguir é obrigatória a "
                                  "realocação dos mesmos."));
            ContextoRealocacao c = fContextoRealocacao(ModoRealocacao::Renovacao);
            // The context starts with the same map on both sides; here the map being replaced and
            // the renewal period are filled in, so employees go from the old map to the new one.
            c.iID_MapRiscoAtual = modo.iMapaAnterior;
            c.iOpc = modo.iModo;
            c.dInicio = periodo.dInicio;
            c.dFinal = periodo.dFinal;
            TFrmCadCli_MRRealocaFunc realocacao(c, this);
            if (ShowModal(&realocacao) == mrOk) {
                m_vigenteServidor = mapa;
                fRelerMapa();
            }
            // An accepted relocation stands for the whole operation, so the direct calls below are
            // skipped. After a cancelled one the previous map stays in force.
            return;
        }
        // Without divergent employees there is nothing to relocate, so the packet is sent empty.
        // The two dates go as the first moment of their day.
        ok = fExecVigenciaPCMSORen(inteiro(h, "ID_Empresa"), inteiro(h, "ID_Cliente"), modo.iMapaAnterior, mapa, local,
                                   inteiro(h, "ID_RespAmbPPP"), inteiro(h, "ID_MedCoord"), inteiro(h, "eSocial"),
                                   inteiro(h, "tpLevFatRiscos"), fIDUsuarioLogado(), periodo.dInicio.startOfDay(),
                                   periodo.dFinal.startOfDay(), qint16(modo.iModo), remote::WirePacket{});
    } else {
        ok = fExecVigenciaPCMSONov(inteiro(h, "ID_Empresa"), inteiro(h, "ID_Cliente"), mapa, local,
                                   inteiro(h, "eSocial"), inteiro(h, "tpLevFatRiscos"), fIDUsuarioLogado(),
                                   qint16(modo.iModo));
    }
    if (!ok)
        MsgBoxAbort(fMsgFalhaVigencia(mapa));
    // Set before the map is read again, because the refresh at the end must already take this map
    // as the one in force.
    m_vigenteServidor = mapa;
    fRelerMapa();
}

// Reopens the list of maps and returns to the current one. As that list is also this form's
// header, the form shows the new states at once.
bool TFrmCadCli_MapRiscos::fRelerMapa()
{
    // Taken before the reopening, after which the header no longer stands on this map's row.
    const int mapa = fMapa();
    ClientDataSet* mapas = m_listas->CdsCli_MapRiscos;
    pReabreDataSet(mapas);
    // If the map is gone there is nothing left to edit: the form closes as cancelled and the
    // result is false, which tells callers not to close it a second time with OK.
    if (!mapas->Locate(QStringLiteral("ID_MapRisco"), mapa)) {
        MsgBox(fMsgMapaNaoEncontrado(mapa));
        done(mrCancel);
        return false;
    }
    return true;
}

// Reopens the whole map for changes. Pending edits are saved before the question, and a map in
// force first shows the employees concerned. After success the form closes, so its old states are
// not worked on any further.
void TFrmCadCli_MapRiscos::BtnReabrirMRClick()
{
    fPermissao(2, 301, recFinalizarPPRA, nivRecurso, opAcesso, true, true);
    pSalvaAntes();
    ClientDataSet* h = Cabecalho();
    // Only 0 leads to the check; an empty eSocial is read as 1 and skips it.
    if (inteiro(h, "eSocial", 1) == 0)
        m_listas->VerificaEvS1060(QString::number(inteiro(h, "ID_Cliente")), QString::number(m_listas->LocalMapas()),
                                  2);
    if (!Confirma(QStringLiteral("Deseja realmente reabrir este Mapeamento de Riscos para alteração?")))
        Abort();
    const int mapa = fMapa();
    // The employees are listed only for a map in state 1. With none found the window is left out,
    // and the list is for information: it does not ask anything.
    if (inteiro(h, "Status") == 1) {
        ClientDataSet funcionarios;
        {
            TDMClientesMapasClient servidor(DM1->SQLConn);
            funcionarios.SetData(servidor.fFuncionariosMapa(inteiro(h, "ID_Cliente"), mapa).decode());
        }
        if (!funcionarios.IsEmpty()) {
            TFrmInformativo info;
            SetTag(&info, 1);
            QStringList linhas{fMsgAvisoReabertura(), QString()};
            for (funcionarios.First(); !funcionarios.Eof(); funcionarios.Next())
                linhas << funcionarios.FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral(" CPF:")
                        + funcionarios.FieldByName(QStringLiteral("CPF"))->AsString() + QStringLiteral(" - ")
                        + funcionarios.FieldByName(QStringLiteral("Tipo"))->AsString();
            info.Memo_Informativo->setPlainText(linhas.join(u'\n'));
            ShowModal(&info);
        }
    }
    CursorEspera espera;
    {
        TDMClientesMapasClient servidor(DM1->SQLConn);
        // The second argument says what to reopen: 0 the whole map, 1 only the PCMSO, as in
        // BtnReabrirPCMSOClick.
        servidor.fReabreMapa(mapa, 0);
    }
    BtnReabrirMR->setEnabled(false);
    // A map that was not found has already closed the form as cancelled, and closing with OK must
    // not follow.
    if (fRelerMapa())
        done(mrOk);
}

// Reopens only the PCMSO. Here the question comes before the save, so declining leaves pending
// edits untouched and unsaved.
void TFrmCadCli_MapRiscos::BtnReabrirPCMSOClick()
{
    fPermissao(2, 301, recFinalizarPPRA, nivRecurso, opAcesso, true, true);
    if (!Confirma(QStringLiteral("Deseja realmente reabrir o PCMSO?")))
        return;
    pSalvaAntes();
    CursorEspera espera;
    {
        TDMClientesMapasClient servidor(DM1->SQLConn);
        servidor.fReabreMapa(fMapa(), 1);
    }
    BtnReabrirPCMSO->setEnabled(false);
    if (fRelerMapa())
        done(mrOk);
}

// --- "Adendos" ------------------------------------------------------------------------------

QWidget* TFrmCadCli_MapRiscos::fPaginaAdendos()
{
    // The addenda dataset is created here and not at the top of the constructor, so this page must
    // exist before pHabAdendos or FormClose use it.
    TbsAdendos = MakeNamed<QWidget>(this, "TbsAdendos");
    CdsCli_MRAdendos = new ClientDataSet(this);
    CdsCli_MRAdendos->setObjectName(QStringLiteral("CdsCli_MRAdendos"));
    CdsCli_MRAdendos->SetProviderName(QStringLiteral("DspCli_MRAdendos"));
    CdsCli_MRAdendos->SetRemoteServer(DM1->DMClientes);
    DsCli_MRAdendos = new DataSource(this);
    DsCli_MRAdendos->SetDataSet(CdsCli_MRAdendos);
    auto* h = new QHBoxLayout(TbsAdendos);
    DBGridCli_MRAdendos = MakeNamed<DBGrid>(TbsAdendos, "DBGridCli_MRAdendos");
    DBGridCli_MRAdendos->setDataSource(DsCli_MRAdendos);
    DBGridCli_MRAdendos->SetReadOnly(true);
    h->addWidget(DBGridCli_MRAdendos, 1);
    auto* b = new QVBoxLayout;
    BtnInAdendo = MakeButton(TbsAdendos, "BtnInCli_MRAdendos", QStringLiteral("&Incluir"));
    BtnEdAdendo = MakeButton(TbsAdendos, "BtnEdCli_MRAdendos", QStringLiteral("&Editar"));
    BtnExAdendo = MakeButton(TbsAdendos, "BtnExCli_MRAdendos", QStringLiteral("&Excluir"));
    b->addWidget(BtnInAdendo);
    b->addWidget(BtnEdAdendo);
    b->addWidget(BtnExAdendo);
    b->addStretch(1);
    h->addLayout(b);
    // An insert needs the addenda's right; an edit or delete also a row that
    // is not consult only.
    CdsCli_MRAdendos->BeforeInsert = [](ClientDataSet&) {
        fPermissao(2, 301, recAdendos, nivRecurso, opAcesso, true, true);
    };
    CdsCli_MRAdendos->BeforeEdit = [this](ClientDataSet&) { pGuardaAdendo(); };
    CdsCli_MRAdendos->BeforeDelete = [this](ClientDataSet&) { pGuardaAdendo(); };
    // Wraps a button's method so that the buttons are updated afterwards even if it aborts. The
    // three handlers need no refresh code of their own.
    const auto depois = [this](auto acao) {
        return [this, acao] {
            const auto sempre = qScopeGuard([this] { Guard([this] { pHabAdendos(); }); });
            (this->*acao)();
        };
    };
    ConnectGuarded(BtnInAdendo, &QPushButton::clicked, this, depois(&TFrmCadCli_MapRiscos::BtnInAdendoClick));
    ConnectGuarded(BtnEdAdendo, &QPushButton::clicked, this, depois(&TFrmCadCli_MapRiscos::BtnEdAdendoClick));
    ConnectGuarded(BtnExAdendo, &QPushButton::clicked, this, depois(&TFrmCadCli_MapRiscos::BtnExAdendoClick));
    // A double click goes through the Edit button, so it follows the same checks and does nothing
    // when that button is disabled. An empty list is ignored.
    connect(DBGridCli_MRAdendos, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (CdsCli_MRAdendos->Active() && !CdsCli_MRAdendos->IsEmpty())
                BtnEdAdendo->click();
        });
    });
    return TbsAdendos;
}

// Runs before an addendum is edited or deleted. A finished addendum, Status 2, is refused whatever
// the user's rights.
void TFrmCadCli_MapRiscos::pGuardaAdendo()
{
    if (inteiro(CdsCli_MRAdendos, "Status") == 2)
        MsgBoxAbort(fMsgSomenteConsulta());
    // The addenda window past its first page: the PCMSO part's right.
    const bool pcmso = m_formAdendos && m_formAdendos->PgcAdendos->currentIndex() > 0;
    // Without an open addenda window m_formAdendos is null and the plain right for addenda
    // applies.
    fPermissao(2, 301, pcmso ? recAdendosPaginas : recAdendos, nivRecurso, opAcesso, true, true);
}

// Reads the map's addenda again and sets up the grid. The fields exist only once the dataset is
// open, so widths and date formats are set after opening, and again at each call.
void TFrmCadCli_MapRiscos::pAbreAdendos()
{
    pAbreComID(CdsCli_MRAdendos, fMapa());
    const struct {
        const char* campo;
        const char* titulo;
    } colunas[] = {{"Descricao", "Revisão"},          {"Status_PPRACalc", "PPRA"},  {"Dta_LevPPRA", "Levantamento"},
                   {"Dta_ElabPPRA", "Data"},           {"Status_PCMSOCalc", "PCMSO"}, {"Dta_ElabPCMSO", "Data"},
                   {"ID_Adendo", "Adendo"},            {"Dta_Cad", "Cadastro"},      {"Hora_Cad", "Hora"}};
    QStringList campos;
    QStringList titulos;
    for (const auto& c : colunas) {
        // Column names are plain ASCII, while the captions carry accents and therefore need UTF-8.
        campos << QString::fromLatin1(c.campo);
        titulos << QString::fromUtf8(c.titulo);
    }
    // Every column within the page (the revision's text is the widest).
    if (Field* f = CdsCli_MRAdendos->FindField(QStringLiteral("Descricao")))
        f->SetDisplayWidth(24);
    for (const char* data : {"Dta_LevPPRA", "Dta_ElabPPRA", "Dta_ElabPCMSO", "Dta_Cad"}) {
        if (Field* f = CdsCli_MRAdendos->FindField(QString::fromLatin1(data)))
            f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
    DBGridCli_MRAdendos->SetColumns(campos, titulos);
    pHabAdendos();
}

void TFrmCadCli_MapRiscos::pHabAdendos()
{
    const bool linhas = CdsCli_MRAdendos->Active() && !CdsCli_MRAdendos->IsEmpty();
    // An addendum can be added only to a stored map that is in force and has Status 1. Editing and
    // deleting depend only on there being rows.
    BtnInAdendo->setEnabled(m_gravado && fMapa() > 0 && m_mapaVigente == fMapa() && inteiro(Cabecalho(), "Status") == 1);
    BtnEdAdendo->setEnabled(linhas);
    BtnExAdendo->setEnabled(linhas);
}

// Creates an addendum in state 0, applies it and opens its window. The list is read again first,
// so the decision rests on the addenda the server has now.
void TFrmCadCli_MapRiscos::BtnInAdendoClick()
{
    pSalvaAntes();
    ClientDataSet* h = Cabecalho();
    m_listas->VerificaEvS1060(QString::number(inteiro(h, "ID_Cliente")), QString::number(inteiro(h, "ID_Local")), 1);
    pAbreAdendos();
    ClientDataSet* ds = CdsCli_MRAdendos;
    UltimoAdendo ultimo;
    if (!ds->IsEmpty()) {
        // The last addendum decides whether another may begin; its three states go to
        // fRecusaNovoAdendo, whose text, if any, is shown as the refusal.
        ds->Last();
        ultimo.Status = inteiro(ds, "Status");
        ultimo.Status_PPRA = inteiro(ds, "Status_PPRA");
        ultimo.Status_PCMSO = inteiro(ds, "Status_PCMSO");
    }
    const QString recusa = fRecusaNovoAdendo(!ds->IsEmpty(), ultimo);
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
    if (!Confirma(QStringLiteral("Deseja realmente iniciar o processo de elaboração do adendo?")))
        Abort();
    // Numbers run per map: with no addenda COALESCE gives 0 and the first is 1; after 3 comes 4.
    // Using the highest number and not the count avoids a number already in use when there are
    // gaps.
    const int proximo = 1
        + fRetornaCampo(QStringLiteral("SELECT COALESCE(MAX(ID_Adendo), 0) AS ID_Adendo FROM Cli_MRAdendos"
                                       " WHERE ID_MapRisco = %1")
                            .arg(fMapa()),
                        QStringLiteral("ID_Adendo"))
              .toInt();
    pSetCli_Cfg(inteiro(h, "ID_Cliente"));
    bool aplicado = false;
    // If the insert or the apply fails, the half-made row is cancelled and the posted one
    // withdrawn, so the list does not keep an addendum the server lacks.
    const auto fim = qScopeGuard([ds, &aplicado] {
        if (aplicado)
            return;
        if (ds->IsEditing())
            ds->Cancel();
        if (ds->ChangeCount() > 0)
            ds->CancelUpdates();
    });
    ds->Append();
    ds->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
    ds->FieldByName(QStringLiteral("ID_Adendo"))->SetAsInteger(proximo);
    ds->FieldByName(QStringLiteral("Status_PPRA"))->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("Status_PCMSO"))->SetAsInteger(0);
    // The eSocial setting follows the same rule as that of a new map, from the company's and the
    // client's configuration.
    ds->FieldByName(QStringLiteral("eSocial"))
        ->SetAsInteger(feSocialNovoMapa(valor(DM1->CdsCfgConn, "gerEveSocial"), valor(DM1->CdsCli_Cfg, "eSocial")));
    ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    ds->Post();
    pAplicaJuntos({ds});
    aplicado = true;
    // The list reads the new addendum again, with its texts and audit.
    pAbreAdendos();
    // Reading the list again loses the position, and the window opened next works on the current
    // row.
    ds->Locate(QStringLiteral("ID_Adendo"), proximo);
    pMostraAdendo();
}

// Shows the addenda window for the current row. While it is open, m_formAdendos lets pGuardaAdendo
// see which page the user is on and so which right to ask for.
void TFrmCadCli_MapRiscos::pMostraAdendo()
{
    TFrmCadCli_MRAdendos adendos(this, this);
    m_formAdendos = &adendos;
    // The window is a local object, so the pointer must not outlive it. The guard is declared
    // after the window and is therefore destroyed first, clearing the pointer in time.
    const auto fim = qScopeGuard([this] { m_formAdendos = nullptr; });
    ShowModal(&adendos);
}

// The save may have changed what is open, so the check for rows comes after it.
void TFrmCadCli_MapRiscos::BtnEdAdendoClick()
{
    pSalvaAntes();
    if (!CdsCli_MRAdendos->Active() || CdsCli_MRAdendos->IsEmpty())
        return;
    pMostraAdendo();
}

// Refuses every time with a message and deletes nothing. The button is still enabled whenever
// there are rows, so the user gets the explanation.
void TFrmCadCli_MapRiscos::BtnExAdendoClick()
{
    MsgBoxAbort(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor "
                               "Vemo® ou o Suporte Técnico."));
}

} // namespace vemo

#include "moc_UCadCli_MapRiscos.cpp"
