#include "UCadFunc_Lotacoes.h"

#include "UAdmissoesRegras.h"
#include "UCadFunc_Admissoes.h"
#include "UCadFunc_LotaRiscos.h"
#include "ULotaRiscosRegras.h"
#include "UeSocial_Eventos.h"

#include "clients/UControleCBO.h"
#include "config/UCadRiscos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UCoresRisco.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/MainWindowState.h"
#include "riskmaps/UFormatoJornada.h"
#include "riskmaps/UCadCli_MRCheckListEPI.h"
#include "riskmaps/UCadIncluirRiscos.h"
#include "riskmaps/UMRLotacoesRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/CamposObrigatorios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRegularExpression>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vemo {

using namespace employees;

namespace {

const char* const kChkList[] = {"ChkList1EPI", "ChkList2EPI", "ChkList3EPI", "ChkList4EPI", "ChkList5EPI"};


ClientDataSet* listaLocal(QObject* dono, const char* nome)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}


QPushButton* botao(QWidget* pai, QHBoxLayout* h, const char* nome, const QString& texto)
{
    QPushButton* b = MakeButton(pai, nome, texto);
    h->addWidget(b);
    return b;
}

DBGrid* grade(QWidget* pai, const char* nome, ClientDataSet* ds, QObject* dono)
{
    return fGradeLista(pai, nome, new DataSource(ds, dono));
}

} // namespace

TFrmCadFunc_Lotacoes::TFrmCadFunc_Lotacoes(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadFunc_Lotacoes"));
    SetCaption(QStringLiteral("Vemo® q5 - Ocupação"));
    DsFunc_Lotacoes = new DataSource(this);
    DsFunc_Lotacoes->setObjectName(QStringLiteral("DsFunc_Lotacoes"));
    CdsFunc_LotacoesAd = fConjuntoAdmissao(this, "CdsFunc_LotacoesAd", "DspFunc_LotacoesAd");
    DsFunc_LotacoesAd = new DataSource(CdsFunc_LotacoesAd, this);
    CdsFunc_LotaAtivPI = fConjuntoAdmissao(this, "CdsFunc_LotaAtivPI", "DspFunc_LotaAtivPI");
    CdsFunc_LotaResp = fConjuntoAdmissao(this, "CdsFunc_LotaResp", "DsFunc_LotaResp");
    CdsFunc_LotaRiscos = fConjuntoAdmissao(this, "CdsFunc_LotaRiscos", "DspFunc_LotaRiscos");
    // A row added to a sub-list belongs to the occupation (0 while it has no id).
    for (ClientDataSet* ds : {CdsFunc_LotacoesAd, CdsFunc_LotaAtivPI, CdsFunc_LotaResp, CdsFunc_LotaRiscos}) {
        ds->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Ocupacao"))->SetAsInteger(qMax(0, fIDOcupacao()));
        };
        ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [](ClientDataSet&) { pPermissaoEdicao(); };
    }
    CdsLocais = listaLocal(this, "CdsLocais");
    CdsAmbientes = listaLocal(this, "CdsAmbientes");
    CdsCargos = listaLocal(this, "CdsCargos");
    CdsMedicos = listaLocal(this, "CdsMedicos");
    CdsRepresentantes = listaLocal(this, "CdsRepresentantes");
    pMonta();
    pMontaPaginas();
}

ClientDataSet* TFrmCadFunc_Lotacoes::Ocupacao() const
{
    return DsFunc_Lotacoes->DataSet();
}

int TFrmCadFunc_Lotacoes::fIDOcupacao() const
{
    return fInteiroCampo(Ocupacao(), "ID_Ocupacao", 0);
}

int TFrmCadFunc_Lotacoes::fMapa() const
{
    return fInteiroCampo(Ocupacao(), "ID_MapRisco", 0);
}

// The map the environment and position lists (and the position's copies)
// follow: the occupation's; for a client without contract, whose occupation
// keeps no map, the chosen site's.
int TFrmCadFunc_Lotacoes::fMapaListas() const
{
    return fMapa() > 0 ? fMapa() : std::max(m_mapaLocal, 0);
}

QList<ClientDataSet*> TFrmCadFunc_Lotacoes::fSubListas() const
{
    return {CdsFunc_LotacoesAd, CdsFunc_LotaAtivPI, CdsFunc_LotaResp};
}

void TFrmCadFunc_Lotacoes::pMonta()
{
    resize(1180, 660);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(10, 10, 10, 4);
    g->setVerticalSpacing(2);
    raiz->addWidget(dados);
    DataSource* ds = DsFunc_Lotacoes;

    DBEdID_Ocupacao = fCampoGrade<DBEdit>(dados, g, "LbID", QStringLiteral("ID"), "DBEdID_Ocupacao", ds, "ID_Ocupacao",
                                          0, 0);
    DBEdID_Ocupacao->setReadOnly(true);
    SetReadOnlyLook(DBEdID_Ocupacao, true);
    DBEdID_Ocupacao->setMaximumWidth(90);
    // Site, environment and position: lists while new, names once stored.
    const auto escolha = [&](const char* rotulo, const QString& texto, const char* nome, const char* campo,
                             const char* nomeEd, const char* campoNome, int coluna, int colunas, DBEdit*& ed) {
        auto* c = fCampoGrade<DBLookupComboBox>(dados, g, rotulo, texto, nome, ds, campo, 0, coluna, colunas);
        c->setMinimumContentsLength(20);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ed = MakeNamed<DBEdit>(dados, nomeEd);
        ed->setDataSource(ds);
        ed->setDataField(QString::fromLatin1(campoNome));
        ed->setReadOnly(true);
        SetReadOnlyLook(ed, true);
        g->addWidget(ed, 1, coluna, 1, colunas);
        return c;
    };
    DBLkpCmbLocal = escolha("LbLocal", QStringLiteral("Estabelecimento"), "DBLkpCmbLocal", "ID_Local",
                            "DBEdNome_Estab", "Nome_Estab", 1, 2, DBEdNome_Estab);
    DBLkpCmbAmbiente = escolha("LbAmbiente", QStringLiteral("Ambiente de Trabalho"), "DBLkpCmbAmbiente", "ID_Lotacao",
                               "DBEdDsc_Amb", "Dsc_Amb", 3, 2, DBEdDsc_Amb);
    DBLkpCmbCargo = escolha("LbCargo", QStringLiteral("Cargo"), "DBLkpCmbCargo", "ID_Cargo", "DBEdDsc_Cargo",
                            "Dsc_Cargo", 5, 2, DBEdDsc_Cargo);
    fLigaLista(DBLkpCmbLocal, CdsLocais, "ID_Local", "Nome_Estab");
    fLigaLista(DBLkpCmbAmbiente, CdsAmbientes, "ID_Lotacao", "Descricao");
    fLigaLista(DBLkpCmbCargo, CdsCargos, "ID_Cargo", "Descricao");
    pListaEscolha(DBLkpCmbLocal, [this] { pCarregaLocais(); });
    pListaEscolha(DBLkpCmbAmbiente, [this] { pCarregaAmbientes(); });
    pListaEscolha(DBLkpCmbCargo, [this] { pCarregaCargos(); });

    g->addWidget(MakeLabel(dados, "LbCod_CBO", QStringLiteral("CBO")), 2, 0);
    MaskEdCod_CBO = MakeNamed<MaskEdit>(dados, "MaskEdCod_CBO");
    MaskEdCod_CBO->setMaximumWidth(90);
    g->addWidget(MaskEdCod_CBO, 3, 0);
    LbPesqCBO = fLinkAdmissao(dados, "LbPesqCBO", QStringLiteral("Pesquisar"));
    g->addWidget(LbPesqCBO, 2, 1);
    LbNom_Ocup = MakeLabel(dados, "LbNom_Ocup", QString());
    g->addWidget(LbNom_Ocup, 3, 1, 1, 4);
    DtpDta_Inicio = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Inicio", QStringLiteral("Data Inicio"), "DtpDta_Inicio",
                                              ds, "Dta_Inicio", 1, 5);
    DtpDta_Final = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Final", QStringLiteral("Data Final"), "DtpDta_Final", ds,
                                             "Dta_Final", 1, 6);

    g->addWidget(MakeLabel(dados, "LbPeriodo", QStringLiteral("Período")), 4, 0);
    EdPeriodo = MakeNamed<QLineEdit>(dados, "EdPeriodo");
    EdPeriodo->setReadOnly(true);
    SetReadOnlyLook(EdPeriodo, true);
    EdPeriodo->setMaximumWidth(90);
    g->addWidget(EdPeriodo, 5, 0);
    g->addWidget(MakeLabel(dados, "LbRegReveza", QStringLiteral("Regime de Revezamento")), 4, 1, 1, 2);
    auto* hr = new QHBoxLayout;
    DBEdRegRevezaX = MakeNamed<DBEdit>(dados, "DBEdRegRevezaX");
    DBEdRegRevezaY = MakeNamed<DBEdit>(dados, "DBEdRegRevezaY");
    for (DBEdit* e : {DBEdRegRevezaX, DBEdRegRevezaY}) {
        e->setDataSource(ds);
        e->setMaximumWidth(60);
    }
    DBEdRegRevezaX->setDataField(QStringLiteral("RegRevezaX"));
    DBEdRegRevezaY->setDataField(QStringLiteral("RegRevezaY"));
    hr->addWidget(DBEdRegRevezaX);
    hr->addWidget(MakeLabel(dados, "LbX", QStringLiteral("X")));
    hr->addWidget(DBEdRegRevezaY);
    CmbTipo_Reveza = MakeNamed<QComboBox>(dados, "CmbTipo_Reveza");
    pIgnoraDigitacao(CmbTipo_Reveza);
    CmbTipo_Reveza->addItems(riskmaps::fItensReveza());
    hr->addWidget(CmbTipo_Reveza);
    hr->addStretch(1);
    g->addLayout(hr, 5, 1, 1, 2);
    g->addWidget(MakeLabel(dados, "LbGFIP", QStringLiteral("Código GFIP")), 4, 3, 1, 4);
    CmbGFIP = MakeNamed<QComboBox>(dados, "CmbGFIP");
    pIgnoraDigitacao(CmbGFIP);
    CmbGFIP->addItems(riskmaps::fItensGFIP());
    CmbGFIP->setMinimumContentsLength(30);
    CmbGFIP->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g->addWidget(CmbGFIP, 5, 3, 1, 4);

    auto* hb = new QHBoxLayout;
    CkbCargo_Chefia = MakeNamed<DBCheckBox>(dados, "CkbCargo_Chefia");
    CkbCargo_Chefia->setText(QStringLiteral("Ocupa Cargo de Chefia"));
    CkbCargo_Chefia->SetValueChecked(QStringLiteral("0"));
    CkbCargo_Chefia->SetValueUnchecked(QStringLiteral("1"));
    CkbCargo_Chefia->setDataSource(ds);
    CkbCargo_Chefia->setDataField(QStringLiteral("Cargo_Chefia"));
    hb->addWidget(CkbCargo_Chefia);
    BtnCheckList = botao(dados, hb, "BtnCheckList", QStringLiteral("Check-List do EPI para o PPP"));
    BtnLotacaoPrincipal = botao(dados, hb, "BtnLotacaoPrincipal", QStringLiteral("Lotação Principal"));
    BtnLotacaoPrincipal->setToolTip(QStringLiteral("Definir como Lotação Principal"));
    LbFinalizar = fLinkAdmissao(dados, "LbFinalizar", fLegendaFinalizacao(0));
    hb->addWidget(LbFinalizar);
    hb->addStretch(1);
    g->addLayout(hb, 6, 0, 1, 4);
    RdgS2240 = MakeNamed<DBRadioGroup>(dados, "RdgS2240");
    RdgS2240->setTitle(QStringLiteral("S2240 Transmissão ao eSocial"));
    RdgS2240->SetItems({QStringLiteral("Não Transmitir"), QStringLiteral("Já Transmitido"), QStringLiteral("Transmitir")},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RdgS2240->SetColumns(3);
    RdgS2240->setDataSource(ds);
    RdgS2240->setDataField(QStringLiteral("S2240"));
    g->addWidget(RdgS2240, 6, 4, 2, 3);
    for (int c = 0; c < 7; ++c)
        g->setColumnStretch(c, c == 0 ? 0 : 1);

    PgcOcupacao = MakeNamed<QTabWidget>(this, "PgcOcupacao");
    // Every caption whole: the form is as wide as its tabs need.
    PgcOcupacao->setUsesScrollButtons(false);
    PgcOcupacao->setElideMode(Qt::ElideNone);
    raiz->addWidget(PgcOcupacao, 1);

    const PainelCadastro painel = fPainelCadastro(this);
    EdUsu_Cad = painel.EdUsu_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    raiz->addWidget(painel.Panel);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DBLkpCmbLocal, &QComboBox::activated, this, [this] { Guard([this] { pLocalEscolhido(); }); });
    connect(DBLkpCmbAmbiente, &QComboBox::activated, this, [this] { Guard([this] { pAmbienteEscolhido(); }); });
    connect(DBLkpCmbCargo, &QComboBox::activated, this, [this] { Guard([this] { pCargoEscolhido(); }); });
    connect(CmbGFIP, &QComboBox::activated, this, [this](int i) { Guard([this, i] { CmbGFIPChange(i); }); });
    connect(CmbTipo_Reveza, &QComboBox::activated, this, [this](int i) {
        Guard([this, i] {
            pEditaOcupacao();
            Ocupacao()->FieldByName(QStringLiteral("Tipo_Reveza"))->SetAsInteger(i);
            for (DBEdit* e : {DBEdRegRevezaX, DBEdRegRevezaY})
                e->setDataField(e->dataField());
        });
    });
    connect(LbFinalizar, &QLabel::linkActivated, this, [this] { Guard([this] { LbFinalizarClick(); }); });
    ConnectGuarded(BtnLotacaoPrincipal, &QPushButton::clicked, this, [this] { BtnLotacaoPrincipalClick(); });
    ConnectGuarded(BtnCheckList, &QPushButton::clicked, this, [this] { BtnCheckListClick(); });
    for (DBDataPicker* p : {DtpDta_Inicio, DtpDta_Final})
        connect(p, &QDateEdit::dateChanged, this, [this] { pPeriodo(); });
    // The S-2240 tab follows the choice.
    connect(RdgS2240->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this] { Guard([this] { pS2240(); }); });
}

void TFrmCadFunc_Lotacoes::pMontaPaginas()
{
    // Risk factors.
    TabShtRiscos = MakeNamed<QWidget>(PgcOcupacao, "TabShtRiscos");
    auto* vr = new QVBoxLayout(TabShtRiscos);
    GridRiscos = grade(TabShtRiscos, "GridRiscos", CdsFunc_LotaRiscos, this);
    // The group's kind by its name, as the risk catalogue shows it.
    GridRiscos->SetColumnPickList(QStringLiteral("Tipo_Risco"), fItensTipoRisco(), 1);
    vr->addWidget(GridRiscos, 1);
    // Each risk in its group's colour, type 4 in the fixed yellow.
    GridRiscos->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsFunc_LotaRiscos->Active())
            return {};
        const auto valor = [&](const char* nome) {
            const Field* campo = CdsFunc_LotaRiscos->FindField(QString::fromLatin1(nome));
            return campo ? CdsFunc_LotaRiscos->valueAt(linha, campo->Index()) : QVariant();
        };
        const std::optional<TColor> cor = fCorGrupoRisco(valor("CorRisco").toString(), valor("Tipo_Risco").toInt());
        return cor ? QVariant(TColorToQColor(*cor)) : QVariant();
    });
    auto* hr = new QHBoxLayout;
    hr->addStretch(1);
    BtnEdRisco = botao(TabShtRiscos, hr, "BtnEdRisco", QStringLiteral("&Editar"));
    BtnInRisco = botao(TabShtRiscos, hr, "BtnInRisco", QStringLiteral("&Incluir"));
    BtnExRisco = botao(TabShtRiscos, hr, "BtnExRisco", QStringLiteral("&Excluir"));
    vr->addLayout(hr);
    PgcOcupacao->addTab(TabShtRiscos, QStringLiteral("Fatores de Riscos"));

    // Activity description.
    TabShtAtividade = MakeNamed<QWidget>(PgcOcupacao, "TabShtAtividade");
    auto* va = new QVBoxLayout(TabShtAtividade);
    auto* ha = new QHBoxLayout;
    ha->addStretch(1);
    LbCopiar = fLinkAdmissao(TabShtAtividade, "LbCopiar", QStringLiteral("Copiar"));
    LbCopiar->setToolTip(QStringLiteral("Copiar o texto original da descrição das atividades do CBO"));
    LbLimpar = fLinkAdmissao(TabShtAtividade, "LbLimpar", QStringLiteral("Limpar"));
    LbLimpar->setToolTip(QStringLiteral("Limpar o texto"));
    ha->setSpacing(12);
    ha->addWidget(LbCopiar);
    ha->addWidget(LbLimpar);
    va->addLayout(ha);
    DBMemoAtiv_Lev = MakeNamed<DBMemo>(TabShtAtividade, "DBMemoAtiv_Lev");
    DBMemoAtiv_Lev->setDataSource(DsFunc_LotacoesAd);
    DBMemoAtiv_Lev->setDataField(QStringLiteral("Ativ_Lev"));
    va->addWidget(DBMemoAtiv_Lev, 1);
    PgcOcupacao->addTab(TabShtAtividade, QStringLiteral("Descrição da Atividade"));

    // Environmental observations.
    TabShtObservacoes = MakeNamed<QWidget>(PgcOcupacao, "TabShtObservacoes");
    auto* vo = new QVBoxLayout(TabShtObservacoes);
    vo->addWidget(MakeLabel(TabShtObservacoes, "LbmetErg",
                            QStringLiteral("Descrição da Metodologia Utilizada para o Levantamento dos Riscos "
                                           "Ergonômicos ")));
    DBMemometErg = MakeNamed<DBMemo>(TabShtObservacoes, "DBMemometErg");
    DBMemometErg->setDataSource(DsFunc_LotacoesAd);
    DBMemometErg->setDataField(QStringLiteral("metErg"));
    vo->addWidget(DBMemometErg, 1);
    vo->addWidget(MakeLabel(TabShtObservacoes, "LbobsRegAmb",
                            QStringLiteral("Observação(ões) Complementar(es) Referente(s) a Registros Ambientais")));
    DBMemoobsRegAmb = MakeNamed<DBMemo>(TabShtObservacoes, "DBMemoobsRegAmb");
    DBMemoobsRegAmb->setDataSource(DsFunc_LotacoesAd);
    DBMemoobsRegAmb->setDataField(QStringLiteral("obsRegAmb"));
    vo->addWidget(DBMemoobsRegAmb, 1);
    PgcOcupacao->addTab(TabShtObservacoes, QStringLiteral("Observações Relativas a Registros Ambientais"));

    // Hazardous, unhealthy or special activities.
    TabShtAtivPI = MakeNamed<QWidget>(PgcOcupacao, "TabShtAtivPI");
    auto* vp = new QVBoxLayout(TabShtAtivPI);
    GridAtivPI = grade(TabShtAtivPI, "GridAtivPI", CdsFunc_LotaAtivPI, this);
    pCtrlASelecionaTodos(GridAtivPI);
    vp->addWidget(GridAtivPI, 1);
    auto* hp = new QHBoxLayout;
    hp->addStretch(1);
    BtnInAtivPI = botao(TabShtAtivPI, hp, "BtnInAtivPI", QStringLiteral("&Incluir"));
    BtnExAtivPI = botao(TabShtAtivPI, hp, "BtnExAtivPI", QStringLiteral("&Excluir"));
    vp->addLayout(hp);
    PgcOcupacao->addTab(TabShtAtivPI, QStringLiteral("Atividades Periculosas, Insalubres e/ou Especiais"));

    // Technical responsible persons.
    TabShtResponsaveis = MakeNamed<QWidget>(PgcOcupacao, "TabShtResponsaveis");
    auto* gr = new QGridLayout(TabShtResponsaveis);
    DBLkpCmbMedCoord = fCampoGrade<DBLookupComboBox>(
        TabShtResponsaveis, gr, "LbMedCoord",
        QStringLiteral("Responsável pela Monitoração Biológica - Médico(a) Coordenador(a)"), "DBLkpCmbMedCoord",
        DsFunc_Lotacoes, "ID_MedCoord", 0, 0);
    DBLkpCmbReprLegal = fCampoGrade<DBLookupComboBox>(TabShtResponsaveis, gr, "LbReprLegal",
                                                      QStringLiteral("Representante Legal da Empresa"),
                                                      "DBLkpCmbReprLegal", DsFunc_Lotacoes, "ID_ReprLegal", 0, 1);
    fLigaLista(DBLkpCmbMedCoord, CdsMedicos, "ID_Medico", "Nome");
    fLigaLista(DBLkpCmbReprLegal, CdsRepresentantes, "ID_Contato", "Nome");
    pListaEscolha(DBLkpCmbMedCoord, [this] {
        pRetornaDataSetServer(CdsMedicos,
                              QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P INNER JOIN Prof_Cfg PCfg"
                                             " ON P.ID_Pessoa = PCfg.ID_Profissional WHERE P.Usuario IN (1, 2)"
                                             " AND PCfg.Medico = 0 AND PCfg.Med_Coordenador = 0 ORDER BY P.Nome"));
    });
    pListaEscolha(DBLkpCmbReprLegal, [this] {
        pRetornaDataSetServer(CdsRepresentantes,
                              QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                                             " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY P.Nome")
                                  .arg(fInteiroCampo(CdsAdmissao, "ID_Cliente", 0)));
    });
    gr->addWidget(MakeLabel(TabShtResponsaveis, "LbRespAmb", QStringLiteral("Registros Ambientais")), 2, 0, 1, 2);
    GridResponsaveis = grade(TabShtResponsaveis, "GridResponsaveis", CdsFunc_LotaResp, this);
    gr->addWidget(GridResponsaveis, 3, 0, 1, 2);
    auto* hs = new QHBoxLayout;
    hs->addStretch(1);
    BtnInResponsavel = botao(TabShtResponsaveis, hs, "BtnInResponsavel", QStringLiteral("&Incluir"));
    BtnExResponsavel = botao(TabShtResponsaveis, hs, "BtnExResponsavel", QStringLiteral("&Excluir"));
    gr->addLayout(hs, 4, 0, 1, 2);
    gr->setRowStretch(3, 1);
    PgcOcupacao->addTab(TabShtResponsaveis, QStringLiteral("Responsáveis Técnicos"));

    // S-2240 events.
    TabShtS2240 = MakeNamed<QWidget>(PgcOcupacao, "TabShtS2240");
    auto* ve = new QVBoxLayout(TabShtS2240);
    ve->addWidget(MakeLabel(TabShtS2240, "LbS2240",
                            QStringLiteral("S-2240 - Condições Ambientais do Trabalho - Fatores de Risco")));
    GridS2240 = grade(TabShtS2240, "GridS2240", DM1->CdseSocial_Eventos, this);
    GridS2240->setSelectionMode(QAbstractItemView::SingleSelection);
    ve->addWidget(GridS2240, 1);
    auto* he = new QHBoxLayout;
    he->addStretch(1);
    BtnEdS2240 = botao(TabShtS2240, he, "BtnEdS2240", QStringLiteral("&Editar"));
    BtnInS2240 = botao(TabShtS2240, he, "BtnInS2240", QStringLiteral("&Incluir"));
    ve->addLayout(he);
    PgcOcupacao->addTab(TabShtS2240, QStringLiteral("S-2240"));

    ConnectGuarded(BtnEdRisco, &QPushButton::clicked, this, [this] { BtnEdRiscoClick(); });
    ConnectGuarded(BtnInRisco, &QPushButton::clicked, this, [this] { BtnInRiscoClick(); });
    ConnectGuarded(BtnExRisco, &QPushButton::clicked, this, [this] { BtnExRiscoClick(); });
    connect(GridRiscos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdRisco->isEnabled())
            Guard([this] { BtnEdRiscoClick(); });
    });
    connect(LbCopiar, &QLabel::linkActivated, this, [this] { Guard([this] { LbCopiarClick(); }); });
    connect(LbLimpar, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            pAbreAd();
            CdsFunc_LotacoesAd->Edit();
            CdsFunc_LotacoesAd->FieldByName(QStringLiteral("Ativ_Lev"))->SetAsString(QString());
        });
    });
    ConnectGuarded(BtnInAtivPI, &QPushButton::clicked, this, [this] { BtnInAtivPIClick(); });
    ConnectGuarded(BtnExAtivPI, &QPushButton::clicked, this, [this] { BtnExAtivPIClick(); });
    ConnectGuarded(BtnInResponsavel, &QPushButton::clicked, this, [this] { BtnInResponsavelClick(); });
    ConnectGuarded(BtnExResponsavel, &QPushButton::clicked, this, [this] { BtnExResponsavelClick(); });
    ConnectGuarded(BtnInS2240, &QPushButton::clicked, this, [this] { pEvento(true); });
    ConnectGuarded(BtnEdS2240, &QPushButton::clicked, this, [this] { pEvento(false); });
    connect(GridS2240, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdS2240->isEnabled())
            Guard([this] { pEvento(false); });
    });
    connect(PgcOcupacao, &QTabWidget::currentChanged, this, [this] { Guard([this] { pEntraPagina(); }); });
}

void TFrmCadFunc_Lotacoes::FormShow()
{
    CursorEspera espera;
    ClientDataSet* o = Ocupacao();
    const int cliente = fInteiroCampo(CdsAdmissao, "ID_Cliente", 0);
    pSetCli_Cfg(cliente);
    m_hoje = fDtaDBServer().date();
    if (!m_hoje.isValid())
        m_hoje = QDate::currentDate();
    const bool nova = o->IsEditing();
    SetTag(this, nova ? 0 : 1);
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbLocal, DBLkpCmbAmbiente, DBLkpCmbCargo})
        w->setVisible(nova);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdNome_Estab, DBEdDsc_Amb, DBEdDsc_Cargo})
        w->setVisible(!nova);
    if (nova) {
        const auto inteiro = [o](const char* campo, int valor) {
            o->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        };
        inteiro("Tipo_Jornada", 1);
        inteiro("Jornada_Diaria", 800);
        inteiro("Tipo_Reveza", 0);
        inteiro("GFIP", 99);
        inteiro("Cargo_Chefia", 1);
        for (const char* c : kChkList)
            inteiro(c, 0);
        inteiro("Status", 0);
        inteiro("ID_Usu_Cad", fIDUsuarioLogado());
        const QDate admissao = fDataCampo(CdsAdmissao, "Dta_Admissao");
        if (admissao.isValid())
            o->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(admissao);
        SetCaption(Caption() + fSufixoNovoRegistro());
        pRetornaDataSetServer(CdsLocais, QStringLiteral("SELECT -1 AS ID_Local, '' AS Nome_Estab, -1 AS ID_MapRisco,"
                                                        " 0 AS ID_MedCoord"));
        pEsvaziaAmbientes();
        pEsvaziaCargos();
    } else {
        pMostraAuditoria(o, EdUsu_Cad, EdDta_Cad);
        BtnOk->setFocus();
    }
    PgcOcupacao->setTabVisible(PgcOcupacao->indexOf(TabShtResponsaveis), !nova);
    BtnLotacaoPrincipal->setEnabled(fLotacaoPrincipalHabilitada(
        nova ? 0 : fIDOcupacao(), fInteiroCampo(DM1->CdsCli_Cfg, "Atendimento", 0),
        fInteiroCampo(CdsAdmissao, "ID_Ocupacao", 0)));
    // Required columns and their labels in the validation's lines.
    const auto obrigatorio = [o](const char* campo, const QString& rotulo) {
        Field* f = o->FieldByName(QString::fromLatin1(campo));
        f->SetRequired(true);
        f->SetDisplayLabel(rotulo);
    };
    obrigatorio("ID_Local", QStringLiteral("Local da Lotação"));
    obrigatorio("ID_Lotacao", QStringLiteral("Lotação"));
    obrigatorio("ID_Cargo", QStringLiteral("Cargo"));
    obrigatorio("Dta_Inicio", QStringLiteral("Data Inicio"));
    o->FieldByName(QStringLiteral("S2240"))->SetDisplayLabel(QStringLiteral("S2240 Transmissão ao eSocial"));
    m_s2240Aberto = fS2240Aberto(fValorCampo(DM1->CdsCfgConn, "gerEveSocial").toString(),
                                 fValorCampo(DM1->CdsCli_Cfg, "eSocial").toString());
    RdgS2240->setEnabled(m_s2240Aberto);
    o->FieldByName(QStringLiteral("S2240"))->SetRequired(m_s2240Aberto);
    pS2240();
    DtpDta_Final->setEnabled(false);
    pPeriodo();
    CmbTipo_Reveza->setCurrentIndex(qBound(0, fInteiroCampo(o, "Tipo_Reveza", 0), 2));
    pFormatoJornada(o);
    for (DBEdit* e : {DBEdRegRevezaX, DBEdRegRevezaY})
        e->setDataField(e->dataField());
    m_statusMostrado = fInteiroCampo(o, "Status", 0);
    m_linkUsado = false;
    if (!m_cbo)
        m_cbo = new clients::ControleCBO(MaskEdCod_CBO, LbNom_Ocup, LbPesqCBO, o,
                                         [this] {
                                             pEditaOcupacao();
                                             return Ocupacao();
                                         },
                                         this);
    m_cbo->pMostra();
    pAbreRiscos();
    CmbGFIP->setCurrentIndex(riskmaps::fItemGFIP(fInteiroCampo(o, "GFIP", 99)));
    pLinkFinalizar();
    m_local = fValorCampo(o, "ID_Local");
    m_ambiente = fValorCampo(o, "ID_Lotacao");
    m_cargo = fValorCampo(o, "ID_Cargo");
    PgcOcupacao->setCurrentWidget(TabShtRiscos);
}

void TFrmCadFunc_Lotacoes::pEditaOcupacao()
{
    if (!Ocupacao()->IsEditing())
        Ocupacao()->Edit();
}

void TFrmCadFunc_Lotacoes::pPeriodo()
{
    ClientDataSet* o = Ocupacao();
    if (o && o->Active())
        EdPeriodo->setText(fPeriodo(fDataCampo(o, "Dta_Inicio"), fDataCampo(o, "Dta_Final"), m_hoje));
}

void TFrmCadFunc_Lotacoes::pLinkFinalizar()
{
    const int status = fInteiroCampo(Ocupacao(), "Status", 0);
    pTextoLink(LbFinalizar, fLegendaFinalizacao(status));
    // A finalised occupation is not reactivated here.
    LbFinalizar->setEnabled(Tag(this) == 1 && status == 0 && !m_linkUsado);
}

// --- Site, environment and position ---------------------------------------------------------------------------

void TFrmCadFunc_Lotacoes::pCarregaLocais()
{
    const int cliente = fInteiroCampo(CdsAdmissao, "ID_Cliente", 0);
    pRetornaDataSetServer(
        CdsLocais,
        QStringLiteral("SELECT 0 AS ID_Local, P.Nome AS Nome_Estab, CA.ID_MapRisco, MR.ID_MedCoord FROM Pessoas P"
                       " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                       " LEFT JOIN Cli_MapRiscos MR ON MR.ID_MapRisco = CA.ID_MapRisco WHERE P.ID_Pessoa = %1"
                       " UNION ALL SELECT CL.ID_Lotacao, CL.Descricao, LS.ID_MapRisco, MR.ID_MedCoord"
                       " FROM Cli_Lotacoes CL LEFT JOIN Cli_LotaSub LS ON LS.ID_Lotacao = CL.ID_Lotacao"
                       " LEFT JOIN Cli_MapRiscos MR ON MR.ID_MapRisco = LS.ID_MapRisco"
                       " WHERE CL.ID_Cliente = %1 AND CL.Status = 0 AND CL.Tipo_Lotacao = 1 ORDER BY 2")
            .arg(cliente));
}

void TFrmCadFunc_Lotacoes::pEsvaziaAmbientes()
{
    pRetornaDataSetServer(CdsAmbientes, QStringLiteral("SELECT -1 AS ID_Lotacao, '' AS Descricao, '' AS codAmb"));
}

void TFrmCadFunc_Lotacoes::pEsvaziaCargos()
{
    pRetornaDataSetServer(CdsCargos, QStringLiteral("SELECT -1 AS ID_Cargo, '' AS Descricao, '' AS Cod_Cargo,"
                                                    " 0 AS Tipo_Jornada, 0 AS RegRevezaX, 0 AS RegRevezaY,"
                                                    " 0 AS ChkList1EPI, 0 AS ChkList2EPI, 0 AS ChkList3EPI,"
                                                    " 0 AS ChkList4EPI, 0 AS ChkList5EPI, 99 AS GFIP"));
}

void TFrmCadFunc_Lotacoes::pCarregaAmbientes()
{
    ClientDataSet* o = Ocupacao();
    if (fValorCampo(o, "ID_Local").isNull())
        return;
    const int mapa = fMapaListas();
    if (mapa > 0) {
        pRetornaDataSetServer(
            CdsAmbientes,
            QStringLiteral("SELECT CL.ID_Lotacao, CL.Descricao || ' (' || COALESCE(CL.codAmb, '') || ')' AS Descricao,"
                           " CL.codAmb FROM Cli_MRLotacoes ML INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = ML.ID_Lotacao"
                           " WHERE ML.ID_MapRisco = %1 AND ML.Status < 2 AND CL.Status = 0"
                           " AND (CL.Tipo_Lotacao = 2 OR CL.Cod_Setor = 'AmbTrab') ORDER BY CL.Descricao")
                .arg(mapa));
    } else {
        pRetornaDataSetServer(
            CdsAmbientes,
            QStringLiteral("SELECT ID_Lotacao, Descricao || ' (' || COALESCE(codAmb, '') || ')' AS Descricao, codAmb"
                           " FROM Cli_Lotacoes WHERE ID_Cliente = %1 AND Tipo_Lotacao = 2 AND Status = 0"
                           " AND COALESCE(ID_Estabelecimento, 0) = %2 ORDER BY Descricao")
                .arg(fInteiroCampo(CdsAdmissao, "ID_Cliente", 0))
                .arg(fInteiroCampo(o, "ID_Local", 0)));
    }
}

void TFrmCadFunc_Lotacoes::pCarregaCargos()
{
    ClientDataSet* o = Ocupacao();
    if (fValorCampo(o, "ID_Lotacao").isNull())
        return;
    const int mapa = fMapaListas();
    if (mapa > 0) {
        pRetornaDataSetServer(
            CdsCargos,
            QStringLiteral("SELECT C.ID_Cargo, C.Descricao || ' (' || COALESCE(C.Cod_Cargo, '') || ')' AS Descricao,"
                           " C.Cod_Cargo, MC.Tipo_Jornada, MC.RegRevezaX, MC.RegRevezaY, MC.ChkList1EPI, MC.ChkList2EPI,"
                           " MC.ChkList3EPI, MC.ChkList4EPI, MC.ChkList5EPI, MC.GFIP FROM Cli_MRCargos MC"
                           " INNER JOIN Cli_Cargos C ON C.ID_Cargo = MC.ID_Cargo WHERE MC.ID_MapRisco = %1"
                           " AND MC.ID_Lotacao = %2 AND MC.Status < 2 AND C.Status = 0 ORDER BY C.Descricao")
                .arg(mapa)
                .arg(fInteiroCampo(o, "ID_Lotacao", 0)));
    } else {
        pRetornaDataSetServer(
            CdsCargos,
            QStringLiteral("SELECT ID_Cargo, Descricao || ' (' || COALESCE(Cod_Cargo, '') || ')' AS Descricao, Cod_Cargo,"
                           " 0 AS Tipo_Jornada, 0 AS RegRevezaX, 0 AS RegRevezaY, 0 AS ChkList1EPI, 0 AS ChkList2EPI,"
                           " 0 AS ChkList3EPI, 0 AS ChkList4EPI, 0 AS ChkList5EPI, 99 AS GFIP FROM Cli_Cargos"
                           " WHERE ID_Cliente = %1 AND Status = 0 ORDER BY Descricao")
                .arg(fInteiroCampo(CdsAdmissao, "ID_Cliente", 0)));
    }
}

void TFrmCadFunc_Lotacoes::pLocalEscolhido()
{
    ClientDataSet* o = Ocupacao();
    const QVariant local = fValorCampo(o, "ID_Local");
    if (!o->IsEditing() || local == m_local)
        return;
    m_local = local;
    m_ambiente = m_cargo = QVariant();
    for (const char* c : {"ID_MapRisco", "ID_Lotacao", "ID_Cargo"})
        o->FieldByName(QString::fromLatin1(c))->Clear();
    m_mapaLocal = 0;
    if (CdsLocais->Locate(QStringLiteral("ID_Local"), local)) {
        m_mapaLocal = fInteiroCampo(CdsLocais, "ID_MapRisco", 0);
        // A client with contract follows the site's risk map and its physician.
        if (fInteiroCampo(DM1->CdsCli_Cfg, "Atendimento", 0) == 0) {
            const int medico = fInteiroCampo(CdsLocais, "ID_MedCoord", 0);
            if (m_mapaLocal > 0)
                o->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(m_mapaLocal);
            if (medico > 0)
                o->FieldByName(QStringLiteral("ID_MedCoord"))->SetAsInteger(medico);
        }
    }
    pEsvaziaAmbientes();
    pEsvaziaCargos();
}

void TFrmCadFunc_Lotacoes::pAmbienteEscolhido()
{
    ClientDataSet* o = Ocupacao();
    const QVariant ambiente = fValorCampo(o, "ID_Lotacao");
    if (!o->IsEditing() || ambiente == m_ambiente)
        return;
    m_ambiente = ambiente;
    m_cargo = QVariant();
    o->FieldByName(QStringLiteral("ID_Cargo"))->Clear();
    pEsvaziaCargos();
}

void TFrmCadFunc_Lotacoes::pCargoEscolhido()
{
    ClientDataSet* o = Ocupacao();
    const QVariant cargo = fValorCampo(o, "ID_Cargo");
    if (!o->IsEditing() || cargo == m_cargo)
        return;
    m_cargo = cargo;
    for (const char* c : {"ID_CBO", "RegRevezaX", "RegRevezaY"})
        o->FieldByName(QString::fromLatin1(c))->Clear();
    // The position's exposure code, check list and rotation.
    if (CdsCargos->Locate(QStringLiteral("ID_Cargo"), cargo)) {
        o->FieldByName(QStringLiteral("GFIP"))->SetAsInteger(fInteiroCampo(CdsCargos, "GFIP", 99));
        for (const char* c : kChkList)
            o->FieldByName(QString::fromLatin1(c))->SetAsInteger(fInteiroCampo(CdsCargos, c, 0));
        if (fInteiroCampo(CdsCargos, "Tipo_Jornada", 0) == 1) {
            for (const char* c : {"RegRevezaX", "RegRevezaY"})
                o->FieldByName(QString::fromLatin1(c))->SetValue(fValorCampo(CdsCargos, c));
        }
    }
    CmbGFIP->setCurrentIndex(riskmaps::fItemGFIP(fInteiroCampo(o, "GFIP", 99)));
    // The texts of the position in the map, or none.
    QString ativ, met, obs;
    const int mapa = fMapaListas();
    if (!cargo.isNull() && mapa > 0) {
        ClientDataSet* tmp = DM1->CdsTmp;
        const auto fecha = qScopeGuard([tmp] { pFechaCDSTmp(tmp); });
        pRetornaDataSetServer(
            tmp, QStringLiteral("SELECT MC.ID_CBO, MA.metErg, MA.obsRegAmb, MA.Ativ_Lev FROM Cli_MRCargos MC"
                                " LEFT JOIN Cli_MRCargosAd MA ON MA.ID_MapRisco = MC.ID_MapRisco"
                                " AND MA.ID_Lotacao = MC.ID_Lotacao AND MA.ID_Cargo = MC.ID_Cargo"
                                " WHERE MC.ID_MapRisco = %1 AND MC.ID_Lotacao = %2 AND MC.ID_Cargo = %3")
                     .arg(mapa)
                     .arg(fInteiroCampo(o, "ID_Lotacao", 0))
                     .arg(cargo.toInt()));
        if (!tmp->IsEmpty()) {
            if (fInteiroCampo(tmp, "ID_CBO", 0) > 0)
                o->FieldByName(QStringLiteral("ID_CBO"))->SetAsInteger(fInteiroCampo(tmp, "ID_CBO", 0));
            ativ = fValorCampo(tmp, "Ativ_Lev").toString();
            met = fValorCampo(tmp, "metErg").toString();
            obs = fValorCampo(tmp, "obsRegAmb").toString();
        }
    }
    m_cbo->pMostra();
    pAbreAd();
    CdsFunc_LotacoesAd->Edit();
    CdsFunc_LotacoesAd->FieldByName(QStringLiteral("Ativ_Lev"))->SetAsString(ativ);
    CdsFunc_LotacoesAd->FieldByName(QStringLiteral("metErg"))->SetAsString(met);
    CdsFunc_LotacoesAd->FieldByName(QStringLiteral("obsRegAmb"))->SetAsString(obs);
}

void TFrmCadFunc_Lotacoes::CmbGFIPChange(int iItem)
{
    pEditaOcupacao();
    Ocupacao()->FieldByName(QStringLiteral("GFIP"))->SetAsInteger(riskmaps::fGFIPDoItem(iItem));
}

void TFrmCadFunc_Lotacoes::LbCopiarClick()
{
    const QString codigo = MaskEdCod_CBO->text().remove(QRegularExpression(QStringLiteral("\\D")));
    if (codigo.isEmpty())
        MsgBoxAbort(QStringLiteral("Preencha o código do CBO que deseja copiar."));
    const QString texto = fExisteServer(QStringLiteral("SELECT Descr_Familia FROM CBO_Familia WHERE Cod_Familia = '%1'")
                                            .arg(codigo.left(4)),
                                        QStringLiteral("Descr_Familia"), QString());
    if (texto.isEmpty())
        return;
    pAbreAd();
    CdsFunc_LotacoesAd->Edit();
    CdsFunc_LotacoesAd->FieldByName(QStringLiteral("Ativ_Lev"))->SetAsString(texto);
}

// --- Sub-lists -------------------------------------------------------------------------------------------------

void TFrmCadFunc_Lotacoes::pAbreAd()
{
    if (!CdsFunc_LotacoesAd->Active()) {
        const int id = fIDOcupacao();
        pAbreComParametros(CdsFunc_LotacoesAd, {id > 0 ? id : -1});
    }
}

void TFrmCadFunc_Lotacoes::pAbreRiscos()
{
    const int id = fIDOcupacao();
    pAbreComParametros(CdsFunc_LotaRiscos, {id > 0 ? id : -1});
    GridRiscos->SetColumns({QStringLiteral("Tipo_Risco"), QStringLiteral("Dsc_Risco"), QStringLiteral("Dsc_Agente"),
                            QStringLiteral("Dta_Inicio"), QStringLiteral("Dta_Final")},
                           {QStringLiteral("Tipo"), QStringLiteral("Risco"), QStringLiteral("Agente"),
                            QStringLiteral("Data Inicio"), QStringLiteral("Data Final")});
    pHabListas();
}

void TFrmCadFunc_Lotacoes::pAbreAtividades()
{
    if (CdsFunc_LotaAtivPI->Active())
        return;
    const int id = fIDOcupacao();
    pAbreComParametros(CdsFunc_LotaAtivPI, {id > 0 ? id : -1});
    GridAtivPI->SetColumns({QStringLiteral("codAtiv"), QStringLiteral("Dsc_AtivPericInsal")},
                           {QStringLiteral("Código"), QStringLiteral("Descrição")});
}

void TFrmCadFunc_Lotacoes::pAbreResponsaveis()
{
    if (!m_responsaveisVistos) {
        m_responsaveisVistos = true;
        ClientDataSet* o = Ocupacao();
        const auto atual = [o](const char* campo) {
            const int id = fInteiroCampo(o, campo, 0);
            return QString::number(id > 0 ? id : -1);
        };
        pRetornaDataSetServer(CdsMedicos, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P"
                                                         " WHERE P.ID_Pessoa = ")
                                              + atual("ID_MedCoord"));
        pRetornaDataSetServer(CdsRepresentantes, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome FROM Pessoas P"
                                                                " WHERE P.ID_Pessoa = ")
                                                     + atual("ID_ReprLegal"));
    }
    if (!CdsFunc_LotaResp->Active()) {
        const int id = fIDOcupacao();
        pAbreComParametros(CdsFunc_LotaResp, {id > 0 ? id : -1});
        GridResponsaveis->SetColumns({QStringLiteral("ID_Responsavel"), QStringLiteral("Nome_Responsavel")},
                                     {QStringLiteral("ID"), QStringLiteral("Nome")});
    }
}

void TFrmCadFunc_Lotacoes::pHabListas()
{
    const bool riscos = CdsFunc_LotaRiscos->Active() && !CdsFunc_LotaRiscos->IsEmpty();
    BtnEdRisco->setEnabled(riscos);
    BtnExRisco->setEnabled(BtnInRisco->isEnabled() && riscos);
    const bool ativ = CdsFunc_LotaAtivPI->Active() && !CdsFunc_LotaAtivPI->IsEmpty();
    BtnExAtivPI->setEnabled(BtnInAtivPI->isEnabled() && ativ);
    BtnExResponsavel->setEnabled(CdsFunc_LotaResp->Active() && !CdsFunc_LotaResp->IsEmpty());
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    BtnInS2240->setEnabled(m_s2240Aberto && ev->Active());
    BtnEdS2240->setEnabled(BtnInS2240->isEnabled() && !ev->IsEmpty());
}

void TFrmCadFunc_Lotacoes::pEntraPagina()
{
    QWidget* p = PgcOcupacao->currentWidget();
    if (p == TabShtAtividade || p == TabShtObservacoes)
        pAbreAd();
    else if (p == TabShtAtivPI)
        pAbreAtividades();
    else if (p == TabShtResponsaveis)
        pAbreResponsaveis();
    else if (p == TabShtS2240)
        pAbreEventos();
    pHabListas();
}

// Risk factors from the risk picker: each agent once, starting with the
// occupation, origin 3 and the picker's unit, colour and tolerance limit.
void TFrmCadFunc_Lotacoes::BtnInRiscoClick()
{
    pSalvaAntes();
    pPermissaoEdicao();
    const auto fim = qScopeGuard([this] { pHabListas(); });
    TFrmCadIncluirRiscos seletor(this);
    SetHint(seletor.LbRiscos, QStringLiteral("na Ocupação"));
    if (ShowModal(&seletor) != mrOk)
        return;
    CursorEspera espera;
    ClientDataSet* sel = seletor.CdsRis_Selecionados;
    ClientDataSet* lista = CdsFunc_LotaRiscos;
    const QDate inicio = fDataCampo(Ocupacao(), "Dta_Inicio");
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const QVariant agente = fValorCampo(sel, "ID_Agente");
        if (lista->Locate(QStringLiteral("ID_Agente"), agente))
            continue;
        lista->Append();
        lista->FieldByName(QStringLiteral("ID_OcupRisco"))
            ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_OcupRisco")));
        for (const char* c : {"ID_Risco", "codFatRisR", "Dsc_Risco", "ID_Agente", "codFatRisA", "Dsc_Agente",
                              "Tipo_Risco", "S2240", "PPP", "ID_UniMedida", "CorRisco", "Limite_Tolerancia"}) {
            const Field* de = sel->FindField(QString::fromLatin1(c));
            if (de && !de->IsNull())
                lista->FieldByName(QString::fromLatin1(c))->SetValue(de->Value());
        }
        if (inicio.isValid())
            lista->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(inicio);
        for (const auto& [campo, v] : fPadroesRiscoOcupacao())
            lista->FieldByName(campo)->SetValue(v);
        lista->Post();
    }
    sel->Close();
    if (lista->ChangeCount() > 0)
        pAplicaJuntos({lista});
}

void TFrmCadFunc_Lotacoes::BtnEdRiscoClick()
{
    pSalvaAntes();
    if (!CdsFunc_LotaRiscos->Active() || CdsFunc_LotaRiscos->IsEmpty())
        return;
    const auto fim = qScopeGuard([this] { pHabListas(); });
    TFrmCadFunc_LotaRiscos risco(this);
    risco.CdsOcupacao = Ocupacao();
    risco.iID_Cliente = fInteiroCampo(CdsAdmissao, "ID_Cliente", 0);
    risco.DsLinha->SetDataSet(CdsFunc_LotaRiscos);
    ShowModal(&risco);
}

void TFrmCadFunc_Lotacoes::BtnExRiscoClick()
{
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabListas(); });
    if (!CdsFunc_LotaRiscos->Active() || CdsFunc_LotaRiscos->IsEmpty())
        return;
    pExcluiSelecionados(CdsFunc_LotaRiscos, GridRiscos, true);
}

void TFrmCadFunc_Lotacoes::BtnInAtivPIClick()
{
    pSalvaAntes();
    pAbreAtividades();
    ClientDataSet* busca = DM1->CdsAtivPericInsal;
    ClientDataSet* escolhidas = DM1->CdsTmp;
    const auto fim = qScopeGuard([this, busca, escolhidas] {
        busca->Close();
        pFechaCDSTmp(escolhidas);
        pHabListas();
    });
    if (fPesquisar(141, busca, {}, QStringLiteral("Código"),
                   QStringLiteral("Tabela 28 - Atividades Periculosas, Insalubres e/ou Especiais"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* lista = CdsFunc_LotaAtivPI;
    for (escolhidas->First(); !escolhidas->Eof(); escolhidas->Next()) {
        const QVariant id = fValorCampo(escolhidas, "ID_AtivPericInsal");
        if (lista->Locate(QStringLiteral("ID_AtivPericInsal"), id))
            continue;
        lista->Append();
        lista->FieldByName(QStringLiteral("ID_AtivPericInsal"))->SetValue(id);
        lista->FieldByName(QStringLiteral("Dsc_AtivPericInsal"))->SetValue(fValorCampo(escolhidas, "Descricao_Abrev"));
        lista->FieldByName(QStringLiteral("codAtiv"))->SetValue(fValorCampo(escolhidas, "codAtiv"));
        lista->Post();
    }
    pAplicaJuntos({lista});
}

void TFrmCadFunc_Lotacoes::BtnExAtivPIClick()
{
    const auto fim = qScopeGuard([this] { pHabListas(); });
    pExcluiSelecionados(CdsFunc_LotaAtivPI, GridAtivPI, false);
}

void TFrmCadFunc_Lotacoes::BtnInResponsavelClick()
{
    pSalvaAntes();
    pAbreResponsaveis();
    ClientDataSet* profissionais = DM1->CdsProfissionais;
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const auto fim = qScopeGuard([this, profissionais, escolhidos] {
        pFechaCDSTmp(escolhidos);
        profissionais->Close();
        pHabListas();
    });
    if (fPesquisar(117, profissionais, FiltroPesquisa{QStringLiteral("PPRAProprio")}, QStringLiteral("Nome"),
                   QStringLiteral("Profissionais"), 0, 1, 0)
        != mrOk)
        return;
    ClientDataSet* r = CdsFunc_LotaResp;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const int id = fInteiroCampo(escolhidos, "ID_Pessoa");
        if (id <= 0 || r->Locate(QStringLiteral("ID_Responsavel"), id))
            continue;
        r->Append();
        r->FieldByName(QStringLiteral("ID_Responsavel"))->SetAsInteger(id);
        r->FieldByName(QStringLiteral("Nome_Responsavel"))->SetValue(fValorCampo(escolhidos, "Nome"));
        r->FieldByName(QStringLiteral("tpResp"))->SetAsInteger(1);
        r->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        r->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        r->Post();
    }
    pAplicaJuntos({r});
}

void TFrmCadFunc_Lotacoes::BtnExResponsavelClick()
{
    const auto fim = qScopeGuard([this] { pHabListas(); });
    pExcluiSelecionados(CdsFunc_LotaResp, GridResponsaveis, true);
}

void TFrmCadFunc_Lotacoes::BtnCheckListClick()
{
    pSalvaAntes();
    TFrmCadCli_MRCheckListEPI lista(this);
    lista.DsCheckListEPI->SetDataSet(Ocupacao());
    // Its answers change only with both edit rights.
    lista.DsCheckListEPI->SetAutoEdit(fPermissao(1, 160, 0, nivModulo, opAlterar, false, false)
                                      && fPermissao(1, 160, 1, nivRecurso, opAlterar, false, false));
    ShowModal(&lista);
}

// --- Finalisation and main occupation --------------------------------------------------------------------------

void TFrmCadFunc_Lotacoes::LbFinalizarClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente finalizar a Ocupação?")))
        return;
    ClientDataSet* o = Ocupacao();
    const MudancaStatus m = fAlternaStatus(0, fDataCampo(o, "Dta_Final"), QDate::currentDate());
    pEditaOcupacao();
    o->FieldByName(QStringLiteral("Status"))->SetAsInteger(m.status);
    o->FieldByName(QStringLiteral("Dta_Final"))->SetValue(m.data);
    m_linkUsado = true;
    pLinkFinalizar();
    DtpDta_Final->setEnabled(true);
    DtpDta_Final->setFocus();
}

void TFrmCadFunc_Lotacoes::BtnLotacaoPrincipalClick()
{
    if (fIDOcupacao() <= 0)
        return;
    if (fLiberacaoOutroUsuario() <= 0)
        return;
    if (!Confirma(QStringLiteral("Deseja realmente definir esta lotação como principal?")))
        return;
    pPrincipal();
    pAplicaJuntos({CdsAdmissao});
    BtnLotacaoPrincipal->setEnabled(false);
}

void TFrmCadFunc_Lotacoes::pPrincipal()
{
    if (!CdsAdmissao->IsEditing())
        CdsAdmissao->Edit();
    CdsAdmissao->FieldByName(QStringLiteral("ID_Ocupacao"))->SetAsInteger(fIDOcupacao());
    CdsAdmissao->Post();
    if (AbaOcupacao)
        SetTag(AbaOcupacao, 1);
}

// --- Saving ----------------------------------------------------------------------------------------------------

// Saves the occupation with its sub-lists in one transaction: the first save
// with "I" (and the admission when the occupation becomes its main one), a
// finalisation with "F".
void TFrmCadFunc_Lotacoes::pSalva()
{
    const auto limpa = qScopeGuard([this] { m_comando.clear(); });
    ClientDataSet* o = Ocupacao();
    QStringList linhas = fCamposObrigatoriosVazios(o);
    linhas += fLinhasDatasOcupacao(fDataCampo(o, "Dta_Inicio"), fDataCampo(o, "Dta_Final"),
                                   fDataCampo(CdsAdmissao, "Dta_Admissao"), fDataCampo(CdsAdmissao, "Dta_Demissao"));
    pMsgCamposObrigatorios(linhas);
    const bool nova = Tag(this) == 0;
    const int status = fInteiroCampo(o, "Status", 0);
    const int cliente = fInteiroCampo(CdsAdmissao, "ID_Cliente", 0);
    const int funcionario = fInteiroCampo(CdsAdmissao, "ID_Funcionario", 0);
    ValoresOcupacao v;
    v.empresa = fInteiroCampo(DM1->CdsCli_Cfg, "ID_Empresa", 0);
    v.cliente = cliente;
    v.local = fInteiroCampo(o, "ID_Local", 0);
    v.funcionario = funcionario;
    v.mapa = fMapa();
    v.lotacao = fInteiroCampo(o, "ID_Lotacao", 0);
    v.cargo = fInteiroCampo(o, "ID_Cargo", 0);
    v.usuario = fIDUsuarioLogado();
    bool principal = false;
    if (nova) {
        const bool afastado =
            fExisteServer(QStringLiteral("SELECT Afastado FROM Cli_Funcionarios WHERE ID_Cliente = %1"
                                         " AND ID_Funcionario = %2")
                              .arg(cliente)
                              .arg(funcionario),
                          QStringLiteral("Afastado"), QString())
            == QLatin1String("0");
        const int aberta =
            fExisteServer(QStringLiteral("SELECT FL.ID_Ocupacao FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FA"
                                         " ON FA.ID_Admissao = FL.ID_Admissao WHERE FA.ID_Cliente = %1"
                                         " AND FA.ID_Funcionario = %2 AND FL.ID_Admissao = %3 AND FL.ID_Local = %4"
                                         " AND FL.Status = 0 AND FL.ID_Ocupacao <> %5")
                              .arg(cliente)
                              .arg(funcionario)
                              .arg(fInteiroCampo(CdsAdmissao, "ID_Admissao", 0))
                              .arg(v.local)
                              .arg(fIDOcupacao()),
                          QStringLiteral("ID_Ocupacao"), QString())
                .toInt();
        const int atendimento =
            fExisteServer(QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = %1"
                                         " AND ID_Funcionario = %2 AND ID_Local = %3 AND Status = 0")
                              .arg(cliente)
                              .arg(funcionario)
                              .arg(v.local),
                          QStringLiteral("ID_Atendimento"), QString())
                .toInt();
        const QString recusa = fRecusaNovaOcupacao(afastado, atendimento, aberta);
        if (!recusa.isEmpty())
            MsgBoxAbort(recusa);
        pEditaOcupacao();
        if (fIDOcupacao() <= 0)
            o->FieldByName(QStringLiteral("ID_Ocupacao"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Ocupacao")));
        o->FieldByName(QStringLiteral("Nome_Estab"))->SetAsString(DBLkpCmbLocal->currentText());
        o->FieldByName(QStringLiteral("Dsc_Amb"))->SetAsString(DBLkpCmbAmbiente->currentText());
        o->FieldByName(QStringLiteral("Dsc_Cargo"))->SetAsString(DBLkpCmbCargo->currentText());
        // The sub-lists' rows take the new id.
        const int id = fIDOcupacao();
        for (ClientDataSet* ds : fSubListas()) {
            if (!ds->Active())
                continue;
            if (ds->IsEditing())
                ds->Post();
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (fInteiroCampo(ds, "ID_Ocupacao", 0) != id) {
                    ds->Edit();
                    ds->FieldByName(QStringLiteral("ID_Ocupacao"))->SetAsInteger(id);
                    ds->Post();
                }
            }
        }
        v.ocupacao = id;
        v.data = fDataCampo(o, "Dta_Inicio");
        m_comando = fComandoInicioOcupacao(v);
        principal = fInteiroCampo(CdsAdmissao, "ID_Ocupacao", 0) < 1
                    || Confirma(QStringLiteral("Deseja definir esta Nova Ocupação como principal?"));
    } else if (status != m_statusMostrado && m_statusMostrado == 0) {
        const QString erro = fErroFinalizacao(fDataCampo(o, "Dta_Inicio"), fDataCampo(o, "Dta_Final"));
        if (!erro.isEmpty()) {
            DtpDta_Final->setEnabled(true);
            DtpDta_Final->setFocus();
            MsgBoxAbort(erro);
        }
        v.ocupacao = fIDOcupacao();
        v.data = fDataCampo(o, "Dta_Final");
        m_comando = fComandoFinalOcupacao(v);
    }
    QList<ClientDataSet*> juntos{o};
    juntos += fSubListas();
    if (principal) {
        pPrincipal();
        juntos << CdsAdmissao;
    }
    try {
        pAplicaComComando(juntos, m_comando);
    } catch (...) {
        // The admission keeps its main occupation when nothing was stored.
        if (principal && CdsAdmissao->ChangeCount() > 0)
            CdsAdmissao->CancelUpdates();
        throw;
    }
    const bool comando = !m_comando.isEmpty();
    m_statusMostrado = status;
    if (nova) {
        SetTag(this, 1);
        PgcOcupacao->setTabVisible(PgcOcupacao->indexOf(TabShtResponsaveis), true);
        // The sub-lists opened without the id follow the new one.
        const int id = fIDOcupacao();
        for (ClientDataSet* ds : fSubListas()) {
            if (ds->Active())
                pAbreComParametros(ds, {id});
        }
        if (AbaOcupacao)
            SetTag(AbaOcupacao, 1);
    }
    if (comando) {
        pAbreRiscos();
        if (AbaOcupacao)
            SetTag(AbaOcupacao, 1);
    }
    BtnLotacaoPrincipal->setEnabled(fLotacaoPrincipalHabilitada(
        fIDOcupacao(), fInteiroCampo(DM1->CdsCli_Cfg, "Atendimento", 0), fInteiroCampo(CdsAdmissao, "ID_Ocupacao", 0)));
    pLinkFinalizar();
    pS2240();
}

void TFrmCadFunc_Lotacoes::pSalvaAntes()
{
    bool mudou = fPendente(Ocupacao());
    for (ClientDataSet* ds : fSubListas())
        mudou = mudou || fPendente(ds);
    if (!mudou)
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pSalva();
}

void TFrmCadFunc_Lotacoes::BtnOkClick()
{
    pSalva();
    done(mrOk);
}

// --- S-2240 ------------------------------------------------------------------------------------------------------

void TFrmCadFunc_Lotacoes::pS2240()
{
    const bool visivel = fAbaS2240Visivel(Tag(this) == 1, m_s2240Aberto, fInteiroCampo(Ocupacao(), "S2240", 0));
    PgcOcupacao->setTabVisible(PgcOcupacao->indexOf(TabShtS2240), visivel);
}

void TFrmCadFunc_Lotacoes::pAbreEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const bool carregada = ev->Active() && !ev->params().isEmpty()
                           && ev->ParamByName(QStringLiteral("codEvento")).value.toInt() == 2240
                           && ev->ParamByName(QStringLiteral("ID_Registro")).value.toInt() == fIDOcupacao();
    if (!carregada) {
        ev->Close();
        if (ev->params().isEmpty())
            ev->FetchParams();
        ev->ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
        ev->ParamByName(QStringLiteral("ID_RegFilho")).value = 0;
        ev->ParamByName(QStringLiteral("codEvento")).value = 2240;
        ev->ParamByName(QStringLiteral("ID_Registro")).value = fIDOcupacao();
        ev->Open();
    }
    GridS2240->SetColumns({QStringLiteral("ID_EveSocial"), QStringLiteral("Dsc_tpOperacao"), QStringLiteral("Dsc_Status"),
                           QStringLiteral("nrRecibo"), QStringLiteral("Dta_Cad")},
                          {QStringLiteral("ID"), QStringLiteral("Operação"), QStringLiteral("Status"),
                           QStringLiteral("Recibo"), QStringLiteral("Cadastro")});
    pHabListas();
}

void TFrmCadFunc_Lotacoes::pEvento(bool bIncluir)
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const auto fim = qScopeGuard([this, ev] {
        ev->SetTag(0);
        pHabListas();
    });
    ClientDataSet* o = Ocupacao();
    if (bIncluir) {
        ev->SetTag(1);
        ev->Append();
        ev->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(fInteiroCampo(DM1->CdsCli_Cfg, "ID_Empresa", 0));
        ev->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(fInteiroCampo(CdsAdmissao, "ID_Cliente", 0));
        ev->FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(fInteiroCampo(o, "ID_Local", 0));
        ev->FieldByName(QStringLiteral("ID_Funcionario"))->SetAsInteger(fInteiroCampo(CdsAdmissao, "ID_Funcionario", 0));
        ev->FieldByName(QStringLiteral("ID_Registro"))->SetAsInteger(fIDOcupacao());
        ev->FieldByName(QStringLiteral("codEvento"))->SetAsInteger(2240);
    } else {
        ev->SetTag(0);
    }
    TFrmeSocial_Eventos editor(this);
    SetTag(editor.LbID, fInteiroCampo(o, "ID_EvS2240", 0));
    if (ShowModal(&editor) != mrOk || ev->Tag() < 1)
        return;
    pEditaOcupacao();
    o->FieldByName(QStringLiteral("ID_EvS2240"))->SetAsInteger(fInteiroCampo(ev, "ID_EveSocial", 0));
    o->FieldByName(QStringLiteral("tpOperacaoS2240"))->SetValue(fValorCampo(ev, "tpOperacao"));
    o->FieldByName(QStringLiteral("SituacaoS2240"))->SetValue(fValorCampo(ev, "Situacao"));
    o->FieldByName(QStringLiteral("StatusS2240"))->SetValue(fValorCampo(ev, "Status"));
    pAplicaComComando({o}, QString());
}

// --- Closing -----------------------------------------------------------------------------------------------------

bool TFrmCadFunc_Lotacoes::FormCloseQuery()
{
    if (result() == mrOk)
        return true;
    for (ClientDataSet* ds : {Ocupacao(), CdsFunc_LotaAtivPI, CdsFunc_LotaResp, CdsFunc_LotacoesAd}) {
        if (fPendente(ds))
            return fVerificaAlteracoes(ds, false);
    }
    return true;
}

void TFrmCadFunc_Lotacoes::FormClose()
{
    ClientDataSet* o = Ocupacao();
    if (o->IsEditing())
        o->Cancel();
    if (o->ChangeCount() > 0)
        o->CancelUpdates();
    for (const char* c : {"ID_Local", "ID_Lotacao", "ID_Cargo", "Dta_Inicio", "S2240"})
        o->FieldByName(QString::fromLatin1(c))->SetRequired(false);
    pSemFormatoJornada(o);
    for (ClientDataSet* ds : {CdsFunc_LotacoesAd, CdsFunc_LotaAtivPI, CdsFunc_LotaResp, CdsFunc_LotaRiscos})
        pDescartaFecha(ds);
    for (ClientDataSet* ds : {CdsLocais, CdsAmbientes, CdsCargos, CdsMedicos, CdsRepresentantes})
        ds->Close();
    DM1->CdseSocial_Eventos->Close();
}

} // namespace vemo

#include "moc_UCadFunc_Lotacoes.cpp"
