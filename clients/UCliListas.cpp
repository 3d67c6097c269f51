/*
 * Builds the list pages of the client record and runs their search, include, edit and delete
 * actions. The constructor creates the datasets, fills one ListaCliente per page through fLista
 * and wires tab changes to pEntraPagina, which prepares or opens what the page shows. Button
 * clicks reach pIncluir, pEditar and pExcluir, which call pSalvaAntes first, choose the work by
 * the address of the list they were given and finish with pHabBotoes. Some datasets belong to DM1
 * and are shared with other forms, so code that opens such a form copies the shown rows beforehand
 * and puts them back with the saved one.
 */
#include "UCliListas.h"

#include "UCadCli_Cobrancas.h"
#include "UCadCli_Contratos.h"
#include "UCadCli_InfoEP.h"
#include "UCadCli_TreiCap.h"
#include "UCadClientes.h"
#include "UCliListasRegras.h"
#include "UCliServidor.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/MainWindowState.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>

namespace vemo::clients {

namespace {

// Asked before a site, environment, position, contract or risk map is deleted; the other lists
// leave the deletion to pExcluiSelecionados.
const QString kPerguntaExclusao = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");

// A column the dataset lacks and a null column both give an invalid QVariant, so callers can chain
// toInt() or toString() and get 0 or an empty text without testing the field first.
QVariant valor(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// Names the dataset does not have are skipped without a word, so a misspelt column shows up only
// as a visibility that never changes.
void pVisivel(ClientDataSet* ds, const QStringList& campos, bool bVisivel)
{
    for (const QString& c : campos) {
        if (Field* f = ds->FindField(c))
            f->SetVisible(bVisivel);
    }
}


// The columns of the sites' (bSites) or the environments' list: an
// environment shows its establishment and codes, a site its audit date.
void pColunasLotacoes(bool bSites)
{
    ClientDataSet* ds = DM1->CdsCli_Lotacoes;
    // The module's fields come first: pVisivel passes over a column that is not in the dataset
    // yet.
    pCamposModulo(ds);
    pVisivel(ds, {QStringLiteral("Nome_Estabelecimento"), QStringLiteral("codLotacao"), QStringLiteral("codGHE")},
             !bSites);
    pVisivel(ds, {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")}, bSites);
}

// A site or environment just included: its row shows the registration date
// and time the database gave it (the row is not changed by that).
void pCadastroNovaLotacao()
{
    ClientDataSet* ds = DM1->CdsCli_Lotacoes;
    Field* data = ds->FindField(QStringLiteral("Dta_Cad"));
    Field* hora = ds->FindField(QStringLiteral("Hora_Cad"));
    const Field* id = ds->FindField(QStringLiteral("ID_Lotacao"));
    // Pending changes stop the method because MergeChangeLog below would mark them as already
    // saved, and they would then never be sent. A row that already has its date needs nothing.
    if (!ds->Active() || ds->IsEmpty() || ds->ChangeCount() > 0 || !data || !hora || !id || !data->IsNull()
        || id->AsInteger() <= 0)
        return;
    const DataPacket p = TDMClientesLotacoesClient(DM1->SQLConn).fCadastroLotacao(id->AsInteger()).decode();
    // The reply is read by position, column 0 the date and column 1 the time; an empty or shorter
    // reply leaves the row as it is.
    if (p.rows.empty() || p.rows[0].size() < 2)
        return;
    // The handlers of the shared dataset are lifted out while the two values are written, so that
    // this display-only edit does not run them. The scope guard puts them back even when Edit or
    // Post throws.
    auto antesEditar = std::exchange(ds->BeforeEdit, {});
    auto antesGravar = std::exchange(ds->BeforePost, {});
    const auto fim = qScopeGuard([&] {
        ds->BeforeEdit = std::move(antesEditar);
        ds->BeforePost = std::move(antesGravar);
    });
    ds->Edit();
    data->SetValue(p.rows[0][0]);
    hora->SetValue(p.rows[0][1]);
    ds->Post();
    // Merging the log makes the date and time part of the row's original values: ChangeCount is 0
    // again and a later apply does not send them.
    ds->MergeChangeLog();
}

} // namespace

// Hides every field, then shows the listed ones with their titles; the grid's column order is the
// order of the list. A listed name the dataset lacks is left out of the grid instead of failing.
void pColunas(ClientDataSet* ds, DBGrid* grid, const QList<QPair<const char*, const char*>>& colunas)
{
    for (const auto& f : ds->Fields())
        f->SetVisible(false);
    QStringList ordem;
    for (const auto& [campo, rotulo] : colunas) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(rotulo));
            // A date gets a width of at least 12, and any column at least its title plus one. A
            // date titled "Emissão" would need 7 + 1 = 8 and so keeps the 12, while one titled
            // "Data Cancelamento" needs 17 + 1 = 18. A field that is already wider keeps its own
            // width.
            if (f->DataType() == FieldType::Date || f->DataType() == FieldType::DateTime)
                f->SetDisplayWidth(qMax(f->DisplayWidth(), 12));
            // The title whole.
            f->SetDisplayWidth(qMax(f->DisplayWidth(), int(f->DisplayLabel().size()) + 1));
            ordem << f->FieldName();
        }
    }
    grid->SetColumns(ordem);
}

// The function handed over captures nothing and gets the dataset as its argument, so the
// registration depends on no open form and on no instance of this class.
void TListasCliente::RegistraCampos()
{
    // The employees' link rows with the admission they show; the searchable
    // ones in the order "Pesquisar por" offers them.
    RegistraCamposModulo(QStringLiteral("CdsCli_Funcionarios"), [](ClientDataSet& ds) {
        constexpr auto I = FieldType::Integer;
        constexpr auto B = FieldType::SmallInt;
        constexpr auto S = FieldType::String;
        constexpr auto D = FieldType::Date;
        pAdicionaCampos(ds, {
                                {"Nome_Funcionario", S, 100, "Nome", true, true},
                                {"CPF", S, 15, "Nº do CPF", true, true},
                                {"RG", S, 15, "Nº do RG", false, true},
                                {"NIT", S, 15, "Nº do NIT", false, true},
                                {"Matricula", S, 30, "Nº da Matrícula", true, true},
                                {"Apelido_Funcionario", S, 30, "Como Gostaria de ser Chamado", false, true},
                                {"Cod_Funcionario", I, 0, "Código", true, true},
                                {"ID_Funcionario", I, 0, "ID", true, true},
                                {"Dta_Admissao", D, 0, "Admissão", true},
                                {"Dta_Demissao", D, 0, "Demissão", true},
                                {"ID_Cliente", I, 0, "Cliente"},
                                {"Nome_Cliente", S, 100, "Empresa"},
                                {"Dsc_Cargo", S, 100, "Cargo"},
                                {"Vinculo", B, 0, "Vínculo"},
                                {"codCateg", B, 0, "Categoria"},
                                {"Cobrar", B, 0, "Cobrar"},
                                {"Cliente", B, 0, "Cliente do Prestador"},
                                {"Afastado", B, 0, "Afastado"},
                                {"Obito", B, 0, "Óbito"},
                                {"Estabilidade", B, 0, "Estabilidade"},
                                {"SituacaoFolha", B, 0, "Situação na Folha"},
                                {"dtDesligFolha", D, 0, "Desligamento na Folha"},
                                {"MembroCIPA", B, 0, "Membro da CIPA"},
                                {"NroDocto_Obrig", B, 0, "Documento Principal"},
                                {"Dta_Nascimento", D, 0, "Nascimento"},
                                {"ID_Admissao", I, 0, "Admissão"},
                                {"ID_Ocupacao", I, 0, "Ocupação"},
                                {"ID_Afastamento", I, 0, "Afastamento"},
                                {"dtIniAfast", D, 0, "Início do Afastamento"},
                                {"ID_EstabCIPA", I, 0, "Estabilidade CIPA"},
                                {"Dta_EstabCIPA", D, 0, "Data Estabilidade CIPA"},
                            });
        pCamposAuditoria(ds);
        ds.FieldByName(QStringLiteral("CPF"))->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    });
}

// The form's own tabs must exist already, because the lists are inserted next to them. The order
// inside matters too: datasets, then lists, then the links between them, then the extra buttons.
// The tab signals are connected last, so that adding and hiding pages here does not run
// pEntraPagina on a half-built object.
TListasCliente::TListasCliente(TFrmCadClientes* Form, QTabWidget* Paginas) : QObject(Form), m_form(Form)
{
    PgcListas = Paginas;

    CdsPess_CNAE = fConjunto("CdsPess_CNAE", "DspPess_CNAE");
    CdsPess_Contatos = fConjunto("CdsPess_Contatos", "DspPess_Contatos");
    CdsCli_Contratos = fConjunto("CdsCli_Contratos", "DsplCli_Contratos");
    CdsCli_InfoEP = fConjunto("CdsCli_InfoEP", "DspCli_InfoEP");
    CdsCli_MapRiscos = fConjunto("CdsCli_MapRiscos", "DspCli_MapRiscos");
    CdsCli_TreiCap = fConjunto("CdsCli_TreiCap", "DspCli_TreiCap");
    // This one has no provider and is not made by fConjunto: pEntraPagina fills it with the packet
    // fLocais returns.
    CdsLocais = new ClientDataSet(this);
    CdsLocais->setObjectName(QStringLiteral("CdsLocais"));

    // The secondary activities and the contacts are inner tabs of "Geral"
    // (before "Complementos"), the contracts sit on "Financeiro", the other
    // lists are pages of their own before "eSocial".
    QTabWidget* geral = m_form->PgcGeral;
    CNAE = fLista("CNAE", QStringLiteral("CNAE Secundários"), 0, geral, m_form->TbsComplementos);
    Contatos = fLista("Contatos", QStringLiteral("Contatos"), 0, geral, m_form->TbsComplementos);
    Contratos = fLista("Contratos", QString(), 0, nullptr, nullptr);
    // TbsFinanceiro must be laid out by a QGridLayout, since the cast does not check it. The
    // contracts take row 16 across columns 0 to 4. fLista received no tab widget for this list and
    // so left the page to be placed here.
    static_cast<QGridLayout*>(m_form->TbsFinanceiro->layout())->addWidget(Contratos.Pagina, 16, 0, 1, 5);
    QWidget* esocial = m_form->TbsESocial;
    // The number is the module whose consult right and search fields the list uses; above 0 the
    // page gets a search bar, with 0 it has none. Sites and environments share module 15 and are
    // told apart by their filter.
    Postos = fLista("Postos", QStringLiteral("Postos de Trabalho"), 15, PgcListas, esocial);
    Ambientes = fLista("Ambientes", QStringLiteral("Ambientes de Trabalho"), 15, PgcListas, esocial);
    Cargos = fLista("Cargos", QStringLiteral("Cargos"), 16, PgcListas, esocial);
    EP = fLista("EP", QStringLiteral("Equipamentos Proteção"), 0, PgcListas, esocial);
    Mapas = fLista("Mapas", QStringLiteral("Mapeamentos de Riscos"), 0, PgcListas, esocial);
    Funcionarios = fLista("Funcionarios", QStringLiteral("Funcionários"), 160, PgcListas, esocial);
    Treinamentos = fLista("Treinamentos", QStringLiteral("Treinamentos"), 0, PgcListas, esocial);
    Mapas.BtnIncluir->setObjectName(QStringLiteral("BtnInCli_MapRiscos"));

    // The risk-map rows answer to the risk-map module (301, menu group 2);
    // their apply sends the command left in the include button's hint.
    CdsCli_MapRiscos->SetTag(301);
    // The module is read from the dataset's tag when the event fires, not when the handler is
    // made, so the tag of 301 has to stay in place for the right to be asked of the risk maps.
    const auto direitoMapa = [](qint16 operacao) {
        return [operacao](ClientDataSet& d) { fPermissao(2, qint16(d.Tag()), 0, nivModulo, operacao, true, true); };
    };
    CdsCli_MapRiscos->BeforeInsert = direitoMapa(opIncluir);
    CdsCli_MapRiscos->BeforeEdit = direitoMapa(opAlterar);
    CdsCli_MapRiscos->BeforeDelete = direitoMapa(opExcluir);
    QPushButton* canalMapas = Mapas.BtnIncluir;
    // The hint is read when the rows are applied, not now. pExcluiMapa sets it just before, for
    // instance to "E12;34;" for client 12 and map 34, and empties it afterwards.
    CdsCli_MapRiscos->BeforeApplyUpdates = [canalMapas](ClientDataSet&, QVariant& ownerData) {
        ownerData = Hint(canalMapas);
    };
    // A contract row: the client's edit right and the contracts' right.
    const auto direitoContrato = [this](qint16 operacao) {
        // The operation is bound by value, as each of the three events needs its own. In mode 1,
        // including a contract asks for opAlterar on module 24 and then for opIncluir on its
        // resource 3; in other modes only the second is asked.
        return [this, operacao](ClientDataSet&) {
            if (m_form->Modo() == 1)
                fPermissao(1, 24, 0, nivModulo, opAlterar, true, true);
            fPermissao(1, 24, 3, nivRecurso, operacao, true, true);
        };
    };
    CdsCli_Contratos->BeforeInsert = direitoContrato(opIncluir);
    CdsCli_Contratos->BeforeEdit = direitoContrato(opAlterar);
    CdsCli_Contratos->BeforeDelete = direitoContrato(opExcluir);
    // fIncluiContrato depends on the Atendimento column, so a choice made by the user in this
    // combo has to switch the contract buttons again.
    connect(m_form->CmbAtendimento, QOverload<int>::of(&QComboBox::activated), this,
            [this] { Guard([this] { pHabBotoes(Contratos); }); });

    // The data sources were created by fLista, so the datasets can be attached only now. Postos
    // and Ambientes look at the same dataset: a search in one replaces the rows of the other,
    // which is why pEntraPagina sets the columns and the filter again on each entry.
    CNAE.Ds->SetDataSet(CdsPess_CNAE);
    Contatos.Ds->SetDataSet(CdsPess_Contatos);
    Contratos.Ds->SetDataSet(CdsCli_Contratos);
    Postos.Ds->SetDataSet(DM1->CdsCli_Lotacoes);
    Ambientes.Ds->SetDataSet(DM1->CdsCli_Lotacoes);
    Cargos.Ds->SetDataSet(DM1->CdsCli_Cargos);
    EP.Ds->SetDataSet(CdsCli_InfoEP);
    Funcionarios.Ds->SetDataSet(DM1->CdsCli_Funcionarios);
    Mapas.Ds->SetDataSet(CdsCli_MapRiscos);
    Treinamentos.Ds->SetDataSet(CdsCli_TreiCap);

    // EPI and EPC: one list, reopened by the inner tab.
    PgcEP = MakeNamed<QTabWidget>(EP.Pagina, "PgcEP");
    PgcEP->addTab(MakeNamed<QWidget>(PgcEP, "TsEPI"), QStringLiteral("EPI - Equipamentos de Proteção Individual"));
    PgcEP->addTab(MakeNamed<QWidget>(PgcEP, "TsEPC"), QStringLiteral("EPC - Equipamentos de Proteção Coletiva"));
    static_cast<QVBoxLayout*>(EP.Pagina->layout())->insertWidget(0, PgcEP);
    connect(PgcEP, &QTabWidget::currentChanged, this, [this] {
        Guard([this] {
            // Tab 0 asks for kind 1 and tab 1 for kind 2, the same numbers pIncluiCatalogo writes
            // into tpEP. A list not opened yet is left to pEntraPagina, which reads the current
            // tab itself.
            if (CdsCli_InfoEP->Active())
                pAbre(CdsCli_InfoEP, {fCliente(), PgcEP->currentIndex() + 1});
            pHabBotoes(EP);
        });
    });

    // The risk maps of one establishment.
    auto* linhaLocal = new QHBoxLayout;
    linhaLocal->addWidget(MakeLabel(Mapas.Pagina, "LbLocalLev", QStringLiteral("Estabelecimento")));
    DBLkpCmbLocalLev = MakeNamed<QComboBox>(Mapas.Pagina, "DBLkpCmbLocalLev");
    linhaLocal->addWidget(DBLkpCmbLocalLev, 1);
    LbPesqLocalLev = MakeNamed<QLabel>(Mapas.Pagina, "LbPesqLocalLev");
    LbPesqLocalLev->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqLocalLev->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Stays off until pEntraPagina has opened CdsLocais, because a site found by the search is
    // then looked up among the establishments in the combo.
    LbPesqLocalLev->setEnabled(false);
    linhaLocal->addWidget(LbPesqLocalLev);
    connect(LbPesqLocalLev, &QLabel::linkActivated, this, [this] { Guard([this] { pPesquisaLocal(); }); });
    static_cast<QVBoxLayout*>(Mapas.Pagina->layout())->insertLayout(0, linhaLocal);
    // The activated signal comes only from a choice of the user. Code that calls setCurrentIndex
    // must therefore call pEscolheLocal itself, as pEntraPagina and pPesquisaLocal do.
    connect(DBLkpCmbLocalLev, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pEscolheLocal(); }); });

    // Colours: inactive sites, environments, positions and equipment in
    // medium grey; employees by their state; contracts of a site or current
    // in orange.
    for (ListaCliente* l : {&Postos, &Ambientes, &Cargos, &EP, &Funcionarios}) {
        const qint16 modulo = l == &Funcionarios ? 160 : 15;
        DataSource* ds = l->Ds;
        // The data source and the module are captured by value, because the loop variables are
        // gone by the time the grid paints. The dataset is asked of the source at each call, so
        // attaching another one needs no new callback.
        l->Grid->SetRowColorCallback([ds, modulo](int linha, int papel) -> QVariant {
            if (papel != Qt::ForegroundRole || !ds->DataSet())
                return {};
            return fCorLinhaPesquisa(modulo, *ds->DataSet(), linha);
        });
    }
    Contratos.Grid->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole)
            return {};
        ClientDataSet* ds = CdsCli_Contratos;
        // valueAt reads the painted row by its number and leaves the current record where it is;
        // moving the cursor while painting would change the row the user stands on.
        const auto campo = [ds, linha](const char* nome) {
            const Field* f = ds->FindField(QString::fromLatin1(nome));
            return f ? ds->valueAt(linha, f->Index()) : QVariant();
        };
        const ClientDataSet* ad = m_form->CdsCli_Ad;
        // With the client's settings closed the contract in force is unknown and an invalid value
        // goes to fContratoDestacado, which then has only the row's own columns to judge by.
        const QVariant atual = ad->Active() ? valor(ad, "ID_Contrato") : QVariant();
        if (fContratoDestacado(campo("ID_Local"), campo("ID_Contrato"), campo("ID_ContratoSub"), atual))
            return fCorContrato();
        return {};
    });

    // The lists deleted by their selected rows; Ctrl+A selects every row of
    // the activities, contacts, equipment and trainings.
    for (ListaCliente* l : {&CNAE, &Contatos, &EP, &Funcionarios, &Treinamentos})
        l->Grid->SetMultiSelect(true);
    for (ListaCliente* l : {&CNAE, &Contatos, &EP, &Treinamentos})
        pCtrlASelecionaTodos(l->Grid);

    // Needed before the first pHabBotoes on the contracts or the employees, which switches the
    // buttons created here without testing their pointers.
    pCriaBotoesExtras();
    pVisibilidade();

    // A page entered prepares the list it shows: "Geral" its inner tab's,
    // "Financeiro" the contracts'.
    connect(PgcListas, &QTabWidget::currentChanged, this, [this](int i) {
        Guard([this, i] {
            QWidget* pagina = PgcListas->widget(i);
            if (pagina == m_form->TbsGeral)
                pagina = m_form->PgcGeral->currentWidget();
            else if (pagina == m_form->TbsFinanceiro)
                pagina = Contratos.Pagina;
            pEntraPagina(pagina);
        });
    });
    connect(m_form->PgcGeral, &QTabWidget::currentChanged, this,
            [this] { Guard([this] { pEntraPagina(m_form->PgcGeral->currentWidget()); }); });
}

// Hides tabs instead of removing them, so the pages stay in PgcListas, keep their indexes and can
// still be found by indexOf. Outside the end-client installation the sites, environments and
// positions keep their tabs whatever the rights, and the consult right is asked at the first
// search in pPesquisaLista. The risk maps depend on their right in every installation.
void TListasCliente::pVisibilidade()
{
    const auto mostra = [this](QWidget* w, bool b) { PgcListas->setTabVisible(PgcListas->indexOf(w), b); };
    // The end-client installation shows the sites, environments and
    // positions by the rights of their modules.
    if (DM1->SQLConnQRTN->Tag() == 2) {
        const bool lotacoes = fPermissao(1, 15, 0, nivModulo, opConsultar, false, false);
        mostra(Postos.Pagina, lotacoes);
        mostra(Ambientes.Pagina, lotacoes);
        mostra(Cargos.Pagina, fPermissao(1, 16, 0, nivModulo, opConsultar, false, false));
    }
    mostra(Mapas.Pagina, fPermissao(2, 301, 0, nivModulo, opConsultar, false, false));
}

void TListasCliente::pCriaBotoesExtras()
{
    BtnCobrancas = MakeButton(Contratos.Pagina, "BtnCobrancas", QStringLiteral("Cobranças Realizadas"));
    // Index 2 lies behind the record count (0) and the stretch (1), so the extra button stands
    // just before "Incluir". For the employees the indexes 2 and 3 give "Desligamento",
    // "Impressões", "Incluir".
    Contratos.Botoes->insertWidget(2, BtnCobrancas);
    ConnectGuarded(BtnCobrancas, &QPushButton::clicked, this, [this] {
        // The client is saved before the dialog asks for its id; for a client without one,
        // fCliente gives -1.
        m_form->pSalvaAntes();
        TFrmCadCli_Cobrancas dlg(m_form);
        dlg.pAbre(fCliente());
        ShowModal(&dlg);
    });
    BtnDesligamento = MakeButton(Funcionarios.Pagina, "BtnDesligamento", QStringLiteral("Desligamento"));
    BtnDesligamento->setToolTip(QStringLiteral("Desligamento de funcionários em lote"));
    BtnImpressoes = MakeButton(Funcionarios.Pagina, "BtnImpressoes", QStringLiteral("Impressões"));
    Funcionarios.Botoes->insertWidget(2, BtnDesligamento);
    Funcionarios.Botoes->insertWidget(3, BtnImpressoes);
    ConnectGuarded(BtnDesligamento, &QPushButton::clicked, this, [this] { pDesligamento(); });
    ConnectGuarded(BtnImpressoes, &QPushButton::clicked, this, [this] {
        m_form->pSalvaAntes();
        const std::unique_ptr<FormBase> selecao =
            fCriaTela(QStringLiteral("TFrmSelec_Funcionarios"), QStringLiteral("Seleção de Funcionários"));
        // setParent without flags would clear the window flags and turn the form into a child
        // drawn inside m_form, so its own flags are passed along. The unique_ptr still deletes the
        // form at the end of the click, which also takes it off its parent.
        selecao->setParent(m_form, selecao->windowFlags());
        ShowModal(selecao.get());
    });
}

void TListasCliente::pDesligamento()
{
    std::unique_ptr<FormBase> form =
        fCriaTela(QStringLiteral("TFrmCadFunc_Desligamento"), QStringLiteral("Desligamento de Funcionários em Lote"));
    form->setParent(m_form, form->windowFlags());
    // Any other result leaves the list as it is. After mrOk the search is repeated only when the
    // list was already open; a list nobody has searched stays without rows.
    if (ShowModal(form.get()) != mrOk)
        return;
    // The dismissed employees show in the list as the server left them.
    if (const ClientDataSet* ds = Funcionarios.Ds->DataSet(); ds && ds->Active())
        pPesquisa(Funcionarios);
}

// Decides the contracts' "Incluir" in pHabBotoes, and through it "Editar" and "Excluir". Only the
// consult right is asked here; the right for the operation itself is asked by the dataset's
// BeforeInsert, BeforeEdit and BeforeDelete handlers.
bool TListasCliente::fIncluiContrato() const
{
    return fInteiroCampo(m_form->CdsCli_Ad, "Atendimento") == 0 && fPermissao(1, 24, 3, nivRecurso, opConsultar, false, false);
}

// Returns the dataset closed, owned by this object; pAbre fetches its parameters and opens it.
ClientDataSet* TListasCliente::fConjunto(const char* sNome, const char* sProvedor)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(DM1->DMClientes);
    // A new row takes the client's id in whichever of the two columns the dataset has, so the
    // methods that append need not set it. The id is read at the moment of the insert, after
    // pSalvaAntes has given a new client its number.
    cds->AfterInsert = [this](ClientDataSet& d) {
        for (const char* chave : {"ID_Pessoa", "ID_Cliente"}) {
            if (Field* f = d.FindField(QString::fromLatin1(chave)))
                f->SetAsInteger(fCliente());
        }
    };
    return cds;
}

void pCriaBarraPesquisa(ListaCliente& Lista, QWidget* Pagina, QBoxLayout* Layout, const QString& sNome)
{
    auto* pesquisa = new QHBoxLayout;
    Lista.CmbDisplayLabel = new QComboBox(Pagina);
    Lista.CmbDisplayLabel->setObjectName(QStringLiteral("CmbDisplayLabel") + sNome);
    Lista.CmbCampos = new QComboBox(Pagina);
    // Hidden and never added to the layout: the search functions receive it beside the visible
    // CmbDisplayLabel, and the user sees only the latter.
    Lista.CmbCampos->setVisible(false);
    Lista.CmbTipoPesquisa = new QComboBox(Pagina);
    Lista.CmbTipoPesquisa->addItems(fItensTipoPesquisa());
    Lista.EdTexto = new QLineEdit(Pagina);
    Lista.EdTexto->setObjectName(QStringLiteral("EdTexto") + sNome);
    Lista.EdTexto->setPlaceholderText(QStringLiteral("Digite o que você gostaria de pesquisar"));
    pesquisa->addWidget(MakeLabel(Pagina, "LbPesquisarPor", QStringLiteral("Pesquisar por")));
    pesquisa->addWidget(Lista.CmbDisplayLabel);
    pesquisa->addWidget(Lista.CmbTipoPesquisa);
    pesquisa->addWidget(Lista.EdTexto, 1);
    Layout->addLayout(pesquisa);
}

void pPreparaBarraPesquisa(ListaCliente& Lista, ClientDataSet* Cds, const FiltroPesquisa& Filtro, const QString& sPadrao,
                           bool bHabilita)
{
    pCamposModulo(Cds);
    // Kept in the list because the handler of the field combo in fLista hands the same filter to
    // pMontaPesquisa when the user picks another field.
    Lista.Filtro = Filtro;
    vemo::pPreparaPesquisa(Cds, Lista.modulo, Lista.Grid, Lista.CmbCampos, Lista.CmbDisplayLabel, Lista.CmbTipoPesquisa,
                           Filtro, sPadrao);
    Lista.EdTexto->setEnabled(bHabilita);
    Lista.CmbDisplayLabel->setEnabled(bHabilita);
}

void pPesquisaLista(ListaCliente& Lista)
{
    // The consult right of the list's module, once per form.
    if (!Lista.consultaVerificada) {
        // A refusal ends in MsgBoxAbort before the flag is set, so the right is asked again at the
        // next search; once granted it is not asked again for this list.
        if (!fPermissao(1, Lista.modulo, 0, nivModulo, opConsultar, false, false))
            MsgBoxAbort(QStringLiteral("Você não tem permissão para executar esta operação. Para mais informações, "
                                       "consulte o Supervisor Vemo® ou o Suporte Técnico."));
        Lista.consultaVerificada = true;
    }
    pExecutaPesquisa(Lista.Ds->DataSet(), Lista.CmbCampos, Lista.CmbTipoPesquisa, Lista.EdTexto);
}

// Builds one page from top to bottom: the search bar if there is a module, the grid with all the
// spare height, then the button row. The signals are connected while the struct is still a local,
// so no handler may keep a reference to it.
ListaCliente TListasCliente::fLista(const char* sNome, const QString& sTitulo, qint16 iModulo, QTabWidget* Abas,
                                    QWidget* Antes)
{
    ListaCliente l;
    l.modulo = iModulo;
    const QString nome = QString::fromLatin1(sNome);
    l.Pagina = new QWidget(m_form);
    l.Pagina->setObjectName(QStringLiteral("Ts") + nome);
    auto* vb = new QVBoxLayout(l.Pagina);
    // A list without a module gets no bar, and the tests on EdTexto and CmbDisplayLabel at the end
    // of the method then skip their signals.
    if (iModulo > 0)
        pCriaBarraPesquisa(l, l.Pagina, vb, nome);
    l.Ds = new DataSource(this);
    l.Grid = new DBGrid(l.Pagina);
    l.Grid->setObjectName(QStringLiteral("DBGrid") + nome);
    l.Grid->setDataSource(l.Ds);
    vb->addWidget(l.Grid, 1);
    auto* botoes = new QHBoxLayout;
    l.Botoes = botoes;
    l.LbQtde = new QLabel(QStringLiteral("0 Registro(s)"), l.Pagina);
    botoes->addWidget(l.LbQtde);
    botoes->addStretch(1);
    l.BtnIncluir = MakeButton(l.Pagina, "BtnIncluir", QStringLiteral("Incluir"));
    l.BtnEditar = MakeButton(l.Pagina, "BtnEditar", QStringLiteral("Editar"));
    l.BtnExcluir = MakeButton(l.Pagina, "BtnExcluir", QStringLiteral("Excluir"));
    // MakeButton gave the same three names on each page; the list's suffix tells them apart, as in
    // BtnInCargos or BtnExCargos.
    l.BtnIncluir->setObjectName(QStringLiteral("BtnIn") + nome);
    l.BtnEditar->setObjectName(QStringLiteral("BtnEd") + nome);
    l.BtnExcluir->setObjectName(QStringLiteral("BtnEx") + nome);
    for (QPushButton* b : {l.BtnIncluir, l.BtnEditar, l.BtnExcluir})
        botoes->addWidget(b);
    vb->addLayout(botoes);
    // Each page goes in just before Antes, so lists made with the same Antes stand in the order of
    // their creation. With no tab widget the caller places the page itself.
    if (Abas)
        Abas->insertTab(Abas->indexOf(Antes), l.Pagina, sTitulo);
    // The list's members are found again by its page (the struct is copied).
    QWidget* pagina = l.Pagina;
    const auto lista = [this, pagina]() -> ListaCliente& {
        // A new list has to be added here as well. A page that is not found falls back to CNAE,
        // and the clicks of the new page would then work on the secondary activities.
        for (ListaCliente* c : {&CNAE, &Contatos, &Contratos, &Postos, &Ambientes, &Cargos, &EP, &Funcionarios,
                                &Treinamentos, &Mapas}) {
            if (c->Pagina == pagina)
                return *c;
        }
        return CNAE;
    };
    ConnectGuarded(l.BtnIncluir, &QPushButton::clicked, this, [this, lista] { pIncluir(lista()); });
    ConnectGuarded(l.BtnEditar, &QPushButton::clicked, this, [this, lista] { pEditar(lista()); });
    ConnectGuarded(l.BtnExcluir, &QPushButton::clicked, this, [this, lista] { pExcluir(lista()); });
    connect(l.Grid, &QAbstractItemView::doubleClicked, this, [this, lista] {
        Guard([this, lista] {
            ListaCliente& c = lista();
            // A double click follows the state of "Editar", so it opens nothing on an empty list
            // or where editing is switched off.
            if (c.BtnEditar->isEnabled())
                pEditar(c);
        });
    });
    if (l.EdTexto)
        connect(l.EdTexto, &QLineEdit::returnPressed, this, [this, lista] { Guard([this, lista] { pPesquisa(lista()); }); });
    if (l.CmbDisplayLabel)
        connect(l.CmbDisplayLabel, QOverload<int>::of(&QComboBox::activated), this, [this, lista] {
            Guard([this, lista] {
                ListaCliente& c = lista();
                pMontaPesquisa(c.Ds->DataSet(), c.modulo, c.CmbCampos, c.CmbDisplayLabel, c.CmbTipoPesquisa, c.Filtro);
                // The text was typed for the field chosen before, so it is dropped with the
                // change.
                c.EdTexto->clear();
                pHabBotoes(c);
            });
        });
    return l;
}

// Gives -1 for a client that has no id yet. Callers either test for a value above 0 or pass the -1
// on as a parameter.
int TListasCliente::fCliente() const
{
    const Field* id = m_form->Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
    return id->IsNull() ? -1 : id->AsInteger();
}

// Parameters are filled by position, so the values must come in the provider's order: {12, 2} puts
// 12 in the first and 2 in the second. The definitions are fetched only the first time. Surplus
// values are ignored, and a parameter without a value keeps the one from the last opening. Closing
// first also drops changes that were not applied.
void TListasCliente::pAbre(ClientDataSet* Cds, const QVariantList& Parametros)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (int i = 0; i < int(Parametros.size()) && i < Cds->params().count(); ++i)
        Cds->params()[i].value = Parametros[i];
    Cds->Open();
}

void TListasCliente::pPreparaPesquisa(ListaCliente& Lista, const FiltroPesquisa& Filtro, const QString& sPadrao)
{
    pPreparaBarraPesquisa(Lista, Lista.Ds->DataSet(), Filtro, sPadrao, fCliente() > 0);
}

// Brings one page up to date. The searched lists only get their bar and filter and stay without
// rows until a search; the others are opened when closed and get their columns again on each call,
// since reopening can bring fresh fields. It is called on tab changes and also by the methods that
// reopen a list. A page that belongs to no list only closes CdsLocais.
void TListasCliente::pEntraPagina(QWidget* Pagina)
{
    const int id = fCliente();
    if (Pagina == Postos.Pagina || Pagina == Ambientes.Pagina) {
        const bool postos = Pagina == Postos.Pagina;
        pColunasLotacoes(postos);
        // Both pages search module 15 on one dataset, so the filter name is what limits the rows
        // to sites or to environments.
        pPreparaPesquisa(postos ? Postos : Ambientes,
                         FiltroPesquisa{postos ? QStringLiteral("Postos") : QStringLiteral("Ambientes"), id},
                         QStringLiteral("Descrição"));
        pHabBotoes(postos ? Postos : Ambientes);
    } else if (Pagina == Cargos.Pagina) {
        pPreparaPesquisa(Cargos, FiltroPesquisa{QStringLiteral("Cliente"), id}, QStringLiteral("Descrição"));
        pHabBotoes(Cargos);
    } else if (Pagina == Funcionarios.Pagina) {
        // Done once per form. Closing the shared dataset on every entry would throw away the rows
        // the user has searched for, so later visits only refresh the buttons.
        if (!Funcionarios.CmbDisplayLabel->property("preparada").toBool()) {
            pSetCli_Cfg(fCliente());
            // Rows read before (the dispatcher's) carry no field list.
            DM1->CdsCli_Funcionarios->Close();
            pPreparaPesquisa(Funcionarios, FiltroPesquisa{QStringLiteral("Cliente"), id}, QStringLiteral("Nome"));
            Funcionarios.CmbDisplayLabel->setProperty("preparada", true);
        }
        pHabBotoes(Funcionarios);
    } else if (Pagina == EP.Pagina) {
        // A list already open is kept, because a change between EPI and EPC is handled by the
        // signal of PgcEP.
        if (!CdsCli_InfoEP->Active()) {
            pSetCli_Cfg(fCliente());
            pAbre(CdsCli_InfoEP, {fCliente(), PgcEP->currentIndex() + 1});
        }
        pColunas(CdsCli_InfoEP, EP.Grid,
                 {{"Dsc_EP", "Descrição"}, {"Nro_CA", "Número do CA"}, {"Dta_Emissao", "Emissão"},
                  {"Dta_Validade", "Validade"}, {"ID_EP", "ID EP"}});
        pHabBotoes(EP);
    } else if (Pagina == CNAE.Pagina || Pagina == Contatos.Pagina || Pagina == Contratos.Pagina) {
        ListaCliente& l = Pagina == CNAE.Pagina ? CNAE : Pagina == Contatos.Pagina ? Contatos : Contratos;
        ClientDataSet* ds = l.Ds->DataSet();
        // Without the right to see the contracts their list shows nothing.
        if (!ds->Active() && (ds != CdsCli_Contratos || fPermissao(1, 24, 3, nivRecurso, opConsultar, false, false)))
            pAbre(ds, {fCliente()});
        if (ds == CdsCli_Contratos)
            pColunas(ds, l.Grid,
                     {{"ID_Contrato", "Nº do Contrato"}, {"Nome_Local", "Local"}, {"Dta_IniContrato", "Data Inicio"},
                      {"Dta_FinContrato", "Data Final"}, {"Dta_Cancelamento", "Data Cancelamento"}});
        else if (ds == CdsPess_CNAE)
            pColunas(ds, l.Grid, {{"Cod_CNAE", "Código"}, {"Dsc_CNAE", "Descrição"}});
        else
            pColunas(ds, l.Grid, {{"Nome_Contato", "Nome"}, {"Fone1", "Telefone"}, {"Fone2", "Telefone 2"}});
        pHabBotoes(l);
    } else if (Pagina == Mapas.Pagina) {
        // CdsLocais is closed whenever another page is entered, so coming back fills the combo
        // afresh and shows establishments included in the meantime.
        if (fCliente() > 0 && !CdsLocais->Active()) {
            pSetCli_Cfg(fCliente());
            TDMClientesLotacoesClient servidor(DM1->SQLConn);
            CdsLocais->SetData(servidor.fLocais(fCliente()).decode());
            DBLkpCmbLocalLev->clear();
            // Each combo item carries its ID_Local as data; pEscolheLocal and LocalMapas read the
            // choice from there and not from the dataset's current row.
            for (CdsLocais->First(); !CdsLocais->Eof(); CdsLocais->Next())
                DBLkpCmbLocalLev->addItem(CdsLocais->FieldByName(QStringLiteral("Nome_Local"))->AsString(),
                                          CdsLocais->FieldByName(QStringLiteral("ID_Local"))->AsInteger());
            CdsLocais->Locate(QStringLiteral("ID_Local"), 0);
            // With the remembered establishment forgotten, the first one in the combo counts as a
            // change and pEscolheLocal reads its maps again, even if the same one was shown
            // before.
            m_localLembrado = QVariant();
            DBLkpCmbLocalLev->setCurrentIndex(0);
            pEscolheLocal();
        }
        LbPesqLocalLev->setEnabled(CdsLocais->Active());
        pHabBotoes(Mapas);
    } else if (Pagina == Treinamentos.Pagina) {
        if (!CdsCli_TreiCap->Active())
            pAbre(CdsCli_TreiCap, {fCliente()});
        pCampoData(*CdsCli_TreiCap, "dtTreiCap");
        pColunas(CdsCli_TreiCap, Treinamentos.Grid,
                 {{"codTreiCap", "Código"}, {"Dsc_TreiCap", "Descrição"}, {"dtTreiCap", "Início Treinamento"},
                  {"durTreiCap", "Duração (hs)"}, {"ID_CliTreiCap", "ID"}});
        pHabBotoes(Treinamentos);
    }
    // The establishments are read again on the next entry of the maps.
    if (Pagina != Mapas.Pagina)
        CdsLocais->Close();
}

// Reopens the maps only when the establishment differs from the remembered one or the list is
// closed, so choosing the same one again costs no server call. A method that needs a fresh list
// clears m_localLembrado first.
void TListasCliente::pEscolheLocal()
{
    const QVariant local = DBLkpCmbLocalLev->currentIndex() >= 0 && CdsLocais->Active()
        ? DBLkpCmbLocalLev->itemData(DBLkpCmbLocalLev->currentIndex())
        : QVariant();
    if (local != m_localLembrado || !CdsCli_MapRiscos->Active()) {
        CursorEspera espera;
        const int cliente = fCliente();
        // Establishment 0 is a real choice and is sent as 0; no choice at all, or a client without
        // an id, sends -1 in its place.
        pAbre(CdsCli_MapRiscos, {cliente, cliente > 0 && local.isValid() ? local.toInt() : -1});
        pColunas(CdsCli_MapRiscos, Mapas.Grid,
                 {{"Tipo_LevPPRACalc", "Tipo"}, {"nrRevisao", "Nº Revisão"}, {"Status_PPRACalc", "PPRA"},
                  {"Dta_IniPPRA", "Data PPRA"}, {"Dta_FinPPRA", "Vigência PPRA"}, {"Status_LTCATCalc", "LTCAT"},
                  {"Dta_LevLTCAT", "Data do LTCAT"}, {"Status_PCMSOCalc", "PCMSO"}, {"Dta_IniPCMSO", "Data PCMSO"},
                  {"Dta_FinPCMSO", "Vigência PCMSO"}, {"ID_MapRisco", "ID"}});
        // Revision 3 shows as 03.
        if (Field* revisao = CdsCli_MapRiscos->FindField(QStringLiteral("nrRevisao")))
            revisao->SetDisplayFormat(QStringLiteral("00"));
        // Remembered only after the list has opened: if pAbre throws, the next call tries again.
        m_localLembrado = local;
    }
    pHabBotoes(Mapas);
}

void TListasCliente::pPesquisaLocal()
{
    ClientDataSet* sites = DM1->CdsCli_Lotacoes;
    // The search runs on the dataset that Postos and Ambientes show, and it is closed on every way
    // out, so those two pages have no rows afterwards until they are searched again.
    const auto fecha = qScopeGuard([sites] { sites->Close(); });
    pColunasLotacoes(true);
    if (fPesquisar(15, sites, FiltroPesquisa{QStringLiteral("Postos"), fCliente()}, QStringLiteral("Descrição"),
                   QStringLiteral("Estabelecimento"), 0, 1, 1)
        != mrOk)
        return;
    // The ID_Lotacao of the site found is the ID_Local of the combo. A site that is not in the
    // combo leaves the choice as it was, and pEscolheLocal then reads nothing new if the maps are
    // open.
    const int i = DBLkpCmbLocalLev->findData(sites->FieldByName(QStringLiteral("ID_Lotacao"))->AsInteger());
    if (i >= 0) {
        DBLkpCmbLocalLev->setCurrentIndex(i);
        CdsLocais->Locate(QStringLiteral("ID_Local"), DBLkpCmbLocalLev->itemData(i));
    }
    pEscolheLocal();
}

void TListasCliente::pPesquisa(ListaCliente& Lista)
{
    pPesquisaLista(Lista);
    pHabBotoes(Lista);
}

// Antes holds the rows shown before the form opened. When a search text stands, the search is
// repeated first, and if it brings the saved row nothing more is needed. Otherwise the saved row
// is joined to the rows shown: after a search for "Ana", a new "Bruno" appears along with the
// Anas. An id that is null or not above 0 changes nothing.
void TListasCliente::pMostraSalvo(ListaCliente& Lista, const char* sChave, const QVariant& vID, const DataPacket& Antes,
                                  const std::function<DataPacket()>& LeSalvo)
{
    ClientDataSet* ds = Lista.Ds->DataSet();
    if (!ds || vID.isNull() || vID.toInt() <= 0)
        return;
    const QString chave = QString::fromLatin1(sChave);
    DataPacket mostradas = Antes;
    // The list's search again, so that its rows show as saved.
    if (!Antes.fields.isEmpty() && !Lista.EdTexto->text().isEmpty()) {
        pPesquisaLista(Lista);
        if (ds->Locate(chave, vID)) {
            pHabBotoes(Lista);
            return;
        }
        // These rows have to be copied before LeSalvo is called, because it may load the saved row
        // into this same dataset, as it does for the employees.
        mostradas = ds->Data();
    }
    // The search does not bring it: the saved row with the rows shown.
    const DataPacket salvo = LeSalvo();
    ds->SetData(fLinhasComSalvo(mostradas, salvo, chave, vID));
    ds->Locate(chave, vID);
    pHabBotoes(Lista);
}

// Compares addresses to know the list, so it must be given the member itself and never a copy. A
// closed or missing dataset counts as 0 rows.
void TListasCliente::pHabBotoes(ListaCliente& Lista)
{
    const ClientDataSet* ds = Lista.Ds->DataSet();
    const int linhas = ds && ds->Active() ? ds->RecordCount() : 0;
    // The lists other than the contracts allow including while the client has no id yet, because
    // pIncluir saves the client first.
    Lista.BtnIncluir->setEnabled(&Lista == &Contratos
                                     ? fIncluiContrato()
                                     : m_form->Modo() == 1 || fCliente() > 0 || m_form->Cadastro()->IsEditing());
    // The states build on each other: "Editar" needs "Incluir" and at least one row, "Excluir"
    // follows "Editar". Switching off "Incluir" therefore switches off all three.
    Lista.BtnEditar->setEnabled(Lista.BtnIncluir->isEnabled() && linhas > 0);
    Lista.BtnExcluir->setEnabled(Lista.BtnEditar->isEnabled());
    Lista.LbQtde->setText(QStringLiteral("%1 Registro(s)").arg(Lista.modulo > 0 && fCliente() > 0 ? linhas : 0));
    Lista.LbQtde->setVisible(Lista.modulo > 0);
    if (&Lista == &Contratos)
        BtnCobrancas->setEnabled(fPermissao(1, 24, 3, nivRecurso, opConsultar, false, false));
    if (&Lista == &Funcionarios) {
        BtnDesligamento->setEnabled(Lista.BtnIncluir->isEnabled());
        BtnImpressoes->setEnabled(Lista.BtnIncluir->isEnabled());
    }
}

void TListasCliente::pIncluir(ListaCliente& Lista)
{
    // The id is noted before the save so that a new client can be recognised: -1 before and 57
    // after means that the filter still holds the old value.
    const int antes = fCliente();
    m_form->pSalvaAntes();
    // A new client saved first: the list's condition takes its id.
    if (fCliente() != antes)
        pEntraPagina(Lista.Pagina);
    if (&Lista == &Postos || &Lista == &Ambientes) {
        pCamposModulo(DM1->CdsCli_Lotacoes);
        // Both lists open the same module 15, and the tag on this field is what tells the form
        // whether it handles a site (1) or an environment (2).
        DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(&Lista == &Postos ? 1 : 2);
        pManutencaoModulo(15, acIncluir);
        pCadastroNovaLotacao();
    } else if (&Lista == &Cargos) {
        ClientDataSet* cargos = Cargos.Ds->DataSet();
        // The position form works on the list's own dataset and can replace its rows, so they are
        // copied while they are still those of the user's search.
        const DataPacket antes = cargos->Active() ? cargos->Data() : DataPacket{};
        pManutencaoModulo(16, acIncluir);
        // The form leaves the saved position as the list's current row.
        if (cargos->Active() && !cargos->IsEmpty() && !cargos->IsEditing() && cargos->ChangeCount() == 0) {
            // Copied before the call, because the search that pMostraSalvo repeats replaces the
            // rows of this very dataset.
            const DataPacket salvo = cargos->Data();
            pMostraSalvo(Cargos, "ID_Cargo", cargos->FieldByName(QStringLiteral("ID_Cargo"))->Value(), antes,
                         [&salvo] { return salvo; });
        }
    } else if (&Lista == &Funcionarios) {
        pAbreFuncionario(acIncluir);
    } else if (&Lista == &CNAE) {
        pIncluiCatalogo(Lista, 1);
    } else if (&Lista == &EP) {
        // Inner tab 0 opens the EPI catalogue, tab 1 the EPC one.
        pIncluiCatalogo(Lista, PgcEP->currentIndex() == 0 ? 7 : 8);
    } else if (&Lista == &Contatos) {
        pIncluiContato();
    } else if (&Lista == &Contratos) {
        pAbreContrato(true);
    } else if (&Lista == &Treinamentos) {
        pAbreTreinamento(true);
    } else if (&Lista == &Mapas) {
        pIncluiMapa();
    }
    pHabBotoes(Lista);
}

void TListasCliente::pEditar(ListaCliente& Lista)
{
    m_form->pSalvaAntes();
    if (&Lista == &Postos || &Lista == &Ambientes) {
        DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(&Lista == &Postos ? 1 : 2);
        pManutencaoModulo(15, acEditar);
    } else if (&Lista == &Cargos) {
        pManutencaoModulo(16, acEditar);
    } else if (&Lista == &Funcionarios) {
        pAbreFuncionario(acEditar);
    } else if (&Lista == &EP) {
        TFrmCadCli_InfoEP dlg(m_form);
        dlg.DsInfoEP->SetDataSet(CdsCli_InfoEP);
        CdsCli_InfoEP->SetTag(0);
        ShowModal(&dlg);
        CdsCli_InfoEP->SetTag(0);
    } else if (&Lista == &Contatos) {
        // The list row is only a link; what is edited is the contact's own record, found by
        // matching ID_Contato with ID_Pessoa in module 116.
        pAbreCadastro(DM1->CdsContatos, 116, CdsPess_Contatos->FieldByName(QStringLiteral("ID_Contato"))->AsInteger(),
                      QStringLiteral("ID_Pessoa"), true);
    } else if (&Lista == &Contratos) {
        pAbreContrato(false);
    } else if (&Lista == &Treinamentos) {
        if (CdsCli_TreiCap->Active() && !CdsCli_TreiCap->IsEmpty())
            pAbreTreinamento(false);
    } else if (&Lista == &Mapas) {
        if (CdsCli_MapRiscos->Active() && !CdsCli_MapRiscos->IsEmpty())
            pAbreMapa(false);
    }
    pHabBotoes(Lista);
}

void TListasCliente::pExcluir(ListaCliente& Lista)
{
    m_form->pSalvaAntes();
    if (&Lista == &Postos || &Lista == &Ambientes || &Lista == &Cargos) {
        if (!Confirma(kPerguntaExclusao))
            Abort();
        pManutencaoModulo(&Lista == &Cargos ? 16 : 15, acExcluir);
    } else if (&Lista == &Contatos) {
        pExcluiContato();
    } else if (&Lista == &Contratos) {
        if (!Confirma(kPerguntaExclusao))
            Abort();
        // Delete takes the row out of the local dataset only; the server learns of it when
        // pAplicaJuntos applies the change.
        CdsCli_Contratos->Delete();
        pAplicaJuntos({CdsCli_Contratos});
    } else if (&Lista == &Mapas) {
        pExcluiMapa();
    } else {
        // Secondary activities, equipment, employees and trainings come here: lists whose grid
        // allows several selected rows, which are removed together.
        pExcluiSelecionados(Lista.Ds->DataSet(), Lista.Grid, true);
    }
    pHabBotoes(Lista);
}

void TListasCliente::pAbreTreinamento(bool bIncluir)
{
    ClientDataSet* treinos = CdsCli_TreiCap;
    if (!treinos->Active())
        pAbre(treinos, {fCliente()});
    if (bIncluir)
        treinos->Append();
    const int atual = fInteiroCampo(treinos, "ID_CliTreiCap");
    int salvo = atual;
    {
        // The inner block destroys the dialog before the list is closed and read again, since its
        // data source is bound to the same dataset.
        TFrmCadCli_TreiCap dlg(m_form);
        dlg.DsLinha->SetDataSet(treinos);
        ShowModal(&dlg);
        salvo = fInteiroCampo(treinos, "ID_CliTreiCap", atual);
    }
    // Reopening shows the rows as the server has them and also drops a row appended above that was
    // never applied.
    pAbre(treinos, {fCliente()});
    pEntraPagina(Treinamentos.Pagina);
    if (salvo > 0)
        treinos->Locate(QStringLiteral("ID_CliTreiCap"), salvo);
}

void TListasCliente::pAbreContrato(bool bIncluir)
{
    ClientDataSet* contratos = CdsCli_Contratos;
    if (!contratos->Active())
        pAbre(contratos, {fCliente()});
    if (bIncluir)
        contratos->Append();
    TFrmCadCli_Contratos dlg(m_form);
    dlg.DsCli_Contrato->SetDataSet(contratos);
    dlg.CdsCli_Ad = m_form->CdsCli_Ad;
    dlg.iID_Cliente = fCliente();
    dlg.sNome_Cliente = m_form->Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString();
    // Noted before the dialog opens, as the fallback for finding the contract again should the row
    // have no number afterwards.
    const int contrato = fInteiroCampo(contratos, "ID_Contrato");
    ShowModal(&dlg);
    // A contract of the client itself put in force is written by the server
    // into the client's settings too: the record reads them again; while the
    // user has changes of his own in them still to be saved, it takes the
    // contract alone, which the risk maps' "Elaborar PPRA" asks for.
    ClientDataSet* ad = m_form->CdsCli_Ad;
    if (ad->Active() && !ad->IsEmpty()) {
        if (!ad->IsEditing() && ad->ChangeCount() == 0) {
            ad->Refresh();
        } else {
            const QString vigente =
                fRetornaCampo(QStringLiteral("SELECT ID_Contrato FROM Cli_AD WHERE ID_Cliente = %1").arg(fCliente()),
                              QStringLiteral("ID_Contrato"));
            Field* atual = ad->FieldByName(QStringLiteral("ID_Contrato"));
            // The record is put into edit only when something changes: with contract 41 in the
            // record and 57 on the server it takes 57, while an empty answer or the same number
            // leaves it alone.
            if (!vigente.isEmpty() && vigente != atual->AsString()) {
                if (!ad->IsEditing())
                    ad->Edit();
                atual->SetAsInteger(vigente.toInt());
            }
        }
    }
    // The list shows what was saved, on the contract just edited.
    const int salvo = fInteiroCampo(contratos, "ID_Contrato", contrato);
    pAbre(contratos, {fCliente()});
    pEntraPagina(Contratos.Pagina);
    if (salvo > 0)
        contratos->Locate(QStringLiteral("ID_Contrato"), salvo);
}

// Sets the main window's current client and the markers the employee form reads, opens the form
// and lets the scope guard clear all of it again, also when the form is left by an exception.
// Without that clearing, the next search elsewhere would still find this client set.
void TListasCliente::pAbreFuncionario(qint16 iAcao)
{
    // The employee form works on the main window's current client, opened
    // from the client record (employee context marker 0).
    MainWindowState::TagHintHolder& atual = mainWindowState().LbPesquisarPor;
    atual.Tag = fCliente();
    atual.Hint = m_form->Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString();
    if (Field* contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
        contexto->SetTag(0);
    DM1->CdsCli_Funcionarios->SetTag(0);
    // Copied before the form opens, since the form can replace the rows of this shared dataset;
    // pMostraFuncionario needs them to rebuild the list.
    const DataPacket antes = DM1->CdsCli_Funcionarios->Active() ? DM1->CdsCli_Funcionarios->Data() : DataPacket{};
    // The grid is locked while the shared dataset behind it serves the form.
    Funcionarios.Grid->setEnabled(false);
    const auto fim = qScopeGuard([&] {
        if (Field* marcador = DM1->CdsFuncionarios->FindField(QStringLiteral("Funcionario")))
            marcador->SetTag(0);
        DM1->CdsCli_Funcionarios->SetTag(0);
        DM1->CdsFuncionarios->Close();
        atual = {};
        Funcionarios.Grid->setEnabled(true);
    });
    pManutencaoModulo(160, iAcao);
    // The employee the form saved shows in the list at once.
    const ClientDataSet* funcionario = DM1->CdsFuncionarios;
    // The guard closes CdsFuncionarios only when the method ends, so the saved id can still be
    // read here. An open edit or pending changes mean nothing was saved, and the list then stays
    // as it is.
    if (funcionario->Active() && !funcionario->IsEmpty() && !funcionario->IsEditing()
        && funcionario->ChangeCount() == 0)
        pMostraFuncionario(funcionario->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), antes);
}

void TListasCliente::pMostraFuncionario(int iID_Funcionario, const DataPacket& Antes)
{
    if (iID_Funcionario <= 0 || fCliente() <= 0)
        return;
    ClientDataSet* lista = DM1->CdsCli_Funcionarios;
    // The employee's row as the server gives it, read into the list.
    pMostraSalvo(Funcionarios, "ID_Funcionario", iID_Funcionario, Antes, [&] {
        pCamposModulo(lista);
        // This overwrites the list with the one employee; pMostraSalvo has already kept the other
        // rows in its own copy and joins the two.
        pExecFuncionario(lista, fCliente(), iID_Funcionario, 0);
        return lista->Data();
    });
}

// The rows picked in the catalogue arrive in DM1->CdsTmp and are copied one by one into the
// client's list. The module chooses the catalogue: 1 the activities, 7 the EPIs, any other value
// the EPCs.
void TListasCliente::pIncluiCatalogo(ListaCliente& Lista, qint16 iModulo)
{
    ClientDataSet* catalogo = iModulo == 1 ? DM1->CdsCNAE : iModulo == 7 ? DM1->CdsEPI : DM1->CdsEPC;
    // The activities catalogue can be maintained from the search whatever fManutencaoCadGeral
    // says; the equipment catalogues only when it is not 0.
    const bool manutencao = iModulo == 1 || fManutencaoCadGeral() != 0;
    const QString titulo = iModulo == 1 ? QStringLiteral("CNAE")
        : iModulo == 7                  ? QStringLiteral("Equipamentos de Proteção Individual - EPIs")
                                        : QStringLiteral("Equipamentos de Proteção Coletiva - EPCs");
    const QString exibe = iModulo == 1 ? QStringLiteral("Código")
        : iModulo == 7                 ? QStringLiteral("Nº do CA")
                                       : QStringLiteral("Descrição");
    if (fPesquisar(iModulo, catalogo, {}, exibe, titulo, manutencao ? 1 : 0, 1, 0) != mrOk)
        Abort();
    ClientDataSet* lista = Lista.Ds->DataSet();
    ClientDataSet* tmp = DM1->CdsTmp;
    const auto fim = qScopeGuard([&] {
        tmp->Close();
        Lista.Grid->setEnabled(true);
    });
    Lista.Grid->setEnabled(false);
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        if (iModulo == 1) {
            const QVariant id = valor(tmp, "ID_CNAE");
            // An activity already listed is passed over, so picking it twice adds one row.
            if (lista->Locate(QStringLiteral("ID_CNAE"), id))
                continue;
            lista->Append();
            lista->FieldByName(QStringLiteral("ID_CNAE"))->SetValue(id);
            lista->FieldByName(QStringLiteral("Cod_CNAE"))->SetValue(valor(tmp, "Cod_CNAE"));
            lista->FieldByName(QStringLiteral("Dsc_CNAE"))->SetValue(valor(tmp, "Descricao"));
        } else {
            const QVariant id = valor(tmp, iModulo == 7 ? "ID_EPI" : "ID_EPC");
            // An EPI is listed once; an EPC again when its listed row has a
            // validity date (a new batch).
            if (lista->Locate(QStringLiteral("ID_EP"), id)
                && (iModulo == 7 || lista->FieldByName(QStringLiteral("Dta_Validade"))->IsNull()))
                continue;
            lista->Append();
            // Every new row takes its own number from the server before it is posted.
            lista->FieldByName(QStringLiteral("ID_InfoEP"))->SetAsInteger(fRetornaIDServer(QStringLiteral("0"),
                                                                                            QStringLiteral("ID_InfoEP")));
            lista->FieldByName(QStringLiteral("ID_EP"))->SetValue(id);
            lista->FieldByName(QStringLiteral("Dsc_EP"))->SetAsString(valor(tmp, "Descricao_Abrev").toString().left(50));
            if (iModulo == 7)
                lista->FieldByName(QStringLiteral("Nro_CA"))->SetValue(valor(tmp, "Nro_CA"));
            // The same kinds that the list is opened with, so the new row belongs to the inner tab
            // it was included from.
            lista->FieldByName(QStringLiteral("tpEP"))->SetAsInteger(iModulo == 7 ? 1 : 2);
            lista->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        }
        lista->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        lista->Post();
    }
    // Sent in one go after the loop: an exception halfway through the picked rows means that none
    // of them has reached the server.
    pAplicaJuntos({lista});
}

// Lets the user pick or register a person and links that person to the list. Returns the person's
// id, or 0 when none was chosen; a person already linked gives the id without a second row.
int fVinculaPessoa(ClientDataSet* Lista, ClientDataSet* Pessoas, qint16 iModulo, const char* sPapel,
                            const char* sCampoID, const char* sCampoNome, int iTamNome)
{
    // The marker must go back to 0, or the next call would take the person of this one as chosen
    // even if the user cancels.
    const auto fim = qScopeGuard([&] {
        DM1->CdsTmp->Close();
        if (Field* marcador = Pessoas->FindField(QString::fromLatin1(sPapel)))
            marcador->SetTag(0);
        Pessoas->Close();
    });
    pManutencaoModulo(iModulo, acIncluir);
    // The person's form hands its choice back in the tag of the role field; a missing field counts
    // as no choice.
    const Field* marcador = Pessoas->FindField(QString::fromLatin1(sPapel));
    const int id = marcador ? marcador->Tag() : 0;
    if (id <= 0)
        return 0;
    if (Lista->Locate(QString::fromLatin1(sCampoID), id))
        return id;
    Lista->Append();
    Lista->FieldByName(QString::fromLatin1(sCampoID))->SetAsInteger(id);
    // The new row shows the person's name and phones at once; they are the
    // person's own, which the server reads for the list every time (never
    // written through it).
    if (Pessoas->Active() && Pessoas->Locate(QStringLiteral("ID_Pessoa"), id)) {
        for (const auto& [de, para, tamanho] : {std::tuple{"Nome", sCampoNome, iTamNome}, std::tuple{"Fone1", "Fone1", 11},
                                                std::tuple{"Fone2", "Fone2", 11}}) {
            // Cut to the length allowed for the list's column. An empty text is not written, so
            // the column stays null.
            const QString valor = Pessoas->FieldByName(QString::fromLatin1(de))->AsString().left(tamanho);
            if (!valor.isEmpty())
                Lista->FieldByName(QString::fromLatin1(para))->SetAsString(valor);
        }
    }
    Lista->Post();
    try {
        pAplicaJuntos({Lista});
    } catch (...) {
        // The refused link must not stay in the list as if it existed. CancelUpdates takes back
        // all changes of the dataset that were not applied, and the exception goes on so that the
        // user gets its message.
        Lista->CancelUpdates();
        throw;
    }
    return id;
}

void TListasCliente::pIncluiContato()
{
    // Refreshes the buttons also when the user gives up or the link fails with an exception.
    const auto fim = qScopeGuard([this] { pHabBotoes(Contatos); });
    const int id = fVinculaPessoa(CdsPess_Contatos, DM1->CdsContatos, 116, "Contato", "ID_Contato", "Nome_Contato", 60);
    if (id <= 0)
        return;
    pAbre(CdsPess_Contatos, {fCliente()});
    // The reopened list shows its columns again.
    pEntraPagina(Contatos.Pagina);
    CdsPess_Contatos->Locate(QStringLiteral("ID_Contato"), id);
}

void TListasCliente::pExcluiContato()
{
    // Every row the delete would take is checked before any goes.
    ClientDataSet* ds = CdsPess_Contatos;
    const Field* contato = ds->FieldByName(QStringLiteral("ID_Contato"));
    const Field* obrigatorio = ds->FindField(QStringLiteral("NroDocto_Obrig"));
    QList<int> contatos;
    for (const Bookmark b : fLinhasExcluidas(ds, Contatos.Grid)) {
        const int linha = ds->RowOfBookmark(b);
        if (linha < 0)
            continue;
        // A row with NroDocto_Obrig equal to 1 is not asked about on the server; a null or missing
        // value counts as different from 1 and is. The ids are gathered by row number, without
        // moving the cursor away from the selection.
        if (!obrigatorio || ds->valueAt(linha, obrigatorio->Index()).toInt() != 1)
            contatos << ds->valueAt(linha, contato->Index()).toInt();
    }
    TDMClientesLotacoesClient servidor(DM1->SQLConn);
    for (const int contato : contatos) {
        if (servidor.fContatoEmUso(contato) > 0)
            MsgBoxAbort(QStringLiteral("Não é possível excluir este Cadastro, pois está sendo utilizado em outros "
                                       "módulos do sistema."));
    }
    pExcluiSelecionados(ds, Contatos.Grid, true);
}

// With no maps the form opens on a blank one. Otherwise the current row is placed on the map still
// at status 0, or on the last map, and has to pass two checks. Then the new-map dialog decides
// between a map made by the server and a row appended here.
void TListasCliente::pIncluiMapa()
{
    if (!fPermissao(2, 301, 0, nivModulo, opIncluir, true, true))
        Abort();
    ClientDataSet* mapas = CdsCli_MapRiscos;
    if (mapas->Active() && !mapas->IsEmpty()) {
        // Status 0 is the map not yet concluded; its three document states decide whether a second
        // one may be started. When there is none, the last map becomes the reference for the check
        // below.
        if (mapas->Locate(QStringLiteral("Status"), 0)) {
            const QString recusa = fRecusaNovoMapa(valor(mapas, "Status_PPRA").toInt(), valor(mapas, "Status_LTCAT").toInt(),
                                                   valor(mapas, "Status_PCMSO").toInt());
            if (!recusa.isEmpty())
                MsgBoxAbort(recusa);
        } else {
            mapas->Last();
        }
        // A current map with customised documents: its PCMSO in force must
        // have been uploaded.
        if (valor(mapas, "tpDocumentacao").toInt() == 1
            && TDMClientesLotacoesClient(DM1->SQLConn)
                       .fUploadPCMSOPendente(valor(mapas, "ID_Cliente").toInt(), valor(mapas, "ID_MapRisco").toInt())
                   > 0)
            MsgBoxAbort(QStringLiteral("É obrigatório efetuar o Upload do PCMSO em vigência antes de incluir um novo "
                                       "mapeamento de riscos."));
        // The kinds of survey of the new map follow the last map's
        // programmes; the new-map dialog decides how it starts.
        int tipo = -1;
        int novo = 0;
        {
            std::unique_ptr<FormBase> form =
                fCriaCadastro(QStringLiteral("TFrmCadCli_MRNovo"), QStringLiteral("Mapeamento de Riscos"));
            auto* dialogo = dynamic_cast<FormNovoMapa*>(form.get());
            // The form is created by its name, so its type is known only at run time. The cast
            // gives null both for a form that could not be created and for one without the
            // interface.
            if (!dialogo)
                MsgBoxAbort(fMsgCadastroIndisponivel(QStringLiteral("Mapeamento de Riscos")));
            dialogo->pAbreSobre(this);
            if (ShowModal(form.get()) != mrOk)
                return;
            // Both answers are copied out, because the dialog is destroyed at the end of this
            // block.
            tipo = dialogo->ItemIndex();
            novo = Tag(form.get());
        }
        if (tipo != 1) {
            // The server made the map: the list reads it and the form opens on it.
            m_localLembrado = QVariant();
            pEscolheLocal();
            if (novo <= 0 || !mapas->Locate(QStringLiteral("ID_MapRisco"), novo))
                return;
            pAbreMapa(false);
            return;
        }
        // The cursor may still be on the map located above, while the new map follows the last
        // one. A last map with a PPRA date and no PCMSO date gives the kinds 1 and 0.
        mapas->Last();
        pAbreMapa(true, valor(mapas, "Dta_IniPPRA").isNull() ? 0 : 1, valor(mapas, "Dta_IniPCMSO").isNull() ? 0 : 1);
        return;
    }
    pAbreMapa(true);
}

// Gives 0 both when nothing is chosen and when establishment 0 is.
int TListasCliente::LocalMapas() const
{
    const int i = DBLkpCmbLocalLev->currentIndex();
    return i >= 0 ? DBLkpCmbLocalLev->itemData(i).toInt() : 0;
}

// The form is created before the row is appended, so a form that is not available leaves no
// half-made map in the list.
void TListasCliente::pAbreMapa(bool bNovo, int iTipo_LevPPRA, int iTipo_LevPCMSO)
{
    std::unique_ptr<FormBase> form =
        fCriaCadastro(QStringLiteral("TFrmCadCli_MapRiscos"), QStringLiteral("Mapeamento de Riscos"));
    auto* mapa = dynamic_cast<FormMapaRiscos*>(form.get());
    if (!mapa)
        MsgBoxAbort(fMsgCadastroIndisponivel(QStringLiteral("Mapeamento de Riscos")));
    ClientDataSet* mapas = CdsCli_MapRiscos;
    if (bNovo) {
        mapas->Append();
        mapas->FieldByName(QStringLiteral("Tipo_LevPPRA"))->SetAsInteger(iTipo_LevPPRA);
        mapas->FieldByName(QStringLiteral("Tipo_LevPCMSO"))->SetAsInteger(iTipo_LevPCMSO);
    }
    const auto fim = qScopeGuard([this] { pHabBotoes(Mapas); });
    mapa->pAbreSobre(this);
    if (ShowModal(form.get()) != mrOk)
        return;
    // The list reads the saved map again, with the texts of its states.
    const QVariant salvo = valor(mapas, "ID_MapRisco");
    m_localLembrado = QVariant();
    pEscolheLocal();
    if (!salvo.isNull())
        mapas->Locate(QStringLiteral("ID_MapRisco"), salvo);
}

// A map with status 1 is refused before the question is asked. The command in the hint is built
// from the current row, so it must be set before Delete takes that row away.
void TListasCliente::pExcluiMapa()
{
    ClientDataSet* mapas = CdsCli_MapRiscos;
    if (valor(mapas, "Status").toInt() == 1)
        MsgBoxAbort(QStringLiteral("Não é possível realizar esta operação. Este Mapeamento já foi concluído e colocado "
                                   "em vigência."));
    if (!Confirma(kPerguntaExclusao))
        Abort();
    CursorEspera espera;
    // The map provider's command: this map is being deleted.
    SetHint(Mapas.BtnIncluir, QStringLiteral("E%1;%2;")
                                  .arg(mapas->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger())
                                  .arg(mapas->FieldByName(QStringLiteral("ID_MapRisco"))->AsInteger()));
    // Cleared on every way out, also when the delete fails; otherwise the next map to be saved
    // would carry this delete command to the server.
    const auto fim = qScopeGuard([&] { SetHint(Mapas.BtnIncluir, QString()); });
    mapas->Delete();
    pAplicaJuntos({mapas});
}

// Returns true or ends in MsgBoxAbort; there is no false result to test for. The settings of the
// given client are loaded first, because the eSocial check reads them from DM1. With eSocial
// inactive the server is not asked.
bool TListasCliente::VerificaEvS1060(const QString& sID_Cliente, const QString& sID_Local, qint16 iStatus)
{
    pSetCli_Cfg(sID_Cliente.toInt());
    if (!feSocialAtivo(valor(DM1->CdsCfgConn, "gerEveSocial"), valor(DM1->CdsCli_Cfg, "eSocial")))
        return true;
    TDMClientesLotacoesClient servidor(DM1->SQLConn);
    if (servidor.fEvS1060Aberto(sID_Cliente.toInt(), sID_Local.toInt(), iStatus) > 0)
        MsgBoxAbort(QStringLiteral("Existe evento S-1060 em aberto neste estabelecimento."));
    return true;
}

} // namespace vemo::clients

#include "moc_UCliListas.cpp"
