/*
 * Builds and runs the dialog for one environment row of a risk map: general data, photos, control
 * measures, medical recommendations and S-1060 events. Widgets are bound through DsLinha to the
 * environment row and through DsAd to its extra row in CdsAd, while the constructor leaves them
 * empty until FormShow opens CdsAd and works out what may be edited. The measures and events pages
 * load on their first visit, in pEntraPagina. Both rows are sent to the server together by pSalva,
 * and pEvento has to save before it hands over to the event editor. The dialog relies on the
 * elaboration editor (m_editor) for mode, permissions and survey.
 */
#include "UCadCli_MRLotacoes.h"

#include "UCadCli_MapRiscos.h"
#include "UMRLotacoesRegras.h"
#include "UMRPPRARegras.h"
#include "UMapaRiscosRegras.h"
#include "UMapaServidor.h"

#include "core/UManutencao.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UModulos.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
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

using namespace riskmaps;

namespace {

// Makes the edit read-only and takes it out of the focus chain, so Tab skips it. It returns the
// same pointer, which lets pMontaGeral wrap the creation of a field in this call.
DBEdit* fLeituraAmbiente(DBEdit* e)
{
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// In these configuration columns the text "0" is what counts as yes; another value such as "1"
// gives false. A null or closed dataset and a missing column also give false, so callers need no
// checks of their own.
bool fSimAmbiente(ClientDataSet* ds, const char* campo)
{
    const Field* f = ds && ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && f->AsString() == QLatin1String("0");
}

} // namespace

// Creates the pages in tab order, with the base class supplying the photo and measure pages and
// the footer buttons. No row is read here: the caption starts in PPRA mode with an empty place and
// is replaced in FormShow, once the mode is known.
TFrmCadCli_MRLotacoes::TFrmCadCli_MRLotacoes(QWidget* parent)
    : TFrmEstruturaMapa("FrmCadCli_MRLotacoes", "Cli_MRLotacoesAd", parent)
{
    SetCaption(fTituloEditor(kModoPPRA, QString()));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Pgc, 1);
    pMontaGeral();
    fPaginaFotos(QStringLiteral("Fotos do Ambiente"));
    fPaginaMedidas();

    TbsRecomendacoes = MakeNamed<QWidget>(Pgc, "TbsRecomendacoes");
    auto* vr = new QVBoxLayout(TbsRecomendacoes);
    auto* hr = new QHBoxLayout;
    hr->addWidget(MakeLabel(TbsRecomendacoes, "LbRec_PCMSO", QStringLiteral("Recomendações Médicas")));
    hr->addStretch(1);
    LbPesqRec_PCMSO = fLinkMapa(TbsRecomendacoes, "LbPesqRec_PCMSO", QStringLiteral("Pesquisar"));
    hr->addWidget(LbPesqRec_PCMSO);
    vr->addLayout(hr);
    DBMemoRec_PCMSO = MakeNamed<DBMemo>(TbsRecomendacoes, "DBMemoRec_PCMSO");
    DBMemoRec_PCMSO->setDataSource(DsAd);
    DBMemoRec_PCMSO->setDataField(QStringLiteral("Rec_PCMSO"));
    vr->addWidget(DBMemoRec_PCMSO, 1);
    Pgc->addTab(TbsRecomendacoes, QStringLiteral("Recomendações Médicas"));
    // The slots in this window run inside Guard, so an error or abort raised by a handler is dealt
    // with there instead of passing through Qt's signal delivery.
    connect(LbPesqRec_PCMSO, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqRec_PCMSOClick(); }); });

    TbsS1060 = MakeNamed<QWidget>(Pgc, "TbsS1060");
    auto* ve = new QVBoxLayout(TbsS1060);
    DBGrideSocial_Eventos = MakeNamed<DBGrid>(TbsS1060, "DBGrideSocial_Eventos");
    // The grid shows the event dataset of the shared data module, not one owned by this window.
    // That is why pEntraPagina sets its parameters before opening it and FormClose closes it.
    DBGrideSocial_Eventos->setDataSource(new DataSource(DM1->CdseSocial_Eventos, this));
    DBGrideSocial_Eventos->SetReadOnly(true);
    DBGrideSocial_Eventos->SetColumns({QStringLiteral("ID_EveSocial"), QStringLiteral("Dsc_tpOperacao"),
                                       QStringLiteral("Dsc_Status"), QStringLiteral("nrRecibo"), QStringLiteral("Dta_Cad"),
                                       QStringLiteral("Usu_Cad")},
                                      {QStringLiteral("ID"), QStringLiteral("Operação"), QStringLiteral("Status"),
                                       QStringLiteral("Recibo"), QStringLiteral("Data"), QStringLiteral("Usuário")});
    ve->addWidget(DBGrideSocial_Eventos, 1);
    auto* he = new QHBoxLayout;
    he->addStretch(1);
    BtnEdeSocial_Eventos = MakeButton(TbsS1060, "BtnEdeSocial_Eventos", QStringLiteral("&Editar"));
    BtnIneSocial_Eventos = MakeButton(TbsS1060, "BtnIneSocial_Eventos", QStringLiteral("&Incluir"));
    he->addWidget(BtnEdeSocial_Eventos);
    he->addWidget(BtnIneSocial_Eventos);
    ve->addLayout(he);
    Pgc->addTab(TbsS1060, QStringLiteral("Evento S-1060"));
    connect(BtnIneSocial_Eventos, &QPushButton::clicked, this, [this] { Guard([this] { pEvento(true); }); });
    connect(BtnEdeSocial_Eventos, &QPushButton::clicked, this, [this] { Guard([this] { pEvento(false); }); });
    // A double click goes through the Editar button, so it obeys the same enabling rule from
    // pHabEventos and runs the same guarded slot.
    connect(DBGrideSocial_Eventos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdeSocial_Eventos->isEnabled())
            BtnEdeSocial_Eventos->click();
    });

    v->addWidget(fBotoesRodape());
    // Connected after the pages were added because QTabWidget already emits currentChanged when
    // the first tab goes in, and pEntraPagina needs a current row that may not be there during
    // construction.
    connect(Pgc, &QTabWidget::currentChanged, this, [this](int) { Guard([this] { pEntraPagina(); }); });
    resize(900, 640);
}

void TFrmCadCli_MRLotacoes::pMontaGeral()
{
    TbsGeral = MakeNamed<QWidget>(Pgc, "TbsGeral");
    auto* g = new QGridLayout(TbsGeral);
    g->setVerticalSpacing(2);
    // Places a label with its edit below it, so one logical line takes two grid rows. For linha 1
    // the label goes to row 2 and the edit to row 3, which is why the survey combo and its label,
    // placed by hand, use rows 2 and 3 as well.
    const auto campo = [&](const char* rotulo, const QString& texto, DBEdit* e, DataSource* ds, const char* c, int linha,
                           int coluna, int colunas = 1) {
        g->addWidget(MakeLabel(TbsGeral, rotulo, texto), 2 * linha, coluna, 1, colunas);
        g->addWidget(e, 2 * linha + 1, coluna, 1, colunas);
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(c));
        return e;
    };
    DBEdID_Lotacao = fLeituraAmbiente(campo("LbID_Lotacao", QStringLiteral("ID"), MakeNamed<DBEdit>(TbsGeral, "DBEdID_Lotacao"),
                                    DsLinha, "ID_Lotacao", 0, 0));
    DBEdcodAmb = fLeituraAmbiente(campo("LbcodAmb", QStringLiteral("Código"), MakeNamed<DBEdit>(TbsGeral, "DBEdcodAmb"), DsLinha,
                                "codAmb", 0, 1));
    DBEdDsc_Amb = fLeituraAmbiente(campo("LbDsc_Amb", QStringLiteral("Ambiente de Trabalho"),
                                 MakeNamed<DBEdit>(TbsGeral, "DBEdDsc_Amb"), DsLinha, "Dsc_Amb", 0, 2, 3));
    DBEdPosicao = campo("LbPosicao", QStringLiteral("Posição na Impressão"), MakeNamed<DBEdit>(TbsGeral, "DBEdPosicao"),
                        DsLinha, "Posicao", 1, 0);
    g->addWidget(MakeLabel(TbsGeral, "LbLevantamento", QStringLiteral("Levantamento")), 2, 1);
    CmbLevantamento = MakeNamed<QComboBox>(TbsGeral, "CmbLevantamento");
    pIgnoraDigitacao(CmbLevantamento);
    g->addWidget(CmbLevantamento, 3, 1);
    // The box gets its dataset here but no column: pCaixaDesativar chooses the column, the checked
    // and unchecked values and the caption according to the state of the map.
    DBCkbOpc_Adendo = MakeNamed<DBCheckBox>(TbsGeral, "DBCkbOpc_Adendo");
    DBCkbOpc_Adendo->setText(QStringLiteral("Desativar"));
    DBCkbOpc_Adendo->setDataSource(DsLinha);
    g->addWidget(DBCkbOpc_Adendo, 3, 2);
    DBEdcodGHE = fLeituraAmbiente(campo("LbcodGHE", QStringLiteral("Código GHE"), MakeNamed<DBEdit>(TbsGeral, "DBEdcodGHE"),
                                DsLinha, "codGHE", 1, 3));
    DBRgpStatus = fRadioStatus(TbsGeral);
    g->addWidget(DBRgpStatus, 4, 0, 2, 5);

    GrbAmbiente = new QGroupBox(QStringLiteral("Ambiente"), TbsGeral);
    GrbAmbiente->setObjectName(QStringLiteral("GrbAmbiente"));
    auto* ga = new QGridLayout(GrbAmbiente);
    ga->setVerticalSpacing(2);
    const QList<CatalogoConstrucao>& catalogos = fCatalogosConstrucao();
    // The position in the catalogue list is the shared index of LbCadConstrucao, CdsConstrucao and
    // DBLkpCmbConstrucao. FormShow and pAplicaEditavel walk indexes 0 to 5, so the list and these
    // arrays must keep six entries in step.
    for (int i = 0; i < catalogos.size(); ++i) {
        const CatalogoConstrucao& c = catalogos.at(i);
        const QByteArray tabela(c.sTabela);
        // Three catalogues per line, each two columns wide and two rows high. For i = 4, linha is
        // 2 and coluna is 2: the label goes to (2,2), the link to (2,3) and the combo to row 3
        // across columns 2 and 3. Six entries fill rows 0 to 3, so Área can start at row 4.
        const int linha = 2 * (i / 3);
        const int coluna = 2 * (i % 3);
        ga->addWidget(MakeLabel(GrbAmbiente, ("Lb" + tabela).constData(), QString::fromUtf8(c.sRotulo)), linha, coluna);
        LbCadConstrucao[i] = fLinkMapa(GrbAmbiente, ("LbCad" + tabela).constData(), QStringLiteral("Cadastro"));
        ga->addWidget(LbCadConstrucao[i], linha, coluna + 1, Qt::AlignRight);
        CdsConstrucao[i] = new ClientDataSet(this);
        CdsConstrucao[i]->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(c.sTabela));
        auto* combo = MakeNamed<DBLookupComboBox>(GrbAmbiente, ("DBLkpCmb" + tabela).constData());
        // The same key column serves on both sides: as the key of the catalogue list and as the
        // column of the extra row that stores the choice.
        fLigaLista(combo, CdsConstrucao[i], c.sChave, "Descricao");
        combo->setDataSource(DsAd);
        combo->setDataField(QString::fromLatin1(c.sChave));
        // The callback loads the whole catalogue for the user to choose from; until then the combo
        // holds just the item FormShow loaded for the stored key.
        pListaEscolha(combo, [this, i] { pCarregaConstrucao(i, true); });
        DBLkpCmbConstrucao[i] = combo;
        ga->addWidget(combo, linha + 1, coluna, 1, 2);
        connect(LbCadConstrucao[i], &QLabel::linkActivated, this, [this, i] { Guard([this, i] { LbCadClick(i); }); });
    }
    ga->addWidget(MakeLabel(GrbAmbiente, "LbArea", QStringLiteral("Área (m²)")), 4, 0);
    DBEdArea = MakeNamed<DBEdit>(GrbAmbiente, "DBEdArea");
    DBEdArea->setDataSource(DsAd);
    DBEdArea->setDataField(QStringLiteral("Area"));
    ga->addWidget(DBEdArea, 5, 0, 1, 2);
    ga->addWidget(MakeLabel(GrbAmbiente, "LbPeDireito", QStringLiteral("Pé Direito (m)")), 4, 2);
    DBEdPeDireito = MakeNamed<DBEdit>(GrbAmbiente, "DBEdPeDireito");
    DBEdPeDireito->setDataSource(DsAd);
    DBEdPeDireito->setDataField(QStringLiteral("PeDireito"));
    ga->addWidget(DBEdPeDireito, 5, 2, 1, 2);
    ga->addWidget(MakeLabel(GrbAmbiente, "LbCompl_Ambiente", QStringLiteral("Complemento do Ambiente")), 6, 0, 1, 6);
    DBMemoCompl_Ambiente = MakeNamed<DBMemo>(GrbAmbiente, "DBMemoCompl_Ambiente");
    DBMemoCompl_Ambiente->setDataSource(DsAd);
    DBMemoCompl_Ambiente->setDataField(QStringLiteral("Compl_Ambiente"));
    ga->addWidget(DBMemoCompl_Ambiente, 7, 0, 1, 6);
    ga->setRowStretch(7, 1);
    g->addWidget(GrbAmbiente, 6, 0, 1, 5);
    g->setRowStretch(6, 1);

    g->addWidget(MakeLabel(TbsGeral, "LbUsu_Cad", QStringLiteral("Usuário")), 8, 0);
    g->addWidget(MakeLabel(TbsGeral, "LbDta_Cad", QStringLiteral("Data / Hora do Cadastro")), 8, 1);
    EdUsu_Cad = MakeNamed<QLineEdit>(TbsGeral, "EdUsu_Cad");
    EdDta_Cad = MakeNamed<QLineEdit>(TbsGeral, "EdDta_Cad");
    // These two are plain edits, not bound to a dataset; pMostraAuditoria fills them from the
    // environment row when the window is shown.
    for (QLineEdit* e : {EdUsu_Cad, EdDta_Cad}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    g->addWidget(EdUsu_Cad, 9, 0);
    g->addWidget(EdDta_Cad, 9, 1);
    for (int c = 0; c < 5; ++c)
        g->setColumnStretch(c, c == 2 ? 2 : 1);
    Pgc->addTab(TbsGeral, QStringLiteral("Geral"));

    // activated comes from a choice by the user and not from changes made in code, so filling the
    // combo in FormShow does not run CmbLevantamentoChange.
    connect(CmbLevantamento, &QComboBox::activated, this,
            [this](int i) { Guard([this, i] { CmbLevantamentoChange(i); }); });
    connect(DBCkbOpc_Adendo, &QCheckBox::clicked, this, [this] { Guard([this] { pCaixaDesativar(); }); });
}

// --- What the dialog says of itself ------------------------------------------------------------

QString TFrmCadCli_MRLotacoes::fArquivoFoto(int n) const
{
    // The photo index n starts at 0 but the names start at 1: environment 57 with n = 0 gives
    // LT57_01.jpg. The zero is a fixed character and not padding, so n = 9 would give
    // LT57_010.jpg.
    return QStringLiteral("LT%1_0%2.jpg").arg(fInteiroCampo(Linha(), "ID_Lotacao")).arg(n + 1);
}

DestinoMedida TFrmCadCli_MRLotacoes::fDestinoMedida() const
{
    return fDestinoDaLinha(kNivelAmbiente);
}

QString TFrmCadCli_MRLotacoes::fTextoMestre() const
{
    return QStringLiteral("Lotação");
}

QString TFrmCadCli_MRLotacoes::fIDMestre() const
{
    return QString::number(fInteiroCampo(Linha(), "ID_Lotacao"));
}

QString TFrmCadCli_MRLotacoes::fDscMestre() const
{
    return fValorCampo(Linha(), "Dsc_Amb").toString();
}

bool TFrmCadCli_MRLotacoes::fMedidaEditavel() const
{
    // Measures follow the editor's own access check on the map, not the Editavel() state that
    // governs the fields of the Geral page.
    return m_editor->fCA_MapRisco(0);
}

// --- Showing -----------------------------------------------------------------------------------

void TFrmCadCli_MRLotacoes::FormShow()
{
    // The order matters: the extra row is opened before the catalogues, which look up their item
    // by its keys, and the survey combo is filled and enabled before pCaixaDesativar, which reads
    // its index and enabled state.
    CursorEspera espera;
    const int modo = m_editor->Modo();
    SetCaption(fTituloEditor(modo, m_ctx.sLocal));
    ClientDataSet* l = Linha();
    const int lotacao = fInteiroCampo(l, "ID_Lotacao");
    pAbreAd({{QStringLiteral("ID_MapRisco"), fMapa()}, {QStringLiteral("ID_Lotacao"), lotacao}});
    m_editor->pMRcmbLevantamento(fInteiroCampo(l, "ID_Adendo"), fInteiroCampo(l, "ID_AdendoSeq"),
                                 m_editor->Levantamento(), CmbLevantamento);
    CmbLevantamento->setEnabled(fCmbLevantamentoAmbiente(modo, m_editor->Editavel()));
    const LinhaEditor e = fLinhaEditor();
    // The editable state is stored first and then applied, since pAplicaEditavel reads it back
    // through Editavel().
    pEditavel(fEditavelLinha(e));
    pAplicaEditavel();
    pCaixaDesativar();
    // Loads just the stored item of each catalogue, enough for the combos to show their
    // descriptions without fetching six full lists on opening.
    for (int i = 0; i < 6; ++i)
        pCarregaConstrucao(i, false);
    Pgc->setTabVisible(Pgc->indexOf(TbsRecomendacoes), modo == kModoPCMSO);
    // The medical text has a rule of its own, apart from Editavel(): it can be written while
    // Status_PCMSO is below 2, so 1 leaves the memo and the search link open and 2 closes them,
    // even if the rest of the window is editable.
    const bool rec = fInteiroCampo(m_ctx.CdsMapa, "Status_PCMSO") < 2;
    DBMemoRec_PCMSO->setReadOnly(!rec);
    SetReadOnlyLook(DBMemoRec_PCMSO, !rec);
    LbPesqRec_PCMSO->setEnabled(rec);
    pMostraAuditoria(l, EdUsu_Cad, EdDta_Cad);
    Pgc->setCurrentWidget(TbsGeral);
}

// Applies the stored editable state to the widgets of the Geral page. The survey combo, the
// Desativar box and the medical recommendations are left out because they follow their own rules,
// so a new field that depends on Editavel() has to be added here.
void TFrmCadCli_MRLotacoes::pAplicaEditavel()
{
    const bool e = Editavel();
    for (int i = 0; i < 6; ++i) {
        DBLkpCmbConstrucao[i]->setEnabled(e);
        LbCadConstrucao[i]->setEnabled(e);
    }
    DBMemoCompl_Ambiente->setReadOnly(!e);
    SetReadOnlyLook(DBMemoCompl_Ambiente, !e);
    DBMemoCompl_Ambiente->setFocusPolicy(e ? Qt::StrongFocus : Qt::NoFocus);
    for (DBEdit* d : {DBEdArea, DBEdPeDireito, DBEdPosicao}) {
        d->setReadOnly(!e);
        SetReadOnlyLook(d, !e);
    }
}

// Collects the state and lets fCaixaDesativarAmbiente decide how the box looks and which column it
// writes. It must run again whenever one of these inputs changes, hence the calls after a survey
// change, a click on the box and a linked event.
void TFrmCadCli_MRLotacoes::pCaixaDesativar()
{
    ClientDataSet* l = Linha();
    EstadoDesativar e;
    e.iModo = m_editor->Modo();
    e.iEditavel = m_editor->Editavel();
    e.bEventoS1060 = m_editor->fExisteEveSocial();
    e.Status = fInteiroCampo(l, "Status");
    e.bCmbHabilitado = CmbLevantamento->isEnabled();
    e.iItemCmb = CmbLevantamento->currentIndex();
    const CaixaDesativar c = fCaixaDesativarAmbiente(e);
    // The pair of values is set before the column, so the box is not bound to the new column while
    // still holding the values of the previous one.
    DBCkbOpc_Adendo->SetValueChecked(c.sMarcado);
    DBCkbOpc_Adendo->SetValueUnchecked(c.sDesmarcado);
    DBCkbOpc_Adendo->setDataField(c.sCampo);
    DBCkbOpc_Adendo->setText(c.sTexto);
    DBCkbOpc_Adendo->setEnabled(c.bHabilitado);
    DBCkbOpc_Adendo->setVisible(c.bVisivel);
}

// The survey change comes first because the two calls after it read the state it leaves: the
// editable flag and the item selected in the combo.
void TFrmCadCli_MRLotacoes::CmbLevantamentoChange(int iItem)
{
    pMudaLevantamento(iItem);
    pAplicaEditavel();
    pCaixaDesativar();
}

// With bLista false the query brings the one item whose key is stored in CdsAd, so CdsAd must
// already be open on the right row; with true it brings the list to choose from. Either way the
// previous content of the catalogue's dataset is replaced.
void TFrmCadCli_MRLotacoes::pCarregaConstrucao(int i, bool bLista)
{
    const CatalogoConstrucao& c = fCatalogosConstrucao().at(i);
    pRetornaDataSetServer(CdsConstrucao[i], bLista ? fSqlListaConstrucao(c)
                                                   : fSqlItemConstrucao(c, fValorCampo(CdsAd, c.sChave)));
}

// Opens the search of the catalogue's module and stores the chosen key in the extra row. Nothing
// reaches the database here; the change waits for pSalva. A module without a search dataset ends
// the call with no change.
void TFrmCadCli_MRLotacoes::LbCadClick(int i)
{
    pExigeEditavel();
    const CatalogoConstrucao& c = fCatalogosConstrucao().at(i);
    const Modulo* m = fModulo(qint16(c.iModulo));
    ClientDataSet* busca = m ? m->dataSet(*DM1) : nullptr;
    if (!busca)
        return;
    // Runs on cancel as well as on OK: the search dataset is shared and must be closed, and the
    // combo's list is read again so that it matches the catalogue after the visit and contains the
    // item just chosen.
    const auto fim = qScopeGuard([this, i, busca] {
        busca->Close();
        Guard([this, i] { pCarregaConstrucao(i, true); });
    });
    if (fPesquisar(qint16(c.iModulo), busca, FiltroPesquisa{QStringLiteral("Ativos")}, QStringLiteral("Descrição"),
                   QString::fromUtf8(c.sTitulo), 1, 1, 1)
        != mrOk)
        return;
    // The key is copied out while the search dataset is still open, as the guard above closes it
    // on return.
    const QVariant id = busca->FieldByName(QString::fromLatin1(c.sChave))->Value();
    CdsAd->Edit();
    CdsAd->FieldByName(QString::fromLatin1(c.sChave))->SetValue(id);
}

void TFrmCadCli_MRLotacoes::LbPesqRec_PCMSOClick()
{
    // The memo's read-only state, set by FormShow from Status_PCMSO, is the permission tested
    // here, so the search cannot write where typing is not allowed.
    if (DBMemoRec_PCMSO->isReadOnly())
        MsgBoxAbort(fMsgSomenteConsulta());
    ClientDataSet* busca = DM1->CdsRec_Medicas;
    const auto fim = qScopeGuard([busca] { busca->Close(); });
    if (fPesquisar(115, busca, {}, QStringLiteral("Descrição"), QStringLiteral("Recomendações Médicas"), 1, 1, 1) != mrOk)
        return;
    CdsAd->Edit();
    // The text itself is copied, not a reference to the catalogue entry, and it replaces whatever
    // the memo held. Later changes to the catalogue do not reach this environment.
    CdsAd->FieldByName(QStringLiteral("Rec_PCMSO"))->SetAsString(busca->FieldByName(QStringLiteral("Texto"))->AsString());
}

// Loads the measures and events pages when first entered, so opening the dialog does not pay for
// them. The two flags keep a later visit from loading again.
void TFrmCadCli_MRLotacoes::pEntraPagina()
{
    QWidget* p = Pgc->currentWidget();
    ClientDataSet* l = Linha();
    if (p == TbsMedidas && !m_medidasVistas) {
        m_medidasVistas = true;
        // Cargo and agent go as 0 because these measures belong to the environment as a whole; the
        // map, the environment and its survey identify them.
        pAbreMedidas({{QStringLiteral("ID_MapRisco"), fMapa()},
                      {QStringLiteral("ID_Lotacao"), fInteiroCampo(l, "ID_Lotacao")},
                      {QStringLiteral("ID_Cargo"), 0},
                      {QStringLiteral("ID_Agente"), 0},
                      {QStringLiteral("ID_Levantamento"), fInteiroCampo(l, "ID_Levantamento")}});
    } else if (p == TbsS1060 && !m_eventosVistos) {
        m_eventosVistos = true;
        // The client's configuration has to be loaded before pHabEventos runs at the end of this
        // branch, since that method reads eSocial from it.
        pSetCli_Cfg(int(fCliente()));
        ClientDataSet* ev = DM1->CdseSocial_Eventos;
        ev->Close();
        // The parameter list may still be empty on first use, and the ParamByName calls below need
        // the parameters to exist.
        if (ev->params().isEmpty())
            ev->FetchParams();
        ev->ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
        // The map is the main record and the environment its child record. pEvento writes the same
        // pair and the same event code into a new event, which is what makes it turn up in this
        // query.
        ev->ParamByName(QStringLiteral("ID_RegFilho")).value = fInteiroCampo(l, "ID_Lotacao");
        ev->ParamByName(QStringLiteral("codEvento")).value = 1060;
        ev->ParamByName(QStringLiteral("ID_Registro")).value = qint64(fMapa());
        ev->Open();
        pHabEventos();
    }
}

// --- The S-1060 event ----------------------------------------------------------------------------

void TFrmCadCli_MRLotacoes::pHabEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    // It is the Tag of the Status field that is tested, not the value in the column, so whoever
    // prepares the map's dataset must keep that tag up to date.
    const Field* status = m_ctx.CdsMapa->FindField(QStringLiteral("Status"));
    // The map in force is known by the map window, expected as the parent of the editor. With
    // another parent the cast gives null, vigente stays false and both buttons are disabled.
    auto* mapa = dynamic_cast<TFrmCadCli_MapRiscos*>(m_editor->parentWidget());
    const bool vigente = mapa && mapa->MapaVigente() == fMapa();
    BtnIneSocial_Eventos->setEnabled(fSimAmbiente(DM1->CdsCfgConn, "gerEveSocial") && fSimAmbiente(DM1->CdsCli_Cfg, "eSocial")
                                     && ev->Active() && status && status->Tag() == 1 && vigente);
    // Editing needs everything that including needs, plus at least one event in the grid.
    BtnEdeSocial_Eventos->setEnabled(BtnIneSocial_Eventos->isEnabled() && !ev->IsEmpty());
}

// Opens the event editor on a new event or on the grid's current one, then links the result to the
// environment. Pending changes are saved first, so the event is built on data the server already
// has.
void TFrmCadCli_MRLotacoes::pEvento(bool bIncluir)
{
    pSalvaAntes();
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    ClientDataSet* l = Linha();
    // Covers each way out from here on, cancel and errors included. It is declared before the
    // editor, so C++ destroys the editor first and only then clears the tag and works out the
    // buttons again.
    const auto fim = qScopeGuard([this, ev] {
        ev->SetTag(0);
        Guard([this] { pHabEventos(); });
    });
    std::unique_ptr<FormBase> editor = fCriaCadastro(QStringLiteral("TFrmeSocial_Eventos"), QStringLiteral("Eventos do eSocial"));
    if (bIncluir) {
        // The dataset's tag tells the editor whether it is including (1) or editing (0), and is
        // read again after the dialog closes.
        ev->SetTag(1);
        ev->Append();
        ev->FieldByName(QStringLiteral("ID_Empresa"))->SetValue(fValorCampo(m_ctx.CdsMapa, "ID_Empresa"));
        ev->FieldByName(QStringLiteral("ID_Cliente"))->SetValue(fValorCampo(m_ctx.CdsMapa, "ID_Cliente"));
        ev->FieldByName(QStringLiteral("ID_Local"))->SetValue(fValorCampo(m_ctx.CdsMapa, "ID_Local"));
        ev->FieldByName(QStringLiteral("ID_Registro"))->SetValue(fValorCampo(m_ctx.CdsMapa, "ID_MapRisco"));
        ev->FieldByName(QStringLiteral("ID_RegFilho"))->SetAsInteger(fInteiroCampo(l, "ID_Lotacao"));
        ev->FieldByName(QStringLiteral("codEvento"))->SetAsInteger(1060);
    } else {
        ev->SetTag(0);
    }
    // Passes the environment's current S-1060 event to the editor through the tag of its ID label;
    // if the editor has no such label, this step is skipped.
    if (auto* lbID = editor->findChild<QLabel*>(QStringLiteral("LbID")))
        SetTag(lbID, fInteiroCampo(l, "ID_EvS1060"));
    // OK alone is not enough: the tag must be at least 1. An inclusion starts at 1, but an edit
    // starts at 0, so it goes on to the link only if the tag was raised while the editor was open.
    if (ShowModal(editor.get()) != mrOk || ev->Tag() < 1)
        return;
    // The client's environment takes the event's state as the server keeps it.
    CursorEspera espera;
    TDMClientesMapasClient(DM1->SQLConn)
        .fVinculaS1060(qint32(fMapa()), qint32(fInteiroCampo(l, "ID_Lotacao")),
                       qint32(fInteiroCampo(ev, "ID_EveSocial")));
    // The link was made on the server, so the row is read again before pCaixaDesativar, whose
    // result depends on the row's Status and on whether an event exists.
    l->Refresh();
    pCaixaDesativar();
}

// --- Save and close ----------------------------------------------------------------------------

void TFrmCadCli_MRLotacoes::pSalva()
{
    ClientDataSet* l = Linha();
    // Required fields are checked only when the row is in edit state, and before Post, so an
    // incomplete row is not posted.
    if (l->IsEditing()) {
        pValidaCamposObrigatorios(l);
        l->Post();
    }
    if (CdsAd->Active() && CdsAd->IsEditing())
        CdsAd->Post();
    // The environment row and its extra row in one transaction.
    QList<ClientDataSet*> conjuntos;
    // Counted after the posts above, so values that were still being typed are included; testing
    // earlier could leave them out of the save.
    if (l->ChangeCount() > 0)
        conjuntos << l;
    if (CdsAd->Active() && CdsAd->ChangeCount() > 0)
        conjuntos << CdsAd;
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
}

// The six catalogue datasets belong to this window, but the events dataset is shared, and closing
// it keeps this environment's events from staying open for the next user of the data module.
void TFrmCadCli_MRLotacoes::FormClose()
{
    TFrmEstruturaMapa::FormClose();
    for (ClientDataSet* c : CdsConstrucao)
        c->Close();
    DM1->CdseSocial_Eventos->Close();
}

} // namespace vemo

#include "moc_UCadCli_MRLotacoes.cpp"
