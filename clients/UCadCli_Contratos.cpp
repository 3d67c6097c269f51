/*
 * Builds and runs the form of one commercial contract: the contract's row, taken through
 * DsCli_Contrato, and the discount table, note, additional services and documents that hang from
 * it. FormShow tells a new contract from a saved one by the edit state of the dataset and keeps
 * the answer in the form's Tag; the items, documents and billing tabs load when first shown.
 * Saving validates, posts the contract and ends in pAplicaContrato, which applies contract,
 * discounts and note together with the month of the last charge. Actions that need a contract
 * number pass through pSalvaAntes first, and FormClose cancels what was not applied.
 */
#include "UCadCli_Contratos.h"

#include "UCadCli_ContrExCompl.h"
#include "UCadCli_ExMedFor.h"
#include "UCadCli_ContrItens.h"
#include "UCadCli_ExMedPrePago.h"
#include "UCliListas.h"
#include "UCliServidor.h"
#include "UDoctos_Anexo.h"

#include "core/UCaminhoCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UModulos.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"
#include "platform/data/Errors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

// Wires a dataset to its provider on the clients' server module but leaves it closed; pAbreDetalhe
// opens it once the contract number is known. Dono becomes the QObject parent and so deletes it.
// DM1 must already exist.
ClientDataSet* clients::fDetalheContrato(QObject* Dono, const char* sNome, const char* sProvedor)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    ds->SetProviderName(QString::fromLatin1(sProvedor));
    ds->SetRemoteServer(DM1->DMClientes);
    return ds;
}

// Reopens a detail with new parameter values. They are matched by position and the loop stops at
// the shorter list, so an extra value is ignored and a parameter without a value keeps the one it
// had. The parameters are fetched only while the list is empty.
void clients::pAbreDetalhe(ClientDataSet* Cds, const QVariantList& Valores)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (qsizetype i = 0; i < Valores.size() && i < Cds->params().count(); ++i)
        Cds->params()[i].value = Valores[i];
    Cds->Open();
}

// Replaces the current package with a fresh one: an open edit is cancelled, the current row, if
// there is one, is deleted, and a row with the defaults is appended (12 for Vigencia,
// accumulating, all quantities 0). The new row is left in insert state: the caller still has to
// complete, post and apply it, and until the apply the deletion is only local.
void clients::pNovoPacote(ClientDataSet* Pacote)
{
    if (Pacote->IsEditing())
        Pacote->Cancel();
    if (!Pacote->IsEmpty())
        Pacote->Delete();
    Pacote->Append();
    for (const auto& [campo, valor] : {std::pair{"Tipo_Pacote", 0}, std::pair{"Vigencia", 12},
                                       std::pair{"AcumulaMes", 1}, std::pair{"Qtde_Mes", 0},
                                       std::pair{"Qtde_RestMes", 0}, std::pair{"Qtde_Realizado", 0},
                                       std::pair{"Status", 0}})
        Pacote->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
    Pacote->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
}

using namespace clients;

namespace {

// Each suffix completes field and control names: "Adm" gives Vlr_ExMedAdm, Cobr_ExMedAdm and
// Cob_ExComplAdm. The order is also that of the control lists, and pRegrasServMed treats index 0
// apart from the others, so "Adm" must stay first.
const char* const kExames[] = {"Adm", "Per", "Ret", "Mud", "Dem"};
// Parallel to kExames: the same five positions, which the loop in pMontaServMed walks with one
// index.
const char* const kRotulosExames[] = {"Admissional", "Periódico", "Retorno", "Mudança", "Demissional"};

// Ends inside its WHERE so that callers can complete it: " ORDER BY 2" gives the whole list by
// name, " AND E.ID_Pessoa = 7" just the one row needed to show a current value. kSQLVendedores is
// completed in the same way.
const QString kSQLEmpresas = QStringLiteral(
    "SELECT E.ID_Pessoa AS ID_Empresa, CAST(E.Nome || '  (' || COALESCE(E.Fantasia, '') || ')' AS varchar(140)) AS Nome"
    " FROM Pessoas E WHERE E.Empresa > 0");
const QString kSQLVendedores = QStringLiteral(
    "SELECT P.ID_Pessoa AS ID_Vendedor, P.Nome AS Nome_Vendedor FROM Pessoas P"
    " INNER JOIN Usu_Cfg UC ON UC.ID_Usuario = P.ID_Pessoa INNER JOIN Usu_Ad UA ON UA.ID_Usuario = P.ID_Pessoa"
    " WHERE UA.Vendedor = 0");

// The suffix makes the columns match the contract's fields: "ServMed" gives ID_EmpServMed,
// Nome_EmpServMed and Nro_DoctoServMed. The last one is what fDocumentoEmpresa reads to filter the
// accounts. A single arg call fills every %1.
QString fSQLEmpresasGrupo(const char* sufixo)
{
    return QStringLiteral("SELECT E.ID_Pessoa AS ID_Emp%1, E.Nome AS Nome_Emp%1, E.Nro_Docto AS Nro_Docto%1"
                          " FROM Pessoas E WHERE E.Empresa > 0")
        .arg(QString::fromLatin1(sufixo));
}

// The join is wrapped in an outer SELECT, again named CB, so that callers can filter on
// CB.ID_CtaBancaria and sort by the computed Dsc_Cta column. The account's id comes out twice:
// with the suffix as the combo's key, and plain for the filters. COALESCE keeps an account without
// number or digit from turning the whole description null.
QString fSQLContasGrupo(const char* sufixo)
{
    return QStringLiteral("SELECT * FROM (SELECT B.Cod_Banco, CAST(B.Nome || '  ' || COALESCE(CB.Cta_Numero, '') || ' - '"
                          " || COALESCE(CB.Cta_Digito, '') AS varchar(62)) AS Dsc_Cta%1,"
                          " CB.ID_CtaBancaria AS ID_Cta%1, CB.ID_CtaBancaria, CB.Status FROM Bancos B"
                          " INNER JOIN Cta_Bancarias CB ON CB.Cod_Banco = B.Cod_Banco) CB")
        .arg(QString::fromLatin1(sufixo));
}

ClientDataSet* fLista(QObject* dono, const char* nome)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}

// A null dataset, a closed one, a missing field and a null value all give padrao, so callers need
// no checks of their own. Those that build a query often pass -1, an id meant to match no row.
int fCampoInt(const ClientDataSet* ds, const QString& campo, int padrao = 0)
{
    const Field* f = ds && ds->Active() ? ds->FindField(campo) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : padrao;
}

QLabel* fLink(QWidget* pai, const char* nome, const QString& texto)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("<a href=\"#\">%1</a>").arg(texto));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

const QString kFmtMes = QStringLiteral("MM/yyyy");

} // namespace

TFrmCadCli_Contratos::TFrmCadCli_Contratos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_Contratos"));
    SetCaption(QStringLiteral("Contratos Comerciais"));
    // Created without a dataset, which the opener sets later. Nothing that runs during
    // construction may read the contract's row.
    DsCli_Contrato = new DataSource(this);
    DsCli_Contrato->setObjectName(QStringLiteral("DsCli_Contrato"));

    CdsCli_ContrObs = fDetalheContrato(this, "CdsCli_ContrObs", "DspCli_ContrObs");
    CdsCli_ContrTabDesc = fDetalheContrato(this, "CdsCli_ContrTabDesc", "DspCli_ContrTabDesc");
    CdsCli_ContrItens = fDetalheContrato(this, "CdsCli_ContrItens", "DspCli_ContrItens");
    CdsEmpresas = fLista(this, "CdsEmpresas");
    CdsLocais = fLista(this, "CdsLocais");
    CdsVendedores = fLista(this, "CdsVendedores");
    for (ClientDataSet* d : {CdsCli_ContrObs, CdsCli_ContrTabDesc, CdsCli_ContrItens}) {
        // The right is checked before the row changes, so a refusal raised here leaves the detail
        // untouched.
        d->BeforeInsert = [this](ClientDataSet& ds) { pDireitoDetalhe(ds); };
        d->BeforeEdit = [this](ClientDataSet& ds) { pDireitoDetalhe(ds); };
        d->BeforeDelete = [this](ClientDataSet& ds) { pDireitoDetalhe(ds); };
        d->AfterInsert = [this](ClientDataSet& ds) {
            // A contract not yet saved has no number and fID_Contrato gives -1, so the row stays
            // without one. The save fills it in later: pPoeEmVigencia for the discount rows,
            // pAplicaContrato for the note.
            if (fID_Contrato() > 0)
                ds.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
        };
    }
    // The last charges go with the contract's save, whichever of its rows
    // the apply carries first (the contract's own hook is set by the save).
    for (ClientDataSet* d : {CdsCli_ContrObs, CdsCli_ContrTabDesc})
        d->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = fComandoGravacao(); };

    PgcContrato = MakeNamed<QTabWidget>(this, "PgcContrato");
    auto* tbsContrato = MakeNamed<QWidget>(PgcContrato, "TbsContrato");
    PgcContrato->addTab(tbsContrato, QStringLiteral("Contrato"));
    pMontaContrato(tbsContrato);
    auto* tbsServMed = MakeNamed<QWidget>(PgcContrato, "TbsServMed");
    PgcContrato->addTab(tbsServMed, QStringLiteral("Serviços Médicos"));
    pMontaServMed(tbsServMed);
    pMontaItens();
    TbsDigitalizado = MakeNamed<QWidget>(PgcContrato, "TbsDigitalizado");
    PgcContrato->addTab(TbsDigitalizado, QStringLiteral("Contrato Digitalizado"));
    // The document list gets functions instead of values because neither the client nor the
    // contract is known while the constructor runs, and a new contract only receives its number
    // when it is saved.
    TListaDoctos_Anexo::Dono dono;
    dono.iTipo_Docto = kTipoDoctoContrato;
    dono.fCliente = [this] { return iID_Cliente; };
    dono.fRegistro = [this] { return fID_Contrato(); };
    dono.fPrefixo = [this](int id) { return fPrefixoContrato(fID_Contrato(), id); };
    dono.pAntes = [this] { pSalvaAntes(); };
    dono.pDireito = [this](ClientDataSet& d) { pDireitoDetalhe(d); };
    Doctos = new TListaDoctos_Anexo(TbsDigitalizado, dono);
    pMontaComplementos();
    pMontaFaturamento();

    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(PgcContrato, 1);
    layout->addWidget(Painel.Panel);
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    // Each of these tabs loads its data on its first showing. The billing and items methods test
    // their own flags, while the documents' flag is tested here. pSalvaAntes reads the items' and
    // documents' flags to know which lists it must reload after a save.
    connect(PgcContrato, &QTabWidget::currentChanged, this, [this](int i) {
        Guard([this, i] {
            QWidget* p = PgcContrato->widget(i);
            if (p == TbsFaturamento)
                pMostraFaturamento();
            else if (p == TbsItens)
                pAbreItens();
            else if (p == TbsDigitalizado && !m_doctosMostrados) {
                m_doctosMostrados = true;
                Doctos->pAbre();
            }
        });
    });
    resize(1040, 640);
}

TFrmCadCli_Contratos::~TFrmCadCli_Contratos() = default;

ClientDataSet* TFrmCadCli_Contratos::Contrato() const
{
    return DsCli_Contrato->DataSet();
}

// The Tag becomes 1 in FormShow for a saved contract, or at the end of pPoeEmVigencia once the
// apply has succeeded. A new contract that already took a number but failed to apply therefore
// still counts as new.
bool TFrmCadCli_Contratos::Existente() const
{
    return Tag(this) > 0;
}

// Gives -1 while there is no dataset, no open row or no number, so callers test for a value above
// 0.
int TFrmCadCli_Contratos::fID_Contrato() const
{
    return fCampoInt(Contrato(), QStringLiteral("ID_Contrato"), -1);
}

// --- Building -------------------------------------------------------------------------------

void TFrmCadCli_Contratos::pMontaContrato(QWidget* pagina)
{
    auto* grade = new QGridLayout(pagina);
    grade->setVerticalSpacing(2);
    PaginaCadastro p(pagina, grade);
    DataSource* ds = DsCli_Contrato;
    DBEdID_Contrato = p.campo<DBEdit>("LbID_Contrato", QStringLiteral("Nº do Contrato"), "DBEdID_Contrato", ds,
                                      "ID_Contrato", 0, 0);
    pHabDBEdit(DBEdID_Contrato, false);
    LcbID_Empresa = fLigaLista(p.campo<DBLookupComboBox>("LbID_Empresa", QStringLiteral("Empresa Prestadora"),
                                                         "LcbID_Empresa", ds, "ID_Empresa", 0, 1, 2),
                               CdsEmpresas, "ID_Empresa", "Nome");
    // This loader brings all the companies by name; FormShow loads just the current one, which is
    // enough to display it.
    pListaEscolha(LcbID_Empresa, [this] { pRetornaDataSetServer(CdsEmpresas, kSQLEmpresas + QStringLiteral(" ORDER BY 2")); });
    LcbID_Local = fLigaLista(p.campo<DBLookupComboBox>("LbID_Local", QStringLiteral("Local de Prestação do Serviço"),
                                                       "LcbID_Local", ds, "ID_Local", 0, 3, 2),
                             CdsLocais, "ID_Local", "Nome_Local");
    pListaEscolha(LcbID_Local, [this] {
        TDMClientesLotacoesClient servidor(DM1->SQLConn);
        CdsLocais->SetData(servidor.fLocais(iID_Cliente).decode());
    });
    // The place decides whether the billing groups are open, so a pick has to evaluate them again.
    connect(LcbID_Local, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pRegraLocal(); }); });

    DtpDta_IniContrato = p.campo<DBDataPicker>("LbDta_IniContrato", QStringLiteral("Data Inicio"), "DtpDta_IniContrato",
                                               ds, "Dta_IniContrato", 1, 0);
    DtpDta_FinContrato = p.campo<DBDataPicker>("LbDta_FinContrato", QStringLiteral("Data Final"), "DtpDta_FinContrato",
                                               ds, "Dta_FinContrato", 1, 1);
    DtpDta_FinContrato->setToolTip(QStringLiteral("Data de Reajuste"));
    CmbCobr_Periodo = p.campo<DBIndexComboBox>("LbCobr_Periodo", QStringLiteral("Periodicidade da Cobrança"),
                                               "CmbCobr_Periodo", ds, "Cobr_Periodo", 1, 2);
    CmbCobr_Periodo->addItems({QStringLiteral("Mensal"), QStringLiteral("Bimestral"), QStringLiteral("Trimestral"),
                               QStringLiteral("Semestral"), QStringLiteral("Anual")});
    DBCkbCobr_FuncDem = p.caixa("DBCkbCobr_FuncDem", QStringLiteral("Cobrar Funcionários Demitidos"), ds,
                                "Cobr_FuncDem", 1, 3, 2);

    auto* cancelamento = MakeNamed<QGroupBox>(pagina, "GbxCancelamento");
    cancelamento->setTitle(QStringLiteral("Cancelamento"));
    auto* gc = new QGridLayout(cancelamento);
    gc->setVerticalSpacing(2);
    PaginaCadastro c(cancelamento, gc);
    DBCkbStatus = c.caixa("DBCkbStatus", QStringLiteral("Cancelado"), ds, "Status", 0, 0);
    // Reversed, so a ticked box and the field's value run opposite ways. pValida asks the box, not
    // Status, whether the contract is cancelled.
    DBCkbStatus->SetReversed(true);
    DtpDta_Cancelamento = c.campo<DBDataPicker>("LbDta_Cancelamento", QStringLiteral("Data Cancelamento"),
                                                "DtpDta_Cancelamento", ds, "Dta_Cancelamento", 0, 1);
    DBEdID_MotCancContr = c.campo<DBEdit>("LbID_MotCancContr", QStringLiteral("Motivo"), "DBEdID_MotCancContr", ds,
                                          "ID_MotCancContr", 0, 2);
    DBEdID_MotCancContr->setMaximumWidth(80);
    EdDsc_MotCancContr = c.controle<QLineEdit>("EdDsc_MotCancContr", 0, 3);
    EdDsc_MotCancContr->setReadOnly(true);
    SetReadOnlyLook(EdDsc_MotCancContr, true);
    EdDsc_MotCancContr->setFocusPolicy(Qt::NoFocus);
    LbPesqMotCancContr = fLink(cancelamento, "LbPesqMotCancContr", QStringLiteral("Pesquisar"));
    gc->addWidget(LbPesqMotCancContr, 1, 4);
    gc->setColumnStretch(3, 1);
    grade->addWidget(cancelamento, 4, 0, 1, 5);

    CodigoPesquisa motivo;
    motivo.Edit = DBEdID_MotCancContr;
    motivo.Nome = EdDsc_MotCancContr;
    motivo.Pesquisar = LbPesqMotCancContr;
    // Left open after the equals sign: the code typed by the user completes the query.
    motivo.sSQL = QStringLiteral("SELECT Descricao FROM Mot_CancContr WHERE ID_MotCancContr = ");
    motivo.sCampoNome = QStringLiteral("Descricao");
    motivo.iModulo = 123;
    motivo.sCampoID = QStringLiteral("ID_MotCancContr");
    motivo.sCampoDescricao = QStringLiteral("Descricao");
    motivo.sCampoPadrao = QStringLiteral("Descrição");
    motivo.sTitulo = QStringLiteral("Motivos de Cancelamento de Contratos");
    pLigaCodigo(motivo);
    // Kept because FormShow needs the same settings to show the description of the stored reason.
    m_motivo = motivo;

    p.rotulo("LbObs", QStringLiteral("Observação"), 3, 0, 5);
    DBMemoObs = MakeNamed<DBMemo>(pagina, "DBMemoObs");
    DBMemoObs->setDataSource(new DataSource(CdsCli_ContrObs, this));
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    // A row r of PaginaCadastro takes two rows of the grid, the label at 2r and the control at 2r
    // + 1. The label above is on row 3, that is grid row 6, so the memo goes on 7. Widgets added
    // straight to the grid have to follow this count.
    grade->addWidget(DBMemoObs, 7, 0, 1, 5);
    grade->setRowStretch(7, 1);
    for (int col = 0; col < 5; ++col)
        grade->setColumnStretch(col, 1);
}

void TFrmCadCli_Contratos::pMontaServMed(QWidget* pagina)
{
    auto* grade = new QGridLayout(pagina);
    grade->setVerticalSpacing(2);
    PaginaCadastro p(pagina, grade);
    DataSource* ds = DsCli_Contrato;
    DBCkbServMed = p.caixa("DBCkbServMed", QStringLiteral("Prestação de Serviços Médicos Ocupacionais"), ds, "ServMed",
                           0, 0, 3);
    connect(DBCkbServMed, &QCheckBox::clicked, this, [this](bool marcado) {
        Guard([this, marcado] {
            // Unticking the services also moves the charge to 1, the second entry of the combo
            // ("Atendimento"). If 0 ("Per Capta") stayed behind, the save would force
            // ServMed_Periodo to 1 for services that are no longer provided. Edit comes first
            // because a saved contract is shown in browse state.
            if (!marcado) {
                ClientDataSet* c = Contrato();
                if (!c->IsEditing())
                    c->Edit();
                c->FieldByName(QStringLiteral("Cobr_ServMed"))->SetAsInteger(1);
            }
            pRegrasServMed();
        });
    });
    DBCkbServMed_Periodo = p.caixa("DBCkbServMed_Periodo", QStringLiteral("Cobrança Por Período"), ds,
                                   "ServMed_Periodo", 0, 3, 2);
    connect(DBCkbServMed_Periodo, &QCheckBox::clicked, this, [this] { Guard([this] { pRegrasServMed(); }); });
    CmbCobr_ServMed = p.campo<DBIndexComboBox>("LbCobr_ServMed", QStringLiteral("Cobrança Serviços Médicos"),
                                               "CmbCobr_ServMed", ds, "Cobr_ServMed", 1, 0);
    CmbCobr_ServMed->addItems({QStringLiteral("Per Capta"), QStringLiteral("Atendimento")});
    // Label and control are made separately because the label is kept: pRegrasServMed changes its
    // text with the kind of charge.
    LbVlr_ServMed = p.rotulo("LbVlr_ServMed", fRotuloValorPerCapta(), 1, 1);
    DBEdVlr_ServMed = p.controle<DBEdit>("DBEdVlr_ServMed", 1, 1);
    DBEdVlr_ServMed->setDataSource(ds);
    DBEdVlr_ServMed->setDataField(QStringLiteral("Vlr_ServMed"));
    DBEdVlr_Consulta = p.campo<DBEdit>("LbVlr_Consulta", QStringLiteral("Valor da Consulta Médica"), "DBEdVlr_Consulta",
                                       ds, "Vlr_Consulta", 1, 2);
    CmbPgto = p.campo<DBIndexComboBox>("LbPgto", QStringLiteral("Atendimento na Recepção"), "CmbPgto", ds, "Pgto", 1, 3);
    CmbPgto->addItems({QStringLiteral("Receber no Caixa"), QStringLiteral("Faturamento")});
    CmbCobr_ExSemRes = p.campo<DBIndexComboBox>("LbCobr_ExSemRes", QStringLiteral("Cobrança de Exames no Atendimento"),
                                                "CmbCobr_ExSemRes", ds, "Cobr_ExSemRes", 1, 4);
    CmbCobr_ExSemRes->addItems({QStringLiteral("Sem Resultado"), QStringLiteral("Todos Com Resultado"),
                                QStringLiteral("Com Resultado - Liberado")});
    DBEdQtde_MinFunc = p.campo<DBEdit>("LbQtde_MinFunc", QStringLiteral("Qtde Mínima de Funcionários"),
                                       "DBEdQtde_MinFunc", ds, "Qtde_MinFunc", 2, 0);
    DBEdCobr_CarenciaFunc = p.campo<DBEdit>("LbCobr_CarenciaFunc", QStringLiteral("Carência de Cobrança (Mês)"),
                                            "DBEdCobr_CarenciaFunc", ds, "Cobr_CarenciaFunc", 2, 1);
    // CmbCobr_Periodo lives on the first tab, so pMontaContrato must run before this method. These
    // combos pass true to pRegrasServMed, which tells the rules that the call came from a combo.
    for (DBIndexComboBox* cmb : {CmbCobr_ServMed, CmbPgto, CmbCobr_ExSemRes, CmbCobr_Periodo})
        connect(cmb, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pRegrasServMed(true); }); });

    auto* exames = MakeNamed<QGroupBox>(pagina, "GbxExamesMedicos");
    exames->setTitle(QStringLiteral("Exame Médico por Tipo"));
    auto* ge = new QGridLayout(exames);
    ge->setVerticalSpacing(2);
    ge->addWidget(MakeLabel(exames, "LbExValor", QStringLiteral("Valor")), 0, 1);
    // The three lists filled here share the index of kExames, so position 2 is "Ret" in each of
    // them.
    for (int i = 0; i < 5; ++i) {
        const QString tipo = QString::fromLatin1(kExames[i]);
        ge->addWidget(MakeLabel(exames, ("LbExMed" + tipo).toLatin1().constData(), QString::fromUtf8(kRotulosExames[i])),
                      i + 1, 0);
        auto* valor = MakeNamed<DBEdit>(exames, ("DBEdVlr_ExMed" + tipo).toLatin1().constData());
        valor->setDataSource(ds);
        valor->setDataField(QStringLiteral("Vlr_ExMed") + tipo);
        ge->addWidget(valor, i + 1, 1);
        auto* aParte = MakeNamed<DBCheckBox>(exames, ("DBCkbCobr_ExMed" + tipo).toLatin1().constData());
        aParte->setText(QStringLiteral("Cobrado a Parte"));
        aParte->setDataSource(ds);
        aParte->setDataField(QStringLiteral("Cobr_ExMed") + tipo);
        ge->addWidget(aParte, i + 1, 2);
        auto* cobertos = MakeNamed<DBCheckBox>(exames, ("DBCkbCob_ExCompl" + tipo).toLatin1().constData());
        cobertos->setText(QStringLiteral("Exames Cobertos"));
        cobertos->setDataSource(ds);
        cobertos->setDataField(QStringLiteral("Cob_ExCompl") + tipo);
        ge->addWidget(cobertos, i + 1, 3);
        DBEdVlr_ExMed << valor;
        DBCkbCobr_ExMed << aParte;
        DBCkbCob_ExCompl << cobertos;
    }
    ge->setRowStretch(6, 1);
    grade->addWidget(exames, 6, 0, 1, 3);

    auto* desconto = MakeNamed<QGroupBox>(pagina, "GbxTabDesc");
    desconto->setTitle(QStringLiteral("Tabela de Desconto"));
    auto* gd = new QGridLayout(desconto);
    gd->setVerticalSpacing(2);
    PaginaCadastro d(desconto, gd);
    CmbTipo_TabDesc = d.campo<DBIndexComboBox>("LbTipo_TabDesc", QStringLiteral("Tipo Desconto"), "CmbTipo_TabDesc", ds,
                                               "Tipo_TabDesc", 0, 0);
    CmbTipo_TabDesc->addItems({QStringLiteral("Funcionário"), QStringLiteral("Pacote")});
    connect(CmbTipo_TabDesc, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pRegrasServMed(); }); });
    DBCkbAdExced_TabDesc = d.caixa("DBCkbAdExced_TabDesc", QStringLiteral("Adicionar Excedente na Cobrança"), ds,
                                   "AdExced_TabDesc", 1, 0, 2);
    DBGridTabDesc = MakeNamed<DBGrid>(desconto, "DBGridTabDesc");
    DBGridTabDesc->setDataSource(new DataSource(CdsCli_ContrTabDesc, this));
    gd->addWidget(DBGridTabDesc, 4, 0, 1, 2);
    BtnInTabDesc = MakeButton(desconto, "BtnInTabDesc", QStringLiteral("Incluir"));
    BtnExTabDesc = MakeButton(desconto, "BtnExTabDesc", QStringLiteral("Excluir"));
    gd->addWidget(BtnInTabDesc, 5, 0);
    gd->addWidget(BtnExTabDesc, 5, 1);
    // The appended row stays open for typing in the grid. If the user goes straight to Gravar,
    // pAplicaContrato posts it.
    ConnectGuarded(BtnInTabDesc, &QPushButton::clicked, this, [this] {
        CdsCli_ContrTabDesc->Append();
        DBGridTabDesc->setFocus();
    });
    // Deletes in the local dataset only; the server learns of it when the contract is saved. The
    // test avoids a delete on a closed or empty list.
    ConnectGuarded(BtnExTabDesc, &QPushButton::clicked, this, [this] {
        if (CdsCli_ContrTabDesc->Active() && !CdsCli_ContrTabDesc->IsEmpty())
            CdsCli_ContrTabDesc->Delete();
    });
    grade->addWidget(desconto, 6, 3, 1, 2);

    auto* botoes = new QHBoxLayout;
    BtnExCompl = MakeButton(pagina, "BtnExCompl", QStringLiteral("Exames Complementares"));
    BtnExMedPrePago = MakeButton(pagina, "BtnExMedPrePago", QStringLiteral("Exames Médicos Pré-Pagos"));
    BtnExMedCred = MakeButton(pagina, "BtnExMedCred", QStringLiteral("Exames Médicos por Credenciada"));
    for (QPushButton* b : {BtnExCompl, BtnExMedPrePago, BtnExMedCred})
        botoes->addWidget(b);
    botoes->addStretch(1);
    grade->addLayout(botoes, 7, 0, 1, 5);
    ConnectGuarded(BtnExCompl, &QPushButton::clicked, this, [this] { pExamesComplementares(); });
    ConnectGuarded(BtnExMedPrePago, &QPushButton::clicked, this, [this] { pExamesPrePagos(); });
    ConnectGuarded(BtnExMedCred, &QPushButton::clicked, this,
                   [this] { pExamesCredenciadas(); });
    grade->setRowStretch(6, 1);
    for (int col = 0; col < 5; ++col)
        grade->setColumnStretch(col, 1);
}

void TFrmCadCli_Contratos::pMontaItens()
{
    TbsItens = MakeNamed<QWidget>(PgcContrato, "TbsItens");
    PgcContrato->addTab(TbsItens, QStringLiteral("Serviços Adicionais"));
    auto* vb = new QVBoxLayout(TbsItens);
    DBGridItens = MakeNamed<DBGrid>(TbsItens, "DBGridItens");
    DBGridItens->setDataSource(new DataSource(CdsCli_ContrItens, this));
    DBGridItens->SetReadOnly(true);
    DBGridItens->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridItens);
    vb->addWidget(DBGridItens, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnInItens = MakeButton(TbsItens, "BtnInItens", QStringLiteral("Incluir"));
    BtnEdItens = MakeButton(TbsItens, "BtnEdItens", QStringLiteral("Editar"));
    BtnExItens = MakeButton(TbsItens, "BtnExItens", QStringLiteral("Excluir"));
    for (QPushButton* b : {BtnInItens, BtnEdItens, BtnExItens})
        botoes->addWidget(b);
    vb->addLayout(botoes);
    ConnectGuarded(BtnInItens, &QPushButton::clicked, this, [this] { pIncluiItens(); });
    ConnectGuarded(BtnEdItens, &QPushButton::clicked, this, [this] { pEditaItem(); });
    ConnectGuarded(BtnExItens, &QPushButton::clicked, this, [this] { pExcluiItens(); });
    // A double click obeys the state of the button, which pAbreItens disables while the list has
    // no rows.
    connect(DBGridItens, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEdItens->isEnabled())
                pEditaItem();
        });
    });
}

void TFrmCadCli_Contratos::pMontaComplementos()
{
    TbsComplementos = MakeNamed<QWidget>(PgcContrato, "TbsComplementos");
    PgcContrato->addTab(TbsComplementos, QStringLiteral("Complementos"));
    auto* grade = new QGridLayout(TbsComplementos);
    grade->setVerticalSpacing(2);
    PaginaCadastro p(TbsComplementos, grade);
    LcbID_Vendedor = fLigaLista(p.campo<DBLookupComboBox>("LbID_Vendedor", QStringLiteral("Vendedor"), "LcbID_Vendedor",
                                                          DsCli_Contrato, "ID_Vendedor", 0, 0, 2),
                                CdsVendedores, "ID_Vendedor", "Nome_Vendedor");
    pListaEscolha(LcbID_Vendedor,
                  [this] { pRetornaDataSetServer(CdsVendedores, kSQLVendedores + QStringLiteral(" ORDER BY 2")); });
    DBEdPct_Reajuste = p.campo<DBEdit>("LbPct_Reajuste", QStringLiteral("Percentual de Reajuste"), "DBEdPct_Reajuste",
                                       DsCli_Contrato, "Pct_Reajuste", 0, 2);
    DBCkbReajuste = p.caixa("DBCkbReajuste", QStringLiteral("Reajuste Automático"), DsCli_Contrato, "Reajuste", 0, 3);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);
}

// Builds one billing group (company, account, month of the last charge) for either kind of
// service. Names of controls, datasets and fields all come from the suffix, so it must match the
// contract's columns: "ServMT" binds to ID_EmpServMT and ID_CtaServMT.
void TFrmCadCli_Contratos::pMontaGrupo(Grupo& g, QGroupBox* caixa, const char* sufixo)
{
    g.sufixo = sufixo;
    const QString s = QString::fromLatin1(sufixo);
    auto* grade = new QGridLayout(caixa);
    grade->setVerticalSpacing(2);
    PaginaCadastro p(caixa, grade);
    g.Empresas = fLista(this, ("CdsEmp_" + s).toLatin1().constData());
    g.Contas = fLista(this, ("CdsCta_" + s).toLatin1().constData());
    const QByteArray empresa = ("ID_Emp" + s).toLatin1();
    const QByteArray conta = ("ID_Cta" + s).toLatin1();
    g.Empresa = p.campo<DBLookupComboBox>(("LbID_Emp" + s).toLatin1().constData(), QStringLiteral("Empresa"),
                                          ("LcbID_Emp" + s).toLatin1().constData(), DsCli_Contrato, empresa.constData(),
                                          0, 0, 2);
    g.Empresa->SetListDataSet(g.Empresas);
    g.Empresa->SetKeyField(QString::fromLatin1(empresa));
    g.Empresa->SetListField(QStringLiteral("Nome_Emp") + s);
    // The handlers below keep this address, so g has to live as long as the form does. The callers
    // pass the members ServMed and ServMT.
    Grupo* grupo = &g;
    pListaEscolha(g.Empresa, [grupo] {
        pRetornaDataSetServer(grupo->Empresas,
                              fSQLEmpresasGrupo(grupo->sufixo) + QStringLiteral(" ORDER BY 2"));
    });
    // Remembers the company before the user picks, so that pEscolheEmpresa can tell a real change
    // from choosing the same one again.
    connect(g.Empresa, &DBLookupComboBox::dropDown, this, [this, grupo] {
        grupo->empresaLembrada = Contrato()->FieldByName(QStringLiteral("ID_Emp") + QString::fromLatin1(grupo->sufixo))->Value();
    });
    connect(g.Empresa, QOverload<int>::of(&QComboBox::activated), this,
            [this, grupo] { Guard([this, grupo] { pEscolheEmpresa(*grupo); }); });
    g.Conta = p.campo<DBLookupComboBox>(("LbID_Cta" + s).toLatin1().constData(), QStringLiteral("Conta Bancária"),
                                        ("LcbID_Cta" + s).toLatin1().constData(), DsCli_Contrato, conta.constData(), 1,
                                        0, 2);
    g.Conta->SetListDataSet(g.Contas);
    g.Conta->SetKeyField(QString::fromLatin1(conta));
    g.Conta->SetListField(QStringLiteral("Dsc_Cta") + s);
    // The accounts depend on the chosen company, so this loader builds its query from the group's
    // current state rather than from a fixed text.
    pListaEscolha(g.Conta, [this, grupo] { pCarregaContas(*grupo); });
    p.rotulo(("LbUltCob" + s).toLatin1().constData(), QStringLiteral("Última Cobrança"), 2, 0);
    g.UltCobranca = p.controle<QDateEdit>(("DtpUltCob" + s).toLatin1().constData(), 2, 0);
    g.UltCobranca->setCalendarPopup(true);
    g.UltCobranca->setMinimumWidth(150);
    g.UltCobranca->setMaximumWidth(180);
    // The form filters the picker's keys: Delete empties it, and a digit typed over an empty
    // picker starts a month. See eventFilter.
    g.UltCobranca->installEventFilter(this);
    g.UltCobranca->setEnabled(false);
    pSetMostra(g, Grupo::Inicial, QDate());
    // A date changed by the user, for instance in the calendar, makes the picker count as holding
    // a month. pSetMostra blocks the signals while it sets the date, so its own changes do not
    // come back through here.
    connect(g.UltCobranca, &QDateEdit::dateChanged, this, [this, grupo] {
        if (grupo->UltCobranca->isEnabled() && grupo->mostra != Grupo::Mes)
            pSetMostra(*grupo, Grupo::Mes, grupo->UltCobranca->date());
    });
    g.Alterar = fLink(caixa, ("LbAlterar" + s).toLatin1().constData(), QStringLiteral("Alterar"));
    grade->addWidget(g.Alterar, 5, 1, Qt::AlignLeft);
    connect(g.Alterar, &QLabel::linkActivated, this, [this, grupo] { Guard([this, grupo] { pAlteraUltCobranca(*grupo); }); });
    grade->setColumnStretch(1, 1);
}

void TFrmCadCli_Contratos::pMontaFaturamento()
{
    TbsFaturamento = MakeNamed<QWidget>(PgcContrato, "TbsFaturamento");
    PgcContrato->addTab(TbsFaturamento, QStringLiteral("Parâmetros de Faturamento"));
    auto* vb = new QVBoxLayout(TbsFaturamento);
    auto* med = MakeNamed<QGroupBox>(TbsFaturamento, "GbxServMed");
    med->setTitle(QStringLiteral("Serviços Médicos Ocupacionais"));
    auto* mt = MakeNamed<QGroupBox>(TbsFaturamento, "GbxServMT");
    mt->setTitle(QStringLiteral("Serviços Adicionais"));
    pMontaGrupo(ServMed, med, "ServMed");
    pMontaGrupo(ServMT, mt, "ServMT");
    vb->addWidget(med);
    vb->addWidget(mt);
    vb->addStretch(1);
}

// --- Showing ---------------------------------------------------------------------------------

void TFrmCadCli_Contratos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* c = Contrato();
    // The server's date, not the workstation's. The month proposed by "Alterar" and the check of
    // the last charge in pValida both use it.
    m_hoje = fDtaDBServer().date();
    for (const char* campo : {"Dta_IniContrato", "Dta_FinContrato", "Dta_Cancelamento"})
        pCampoData(*c, campo);
    // The edit state tells the two cases apart: the opener hands over a new contract already being
    // edited and a saved one in browse state. On a saved contract the company, the place and the
    // start date are locked.
    if (!c->IsEditing()) {
        SetTag(this, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{LcbID_Empresa, LcbID_Local, DtpDta_IniContrato})
            w->setEnabled(false);
        Painel.BtnOk->setFocus();
    } else {
        SetTag(this, 0);
        // A default whose field the dataset does not have is skipped. The client and the user are
        // set after the defaults.
        for (const auto& [campo, valor] : fPadroesNovoContrato()) {
            if (Field* f = c->FindField(QString::fromLatin1(campo)))
                f->SetAsInteger(valor);
        }
        c->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(iID_Cliente);
        c->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        // The documents' prefix is built from the contract number, which a new contract does not
        // have yet.
        PgcContrato->setTabVisible(PgcContrato->indexOf(TbsDigitalizado), false);
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    // The start date proposes the end: 12 months less a day.
    c->FieldByName(QStringLiteral("Dta_IniContrato"))->OnChange = [this](Field& f) {
        if (!f.IsNull())
            Contrato()->FieldByName(QStringLiteral("Dta_FinContrato"))->SetValue(fFimContrato(f.AsDate()));
    };
    // The cancellation date is required exactly while "Cancelado" is ticked.
    c->FieldByName(QStringLiteral("Dta_Cancelamento"))->SetDisplayLabel(QStringLiteral("Data Cancelamento"));

    // The lists hold the current value only until they drop down.
    const int empresa = fCampoInt(c, QStringLiteral("ID_Empresa"));
    // Without a company the id becomes -1, which gives an open but empty list.
    pRetornaDataSetServer(CdsEmpresas, kSQLEmpresas + QStringLiteral(" AND E.ID_Pessoa = %1").arg(empresa > 0 ? empresa : -1));
    {
        TDMClientesLotacoesClient servidor(DM1->SQLConn);
        // Unlike the other lists this one is loaded whole. fLocalFatura looks up Local_Fatura in
        // it, so it must be filled before pRegraLocal runs below.
        CdsLocais->SetData(servidor.fLocais(iID_Cliente).decode());
    }
    const int vendedor = fCampoInt(c, QStringLiteral("ID_Vendedor"), -1);
    pRetornaDataSetServer(CdsVendedores, kSQLVendedores + QStringLiteral(" AND P.ID_Pessoa = %1").arg(vendedor));
    for (Grupo* g : {&ServMed, &ServMT}) {
        const QString s = QString::fromLatin1(g->sufixo);
        pRetornaDataSetServer(g->Empresas, fSQLEmpresasGrupo(g->sufixo) + QStringLiteral(" AND E.ID_Pessoa = %1")
                                               .arg(fCampoInt(c, QStringLiteral("ID_Emp") + s, -1)));
        pRetornaDataSetServer(g->Contas, fSQLContasGrupo(g->sufixo) + QStringLiteral(" WHERE CB.ID_CtaBancaria = %1")
                                             .arg(fCampoInt(c, QStringLiteral("ID_Cta") + s, -1)));
    }
    pMostraCodigo(m_motivo);
    pAbreDetalhes();
    // Needs the places loaded above. It also has to run before the billing tab is shown, because
    // pMostraUltCobranca reads the enabled state it gives to the company combo.
    pRegraLocal();
    pRegrasServMed();
    // From Status 2 up the box is locked, so a click cannot replace that value with one of the
    // box's own two.
    DBCkbStatus->setEnabled(fCampoInt(c, QStringLiteral("Status")) < 2);
    pMostraAuditoria(c, Painel.EdUsu_Cad, Painel.EdDta_Cad);
}

void TFrmCadCli_Contratos::pAbreDetalhes()
{
    const int id = fID_Contrato();
    // A new contract opens its details with -1: no rows come back, but the datasets are open and
    // ready to receive them.
    pAbreDetalhe(CdsCli_ContrTabDesc, {id > 0 ? id : -1});
    pAbreDetalhe(CdsCli_ContrObs, {id > 0 ? id : -1});
    if (Field* f = CdsCli_ContrTabDesc->FindField(QStringLiteral("Vlr_PCMSO")))
        f->SetVisible(false);
    pColunas(CdsCli_ContrTabDesc, DBGridTabDesc, {{"Qtde", "Até"}, {"Vlr_ServMed", "Valor"}});
    if (Field* f = CdsCli_ContrTabDesc->FindField(QStringLiteral("Qtde")))
        f->SetRequired(true);
}

void TFrmCadCli_Contratos::pAbreItens()
{
    // Loads the items only once; later calls just refresh the buttons. pSalvaAntes clears the flag
    // when the list must be read again with the contract's number.
    if (!m_itensMostrados || !CdsCli_ContrItens->Active()) {
        m_itensMostrados = true;
        const int id = fID_Contrato();
        pAbreDetalhe(CdsCli_ContrItens, {id > 0 ? id : -1});
        if (Field* mes = CdsCli_ContrItens->FindField(QStringLiteral("MesCobr")))
            mes->SetDisplayFormat(QStringLiteral("00"));
        pColunas(CdsCli_ContrItens, DBGridItens,
                 {{"Dsc_Produto", "Descrição"}, {"ID_Produto", "ID"}, {"Tipo_Cobr", "Tipo Cobrança"},
                  {"Vlr_Venda", "Vlr. Venda"}, {"MesCobr", "Mês Cobrança"}});
        // The grid takes its texts from the same list as the combo of the item form, so a kind
        // reads the same in both.
        DBGridItens->SetColumnPickList(QStringLiteral("Tipo_Cobr"), fItensTipoCobranca());
    }
    const bool linhas = CdsCli_ContrItens->Active() && !CdsCli_ContrItens->IsEmpty();
    BtnEdItens->setEnabled(linhas);
    BtnExItens->setEnabled(linhas);
}

// Gives 0 when no place is chosen, the list is closed or the place is not in it. The lookup moves
// the current row of CdsLocais.
int TFrmCadCli_Contratos::fLocalFatura() const
{
    const int local = fCampoInt(Contrato(), QStringLiteral("ID_Local"));
    if (local == 0 || !CdsLocais->Active() || !CdsLocais->Locate(QStringLiteral("ID_Local"), local))
        return 0;
    return fCampoInt(CdsLocais, QStringLiteral("Local_Fatura"));
}

void TFrmCadCli_Contratos::pRegraLocal()
{
    const bool hab = fFaturamentoHabilitado(fCampoInt(Contrato(), QStringLiteral("ID_Local")),
                                            fCampoInt(CdsCli_Ad, QStringLiteral("Tipo_Empresa")), fLocalFatura());
    for (Grupo* g : {&ServMed, &ServMT}) {
        g->Empresa->setEnabled(hab);
        g->Conta->setEnabled(hab);
        // This line can close "Alterar" but not open it. Opening it also depends on the client's
        // closing day and on a chosen company, which pMostraUltCobranca and pEscolheEmpresa weigh.
        g->Alterar->setEnabled(hab && g->Alterar->isEnabled());
    }
}

// Collects the state, lets fServMedControles decide and applies the answer to the controls. The
// two boxes are read from the screen, the kind of charge and of discount from the row, so a pick
// must already be in the row when this runs. New conditions belong in fServMedControles, not here.
void TFrmCadCli_Contratos::pRegrasServMed(bool bPorCombo)
{
    ClientDataSet* c = Contrato();
    ServMedEstado e;
    e.servMed = DBCkbServMed->isChecked();
    e.cobrServMed = fCampoInt(c, QStringLiteral("Cobr_ServMed"));
    e.tipoTabDesc = fCampoInt(c, QStringLiteral("Tipo_TabDesc"));
    e.periodo = DBCkbServMed_Periodo->isChecked();
    e.porCombo = bPorCombo;
    const ServMedControles r = fServMedControles(e);
    LbVlr_ServMed->setText(r.rotuloValor);
    for (QWidget* w : std::initializer_list<QWidget*>{CmbCobr_ServMed, BtnExCompl, BtnExMedPrePago, BtnExMedCred})
        w->setEnabled(r.cobrServMed);
    for (DBEdit* v : DBEdVlr_ExMed)
        pHabDBEdit(v, r.cobrServMed);
    for (DBCheckBox* b : DBCkbCob_ExCompl)
        b->setEnabled(r.cobrServMed);
    pHabDBEdit(DBEdVlr_ServMed, r.valorEditavel);
    pHabDBEdit(DBEdQtde_MinFunc, r.perCapita);
    pHabDBEdit(DBEdCobr_CarenciaFunc, r.perCapita);
    for (QWidget* w : std::initializer_list<QWidget*>{DBGridTabDesc, CmbTipo_TabDesc, BtnInTabDesc, BtnExTabDesc})
        w->setEnabled(r.perCapita);
    DBCkbAdExced_TabDesc->setEnabled(r.adicionaExcedente);
    DBCkbServMed_Periodo->setEnabled(r.periodo);
    // Index 0 is "Adm", which has a rule of its own; the loop gives the other four a common one.
    DBCkbCobr_ExMed[0]->setEnabled(r.cobradoAParteAdm);
    for (int i = 1; i < DBCkbCobr_ExMed.size(); ++i)
        DBCkbCobr_ExMed[i]->setEnabled(r.cobradoAParte);
}

// --- Rights and saving ---------------------------------------------------------------------------

void TFrmCadCli_Contratos::pDireitoDetalhe(ClientDataSet&)
{
    // A new contract is not checked here. For a saved one both rights are asked, that of the
    // module and that of the resource, and the results are not read: a refusal has to come out of
    // the call itself. pRecusaFaturamento, in contrast, passes false for the last two arguments
    // and tests the result.
    if (!Existente())
        return;
    fPermissao(1, 24, 0, nivModulo, opAlterar, true, true);
    fPermissao(1, 24, 3, nivRecurso, opAlterar, true, true);
}

void TFrmCadCli_Contratos::pSalvaAntes()
{
    ClientDataSet* c = Contrato();
    // A saved contract with no open edit goes straight on. Otherwise the user has to agree to
    // save, and declining aborts the action that called this method. When it returns, the contract
    // exists on the server and fID_Contrato is valid.
    if (!c->IsEditing() && Existente())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    // A refusal in the validation leaves from here, so the lists below are reloaded only after a
    // save that worked.
    pGrava();
    // The lists of the items and documents take the number.
    if (m_itensMostrados) {
        m_itensMostrados = false;
        pAbreItens();
    }
    if (m_doctosMostrados)
        Doctos->pAbre();
}

void TFrmCadCli_Contratos::pValida()
{
    ClientDataSet* c = Contrato();
    if (c->FieldByName(QStringLiteral("Dta_IniContrato"))->IsNull()) {
        PgcContrato->setCurrentIndex(0);
        DtpDta_IniContrato->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data início do contrato."));
    }
    // The combo is asked, not the field: index -1 means that no row of the list is shown as
    // chosen.
    if (LcbID_Empresa->currentIndex() < 0)
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa prestadora."));
    if (LcbID_Local->currentIndex() < 0)
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço."));
    // The billing checks.
    if (fFaturamentoVerificado(fCampoInt(c, QStringLiteral("ID_Local")), fLocalFatura())) {
        // Gives the id only if the combo really shows it. If the field holds 42 but the list has
        // no such row, the index is -1 and the result is 0, so the billing check treats it as not
        // chosen.
        const auto mostrado = [this](const Grupo& g, bool empresa) {
            DBLookupComboBox* l = empresa ? g.Empresa : g.Conta;
            const QString campo = QString::fromLatin1(empresa ? "ID_Emp" : "ID_Cta") + QString::fromLatin1(g.sufixo);
            return l->currentIndex() >= 0 ? fCampoInt(Contrato(), campo) : 0;
        };
        FaturamentoEstado e;
        // One combo answers for both groups, because pRegraLocal enables and disables them
        // together.
        e.habilitado = ServMed.Empresa->isEnabled();
        e.empServMed = mostrado(ServMed, true);
        e.ctaServMed = mostrado(ServMed, false);
        e.empServMT = mostrado(ServMT, true);
        e.ctaServMT = mostrado(ServMT, false);
        const Recusa r = fRecusaFaturamento(e);
        // pRecusaFaturamento does not return: each of its paths ends in an abort.
        if (!r.aceito())
            pRecusaFaturamento(r);
        // The last charges, once the tab was shown.
        if (m_faturamentoMostrado) {
            for (Grupo* g : {&ServMed, &ServMT}) {
                // What counts as missing differs. On a saved contract it is only Vazio, no month
                // found or the month erased, so Inicial passes. On a new contract everything
                // except a chosen month is missing, Inicial included.
                const bool vazio = Existente() ? g->mostra == Grupo::Vazio : g->mostra != Grupo::Mes;
                QString recusa = fRecusaUltCobranca(g->UltCobranca->isEnabled(), vazio, g->UltCobranca->date(), m_hoje);
                if (!recusa.isEmpty()) {
                    PgcContrato->setCurrentWidget(TbsFaturamento);
                    g->UltCobranca->setFocus();
                    // What to do, where: the month is chosen after its
                    // "Alterar", which needs the client's closing day.
                    if (vazio && !g->UltCobranca->isEnabled())
                        recusa = fComoEscolherUltCobranca(recusa, fCampoInt(CdsCli_Ad, QStringLiteral("Dia_Fechamento")) >= 1);
                    MsgBoxAbort(recusa);
                }
            }
        }
    }
    // Must come before the check of required fields, which would otherwise use the flag of an
    // earlier attempt. With the box unticked the date may stay empty.
    c->FieldByName(QStringLiteral("Dta_Cancelamento"))->SetRequired(DBCkbStatus->isChecked());
    pValidaCamposObrigatorios(c);
}

// Shows the billing tab, puts the focus on the field that refused and always ends in an abort, so
// the save stops here. When the record itself may be lacking, the user can register it from here
// if the rights allow.
void TFrmCadCli_Contratos::pRecusaFaturamento(const clients::Recusa& r)
{
    PgcContrato->setCurrentWidget(TbsFaturamento);
    Grupo& g = r.campo == CampoFaturamento::EmpServMed || r.campo == CampoFaturamento::CtaServMed ? ServMed : ServMT;
    const bool conta = r.campo == CampoFaturamento::CtaServMed || r.campo == CampoFaturamento::CtaServMT;
    DBLookupComboBox* lista = conta ? g.Conta : g.Empresa;
    lista->setFocus();
    // An installation may not have the account (or the company) yet: the
    // refusal says where it is registered, and one who may register it does
    // so here, the contract kept as typed; the list then offers it.
    if (!r.falta)
        MsgBoxAbort(r.mensagem);
    // The accounts listed are the billing company's, found by its CNPJ: a
    // company without one lists none, and an account registered here would
    // not appear either; the refusal says what to complete, and where.
    if (conta) {
        const QString documento = fDocumentoEmpresa(g);
        if (documento.trimmed().isEmpty()) {
            pCarregaContas(g);
            const QString motivo = fMotivoSemContas(!g.Contas->Active() || g.Contas->IsEmpty(), documento);
            if (!motivo.isEmpty())
                MsgBoxAbort(r.mensagem + QStringLiteral("\n\n") + motivo);
        }
    }
    const CadastroFaltante f = fCadastroFaturamento(r.campo);
    const QString recusa = fMsgCadastreEm(r.mensagem, f.sCadastro, f.iModulo);
    // Only asks whether the user may include records in that module. Without the right the message
    // still says where the record is registered, but does not offer to open it.
    if (!fPermissao(fMenuModulo(f.iModulo), f.iModulo, 0, nivModulo, opIncluir, false, false))
        MsgBoxAbort(recusa);
    if (!Confirma(recusa + QStringLiteral("\n\nDeseja cadastrar agora? O contrato continua aberto como está.")))
        Abort();
    pManutencaoModulo(f.iModulo, acIncluir);
    // Reloads only the list that was lacking, so that the new record can be picked at once.
    if (conta)
        pCarregaContas(g);
    else
        pRetornaDataSetServer(g.Empresas, fSQLEmpresasGrupo(g.sufixo) + QStringLiteral(" ORDER BY 2"));
    lista->setFocus();
    // Aborts even after a successful registration: the save is not resumed, and the user has to
    // choose the new entry and save again.
    Abort();
}

// Builds the command that stores the months of the last charge. A group takes part only if the
// billing tab was shown, its picker was opened by "Alterar" and it holds a month; merely looking
// at the tab sends nothing. The date is made from the chosen month and the client's closing day,
// and a pair without a company or a valid date is left out. It has to run when the contract
// already has its number.
QString TFrmCadCli_Contratos::fComandoGravacao() const
{
    const int dia = fCampoInt(CdsCli_Ad, QStringLiteral("Dia_Fechamento"));
    QList<QPair<int, QDate>> pares;
    for (const Grupo* g : {&ServMed, &ServMT}) {
        if (!m_faturamentoMostrado || !g->UltCobranca->isEnabled() || g->mostra != Grupo::Mes)
            continue;
        const int empresa = fCampoInt(Contrato(), QStringLiteral("ID_Emp") + QString::fromLatin1(g->sufixo));
        const QDate mes = g->UltCobranca->date();
        const QDate data = fDataUltCobranca(mes.year(), mes.month(), dia);
        if (empresa > 0 && data.isValid())
            pares.append({empresa, data});
    }
    return fComandoUltCobranca(fID_Contrato(), pares);
}

void TFrmCadCli_Contratos::pAplicaContrato()
{
    ClientDataSet* c = Contrato();
    ClientDataSet* obs = CdsCli_ContrObs;
    // An open note ends in one of three ways. With text it gets the contract's number and is
    // posted. Blank and new, it is cancelled. Blank but already stored, the edit is closed by Post
    // and the row deleted, so no empty note stays behind.
    if (obs->IsEditing()) {
        const bool texto = !obs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty();
        if (texto) {
            obs->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
            obs->Post();
        } else if (obs->State() == DataSetState::Insert) {
            obs->Cancel();
        } else {
            obs->Post();
            obs->Delete();
        }
    }
    // Posted before the changes are counted, otherwise a discount row still being typed would be
    // neither counted nor sent.
    if (CdsCli_ContrTabDesc->IsEditing())
        CdsCli_ContrTabDesc->Post();
    // The contract first: its rows refer to it.
    const QList<ClientDataSet*> conjuntos = {c, CdsCli_ContrTabDesc, obs};
    bool alterado = false;
    for (ClientDataSet* d : conjuntos)
        alterado = alterado || d->ChangeCount() > 0;
    // The contract's own BeforeApplyUpdates carries the last charges too.
    const auto antes = c->BeforeApplyUpdates;
    c->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = fComandoGravacao(); };
    // Puts back the hook the dataset had, even when the apply fails, because the dataset came from
    // outside this form.
    const auto restaura = qScopeGuard([c, antes] { c->BeforeApplyUpdates = antes; });
    if (alterado) {
        pAplicaJuntos(conjuntos);
    } else {
        // With no changed row nothing is applied and the hook never runs, so the command goes to
        // the server by itself. This happens when the month of the last charge is the only thing
        // altered.
        const QString comando = fComandoGravacao();
        if (!comando.isEmpty())
            TDMClientesLotacoesClient(DM1->SQLConn).fGravaUltCobranca(comando);
    }
    // The client's cached settings are read again on their next use.
    if (DM1->SQLConnQRTN->Tag() != 2 && DM1->CdsCli_Cfg->Tag() == iID_Cliente)
        DM1->CdsCli_Cfg->Close();
    // What was written is what the pickers now show.
    for (Grupo* g : {&ServMed, &ServMT}) {
        // Reached only after the save succeeded. Locking the picker also takes the group out of
        // fComandoGravacao, so a second save does not send the same month again.
        if (g->UltCobranca->isEnabled() && g->mostra == Grupo::Mes) {
            g->UltCobranca->setEnabled(false);
            g->Alterar->setEnabled(true);
        }
    }
}

void TFrmCadCli_Contratos::pGrava()
{
    // A new contract takes another path, which validates by itself, asks for confirmation and
    // obtains the number.
    if (!Existente()) {
        pPoeEmVigencia();
        return;
    }
    ClientDataSet* c = Contrato();
    pValida();
    if (c->IsEditing()) {
        // Kind 0 ("Per Capta") is stored with ServMed_Periodo 1, whatever the box says.
        // pPoeEmVigencia applies the same rule, so a change here belongs there too.
        if (fCampoInt(c, QStringLiteral("Cobr_ServMed")) == 0)
            c->FieldByName(QStringLiteral("ServMed_Periodo"))->SetAsInteger(1);
        c->Post();
    }
    pAplicaContrato();
}

void TFrmCadCli_Contratos::pPoeEmVigencia()
{
    ClientDataSet* c = Contrato();
    // Validated before the question and before a number is taken, so a refused contract uses none
    // up.
    pValida();
    if (!Confirma(QStringLiteral("Informamos que essa operação irá colocar este contrato em vigência. Deseja realmente "
                                 "prosseguir?")))
        Abort();
    // A number taken is kept by the row when a later step fails.
    if (c->FieldByName(QStringLiteral("ID_Contrato"))->IsNull()) {
        if (!c->IsEditing())
            c->Edit();
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Contrato"));
        c->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(id);
        // Both number fields of a new contract start out equal.
        c->FieldByName(QStringLiteral("ID_ContratoSub"))->SetAsInteger(id);
    }
    if (c->IsEditing()) {
        // The place's name is copied into the contract as text, cut to 100 characters.
        c->FieldByName(QStringLiteral("Nome_Local"))->SetAsString(LcbID_Local->currentText().left(100));
        if (fCampoInt(c, QStringLiteral("Cobr_ServMed")) == 0)
            c->FieldByName(QStringLiteral("ServMed_Periodo"))->SetAsInteger(1);
        c->Post();
    }
    const int id = fID_Contrato();
    // Discount rows typed before the contract had a number receive it now. Rows that already carry
    // it are skipped, so a repeated attempt after a failure does not edit them again.
    for (CdsCli_ContrTabDesc->First(); !CdsCli_ContrTabDesc->Eof(); CdsCli_ContrTabDesc->Next()) {
        if (fCampoInt(CdsCli_ContrTabDesc, QStringLiteral("ID_Contrato")) != id) {
            CdsCli_ContrTabDesc->Edit();
            CdsCli_ContrTabDesc->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(id);
            CdsCli_ContrTabDesc->Post();
        }
    }
    pAplicaContrato();
    // Set only after the apply. If that fails the Tag stays 0, and the next Gravar comes through
    // this method again with the number already taken.
    SetTag(this, 1);
}

void TFrmCadCli_Contratos::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        // Nothing is undone here; FormClose cancels the pending changes.
        done(mrCancel);
        return;
    }
    pGrava();
    // Reached only if pGrava did not abort, so the form stays open after a refusal.
    done(mrOk);
}

// The contract is saved first because the rows of the dialog refer to its number. The dialog
// receives this form's own data source, so both look at the same contract. The other two exam
// dialogs are opened in the same way.
void TFrmCadCli_Contratos::pExamesComplementares()
{
    pSalvaAntes();
    TFrmCadCli_ContrExCompl dlg(this);
    dlg.DsCli_Contrato = DsCli_Contrato;
    dlg.CdsCli_Ad = CdsCli_Ad;
    ShowModal(&dlg);
}

void TFrmCadCli_Contratos::pExamesCredenciadas()
{
    pSalvaAntes();
    TFrmCadCli_ExMedFor dlg(this);
    dlg.DsCli_Contrato = DsCli_Contrato;
    ShowModal(&dlg);
}

void TFrmCadCli_Contratos::pExamesPrePagos()
{
    pSalvaAntes();
    TFrmCadCli_ExMedPrePago dlg(this);
    dlg.DsCli_Contrato = DsCli_Contrato;
    ShowModal(&dlg);
}

// --- Items --------------------------------------------------------------------------------------

void TFrmCadCli_Contratos::pIncluiItens()
{
    pSalvaAntes();
    // The steps below look up and append in this list, so it has to be open even if its tab was
    // never shown.
    pAbreItens();
    ClientDataSet* produtos = DM1->CdsProdutos;
    ClientDataSet* tmp = DM1->CdsTmp;
    // Both datasets belong to DM1, not to this form, so they are closed on every way out,
    // including a cancelled search and an error.
    const auto fim = qScopeGuard([&] {
        tmp->Close();
        produtos->Close();
    });
    if (fPesquisar(17, produtos, FiltroPesquisa{QStringLiteral("Servicos"), 0}, QStringLiteral("Descrição"),
                   QStringLiteral("Serviços e Produtos"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* itens = CdsCli_ContrItens;
    ClientDataSet* valores = fLista(this, "CdsValores");
    const auto apaga = qScopeGuard([valores] { delete valores; });
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const int produto = fCampoInt(tmp, QStringLiteral("ID_Produto"));
        // A product already on the contract is skipped. Since each new item is posted before the
        // next turn, a product that comes twice in the selection is also added only once.
        if (produto <= 0 || itens->Locate(QStringLiteral("ID_Produto"), produto))
            continue;
        // The product's values for the contract's provider company.
        pRetornaDataSetServer(valores, QStringLiteral("SELECT Vlr_Venda, Vlr_Custo FROM Prod_Emp WHERE ID_Empresa = %1"
                                                      " AND ID_Produto = %2")
                                           .arg(fCampoInt(Contrato(), QStringLiteral("ID_Empresa"), 1))
                                           .arg(produto));
        itens->Append();
        itens->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fID_Contrato());
        itens->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
        itens->FieldByName(QStringLiteral("Dsc_Produto"))
            ->SetAsString(tmp->FieldByName(QStringLiteral("Descricao"))->AsString().left(100));
        // A product without values for this company still goes in, with its sale value and cost
        // left unset.
        if (!valores->IsEmpty()) {
            itens->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(valores->FieldByName(QStringLiteral("Vlr_Venda"))->Value());
            itens->FieldByName(QStringLiteral("Vlr_Custo"))->SetValue(valores->FieldByName(QStringLiteral("Vlr_Custo"))->Value());
        }
        // The same kind that the item form assumes when a row has none.
        itens->FieldByName(QStringLiteral("Tipo_Cobr"))->SetAsInteger(1);
        itens->FieldByName(QStringLiteral("Tipo_Custo"))->SetAsInteger(1);
        itens->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        itens->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        itens->Post();
    }
    try {
        pAplicaJuntos({itens});
    } catch (...) {
        // If the server refuses, the items just added are dropped, so the grid does not show rows
        // that were not stored. The error then goes on to be shown.
        itens->CancelUpdates();
        throw;
    }
    pAbreItens();
}

void TFrmCadCli_Contratos::pEditaItem()
{
    pSalvaAntes();
    // Tested after pSalvaAntes, which may have loaded the list again.
    if (!CdsCli_ContrItens->Active() || CdsCli_ContrItens->IsEmpty())
        return;
    TFrmCadCli_ContrItens dlg(this);
    // The dialog works on the current row of this very dataset, so the grid shows what was
    // confirmed without a reload.
    dlg.DsCli_ContrItens->SetDataSet(CdsCli_ContrItens);
    ShowModal(&dlg);
    pAbreItens();
}

void TFrmCadCli_Contratos::pExcluiItens()
{
    // Saves first, since it may reload the list, and only then deletes the rows selected in the
    // grid. The last call disables Editar and Excluir if no row is left.
    pSalvaAntes();
    pExcluiSelecionados(CdsCli_ContrItens, DBGridItens, true);
    pAbreItens();
}

// --- Billing parameters ------------------------------------------------------------------------

void TFrmCadCli_Contratos::pSetMostra(Grupo& g, Grupo::Mostra m, const QDate& data)
{
    g.mostra = m;
    // Without this, setting the date on an enabled picker would fire dateChanged, whose handler
    // turns every state back into Mes.
    const QSignalBlocker bloqueio(g.UltCobranca);
    g.UltCobranca->setDisplayFormat(kFmtMes);
    if (m == Grupo::Mes) {
        // The text is cleared so that the picker shows a month at any date. An invalid date keeps
        // the one it already had.
        g.UltCobranca->setSpecialValueText(QString());
        if (data.isValid())
            g.UltCobranca->setDate(data);
        return;
    }
    // A month the save would not store is not shown: until one is known or
    // chosen the picker says "Selecione »" (its text at its least date).
    g.UltCobranca->setSpecialValueText(fTextoSelecione());
    // Qt shows the special text only at the minimum date. In these states the picker's date is
    // therefore no real month, and code that reads it must look at mostra first.
    g.UltCobranca->setDate(g.UltCobranca->minimumDate());
}

void TFrmCadCli_Contratos::pMostraUltCobranca(Grupo& g, bool bLe)
{
    const int empresa = fCampoInt(Contrato(), QStringLiteral("ID_Emp") + QString::fromLatin1(g.sufixo));
    const QDate primeiro(m_hoje.year(), m_hoje.month(), 1);
    // The starting state, kept when the group has no company or nothing is to be read. Reading
    // then ends in Mes or Vazio.
    pSetMostra(g, Grupo::Inicial, primeiro);
    if (bLe && empresa > 0) {
        ClientDataSet controle;
        pRetornaDataSetServer(&controle, QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1"
                                                        " AND ID_Local = %2 AND ID_Empresa = %3")
                                             .arg(iID_Cliente)
                                             .arg(fCampoInt(Contrato(), QStringLiteral("ID_Local")))
                                             .arg(empresa));
        const Field* f = controle.IsEmpty() ? nullptr : controle.FieldByName(QStringLiteral("Dta_UltCobranca"));
        const QDate data = f && !f->IsNull() ? f->AsDate() : QDate();
        // Only the month matters, so a stored 25/05/2024 is shown as 01/05/2024. A company with no
        // record, or with an empty date, becomes Vazio, which pValida treats as missing even on a
        // saved contract.
        if (data.isValid())
            pSetMostra(g, Grupo::Mes, QDate(data.year(), data.month(), 1));
        else
            pSetMostra(g, Grupo::Vazio, primeiro);
    }
    // "Alterar" needs a closing day, from which the date to store is made, a company to store it
    // for, and a place that leaves the group open.
    g.Alterar->setEnabled(fCampoInt(CdsCli_Ad, QStringLiteral("Dia_Fechamento")) >= 1 && empresa > 0
                          && g.Empresa->isEnabled());
    // The picker always starts locked; only pAlteraUltCobranca opens it.
    g.UltCobranca->setEnabled(false);
}

void TFrmCadCli_Contratos::pMostraFaturamento()
{
    // Runs once, so coming back to the tab does not overwrite a month being altered. The flag also
    // tells pValida and fComandoGravacao that the pickers have been filled.
    if (m_faturamentoMostrado)
        return;
    m_faturamentoMostrado = true;
    pMostraUltCobranca(ServMed, true);
    pMostraUltCobranca(ServMT, true);
}

void TFrmCadCli_Contratos::pEscolheEmpresa(Grupo& g)
{
    ClientDataSet* c = Contrato();
    const QString s = QString::fromLatin1(g.sufixo);
    const QVariant atual = c->FieldByName(QStringLiteral("ID_Emp") + s)->Value();
    // Picking the same company again keeps the account and the month.
    if (!c->IsEditing() || atual == g.empresaLembrada)
        return;
    // The account belonged to the former company, so the field is cleared and the list emptied
    // with an id that matches nothing. The accounts of the new company come when the list drops
    // down.
    c->FieldByName(QStringLiteral("ID_Cta") + s)->Clear();
    pRetornaDataSetServer(g.Contas, fSQLContasGrupo(g.sufixo) + QStringLiteral(" WHERE CB.ID_CtaBancaria = -1"));
    // The new company becomes the reference, so another pick made without dropping the list down
    // is compared with it.
    g.empresaLembrada = atual;
    const QDate hoje = m_hoje;
    g.UltCobranca->setEnabled(false);
    pSetMostra(g, Grupo::Inicial, hoje);
    if (g.Empresa->currentIndex() >= 0)
        pMostraUltCobranca(g, true);
    // Decided here as well, because pMostraUltCobranca does not run when no company is chosen.
    g.Alterar->setEnabled(fCampoInt(CdsCli_Ad, QStringLiteral("Dia_Fechamento")) >= 1
                          && fCampoInt(c, QStringLiteral("ID_Emp") + s) > 0 && g.Empresa->isEnabled());
}

void TFrmCadCli_Contratos::pCarregaContas(Grupo& g)
{
    // Without a company there is nothing to filter by, and the list stays as it was.
    if (g.Empresa->currentIndex() < 0)
        return;
    const QString s = QString::fromLatin1(g.sufixo);
    const int empresa = fCampoInt(Contrato(), QStringLiteral("ID_Emp") + s);
    pRetornaDataSetServer(g.Contas, fSQLContasGrupo(g.sufixo) + QStringLiteral(" WHERE ")
                                        + fFiltroCta_Bancarias(QString::number(empresa), fDocumentoEmpresa(g))
                                        + QStringLiteral(" ORDER BY Dsc_Cta") + s);
}

// Looks up the group's company in its own list, whether that holds one row or all. An empty result
// covers both a company that is not listed and one without a document; pRecusaFaturamento relies
// on it to explain an empty list of accounts.
QString TFrmCadCli_Contratos::fDocumentoEmpresa(Grupo& g)
{
    const QString s = QString::fromLatin1(g.sufixo);
    if (!g.Empresas->Locate(QStringLiteral("ID_Emp") + s, fCampoInt(Contrato(), QStringLiteral("ID_Emp") + s)))
        return {};
    return g.Empresas->FieldByName(QStringLiteral("Nro_Docto") + s)->AsString();
}

void TFrmCadCli_Contratos::pAlteraUltCobranca(Grupo& g)
{
    if (!Confirma(QStringLiteral("Deseja realmente alterar a data da última cobrança?")))
        Abort();
    ClientDataSet* c = Contrato();
    // The month is not a field of the contract, but opening the edit makes the form count as
    // changed: pSalvaAntes and FormCloseQuery both look at that state.
    if (!c->IsEditing())
        c->Edit();
    g.UltCobranca->setEnabled(true);
    // A known month stays as the starting point; otherwise the picker starts at the current month
    // by the server's date.
    if (g.mostra != Grupo::Mes)
        pSetMostra(g, Grupo::Mes, m_hoje);
    // Closed until the save succeeds, when pAplicaContrato opens it again.
    g.Alterar->setEnabled(false);
    g.UltCobranca->setFocus();
}

bool TFrmCadCli_Contratos::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool digito = tecla->text().size() == 1 && tecla->text().at(0).isDigit();
        for (Grupo* g : {&ServMed, &ServMT}) {
            // A locked picker is left alone, so its month can be neither erased nor typed over
            // before "Alterar".
            if (obj != g->UltCobranca || !g->UltCobranca->isEnabled())
                continue;
            if (tecla->key() == Qt::Key_Delete) {
                // Delete turns the picker back to its "Selecione »" text. Returning true keeps the
                // key from also reaching the date edit.
                pSetMostra(*g, Grupo::Vazio, QDate());
                return true;
            }
            // A month typed over "Selecione »": typed over the current month.
            if (digito && g->mostra == Grupo::Vazio) {
                pSetMostra(*g, Grupo::Mes, m_hoje);
                // The digit must go to the month, not to whichever section was selected before.
                // For the same reason the key is consumed after being typed here, or it would be
                // entered twice.
                g->UltCobranca->setSelectedSection(QDateTimeEdit::MonthSection);
                TypeIntoDateEdit(g->UltCobranca, tecla);
                return true;
            }
        }
    }
    return FormBase::eventFilter(obj, event);
}

// --- Closing -------------------------------------------------------------------------------------

bool TFrmCadCli_Contratos::FormCloseQuery()
{
    ClientDataSet* c = Contrato();
    // Asks only if the contract has an open edit or posted changes not yet applied. Without an
    // open contract the form closes at once.
    if (c && c->Active() && (c->IsEditing() || c->ChangeCount() > 0))
        return fVerificaAlteracoes(c, false);
    return true;
}

void TFrmCadCli_Contratos::FormClose()
{
    ClientDataSet* c = Contrato();
    if (c && c->Active()) {
        if (c->IsEditing())
            c->Cancel();
        // Cancel ends an open edit; this also drops changes that were posted but never applied, as
        // after a save that failed. The contract's dataset is left open because it came from the
        // opener.
        c->CancelUpdates();
        if (Field* f = c->FindField(QStringLiteral("Dta_IniContrato")))
            f->OnChange = nullptr;
        if (Field* f = c->FindField(QStringLiteral("Dta_Cancelamento")))
            f->SetRequired(false);
    }
    for (ClientDataSet* d : {CdsCli_ContrObs, CdsCli_ContrTabDesc, CdsCli_ContrItens, Doctos->CdsDoctos_Anexo}) {
        if (!d->Active())
            continue;
        // These details belong to this form, so besides dropping their pending changes it closes
        // them.
        if (d->IsEditing())
            d->Cancel();
        d->CancelUpdates();
        d->Close();
    }
    for (ClientDataSet* d : {CdsEmpresas, CdsLocais, CdsVendedores, ServMed.Empresas, ServMed.Contas, ServMT.Empresas,
                             ServMT.Contas})
        d->Close();
}

} // namespace vemo

#include "moc_UCadCli_Contratos.cpp"
