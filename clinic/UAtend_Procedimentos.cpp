#include "UAtend_Procedimentos.h"

#include "UAtendProcedimentosRegras.h"
#include "UAtend_AcVisual.h"
#include "UAtend_Audio.h"
#include "UAtendimentos.h"
#include "UConsultorio.h"

#include "clients/UContratosRegras.h"
#include "core/rules/UExamesSistema.h"
#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UCadastroDetalhes.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

constexpr qint16 kMenuProc = 4;
constexpr qint16 kModuloProc = 320;
constexpr qint16 kRecursoProc = 4;
constexpr qint16 kRecursoFinanceiro = 5;
constexpr qint16 kRecursoAudiometria = 6;
constexpr qint16 kRecursoAcuidade = 7;

QString textoProc(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

DBRadioGroup* grupo(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens,
                    const QStringList& valores, DataSource* ds, const char* campo, int colunas)
{
    auto* g = MakeNamed<DBRadioGroup>(pai, nome);
    g->setTitle(titulo);
    g->SetItems(itens, valores);
    g->SetColumns(colunas);
    g->setDataSource(ds);
    g->setDataField(QString::fromLatin1(campo));
    return g;
}

// A link to a field of a data source: runs f whenever the field shows
// another value.
void aoMudar(QObject* dono, DataSource* ds, const char* campo, std::function<void()> f)
{
    auto* l = new FieldLink(dono);
    l->setDataSource(ds);
    l->setDataField(QString::fromLatin1(campo));
    QObject::connect(l, &FieldLink::dataChanged, dono, [f = std::move(f)] { Guard(f); });
}

QString nomeDaPagina(const char* prefixo, int n)
{
    return QString::fromLatin1(prefixo) + QString::number(n % 10);
}

} // namespace

TFrmAtend_Procedimentos::TFrmAtend_Procedimentos(QWidget* parent)
    : FormBase(parent), DsAtend_Exames(new DataSource(this)), DsAtendimentos(new DataSource(this))
{
    setObjectName(QStringLiteral("FrmAtend_Procedimentos"));
    SetCaption(QStringLiteral("Vemo® q5 - Atendimento - Procedimento Diagnóstico"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DsAtend_Exames->setObjectName(QStringLiteral("DsAtend_Exames"));
    DsAtendimentos->setObjectName(QStringLiteral("DsAtendimentos"));

    const auto detalhe = [this](const char* nome, const char* provedor) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        ds->SetRemoteServer(DM1->DMAtendimentos);
        ds->SetProviderName(QString::fromLatin1(provedor));
        ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
        ds->BeforeInsert = ds->BeforeEdit = [](ClientDataSet&) {
            fPermissao(kMenuProc, kModuloProc, 0, nivModulo, opAlterar, true, true);
            fPermissao(kMenuProc, kModuloProc, kRecursoProc, nivRecurso, opAlterar, true, true);
        };
        ds->AfterInsert = [this](ClientDataSet& d) {
            for (const char* c : {"ID_Atendimento", "ID_Exame"})
                d.FieldByName(QString::fromLatin1(c))->SetValue(fValorCampo(Exame(), c));
        };
        ds->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
            ownerData = QVariant(mainWindowState().CpgModulos.Hint);
        };
        return ds;
    };
    CdsAtend_ExamesAd = detalhe("CdsAtend_ExamesAd", "DspAtend_ExamesAd");
    CdsAtend_ExamesDig = detalhe("CdsAtend_ExamesDig", "DspAtend_ExamesDig");
    const auto lista = [this](const char* nome) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        return ds;
    };
    CdsDetalhes = lista("CdsDetalhes");
    CdsUnidAtend = lista("CdsUnidAtend");
    CdsProfissionais = lista("CdsProfissionais");
    CdsEspecialidades = lista("CdsEspecialidades");
    DsAtend_ExamesAd = new DataSource(CdsAtend_ExamesAd, this);
    DsAtend_ExamesAd->setObjectName(QStringLiteral("DsAtend_ExamesAd"));
    pMonta();
}

std::function<void(int)>& TFrmAtend_Procedimentos::pAtualizaFila()
{
    static std::function<void(int)> atualiza;
    return atualiza;
}

ClientDataSet* TFrmAtend_Procedimentos::Exame() const
{
    return DsAtend_Exames->DataSet();
}

ClientDataSet* TFrmAtend_Procedimentos::Atendimento() const
{
    return DsAtendimentos->DataSet();
}

int TFrmAtend_Procedimentos::Origem() const
{
    return Tag(DsAtend_Exames);
}

void TFrmAtend_Procedimentos::pMonta()
{
    resize(900, 640);
    auto* raiz = new QVBoxLayout(this);
    PgcProcedimento = MakeNamed<QTabWidget>(this, "PgcProcedimento");
    raiz->addWidget(PgcProcedimento, 1);

    PaginaCadastro p(PgcProcedimento, "TabShtProcedimento", QStringLiteral("Procedimento"));
    TabShtProcedimento = p.widget();
    QWidget* w = p.widget();
    DataSource* ds = DsAtend_Exames;

    DBEdID = p.campo<DBEdit>("LbID", QStringLiteral("ID"), "DBEdID", ds, "ID_Exame", 0, 0);
    DBEdID->setReadOnly(true);
    SetReadOnlyLook(DBEdID, true);
    DBEdID->setFocusPolicy(Qt::NoFocus);
    DBEdID->setMaximumWidth(80);
    p.rotulo("LbDsc_Exame", QStringLiteral("Procedimento"), 0, 1, 3);
    EdDsc_Exame = p.controle<QLineEdit>("EdDsc_Exame", 0, 1, 3);
    p.rotulo("LbprocRealizado", QStringLiteral("Código Procedimento"), 0, 4);
    EdprocRealizado = p.controle<QLineEdit>("EdprocRealizado", 0, 4);
    for (QLineEdit* e : {EdDsc_Exame, EdprocRealizado}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    p.rotulo("LbTipo_UnidAtend", QStringLiteral("Tipo Unidade"), 1, 0);
    CmbTipo_UnidAtend = p.controle<QComboBox>("CmbTipo_UnidAtend", 1, 0);
    CmbTipo_UnidAtend->addItems({QStringLiteral("Unidade Própria"), QStringLiteral("Unidade Credenciado"),
                                 QStringLiteral("Laboratórios Contratos"), QStringLiteral("Terceiro - Sem Custo")});
    pIgnoraDigitacao(CmbTipo_UnidAtend);
    DBLkpCmbUnidAtend = p.campo<DBLookupComboBox>("LbID_UnidAtend", QStringLiteral("Unidade de Atendimento"),
                                                  "DBLkpCmbUnidAtend", ds, "ID_UnidAtend", 1, 1, 2);
    LbID_UnidAtend_Obrig = p.rotulo("LbID_UnidAtend_Obrig", QStringLiteral("*"), 1, 3);
    DBLkpCmbProfissional = p.campo<DBLookupComboBox>("LbID_Profissional", QStringLiteral("Profissional Médico (Executante)"),
                                                     "DBLkpCmbProfissional", ds, "ID_Profissional", 2, 0, 3);
    LbID_Profissional_Obrig = p.rotulo("LbID_Profissional_Obrig", QStringLiteral("*"), 2, 3);
    for (QLabel* l : {LbID_UnidAtend_Obrig, LbID_Profissional_Obrig})
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    DBRgpRealizacao = grupo(w, "DBRgpRealizacao", QStringLiteral("Realização"),
                            {QStringLiteral("Interno"), QStringLiteral("Externo (in loco)")}, {"0", "1"}, ds, "Realizacao", 2);
    p.grade()->addWidget(DBRgpRealizacao, 5, 4, 3, 1);
    DtpDta_Exame = p.campo<DBDataPicker>("LbDta_Exame", QStringLiteral("Data Realização"), "DtpDta_Exame", ds,
                                         "Dta_Exame", 1, 4);

    DBRgpResultado = grupo(w, "DBRgpResultado", QStringLiteral("Resultado"),
                           fItensResultadoExame(), {"0", "1", "2", "3"}, ds, "Resultado", 4);
    p.grade()->addWidget(DBRgpResultado, 6, 0, 1, 4);

    auto* grpOcupacional = MakeNamed<QGroupBox>(w, "GrpOcupacional");
    grpOcupacional->setTitle(QStringLiteral("Caráter"));
    auto* lo = new QHBoxLayout(grpOcupacional);
    RbtnOcupacional = MakeNamed<QRadioButton>(grpOcupacional, "RbtnOcupacional");
    RbtnOcupacional->setText(QStringLiteral("Ocupacional"));
    RbtnNaoOcupacional = MakeNamed<QRadioButton>(grpOcupacional, "RbtnNaoOcupacional");
    RbtnNaoOcupacional->setText(QStringLiteral("Não Ocupacional"));
    lo->addWidget(RbtnOcupacional);
    lo->addWidget(RbtnNaoOcupacional);
    p.grade()->addWidget(grpOcupacional, 8, 0, 1, 2);
    auto* grpEstavel = MakeNamed<QGroupBox>(w, "GrpEstavel");
    grpEstavel->setTitle(QStringLiteral("Evolução"));
    auto* le = new QHBoxLayout(grpEstavel);
    RbtnNA = MakeNamed<QRadioButton>(grpEstavel, "RbtnNA");
    RbtnNA->setText(QStringLiteral("Não Aplicável"));
    RbtnEstavel = MakeNamed<QRadioButton>(grpEstavel, "RbtnEstavel");
    RbtnEstavel->setText(QStringLiteral("Estável"));
    RbtnAgravamento = MakeNamed<QRadioButton>(grpEstavel, "RbtnAgravamento");
    RbtnAgravamento->setText(QStringLiteral("Agravamento"));
    for (QRadioButton* r : {RbtnNA, RbtnEstavel, RbtnAgravamento})
        le->addWidget(r);
    p.grade()->addWidget(grpEstavel, 8, 2, 1, 3);

    DBLkpCmbEspecialista = p.campo<DBLookupComboBox>("LbID_Especialista", QStringLiteral("Encaminhamento ao Especialista"),
                                                     "DBLkpCmbEspecialista", ds, "ID_Especialista", 5, 0, 2);
    BtnEnc_Especialista = p.controle<QPushButton>("BtnEnc_Especialista", 5, 2);
    BtnEnc_Especialista->setText(QStringLiteral("Imprimir"));
    DBCkbDeveLaudo = p.caixa("DBCkbDeveLaudo", QStringLiteral("Deve Laudo"), ds, "DeveLaudo", 5, 3);
    DBEdValidade = p.campo<DBEdit>("LbValidade", QStringLiteral("Validade"), "DBEdValidade", ds, "Validade", 5, 4);
    DBEdValidade->setMaximumWidth(80);

    DBRgpExigencia = grupo(w, "DBRgpExigencia", QStringLiteral("Exigência"),
                           {QStringLiteral("Obrigatório"), QStringLiteral("Sugerido")}, {"0", "1"}, ds, "Exigencia", 2);
    p.grade()->addWidget(DBRgpExigencia, 12, 0, 2, 1);
    DBRgpordExame = grupo(w, "DBRgpordExame", QStringLiteral("Ordem do Exame"),
                          {QStringLiteral("Referencial"), QStringLiteral("Sequencial")}, {"1", "2"}, ds, "ordExame", 2);
    p.grade()->addWidget(DBRgpordExame, 12, 1, 2, 1);
    auto* grpExibir = MakeNamed<QGroupBox>(w, "GrpExibir");
    grpExibir->setTitle(QStringLiteral("Exibir no"));
    auto* lx = new QHBoxLayout(grpExibir);
    const auto caixa = [ds](QWidget* pai, const char* nome, const QString& texto, const char* campo) {
        auto* c = MakeNamed<DBCheckBox>(pai, nome);
        c->setText(texto);
        c->setDataSource(ds);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    DBCkbRel_Anual = caixa(grpExibir, "DBCkbRel_Anual", QStringLiteral("Relatório Anual"), "Rel_Anual");
    DBCkbPPP = caixa(grpExibir, "DBCkbPPP", QStringLiteral("PPP"), "PPP");
    DBCkbASO = caixa(grpExibir, "DBCkbASO", QStringLiteral("ASO"), "ASO");
    for (QWidget* c : std::initializer_list<QWidget*>{DBCkbRel_Anual, DBCkbPPP, DBCkbASO})
        lx->addWidget(c);
    p.grade()->addWidget(grpExibir, 12, 2, 2, 2);
    p.rotulo("LbValidoAte", QStringLiteral("Válido até"), 6, 4);
    EdValidoAte = p.controle<QLineEdit>("EdValidoAte", 6, 4);
    EdValidoAte->setReadOnly(true);
    SetReadOnlyLook(EdValidoAte, true);
    EdValidoAte->setFocusPolicy(Qt::NoFocus);

    auto* grpToxicologico = MakeNamed<QGroupBox>(w, "GrpToxicologico");
    grpToxicologico->setTitle(QStringLiteral("Exame Toxicológico (Portaria 116/2015)"));
    auto* gt = new QGridLayout(grpToxicologico);
    gt->addWidget(MakeLabel(grpToxicologico, "LbcodSeqExame", QStringLiteral("Código do Exame")), 0, 0);
    DBEdcodSeqExame = MakeNamed<DBEdit>(grpToxicologico, "DBEdcodSeqExame");
    DBEdcodSeqExame->setDataSource(ds);
    DBEdcodSeqExame->setDataField(QStringLiteral("codSeqExame"));
    DBEdcodSeqExame->setMaxLength(11);
    gt->addWidget(DBEdcodSeqExame, 1, 0);
    LbcodSeqExame_Obrig = MakeLabel(grpToxicologico, "LbcodSeqExame_Obrig", QStringLiteral("*"));
    LbcodSeqExame_Obrig->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    gt->addWidget(LbcodSeqExame_Obrig, 1, 1);
    DBCkbindRecusa = caixa(grpToxicologico, "DBCkbindRecusa", QStringLiteral("Trabalhador se Recusou a Realizar o Exame"),
                           "indRecusa");
    gt->addWidget(DBCkbindRecusa, 1, 2);
    p.grade()->addWidget(grpToxicologico, 14, 0, 1, 3);
    DBCkbeSocial = caixa(w, "DBCkbeSocial", QStringLiteral("S-2220"), "eSocial");
    p.grade()->addWidget(DBCkbeSocial, 14, 3);
    DBRgpStatus = grupo(w, "DBRgpStatus", QStringLiteral("Tipo"), fItensStatusExame(), {"0", "1", "2"}, ds, "Status", 3);
    DBRgpStatus->setEnabled(false);
    p.grade()->addWidget(DBRgpStatus, 14, 4);

    p.rotulo("LbObs", QStringLiteral("Observação"), 8, 0, 5);
    DBMemoObs = p.controle<DBMemo>("DBMemoObs", 8, 0, 5);
    DBMemoObs->setDataSource(DsAtend_ExamesAd);
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    p.grade()->setRowStretch(17, 1);
    BtnAvaliacao = MakeButton(w, "BtnAvaliacao", QStringLiteral("Avaliação Audiológica"));
    p.grade()->addWidget(BtnAvaliacao, 18, 0, 1, 2, Qt::AlignLeft);
    p.grade()->setColumnStretch(1, 1);
    p.grade()->setColumnStretch(2, 1);

    pMontaPaginas();

    PaginaCadastro f(PgcProcedimento, "TabShtFinanceiro", QStringLiteral("Financeiro"));
    TabShtFinanceiro = f.widget();
    DBRgpPgto = grupo(f.widget(), "DBRgpPgto", QStringLiteral("Forma de Pagamento"), fItensPgtoExame(),
                      {"0", "1", "2"}, ds, "Pgto", 3);
    f.grade()->addWidget(DBRgpPgto, 0, 0, 2, 2);
    DBEdVlr_Exame = f.campo<DBEdit>("LbVlr_Exame", QStringLiteral("Valor"), "DBEdVlr_Exame", ds, "Vlr_Exame", 1, 0);
    DBCkbCobrado = f.caixa("DBCkbCobrado", QStringLiteral("Cobrado"), ds, "Cobrado", 1, 1);
    f.grade()->setRowStretch(4, 1);
    f.grade()->setColumnStretch(2, 1);

    const PainelCadastro painel = fPainelCadastro(this);
    EdDta_Cad = painel.EdDta_Cad;
    EdUsu_Cad = painel.EdUsu_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    raiz->addWidget(painel.Panel);

    // Lookups: chosen from their lists only, each loaded on its first drop-down.
    fLigaLista(DBLkpCmbUnidAtend, CdsDetalhes, "ID_UnidAtend", "Nome_UnidAtend");
    fLigaLista(DBLkpCmbProfissional, CdsDetalhes, "ID_Profissional", "Nome_Profissional");
    fLigaLista(DBLkpCmbEspecialista, CdsDetalhes, "ID_Especialista", "Dsc_Especialista");
    const auto carrega = [](DBLookupComboBox* combo, ClientDataSet* lista, const QString& sql) {
        if (combo->ListDataSet() != lista)
            combo->SetListDataSet(lista);
        pRetornaDataSetServer(lista, sql);
    };
    pListaEscolha(DBLkpCmbUnidAtend, [this, carrega] {
        carrega(DBLkpCmbUnidAtend, CdsUnidAtend, fSQLUnidadesProcedimento(CmbTipo_UnidAtend->currentIndex()));
    });
    pListaEscolha(DBLkpCmbProfissional, [this, carrega] {
        if (fValorCampo(Exame(), "ID_UnidAtend").isNull())
            return;
        carrega(DBLkpCmbProfissional, CdsProfissionais, fSQLProfissionaisProcedimento());
    });
    pListaEscolha(DBLkpCmbEspecialista,
                  [this, carrega] { carrega(DBLkpCmbEspecialista, CdsEspecialidades, fSQLEspecialidades()); });
    connect(DBLkpCmbUnidAtend, &DBLookupComboBox::dropDown, this, [this] {
        if (!DBLkpCmbUnidAtend->currentText().isEmpty())
            m_unidadeLista = fValorCampo(Exame(), "ID_UnidAtend");
    });
    connect(DBLkpCmbUnidAtend, &QComboBox::activated, this, [this, carrega] {
        Guard([this, carrega] {
            const QVariant unidade = fValorCampo(Exame(), "ID_UnidAtend");
            if (unidade == m_unidadeLista)
                return;
            m_unidadeLista = unidade;
            if (!fValorCampo(Exame(), "ID_Profissional").isNull()) {
                pEditaExame();
                Exame()->FieldByName(QStringLiteral("ID_Profissional"))->Clear();
            }
            carrega(DBLkpCmbProfissional, CdsProfissionais, fSQLProfissionalVazio());
        });
    });
    connect(CmbTipo_UnidAtend, &QComboBox::activated, this, [this] { Guard([this] { pTipoUnidade(true); }); });

    // The radio buttons act on a user's click only.
    const auto radio = [this](QRadioButton* r, const char* campo, int valor) {
        connect(r, &QRadioButton::clicked, this, [this, campo, valor] {
            Guard([this, campo, valor] {
                pEditaExame();
                Exame()->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
            });
        });
    };
    radio(RbtnOcupacional, "Ocupacional", 0);
    radio(RbtnNaoOcupacional, "Ocupacional", 1);
    radio(RbtnNA, "Estavel", 0);
    radio(RbtnEstavel, "Estavel", 1);
    radio(RbtnAgravamento, "Estavel", 2);
    aoMudar(this, ds, "Ocupacional", [this] { pMostraRadios(); });
    aoMudar(this, ds, "Estavel", [this] { pMostraRadios(); });
    aoMudar(this, ds, "Resultado", [this] {
        if (m_mostrado)
            pHabilitaResultado();
    });
    aoMudar(this, ds, "ordExame", [this] {
        if (m_mostrado)
            pHabilitaResultado();
    });
    aoMudar(this, ds, "Dta_Exame", [this] { pValidoAte(); });
    aoMudar(this, ds, "Validade", [this] { pValidoAte(); });
    connect(DBCkbindRecusa, &QCheckBox::clicked, this, [this] { Guard([this] { pRegraRecusa(); }); });

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnEnc_Especialista, &QPushButton::clicked, this, [this] { BtnEnc_EspecialistaClick(); });
    ConnectGuarded(BtnAvaliacao, &QPushButton::clicked, this, [this] { BtnAvaliacaoClick(); });
    connect(PgcProcedimento, &QTabWidget::currentChanged, this, [this] {
        if (PgcProcedimento->currentWidget() == TabShtDigitalizado)
            Guard([this] { pMostraPaginas(); });
    });
}

void TFrmAtend_Procedimentos::pMontaPaginas()
{
    TabShtDigitalizado = MakeNamed<QWidget>(PgcProcedimento, "TabShtDigitalizado");
    PgcProcedimento->addTab(TabShtDigitalizado, QStringLiteral("Resultado Digitalizado"));
    auto* g = new QGridLayout(TabShtDigitalizado);
    g->setVerticalSpacing(4);
    for (int n = 1; n <= kPaginasDigitalizadas; ++n) {
        const int i = n - 1;
        const int linha = i % 5;
        const int coluna = (i / 5) * 4;
        auto* pag = new QLabel(QStringLiteral("Pág. %1").arg(n), TabShtDigitalizado);
        pag->setObjectName(nomeDaPagina("LbPag", n));
        g->addWidget(pag, linha, coluna);
        QPushButton* painel = MakeButton(TabShtDigitalizado, nomeDaPagina("PanelDig", n).toLatin1().constData(),
                                         QStringLiteral("Upload"));
        painel->setMinimumSize(110, 48);
        painel->setAutoFillBackground(true);
        g->addWidget(painel, linha, coluna + 1);
        auto* excluir = new QLabel(QStringLiteral("<a href=\"#\">Excluir</a>"), TabShtDigitalizado);
        excluir->setObjectName(nomeDaPagina("LbExDig", n));
        excluir->setCursor(Qt::PointingHandCursor);
        excluir->setVisible(false);
        g->addWidget(excluir, linha, coluna + 2);
        auto* descricao = new QLineEdit(TabShtDigitalizado);
        descricao->setObjectName(nomeDaPagina("EdDsc_Dig", n));
        descricao->setMaxLength(100);
        descricao->setPlaceholderText(QStringLiteral("Descrição"));
        pHabEdit(descricao, false);
        descricao->installEventFilter(this);
        g->addWidget(descricao, linha, coluna + 3);
        PanelDig[i] = painel;
        LbExDig[i] = excluir;
        EdDsc_Dig[i] = descricao;
        ConnectGuarded(painel, &QPushButton::clicked, this, [this, painel] {
            PanelDigClick(fPaginaDoControle(painel->objectName()));
        });
        connect(excluir, &QLabel::linkActivated, this, [this, excluir] {
            Guard([this, excluir] { LbExDigClick(fPaginaDoControle(excluir->objectName())); });
        });
        connect(descricao, &QLineEdit::editingFinished, this, [this, descricao] {
            Guard([this, descricao] { pSaiDescricao(fPaginaDoControle(descricao->objectName())); });
        });
    }
    for (QLineEdit* e : EdDsc_Dig)
        pLigaEnterSaiEVolta({e});
    g->setColumnStretch(3, 1);
    g->setColumnStretch(7, 1);
    g->setRowStretch(5, 1);
}

bool TFrmAtend_Procedimentos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < kPaginasDigitalizadas; ++i) {
            if (watched == EdDsc_Dig[i])
                m_descricaoEntrada[i] = EdDsc_Dig[i]->text();
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmAtend_Procedimentos::pEditaExame()
{
    if (!Exame()->IsEditing())
        Exame()->Edit();
}

void TFrmAtend_Procedimentos::pAbreParametros(ClientDataSet* Cds)
{
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("ID_Atendimento")).value = fValorCampo(Exame(), "ID_Atendimento");
    Cds->ParamByName(QStringLiteral("ID_Exame")).value = fValorCampo(Exame(), "ID_Exame");
    Cds->Open();
}

// --- Showing --------------------------------------------------------------------------------------------------

void TFrmAtend_Procedimentos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* e = Exame();
    ClientDataSet* a = Atendimento();
    const int exame = fInteiroCampo(e, "ID_Exame", 0);
    const int statusExame = fInteiroCampo(e, "Status", 0);
    if (e->State() == DataSetState::Insert) {
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        QString cadastro = textoProc(e, "Dta_Cad");
        const QVariant data = fValorCampo(e, "Dta_Cad");
        if (!data.isNull())
            cadastro = formatDateTime(QStringLiteral("ddddd"), data.toDate());
        const QVariant hora = fValorCampo(e, "Hora_Cad");
        EdDta_Cad->setText(hora.isNull() ? cadastro : cadastro + u' ' + hora.toTime().toString(QStringLiteral("HH:mm:ss")));
    }
    pRetornaDataSetServer(CdsDetalhes, fSQLDetalhesProcedimento(),
                          {{QStringLiteral("ID_Atendimento"), fInteiroCampo(e, "ID_Atendimento", -1)},
                           {QStringLiteral("ID_Exame"), exame}});
    for (DBLookupComboBox* c : {DBLkpCmbUnidAtend, DBLkpCmbProfissional, DBLkpCmbEspecialista})
        c->SetListDataSet(CdsDetalhes);
    EdprocRealizado->setText(textoProc(CdsDetalhes, "procRealizado"));
    EdDsc_Exame->setText(textoProc(CdsDetalhes, "Dsc_Exame"));
    EdUsu_Cad->setText(textoProc(CdsDetalhes, "Usuario"));

    m_tipoUnidade = qBound(0, fInteiroCampo(e, "Tipo_UnidAtend", 0), 3);
    CmbTipo_UnidAtend->setCurrentIndex(m_tipoUnidade);
    pTipoUnidade(false);
    pMostraRadios();
    pAbreParametros(CdsAtend_ExamesAd);

    // The evaluation forms know their exams by the procedure code as well as by the shipped id.
    const ExameSistema sistema = fExameSistema(exame, textoProc(CdsDetalhes, "procRealizado"));
    const bool avaliacao = statusExame < 2 && sistema != ExameSistema::Nenhum;
    BtnAvaliacao->setVisible(avaliacao);
    if (sistema == ExameSistema::AcuidadeVisual)
        BtnAvaliacao->setText(QStringLiteral("Avaliação Acuidade Visual"));
    if (avaliacao)
        BtnAvaliacao->setEnabled(fPermissao(kMenuProc, kModuloProc, kRecursoAcuidade, nivRecurso, opAcesso, false, false)
                                 || fPermissao(kMenuProc, kModuloProc, kRecursoAudiometria, nivRecurso, opAcesso, false,
                                               false));
    m_tipoGravado = fValorCampo(e, "Tipo_UnidAtend");
    m_unidadeGravada = fValorCampo(e, "ID_UnidAtend");

    PgcProcedimento->setTabVisible(PgcProcedimento->indexOf(TabShtFinanceiro),
                                   DM1->SQLConnQRTN->Tag() == 1
                                       && fPermissao(kMenuProc, kModuloProc, kRecursoFinanceiro, nivRecurso, opAcesso,
                                                     false, false));

    bool editavel = false;
    switch (Origem()) {
    case 0:
        editavel = fProcedimentoEditavel(a ? a->FieldByName(QStringLiteral("Status"))->Tag() : -1, statusExame);
        // From a record on the desk's or the queue's list: its medical
        // exam's result (the exam of the attendance's kind, 2 to 7) goes to
        // the consulting room's queue row (RExMedico), no other exam's.
        if (const int tipo = a ? fInteiroCampo(a, "Tipo_Exame", 0) : 0;
            Tag(DsAtendimentos) == 1 && tipo >= 2 && tipo <= 7 && fInteiroCampo(e, "ID_Exame", 0) == tipo)
            m_resultadoMostrado = fValorCampo(e, "Resultado");
        break;
    case 1:
        editavel = fProcedimentoEditavel(fValorCampo(a, "StatusAtend"), statusExame);
        m_resultadoMostrado = fValorCampo(e, "Resultado");
        break;
    default:
        editavel = fProcedimentoEditavel(fValorCampo(a, "StatusAtend"), statusExame);
        break;
    }
    pHabilitaProcedimento(editavel);
    m_mostrado = true;
    pHabilitaResultado();
    pValidoAte();
    PgcProcedimento->setTabVisible(PgcProcedimento->indexOf(TabShtDigitalizado), statusExame != 2);
}

void TFrmAtend_Procedimentos::pMostraRadios()
{
    const QVariant ocupacional = fValorCampo(Exame(), "Ocupacional");
    const QVariant estavel = fValorCampo(Exame(), "Estavel");
    RbtnOcupacional->setChecked(!ocupacional.isNull() && ocupacional.toInt() == 0);
    RbtnNaoOcupacional->setChecked(!ocupacional.isNull() && ocupacional.toInt() == 1);
    RbtnNA->setChecked(!estavel.isNull() && estavel.toInt() == 0);
    RbtnEstavel->setChecked(!estavel.isNull() && estavel.toInt() == 1);
    RbtnAgravamento->setChecked(!estavel.isNull() && estavel.toInt() == 2);
}

void TFrmAtend_Procedimentos::pValidoAte()
{
    EdValidoAte->setText(fValidoAte(fValorCampo(Exame(), "Dta_Exame"), fValorCampo(Exame(), "Validade")));
}

// --- Enabling -------------------------------------------------------------------------------------------------

void TFrmAtend_Procedimentos::pHabilitaProcedimento(bool bEditavel)
{
    ClientDataSet* e = Exame();
    const HabProcedimento h = fHabilitaProcedimento(bEditavel, fInteiroCampo(e, "ID_Exame", 0),
                                                    fInteiroCampo(Atendimento(), "Tipo_Exame", 0),
                                                    fInteiroCampo(e, "Status", 0), fValorCampo(e, "Cobrado"));
    m_unidadeHabilitada = h.unidade;
    for (QWidget* w : std::initializer_list<QWidget*>{CmbTipo_UnidAtend, DBLkpCmbUnidAtend, DBLkpCmbProfissional,
                                                      DBCkbeSocial})
        w->setEnabled(h.unidade);
    for (QWidget* w : std::initializer_list<QWidget*>{DBRgpRealizacao, DBRgpResultado, RbtnOcupacional,
                                                      RbtnNaoOcupacional, RbtnNA, RbtnEstavel, RbtnAgravamento,
                                                      DBRgpExigencia, DBRgpordExame, DtpDta_Exame, DBLkpCmbEspecialista,
                                                      DBCkbDeveLaudo})
        w->setEnabled(h.geral);
    pHabDBEdit(DBEdValidade, h.geral);
    pHabDBMemo(DBMemoObs, h.geral);
    DBCkbASO->setEnabled(h.aso);
    DBCkbPPP->setEnabled(h.pppRelAnual);
    DBCkbRel_Anual->setEnabled(h.pppRelAnual);
    for (QWidget* w : std::initializer_list<QWidget*>{DBRgpPgto, DBEdVlr_Exame, DBCkbCobrado})
        w->setEnabled(h.financeiro);
    m_recusaHabilitada = h.recusa;
    pRegraUnidade();
    pRegraRecusa();
}

void TFrmAtend_Procedimentos::pRegraRecusa()
{
    const HabRecusa r = fRegraRecusa(m_recusaHabilitada, textoProc(Exame(), "indRecusa") == QLatin1String("0"));
    pHabDBEdit(DBEdcodSeqExame, r.codigoEditavel);
    LbcodSeqExame_Obrig->setVisible(r.marcas);
    LbID_Profissional_Obrig->setVisible(r.marcas);
    DBCkbindRecusa->setEnabled(r.recusaHabilitada);
}

void TFrmAtend_Procedimentos::pRegraUnidade()
{
    const bool unidade =
        fHabilitaUnidade(m_unidadeHabilitada, CmbTipo_UnidAtend->currentIndex(), fInteiroCampo(Exame(), "ID_Exame", 0));
    DBLkpCmbUnidAtend->setEnabled(unidade);
    LbID_UnidAtend_Obrig->setVisible(unidade);
    DBLkpCmbProfissional->setEnabled(unidade);
}

void TFrmAtend_Procedimentos::pHabilitaResultado()
{
    const HabResultado h = fHabilitaResultado(DBRgpResultado->isEnabled(), fInteiroCampo(Exame(), "Resultado", 0),
                                              fInteiroCampo(Exame(), "ordExame", 0));
    for (QWidget* w : std::initializer_list<QWidget*>{RbtnOcupacional, RbtnNaoOcupacional})
        w->setEnabled(h.ocupacional);
    for (QWidget* w : std::initializer_list<QWidget*>{RbtnNA, RbtnEstavel, RbtnAgravamento})
        w->setEnabled(h.estavel);
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbEspecialista, BtnEnc_Especialista, DBCkbDeveLaudo})
        w->setEnabled(h.especialista);
    DtpDta_Exame->setEnabled(h.data);
}

// The unit kind: bDados when the user chose it (the row takes it and a new
// kind empties the unit, the professional and their lists).
void TFrmAtend_Procedimentos::pTipoUnidade(bool bDados)
{
    const int item = CmbTipo_UnidAtend->currentIndex();
    if (bDados) {
        ClientDataSet* e = Exame();
        pEditaExame();
        e->FieldByName(QStringLiteral("Tipo_UnidAtend"))->SetAsInteger(item);
        if (item != m_tipoUnidade) {
            for (const char* c : {"ID_UnidAtend", "ID_Profissional"}) {
                if (!fValorCampo(e, c).isNull())
                    e->FieldByName(QString::fromLatin1(c))->Clear();
            }
            DBLkpCmbUnidAtend->SetListDataSet(CdsUnidAtend);
            pRetornaDataSetServer(CdsUnidAtend, fSQLUnidadeVazia());
            DBLkpCmbProfissional->SetListDataSet(CdsProfissionais);
            pRetornaDataSetServer(CdsProfissionais, fSQLProfissionalVazio());
            m_tipoUnidade = item;
        }
    }
    pRegraUnidade();
}

// --- Saving ---------------------------------------------------------------------------------------------------

void TFrmAtend_Procedimentos::pValidaProcedimento()
{
    ClientDataSet* e = Exame();
    DadosProcedimento d;
    d.resultado = fInteiroCampo(e, "Resultado", 0);
    d.dataVazia = fValorCampo(e, "Dta_Exame").isNull();
    d.marcaUnidade = !LbID_UnidAtend_Obrig->isHidden();
    d.unidadeVazia = fValorCampo(e, "ID_UnidAtend").isNull();
    d.marcaProfissional = !LbID_Profissional_Obrig->isHidden();
    d.profissionalVazio = fValorCampo(e, "ID_Profissional").isNull();
    d.codigo = textoProc(e, "codSeqExame");
    QStringList linhas = fLinhasProcedimento(d);
    pMsgCamposObrigatorios(linhas);
}

void TFrmAtend_Procedimentos::pGravarProcedimento()
{
    ClientDataSet* e = Exame();
    ClientDataSet* a = Atendimento();
    pValidaProcedimento();
    if (e->IsEditing()) {
        if (fInteiroCampo(e, "Resultado", 0) != 3)
            e->FieldByName(QStringLiteral("Estavel"))->SetAsInteger(0);
        e->Post();
    }
    const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
    const QVariant tipo = fValorCampo(e, "Tipo_UnidAtend");
    const QVariant unidade = fValorCampo(e, "ID_UnidAtend");
    const bool novaUnidade = fInteiroCampo(e, "ID_Exame", 0) > kUltimoExameClinico && fInteiroCampo(e, "Status", 0) != 2
                             && (tipo != m_tipoGravado || unidade != m_unidadeGravada);
    if (novaUnidade) {
        ComandoExame c;
        // The consulting room's and the exam results' rows carry no App:
        // the command goes without it.
        c.app = a && a->FindField(QStringLiteral("App")) ? fValorCampo(a, "App") : QVariant();
        c.idEmpresa = fValorCampo(a, "ID_Empresa");
        c.tipoUnidAtend = tipo;
        c.idUnidAtend = unidade;
        c.idPrestadora = fValorCampo(a, "ID_Prestadora");
        c.idCliente = fValorCampo(a, "ID_Cliente");
        c.idLocal = fValorCampo(a, "ID_Local");
        c.idAtendimento = fValorCampo(e, "ID_Atendimento");
        c.idFuncionario = fValorCampo(a, "ID_Funcionario");
        c.tipoExame = fValorCampo(a, "Tipo_Exame");
        c.origRegistro = fValorCampo(a, "Orig_Registro");
        c.atendimento = fValorCampo(a, "Atendimento");
        c.idExame = fValorCampo(e, "ID_Exame");
        mainWindowState().CpgModulos.Hint = fComandoUnidade(c);
    }
    // The result, its scanned pages and its note in one apply, the exam
    // first: all of it is stored, or none.
    pAplicaComDetalhes(e, {CdsAtend_ExamesDig, CdsAtend_ExamesAd});
    // Remembered once stored: a refused apply sends the command again.
    if (novaUnidade) {
        m_tipoGravado = tipo;
        m_unidadeGravada = unidade;
    }
    mainWindowState().CpgModulos.Hint.clear();
    const QVariant resultado = fValorCampo(e, "Resultado");
    if (Origem() == 2) {
        if (CdsExamesLista && CdsExamesLista->Active() && !CdsExamesLista->IsEmpty()
            && fValorCampo(CdsExamesLista, "Resultado") != resultado) {
            CdsExamesLista->Edit();
            CdsExamesLista->FieldByName(QStringLiteral("Resultado"))->SetValue(resultado);
            CdsExamesLista->Post();
        }
    } else if (m_resultadoMostrado.isValid() && m_resultadoMostrado != resultado && pAtualizaFila()) {
        pAtualizaFila()(resultado.toInt());
        m_resultadoMostrado = resultado;
    }
}

void TFrmAtend_Procedimentos::BtnOkClick()
{
    // A typed value is taken by its control first.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    pGravarProcedimento();
    done(mrOk);
}

void TFrmAtend_Procedimentos::pSalvaAntes()
{
    if (!Exame()->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pGravarProcedimento();
}

bool TFrmAtend_Procedimentos::FormCloseQuery()
{
    if (ModalResult() == mrOk)
        return true;
    for (ClientDataSet* ds : {Exame(), CdsAtend_ExamesAd, CdsAtend_ExamesDig}) {
        if (ds && ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0))
            return fVerificaAlteracoes(ds, false);
    }
    return true;
}

void TFrmAtend_Procedimentos::FormClose()
{
    for (ClientDataSet* ds : {Exame(), CdsAtend_ExamesAd}) {
        if (!ds || !ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
    }
    for (ClientDataSet* ds : {CdsAtend_ExamesAd, CdsUnidAtend, CdsProfissionais, CdsEspecialidades})
        ds->Close();
}

// --- Actions --------------------------------------------------------------------------------------------------

void TFrmAtend_Procedimentos::BtnEnc_EspecialistaClick()
{
    pSalvaAntes();
    pExecutaPacote(QStringLiteral("rpt_specialist_referral.bpl"), QStringLiteral("TQRFrm_EncEspecialista"),
                   QStringLiteral("QuickRep1"),
                   textoProc(Atendimento(), "ID_Empresa") + u';' + textoProc(Exame(), "ID_Atendimento") + u';'
                       + textoProc(Exame(), "ID_Exame") + u';',
                   mpPreparaPreview, 0);
}

void TFrmAtend_Procedimentos::BtnAvaliacaoClick()
{
    pSalvaAntes();
    // The button shows only for the audiometry and the visual acuity.
    const ExameSistema sistema =
        fExameSistema(fInteiroCampo(Exame(), "ID_Exame", 0), textoProc(CdsDetalhes, "procRealizado"));
    if (sistema == ExameSistema::Audiometria)
        pAvaliacaoAudiologica();
    else if (sistema == ExameSistema::AcuidadeVisual)
        pAvaliacaoAcuidade();
}

void TFrmAtend_Procedimentos::pAvaliacaoAudiologica()
{
    ClientDataSet* a = Atendimento();
    TFrmAtend_Audio audio(this);
    audio.DsAtendimentos->SetDataSet(a);
    SetTag(audio.DsAtendimentos, fTagAvaliacao());
    ClientDataSet* linha = audio.CdsAtend_Audio;
    linha->FetchParams();
    linha->ParamByName(QStringLiteral("ID_Atendimento")).value = fValorCampo(Exame(), "ID_Atendimento");
    linha->ParamByName(QStringLiteral("ID_Exame")).value = fValorCampo(Exame(), "ID_Exame");
    linha->Open();
    const auto nome = [a](const char* sCampoNome, const char* sCampoID) {
        if (a->FindField(QString::fromLatin1(sCampoNome)))
            return textoProc(a, sCampoNome);
        return fRetornaCampo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa"),
                             QStringLiteral("Nome"), {{QStringLiteral("ID_Pessoa"), fValorCampo(a, sCampoID)}});
    };
    audio.EdID_Empresa->setText(textoProc(a, "ID_Cliente"));
    audio.EdEmpresa->setText(nome("Nome_Cliente", "ID_Cliente"));
    audio.EdID_Funcionario->setText(textoProc(a, "ID_Funcionario"));
    audio.EdFuncionario->setText(nome("Nome_Funcionario", "ID_Funcionario"));
    ShowModal(&audio);
}

QVariant TFrmAtend_Procedimentos::fStatusAvaliacao() const
{
    switch (Origem()) {
    case 0:
        return fValorCampo(Atendimento(), "Status");
    case 1:
        return fValorCampo(Atendimento(), "StatusAtend");
    default:
        return fValorCampo(Exame(), "Resultado");
    }
}

int TFrmAtend_Procedimentos::fTagAvaliacao() const
{
    const QVariant status = fStatusAvaliacao();
    return status.isNull() ? 0 : status.toInt();
}

void TFrmAtend_Procedimentos::pCabecalhoAvaliacao(QLineEdit* EdNome_Empresa, QLineEdit* EdID_Empresa,
                                                   QLineEdit* EdNome_Funcionario, QLineEdit* EdID_Funcionario) const
{
    switch (Origem()) {
    case 0:
        if (auto* registro = qobject_cast<TFrmAtendimentos*>(parentWidget())) {
            EdNome_Empresa->setText(registro->EdNome_Empresa->text());
            EdID_Empresa->setText(registro->EdID_Empresa->text());
            EdNome_Funcionario->setText(registro->EdNome_Funcionario->text());
            EdID_Funcionario->setText(registro->EdID_Funcionario->text());
        }
        break;
    case 1:
        if (auto* consultorio = qobject_cast<TFrmConsultorio*>(parentWidget())) {
            EdNome_Empresa->setText(consultorio->EdEmpresa->text());
            EdNome_Funcionario->setText(textoProc(consultorio->Lista(), "Nome_Funcionario"));
        }
        EdID_Empresa->setText(textoProc(Exame(), "ID_Cliente"));
        EdID_Funcionario->setText(textoProc(Exame(), "ID_Funcionario"));
        break;
    default: {
        const ClientDataSet* linha = CdsExamesLista ? CdsExamesLista : Exame();
        EdNome_Empresa->setText(textoProc(linha, "Nome_Cliente"));
        EdID_Empresa->setText(textoProc(linha, "ID_Cliente"));
        EdNome_Funcionario->setText(textoProc(linha, "Nome_Funcionario"));
        EdID_Funcionario->setText(textoProc(linha, "ID_Funcionario"));
        break;
    }
    }
}

void TFrmAtend_Procedimentos::pAvaliacaoAcuidade()
{
    // The button also shows for the audiometry's right: the visual acuity
    // asks its own.
    fPermissao(kMenuProc, kModuloProc, kRecursoAcuidade, nivRecurso, opAcesso, true, true);
    TFrmAtend_AcVisual acuidade(this);
    acuidade.DsAtendimentos->SetDataSet(Atendimento());
    SetTag(acuidade.DsAtendimentos, fTagAvaliacao());
    ClientDataSet* e = acuidade.CdsAtend_AcVisual;
    e->FetchParams();
    e->ParamByName(QStringLiteral("ID_Atendimento")).value = fValorCampo(Exame(), "ID_Atendimento");
    e->ParamByName(QStringLiteral("ID_Exame")).value = fValorCampo(Exame(), "ID_Exame");
    e->Open();
    pCabecalhoAvaliacao(acuidade.EdNome_Empresa, acuidade.EdID_Empresa, acuidade.EdNome_Funcionario,
                        acuidade.EdID_Funcionario);
    ShowModal(&acuidade);
}

// --- Digitised pages ------------------------------------------------------------------------------------------

QString TFrmAtend_Procedimentos::fPasta() const
{
    // The attendance record's exam rows carry no client; the other openers' rows are the attendance's too.
    ClientDataSet* a = Atendimento() && Atendimento()->FindField(QStringLiteral("ID_Cliente")) ? Atendimento() : Exame();
    return fPastaResultadoExame(fInteiroCampo(a, "ID_Cliente", 0));
}

QString TFrmAtend_Procedimentos::fArquivo(int iPagina, const QString& sExtensao) const
{
    return fArquivoPagina(fInteiroCampo(Exame(), "ID_Atendimento", 0), fInteiroCampo(Exame(), "ID_Exame", 0), iPagina,
                          sExtensao);
}

void TFrmAtend_Procedimentos::pMostraPaginas()
{
    if (!CdsAtend_ExamesDig->Active())
        pAbreParametros(CdsAtend_ExamesDig);
    if (m_paginasVistas)
        return;
    m_paginasVistas = true;
    m_direitoPaginas = fPermissao(kMenuProc, kModuloProc, kRecursoProc, nivRecurso, opAlterar, false, false);
    ClientDataSet* d = CdsAtend_ExamesDig;
    for (d->First(); !d->Eof(); d->Next()) {
        const int n = fInteiroCampo(d, "Digitalizacao", 0);
        if (n >= 1 && n <= kPaginasDigitalizadas)
            pMarcaPagina(n, true, textoProc(d, "Descricao"));
    }
}

void TFrmAtend_Procedimentos::pMarcaPagina(int iPagina, bool bComArquivo, const QString& sDescricao)
{
    const int i = iPagina - 1;
    QPushButton* painel = PanelDig[i];
    painel->setText(bComArquivo ? QStringLiteral("Visualizar") : QStringLiteral("Upload"));
    QPalette cores = painel->palette();
    cores.setColor(QPalette::Button, bComArquivo ? TColorToQColor(kCorPaginaComArquivo) : QColor(Qt::white));
    painel->setPalette(cores);
    SetTag(painel, bComArquivo ? 1 : 0);
    LbExDig[i]->setVisible(bComArquivo);
    LbExDig[i]->setEnabled(bComArquivo && m_direitoPaginas);
    EdDsc_Dig[i]->setText(bComArquivo ? sDescricao : QString());
    pHabEdit(EdDsc_Dig[i], bComArquivo && m_direitoPaginas);
}

void TFrmAtend_Procedimentos::PanelDigClick(int iPagina)
{
    if (iPagina < 1 || iPagina > kPaginasDigitalizadas)
        return;
    pSalvaAntes();
    if (Tag(PanelDig[iPagina - 1]) == 0) {
        if (!m_direitoPaginas)
            return;
        const QString arquivo =
            fEscolheArquivo(this, QStringLiteral("Capturar Resultado"), QStringLiteral("PDF (*.pdf);;All (*.jpg *.JPG)"));
        if (arquivo.isEmpty())
            return;
        pEnviaPagina(iPagina, arquivo);
        return;
    }
    ClientDataSet* d = CdsAtend_ExamesDig;
    if (!d->Locate(QStringLiteral("Digitalizacao"), iPagina))
        return;
    CursorEspera espera;
    const QString pasta = fDirTempPrivado();
    if (pasta.isEmpty())
        MsgBoxAbort(QStringLiteral("Não foi possível criar a pasta temporária para abrir a página. Verifique o espaço e"
                                   " as permissões da pasta temporária do sistema."));
    const QString nome = fArquivo(iPagina, textoProc(d, "Extensao"));
    if (fExcDownLoadFileServer(fPasta(), pasta, nome))
        pAbreArquivo(pasta + nome);
}

void TFrmAtend_Procedimentos::pEnviaPagina(int iPagina, const QString& sArquivo)
{
    pValidaTamanhoUpload(sArquivo, QStringLiteral("MB"), kLimitePaginaMB);
    const QString extensao = clients::fExtensaoDocumento(sArquivo);
    if (extensao.isEmpty())
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    CursorEspera espera;
    // A failed send has shown the store's message; nothing is recorded.
    if (!fExcUpLoadFileServer(sArquivo, fPasta(), fArquivo(iPagina, extensao)))
        Abort();
    pRegistraPagina(1, iPagina, extensao);
    ClientDataSet* d = CdsAtend_ExamesDig;
    pMarcaPagina(iPagina, true, d->Locate(QStringLiteral("Digitalizacao"), iPagina) ? textoProc(d, "Descricao") : QString());
}

void TFrmAtend_Procedimentos::pRegistraPagina(int iTipo, int iPagina, const QString& sExtensao)
{
    ClientDataSet* d = CdsAtend_ExamesDig;
    if (!d->Active())
        pAbreParametros(d);
    const auto aplica = [d] {
        if (d->IsEditing())
            d->Post();
        if (d->ApplyUpdates(0) > 0) {
            d->CancelUpdates();
            Abort();
        }
    };
    const bool existe = d->Locate(QStringLiteral("Digitalizacao"), iPagina);
    if (iTipo == 1) {
        if (!existe) {
            d->Append();
            d->FieldByName(QStringLiteral("Digitalizacao"))->SetAsInteger(iPagina);
            d->FieldByName(QStringLiteral("Extensao"))->SetAsString(sExtensao);
            aplica();
            return;
        }
        // The same page in the other kind: the row names the new file before
        // the old one goes, so that no row names a missing file.
        const QString anterior = textoProc(d, "Extensao");
        if (anterior == sExtensao)
            return;
        d->Edit();
        d->FieldByName(QStringLiteral("Extensao"))->SetAsString(sExtensao);
        aplica();
        fExcDelFileServer(fPasta(), fArquivo(iPagina, anterior));
        return;
    }
    if (!existe)
        return;
    const QString extensao = textoProc(d, "Extensao");
    d->Delete();
    aplica();
    // The row went first: a file left behind by a failed delete is named by no row.
    fExcDelFileServer(fPasta(), fArquivo(iPagina, extensao));
}

void TFrmAtend_Procedimentos::LbExDigClick(int iPagina)
{
    if (iPagina < 1 || iPagina > kPaginasDigitalizadas)
        return;
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) a digitalização?")))
        Abort();
    pRegistraPagina(2, iPagina, QString());
    pMarcaPagina(iPagina, false);
}

void TFrmAtend_Procedimentos::pSaiDescricao(int iPagina)
{
    if (iPagina < 1 || iPagina > kPaginasDigitalizadas)
        return;
    const int i = iPagina - 1;
    const QString texto = EdDsc_Dig[i]->text();
    if (texto == m_descricaoEntrada[i] || Tag(PanelDig[i]) == 0)
        return;
    ClientDataSet* d = CdsAtend_ExamesDig;
    if (!d->Active() || !d->Locate(QStringLiteral("Digitalizacao"), iPagina))
        return;
    m_descricaoEntrada[i] = texto;
    d->Edit();
    d->FieldByName(QStringLiteral("Descricao"))->SetAsString(texto);
    d->Post();
}

} // namespace vemo

#include "moc_UAtend_Procedimentos.cpp"
