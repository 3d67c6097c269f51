#include "UPrincipal.h"

#include "UCaminhoCadastro.h"

#include "MainWindowState.h"
#include "UAbertura.h"
#include "UAgenda.h"
#include "UCompromissos.h"
#include "UAplicacao.h"
#include "UCamposModulos.h"
#include "UConversoes.h"
#include "UDM1.h"
#include "UExcecoes.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UPesquisaServidor.h"
#include "ULembretes.h"
#include "ULogin.h"
#include "UManutencao.h"
#include "UModulos.h"
#include "UPacotes.h"
#include "UPermissao.h"
#include "UPesquisa.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QActionGroup>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vemo {

TFrmPrincipal* FrmPrincipal = nullptr;

namespace {

// The product's page on the internet, offered by the start page.
const QString kPaginaProduto = QStringLiteral("https://www.vemoq5.com.br");

constexpr auto G = TipoEntrada::Grade;
constexpr auto M = TipoEntrada::Manutencao;
constexpr auto R = TipoEntrada::Relatorio;

// The entry of a module: its name, rights, dataset, condition and default
// search field come from the module table; a module with a dataset binds the
// grid, any other opens through the dispatcher.
EntradaModulo modulo(const char* lista, qint16 id)
{
    const Modulo* m = fModulo(id);
    Q_ASSERT(m);
    const DireitoEntrada& d = m->entrada;
    const bool grade = m->cds.membro && m->tipo != TipoModulo::Janela;
    return EntradaModulo{lista,
                         m->nome,
                         d.menu,
                         d.id ? d.id : id,
                         d.recurso,
                         d.operacao,
                         grade ? G : M,
                         id,
                         grade ? m->cds.membro : nullptr,
                         m->campoPadrao};
}

// The lists whose panels, when collapsed, bring the start page back, and
// whose selection the start page clears.
const char* const kListasInicio[] = {"LvCadastro",    "LvComercia", "LvAtendimento",
                                     "LvFinanceiro",  "LvRelatorios", "LvConfiguracoes"};

QString texto(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->AsString() : QString();
}

// A provider the server does not serve: the exception handler's rule of it.
bool fProvedorAusente(const std::exception& e)
{
    return fTrataErro(QString::fromUtf8(e.what())).regra == 13;
}

// A field of a module dataset, when its field list has it.
void pCampo(ClientDataSet* ds, const char* nome, std::optional<bool> visivel, std::optional<int> tag = {},
            const char* rotulo = nullptr)
{
    Field* f = ds->FindField(QString::fromLatin1(nome));
    if (!f)
        return;
    if (visivel)
        f->SetVisible(*visivel);
    if (tag)
        f->SetTag(*tag);
    if (rotulo)
        f->SetDisplayLabel(QString::fromUtf8(rotulo));
}

// A page of the gateway host's portal: the port, and the key made of the
// installation (its client id at the gateway and its contract), what is asked
// for and the day's access code.
QString fEnderecoPortal(int iPorta, const QString& sPagina)
{
    const MainWindowState& estado = mainWindowState();
    QStringList chave;
    for (const QString& parte : {estado.Empresa1.Hint, estado.MinhaConta1.Hint, sPagina, fCodigoAcessoWeb()})
        chave << QString::fromLatin1(QUrl::toPercentEncoding(parte));
    return QStringLiteral("http://%1:%2/?key=%3").arg(estado.Ajuda1.Hint).arg(iPorta).arg(chave.join(u'.'));
}

// Opens a page in the user's browser; when no browser can be started the
// user is told, with the page's address.
void pAbreNavegador(const QString& sEndereco)
{
    if (!QDesktopServices::openUrl(QUrl(sEndereco)))
        MsgBox(QStringLiteral("Não foi possível abrir o navegador de internet. Acesse o endereço:\n") + sEndereco);
}

} // namespace

// --- The module lists ----------------------------------------------------------------------------

namespace {

// The category panels of the module lists, top to bottom.
struct PainelModulos {
    const char* nome;
    const char* legenda;
    QListWidget* TFrmPrincipal::*lista;
    const char* nomeLista;
};

const QList<PainelModulos>& fPaineisModulos()
{
    static const QList<PainelModulos> paineis = {
        {"CategoryPanelCadastro", "Cadastros", &TFrmPrincipal::LvCadastro, "LvCadastro"},
        {"CategoryPanelComercial", "Comercial", &TFrmPrincipal::LvComercia, "LvComercia"},
        {"CategoryPanelAtendimento", "Atendimento", &TFrmPrincipal::LvAtendimento, "LvAtendimento"},
        {"CategoryPanelFaturamento", "Faturamento", &TFrmPrincipal::LvFaturamento, "LvFaturamento"},
        {"CategoryPanelNFe", "Sistema de NF-e", &TFrmPrincipal::LvNFe, "LvNFe"},
        {"CategoryPanelFinanceiro", "Financeiro", &TFrmPrincipal::LvFinanceiro, "LvFinanceiro"},
        {"CategoryPanelRelatorios", "Relatórios Gerenciais", &TFrmPrincipal::LvRelatorios, "LvRelatorios"},
        {"CategoryPanelUtilitarios", "Utilitários", &TFrmPrincipal::LvUtilitarios, "LvUtilitarios"},
        {"CategoryPaneleSocial", "eSocial", &TFrmPrincipal::LveSocial, "LveSocial"},
        {"CategoryPanelConfiguracoes", "Configurações do Vemo® q5", &TFrmPrincipal::LvConfiguracoes,
         "LvConfiguracoes"},
    };
    return paineis;
}

} // namespace

QString fCaminhoEntrada(qint16 iModulo)
{
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (e.modulo != iModulo || (e.tipo != TipoEntrada::Grade && e.tipo != TipoEntrada::Manutencao))
            continue;
        for (const PainelModulos& p : fPaineisModulos()) {
            if (qstrcmp(p.nomeLista, e.lista) == 0)
                return QString::fromUtf8(p.legenda) + QStringLiteral(" › ") + QString::fromUtf8(e.legenda);
        }
    }
    return {};
}

QString fMsgCadastreEm(const QString& sRecusa, const QString& sCadastro, qint16 iModulo)
{
    const QString caminho = fCaminhoEntrada(iModulo);
    if (caminho.isEmpty())
        return sRecusa;
    return QStringLiteral("%1 Para cadastrar %2, use %3.").arg(sRecusa, sCadastro, caminho);
}

const QList<EntradaModulo>& fEntradasModulos()
{
    static const QList<EntradaModulo> entradas = {
        modulo("LvCadastro", 1),
        modulo("LvCadastro", 2),
        modulo("LvCadastro", 3),
        modulo("LvCadastro", 4),
        modulo("LvCadastro", 5),
        modulo("LvCadastro", 6),
        modulo("LvCadastro", 104),
        modulo("LvCadastro", 7),
        modulo("LvCadastro", 8),
        modulo("LvCadastro", 9),
        modulo("LvCadastro", 10),
        modulo("LvCadastro", 11),
        modulo("LvCadastro", 12),
        modulo("LvCadastro", 13),
        modulo("LvCadastro", 14),
        modulo("LvCadastro", 17),
        modulo("LvCadastro", 121),
        modulo("LvCadastro", 18),
        modulo("LvCadastro", 19),
        modulo("LvCadastro", 20),
        modulo("LvCadastro", 21),
        modulo("LvCadastro", 22),
        modulo("LvCadastro", 23),
        modulo("LvCadastro", 116),
        modulo("LvCadastro", 117),
        modulo("LvCadastro", 24),

        modulo("LvComercia", 40),
        modulo("LvComercia", 41),
        modulo("LvComercia", 42),

        modulo("LvAtendimento", 51),
        modulo("LvAtendimento", 52),
        modulo("LvAtendimento", 55),
        modulo("LvAtendimento", 53),
        modulo("LvAtendimento", 54),

        modulo("LvFaturamento", 61),
        modulo("LvFaturamento", 62),
        modulo("LvFaturamento", 68),

        EntradaModulo{"LvNFe", "Recibo Provisório de Serviços – RPS", 6, 350, 0, opAcesso, TipoEntrada::NFe, 0},

        modulo("LvFinanceiro", 63),
        modulo("LvFinanceiro", 64),
        modulo("LvFinanceiro", 65),
        modulo("LvFinanceiro", 66),
        modulo("LvFinanceiro", 67),
        modulo("LvFinanceiro", 69),
        modulo("LvFinanceiro", 70),

        EntradaModulo{"LvRelatorios", "Operacional", 8, 380, 0, opAcesso, R, 1},
        EntradaModulo{"LvRelatorios", "Comercial", 8, 381, 0, opAcesso, R, 2},
        EntradaModulo{"LvRelatorios", "Segurança do Trabalho", 8, 382, 0, opAcesso, R, 3},
        EntradaModulo{"LvRelatorios", "Saúde Ocupacional", 8, 383, 0, opAcesso, R, 4},
        EntradaModulo{"LvRelatorios", "QVT - Qualidade de Vida no Trabalho", 8, 384, 0, opAcesso, R, 5},
        EntradaModulo{"LvRelatorios", "Faturamento", 8, 385, 0, opAcesso, R, 6},
        EntradaModulo{"LvRelatorios", "Financeiro", 8, 386, 0, opAcesso, R, 7},
        EntradaModulo{"LvRelatorios", "Administrativo", 8, 387, 0, opAcesso, R, 8},
        EntradaModulo{"LvRelatorios", "Gráficos Gerenciais", 8, 388, 0, opAcesso, R, 9},
        modulo("LvRelatorios", 80),
        modulo("LvRelatorios", 81),

        EntradaModulo{"LvUtilitarios", "Vemo® q5 Upload™", 9, 405, 0, opAcesso, TipoEntrada::Pacote, 0},

        EntradaModulo{"LveSocial", "Painel de Pendências", 10, 410, 0, opAcesso, TipoEntrada::Janela, 0},

        modulo("LvConfiguracoes", 200),
        modulo("LvConfiguracoes", 201),
        modulo("LvConfiguracoes", 202),
        modulo("LvConfiguracoes", 203),
    };
    return entradas;
}

FiltroPesquisa fFiltroEntrada(const EntradaModulo& Entrada)
{
    if (Entrada.tipo == G && Entrada.modulo == 20)
        return FiltroPesquisa{QString(), texto(DM1->CdsEmpConn, "ID_Empresa").toLongLong()};
    return {};
}

QString fEnderecoRelatorio(int iRelatorio)
{
    return fEnderecoPortal(8020, QString::number(iRelatorio));
}

QString fEnderecoNFe()
{
    return fEnderecoPortal(8021, texto(DM1->CdsEmpConn, "ID_Empresa"));
}

QVariant fCorLinhaPrincipal(qint16 iModulo, const ClientDataSet& Cds, int iLinha)
{
    if (fStatusInativo(Cds, iLinha))
        return clMedGray();
    return iModulo == 24 ? fCorCliente(Cds, iLinha) : QVariant();
}

int fIntervaloLembrete(const QString& sCfgLembrete, const QString& sUsuLembrete, int iMinutos)
{
    if (sCfgLembrete == QLatin1String("0") && sUsuLembrete == QLatin1String("0"))
        return iMinutos * 60000;
    return 0;
}

// --- Category panels -------------------------------------------------------------------------------

namespace {

// The entries of a module list are no wider than the list: a caption that
// does not fit ends in an ellipsis.
class ItemNaLargura : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize tamanho = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* lista = qobject_cast<const QAbstractItemView*>(parent()))
            tamanho.setWidth(qMin(tamanho.width(), lista->viewport()->width()));
        return tamanho;
    }
    // The width the caption needs whole.
    int larguraInteira(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        return QStyledItemDelegate::sizeHint(option, index).width();
    }
};

// A module list as tall as its entries, so that the panel column scrolls
// and not the list; as narrow as the column, its entries cut with an
// ellipsis and their whole caption as their tooltip.
class ListaModulos : public QListWidget {
public:
    ListaModulos() : m_item(new ItemNaLargura(this))
    {
        setItemDelegate(m_item);
        setTextElideMode(Qt::ElideRight);
        setResizeMode(QListView::Adjust);
    }

    QSize sizeHint() const override
    {
        const int linha = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
        return QSize(QListWidget::sizeHint().width(), linha * count() + 2 * frameWidth());
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

    // The width the widest entry needs whole, frame included.
    int larguraDasEntradas()
    {
        ensurePolished();
        QStyleOptionViewItem opcao;
        initViewItemOption(&opcao);
        int largura = 0;
        for (int i = 0; i < count(); ++i)
            largura = qMax(largura, m_item->larguraInteira(opcao, indexFromItem(item(i))));
        return largura + 2 * frameWidth();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        QStyleOptionViewItem opcao;
        initViewItemOption(&opcao);
        for (int i = 0; i < count(); ++i) {
            QListWidgetItem* entrada = item(i);
            const bool cortada = m_item->larguraInteira(opcao, indexFromItem(entrada)) > viewport()->width();
            entrada->setToolTip(cortada ? entrada->text() : QString());
        }
    }

private:
    ItemNaLargura* m_item;
};

// The header of a category panel: as narrow as the column, its caption cut
// with an ellipsis and whole in its tooltip.
class CabecalhoPainel : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize minimumSizeHint() const override { return QSize(0, QToolButton::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter pintor(this);
        QStyleOptionToolButton opcao;
        initStyleOption(&opcao);
        opcao.text = legendaVisivel();
        pintor.drawComplexControl(QStyle::CC_ToolButton, opcao);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QToolButton::resizeEvent(event);
        setToolTip(legendaVisivel() == text() ? QString() : text());
    }

private:
    // The caption in the width the button leaves it (its width less what
    // its size hint adds to the caption's).
    QString legendaVisivel() const
    {
        const QFontMetrics medida = fontMetrics();
        const int extra = sizeHint().width() - medida.horizontalAdvance(text());
        return medida.elidedText(text(), Qt::ElideRight, width() - extra);
    }
};

} // namespace

TCategoryPanel::TCategoryPanel(const QString& sCaption, const QString& sNome, QListWidget* lista, QWidget* parent)
    : QWidget(parent), Lista(lista)
{
    setObjectName(sNome);
    Cabecalho = new CabecalhoPainel(this);
    Cabecalho->setObjectName(sNome + QStringLiteral("_Cabecalho"));
    Cabecalho->setText(sCaption);
    Cabecalho->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Cabecalho->setArrowType(Qt::DownArrow);
    Cabecalho->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Cabecalho->setProperty("cabecalho", true);
    Lista->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Cabecalho);
    layout->addWidget(Lista);
    QObject::connect(Cabecalho, &QToolButton::clicked, this, [this] { SetCollapsed(!m_collapsed); });
}

void TCategoryPanel::SetCollapsed(bool bCollapsed)
{
    m_collapsed = bCollapsed;
    Lista->setVisible(!bCollapsed);
    Cabecalho->setArrowType(bCollapsed ? Qt::RightArrow : Qt::DownArrow);
    if (bCollapsed && OnCollapse)
        Guard([this] { OnCollapse(); });
}

// --- The window -------------------------------------------------------------------------------------

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(ApplicationTitle());
    setWindowIcon(QIcon(QStringLiteral(":/rcdata/PngIcone_Q5")));
    FrmPrincipal = this;

    CdsLemb_Vencimentos = new ClientDataSet(this);
    CdsLemb_Vencimentos->setObjectName(QStringLiteral("CdsLemb_Vencimentos"));
    CdsLembretes = new ClientDataSet(this);
    CdsLembretes->setObjectName(QStringLiteral("CdsLembretes"));
    pCamposLembretes(CdsLembretes);
    CdsComp_Agendados = new ClientDataSet(this);
    CdsComp_Agendados->setObjectName(QStringLiteral("CdsComp_Agendados"));

    criaMenu();
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("Centro"));
    auto* layout = new QHBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(criaModulos());
    layout->addWidget(criaCentro(), 1);
    layout->addWidget(criaAgenda());
    setCentralWidget(centro);
    setStyleSheet(QStringLiteral(
        "QToolButton[cabecalho=\"true\"] { color: white; font-weight: bold; font-size: 8pt; text-align: left; padding: 6px 2px;"
        " border: none; border-bottom: 1px solid #0a2f4c;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d63, stop:1 #067a7c); }"
        "QListWidget#LvCadastro, QListWidget#LvComercia, QListWidget#LvAtendimento, QListWidget#LvFaturamento,"
        " QListWidget#LvNFe, QListWidget#LvFinanceiro, QListWidget#LvRelatorios, QListWidget#LvUtilitarios,"
        " QListWidget#LveSocial, QListWidget#LvConfiguracoes { border: none; background: #f4f8fa; }"
        "QListWidget::item { padding: 2px 4px; }"
        "QListWidget::item:selected { background: #067a7c; color: white; }"
        "QWidget#Panel_Pesquisa { background: #eef3f6; border-bottom: 1px solid #c9d6de; }"
        "QWidget#Panel_Agenda { background: #f4f8fa; border-left: 1px solid #c9d6de; }"
        "QWidget#WebBrowser1 { background: white; }"));
    ajustaLarguraModulos();
    // The program shows it maximized; shown normal it still fits a 1366x768
    // screen with its taskbar.
    resize(1280, kMaxFormHeight);

    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(CmbDisplayLabel, &QComboBox::activated, this, [this] { CmbDisplayLabelChange(); });
    // The kind of search is part of the search's statement: the next search
    // builds it again.
    connect(CmbTipoPesquisa, &QComboBox::currentIndexChanged, this, [] { mainWindowState().BtnPesquisa.Tag = 1; });
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnIncluirClick(b); });
    ConnectGuarded(DBGridPrincipal, &DBGrid::dblClicked, this, [this] { DBGridPrincipalDblClick(); });
    connect(LbMaisRegistros, &QLabel::linkActivated, this, [this] { Guard([this] { pProximaPagina(); }); });
    // The user scrolling the grid to its end (wheel, bar or arrows): the next
    // page. A new search moving the bar is not the user's doing.
    connect(DBGridPrincipal->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        const QScrollBar* barra = DBGridPrincipal->verticalScrollBar();
        if (barra->maximum() > 0 && barra->sliderPosition() == barra->maximum())
            Guard([this] { pProximaPagina(); });
    });

    AcoesAplicacao& acoes = acoesAplicacao();
    m_acoesAnteriores = acoes;
    acoes.SetTagLembretes = [this](int tag) { CdsLembretes->SetTag(tag); };
    acoes.pFechaForms = [this] { pFechaForms(); };
    acoes.FechaPrincipal = [this] { close(); };

    pPaginaInicial(true);
}

TFrmPrincipal::~TFrmPrincipal()
{
    // Without the main window the handler goes back to what it had before.
    acoesAplicacao() = m_acoesAnteriores;
    if (DSPrincipal)
        DSPrincipal->SetDataSet(nullptr);
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

void TFrmPrincipal::criaMenu()
{
    QMenuBar* barra = menuBar();
    Inicio1 = barra->addAction(QStringLiteral("Inicio"));
    Inicio1->setObjectName(QStringLiteral("Inicio1"));
    connect(Inicio1, &QAction::triggered, this, [this] { Guard([this] { Inicio1Click(); }); });

    Exibir1 = barra->addMenu(QStringLiteral("Exibir"));
    Exibir1->setObjectName(QStringLiteral("Exibir1"));
    Agenda1 = Exibir1->addAction(QStringLiteral("Ocultar Calendário"));
    Agenda1->setObjectName(QStringLiteral("Agenda1"));
    Agenda1->setCheckable(true);
    connect(Agenda1, &QAction::triggered, this, [this] { Guard([this] { Agenda1Click(); }); });
    Compromissos1 = Exibir1->addMenu(QStringLiteral("Compromissos"));
    Compromissos1->setObjectName(QStringLiteral("Compromissos1"));
    EmAberto1 = Compromissos1->addAction(QStringLiteral("Em Aberto"));
    Todos1 = Compromissos1->addAction(QStringLiteral("Todos"));
    QMenu* direcionados = Compromissos1->addMenu(QStringLiteral("Direcionados"));
    direcionados->setObjectName(QStringLiteral("Direcionados1"));
    EmAberto2 = direcionados->addAction(QStringLiteral("Em Aberto"));
    Todos2 = direcionados->addAction(QStringLiteral("Todos"));
    const QList<QAction*> filtros = {EmAberto1, Todos1, EmAberto2, Todos2};
    const char* nomes[] = {"EmAberto1", "Todos1", "EmAberto2", "Todos2"};
    for (int i = 0; i < filtros.size(); ++i) {
        QAction* item = filtros[i];
        item->setObjectName(QString::fromLatin1(nomes[i]));
        item->setCheckable(true);
        SetTag(item, i + 1);
        connect(item, &QAction::triggered, this, [this, item] { Guard([this, item] { EmAberto1Click(item); }); });
    }
    EmAberto1->setChecked(true);
    SetHint(Compromissos1, QStringLiteral("1"));

    Empresa1 = barra->addAction(QStringLiteral("Empresa"));
    Empresa1->setObjectName(QStringLiteral("Empresa1"));
    MinhaConta1 = barra->addAction(QStringLiteral("Minha Conta"));
    MinhaConta1->setObjectName(QStringLiteral("MinhaConta1"));
    Sair1 = barra->addAction(QStringLiteral("Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    connect(Sair1, &QAction::triggered, this, [this] { close(); });
    Ajuda1 = barra->addMenu(QStringLiteral("Ajuda"));
    Ajuda1->setObjectName(QStringLiteral("Ajuda1"));
    Sobre1 = Ajuda1->addAction(QStringLiteral("Sobre"));
    Sobre1->setObjectName(QStringLiteral("Sobre1"));
    connect(Sobre1, &QAction::triggered, this, [this] { Guard([this] { pMostraSobre(this); }); });
}

QWidget* TFrmPrincipal::criaModulos()
{
    CpgModulos = new QScrollArea(this);
    CpgModulos->setObjectName(QStringLiteral("CpgModulos"));
    CpgModulos->setFixedWidth(201);
    CpgModulos->setWidgetResizable(true);
    CpgModulos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CpgModulos->setFrameShape(QFrame::NoFrame);
    auto* coluna = new QWidget(CpgModulos);
    coluna->setObjectName(QStringLiteral("CpgModulosPaineis"));
    auto* layout = new QVBoxLayout(coluna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    for (const PainelModulos& p : fPaineisModulos()) {
        auto* lista = new ListaModulos;
        lista->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        lista->setObjectName(QString::fromLatin1(p.nomeLista));
        lista->setViewMode(QListView::ListMode);
        lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lista->setSelectionMode(QAbstractItemView::SingleSelection);
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lista->setFocusPolicy(Qt::NoFocus);
        for (const EntradaModulo& e : fEntradasModulos()) {
            if (qstrcmp(e.lista, p.nomeLista) == 0)
                lista->addItem(QString::fromUtf8(e.legenda));
        }
        this->*p.lista = lista;
        auto* painel = new TCategoryPanel(QString::fromUtf8(p.legenda), QString::fromLatin1(p.nome), lista, coluna);
        if (std::find_if(std::begin(kListasInicio), std::end(kListasInicio),
                         [&](const char* n) { return qstrcmp(n, p.nomeLista) == 0; })
            != std::end(kListasInicio))
            painel->OnCollapse = [this] { Inicio1Click(); };
        Paineis << painel;
        layout->addWidget(painel);
        connect(lista, &QListWidget::itemClicked, this, [this, lista] { Guard([this, lista] { LvClick(lista); }); });
    }
    layout->addStretch(1);
    CpgModulos->setWidget(coluna);
    return CpgModulos;
}

void TFrmPrincipal::ajustaLarguraModulos()
{
    // Every caption whole: the column is as wide as its widest header and
    // entry (201 px at least), with room for its scroll bar. Measured with
    // the window's style sheet in place, whose padding and fonts count.
    int largura = 0;
    for (TCategoryPanel* p : Paineis) {
        p->Cabecalho->ensurePolished();
        largura = qMax(largura, p->Cabecalho->sizeHint().width());
        if (auto* lista = dynamic_cast<ListaModulos*>(p->Lista))
            largura = qMax(largura, lista->larguraDasEntradas());
    }
    CpgModulos->setFixedWidth(qMax(201, largura + CpgModulos->verticalScrollBar()->sizeHint().width()));
}

QWidget* TFrmPrincipal::criaCentro()
{
    Panel_Central = new QWidget(this);
    Panel_Central->setObjectName(QStringLiteral("Panel_Central"));

    Panel_Pesquisa = new QWidget(Panel_Central);
    Panel_Pesquisa->setObjectName(QStringLiteral("Panel_Pesquisa"));
    Panel_Pesquisa->setAttribute(Qt::WA_StyledBackground, true);
    LbPesquisarPor = MakeLabel(Panel_Pesquisa, "LbPesquisarPor", QStringLiteral("Pesquisar por"));
    CmbDisplayLabel = new QComboBox(Panel_Pesquisa);
    CmbDisplayLabel->setObjectName(QStringLiteral("CmbDisplayLabel"));
    CmbDisplayLabel->setMinimumWidth(170);
    CmbCampos = new QComboBox(Panel_Pesquisa);
    CmbCampos->setObjectName(QStringLiteral("CmbCampos"));
    CmbCampos->setVisible(false);
    LbTipoPesquisa = MakeLabel(Panel_Pesquisa, "LbTipoPesquisa", QStringLiteral("Tipo da Pesquisa"));
    CmbTipoPesquisa = new QComboBox(Panel_Pesquisa);
    CmbTipoPesquisa->setObjectName(QStringLiteral("CmbTipoPesquisa"));
    CmbTipoPesquisa->addItems(fItensTipoPesquisa());
    CmbTipoPesquisa->setMinimumWidth(215);
    for (QComboBox* c : {CmbDisplayLabel, CmbCampos, CmbTipoPesquisa})
        pIgnoraDigitacao(c);
    LbPesquisa = MakeLabel(Panel_Pesquisa, "LbPesquisa", QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdTextoPesquisa = new QLineEdit(Panel_Pesquisa);
    EdTextoPesquisa->setObjectName(QStringLiteral("EdTextoPesquisa"));
    EdTextoPesquisa->setMinimumWidth(100);
    LbQtdeRegistros = MakeLabel(Panel_Pesquisa, "LbQtdeRegistros", QStringLiteral("0 Registro(s)"));
    LbQtdeRegistros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbQtdeRegistros->setMinimumWidth(90);
    LbMaisRegistros = MakeLabel(Panel_Pesquisa, "LbMaisRegistros",
                                QStringLiteral("Há mais registros do que os mostrados: role a lista até o fim ou "
                                               "<a href=\"#\">clique aqui</a> para ver os próximos."));
    LbMaisRegistros->setTextFormat(Qt::RichText);
    LbMaisRegistros->setVisible(false);
    BtnIncluir = MakeButton(Panel_Pesquisa, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnEditar = MakeButton(Panel_Pesquisa, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = MakeButton(Panel_Pesquisa, "BtnExcluir", QStringLiteral("&Excluir"));
    BtnPesquisa = MakeButton(Panel_Pesquisa, "BtnPesquisa", QStringLiteral("Pesquisa"));
    BtnPesquisa->setVisible(false);
    BtnAtualizar = MakeButton(Panel_Pesquisa, "BtnAtualizar", QStringLiteral("Atualizar"));
    BtnAtualizar->setVisible(false);
    LbPesq_Avancada = MakeLabel(Panel_Pesquisa, "LbPesq_Avancada", QStringLiteral("Pesquisa Avançada"));
    LbPesq_Avancada->setVisible(false);

    auto* barra = new QGridLayout(Panel_Pesquisa);
    barra->setContentsMargins(8, 6, 8, 6);
    barra->setHorizontalSpacing(8);
    barra->setVerticalSpacing(2);
    barra->addWidget(LbPesquisarPor, 0, 0);
    barra->addWidget(LbTipoPesquisa, 0, 1);
    // The caption over the search text may use the room over the buttons; it
    // never widens the bar.
    LbPesquisa->setSizePolicy(QSizePolicy::Ignored, LbPesquisa->sizePolicy().verticalPolicy());
    barra->addWidget(LbPesquisa, 0, 2, 1, 5);
    barra->addWidget(CmbDisplayLabel, 1, 0);
    barra->addWidget(CmbTipoPesquisa, 1, 1);
    barra->addWidget(EdTextoPesquisa, 1, 2);
    barra->addWidget(LbQtdeRegistros, 1, 3);
    barra->addWidget(BtnIncluir, 1, 4);
    barra->addWidget(BtnEditar, 1, 5);
    barra->addWidget(BtnExcluir, 1, 6);
    barra->addWidget(LbMaisRegistros, 2, 0, 1, 7);
    barra->setColumnStretch(2, 1);

    DSPrincipal = new DataSource(this);
    DSPrincipal->setObjectName(QStringLiteral("DSPrincipal"));
    DBGridPrincipal = new DBGrid(Panel_Central);
    DBGridPrincipal->setObjectName(QStringLiteral("DBGridPrincipal"));
    DBGridPrincipal->setDataSource(DSPrincipal);
    DBGridPrincipal->SetReadOnly(true);
    DBGridPrincipal->setAlternatingRowColors(true);
    DBGridPrincipal->setWordWrap(false);
    DBGridPrincipal->verticalHeader()->setDefaultSectionSize(DBGridPrincipal->fontMetrics().height() + 8);
    DBGridPrincipal->horizontalHeader()->setStretchLastSection(true);
    DBGridPrincipal->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const ClientDataSet* ds = DSPrincipal->DataSet();
        if (papel != Qt::ForegroundRole || !ds)
            return {};
        return fCorLinhaPrincipal(qint16(mainWindowState().CpgModulos.Tag), *ds, linha);
    });

    WebBrowser1 = new QWidget(Panel_Central);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAttribute(Qt::WA_StyledBackground, true);
    auto* banner = new QLabel(WebBrowser1);
    banner->setObjectName(QStringLiteral("ImgPaginaInicial"));
    // The picture's upper part, where the name stands.
    const QPixmap entrada(QStringLiteral(":/rcdata/PngVemoq5_Entrada"));
    banner->setPixmap(entrada.copy(0, 0, entrada.width(), entrada.height() * 2 / 3)
                          .scaledToWidth(620, Qt::SmoothTransformation));
    banner->setAlignment(Qt::AlignCenter);
    LbBoasVindas = MakeLabel(WebBrowser1, "LbBoasVindas", QString());
    LbBoasVindas->setAlignment(Qt::AlignCenter);
    LbBoasVindas->setWordWrap(true);
    LbPaginaProduto = MakeLabel(WebBrowser1, "LbPaginaProduto",
                             QStringLiteral("<a href=\"%1\">Conheça o Vemo® q5 na internet</a>").arg(kPaginaProduto));
    LbPaginaProduto->setAlignment(Qt::AlignCenter);
    // Opened as the portal entries open theirs: without a browser the user is told the address.
    connect(LbPaginaProduto, &QLabel::linkActivated, this, [](const QString& endereco) {
        Guard([&endereco] { pAbreNavegador(endereco); });
    });
    auto* inicio = new QVBoxLayout(WebBrowser1);
    inicio->addStretch(1);
    inicio->addWidget(banner);
    inicio->addSpacing(12);
    inicio->addWidget(LbBoasVindas);
    inicio->addSpacing(6);
    inicio->addWidget(LbPaginaProduto);
    inicio->addStretch(2);

    auto* layout = new QVBoxLayout(Panel_Central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_Pesquisa);
    layout->addWidget(DBGridPrincipal, 1);
    layout->addWidget(WebBrowser1, 1);
    return Panel_Central;
}

QWidget* TFrmPrincipal::criaAgenda()
{
    Panel_Agenda = new QWidget(this);
    Panel_Agenda->setObjectName(QStringLiteral("Panel_Agenda"));
    Panel_Agenda->setAttribute(Qt::WA_StyledBackground, true);
    Panel_Agenda->setFixedWidth(227);
    LbCalendario = MakeLabel(Panel_Agenda, "LbCalendario", QStringLiteral("Calendário"));
    LbCalendario->setStyleSheet(QStringLiteral("font-weight: bold;"));
    McalendCompromissos = new QCalendarWidget(Panel_Agenda);
    McalendCompromissos->setObjectName(QStringLiteral("McalendCompromissos"));
    McalendCompromissos->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    McalendCompromissos->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    McalendCompromissos->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    McalendCompromissos->setGridVisible(false);
    Lbdia = MakeLabel(Panel_Agenda, "Lbdia", QString());
    Lbdia->setWordWrap(true);
    Lbdia->setAlignment(Qt::AlignCenter);
    connect(McalendCompromissos, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { McalendCompromissosClick(d); }); });

    LbCompromissos = MakeLabel(Panel_Agenda, "LbCompromissos", QStringLiteral("Compromissos"));
    LbCompromissos->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LbInCompromisso = MakeLabel(Panel_Agenda, "LbInCompromisso", QStringLiteral("<a href=\"#\">Incluir</a>"));
    connect(LbInCompromisso, &QLabel::linkActivated, this, [this] { Guard([this] { LbInCompromissoClick(true); }); });
    DsComp_Agendados = new DataSource(CdsComp_Agendados, this);
    DsComp_Agendados->setObjectName(QStringLiteral("DsComp_Agendados"));
    DBGridComp_Agendados = new DBGrid(Panel_Agenda);
    DBGridComp_Agendados->setObjectName(QStringLiteral("DBGridComp_Agendados"));
    DsLemb_Vencimentos = new DataSource(CdsLemb_Vencimentos, this);
    DsLemb_Vencimentos->setObjectName(QStringLiteral("DsLemb_Vencimentos"));
    DBGridLemb_Vencimentos = new DBGrid(Panel_Agenda);
    DBGridLemb_Vencimentos->setObjectName(QStringLiteral("DBGridLemb_Vencimentos"));
    LbLembretes = MakeLabel(Panel_Agenda, "LbLembretes", QStringLiteral("Lembretes"));
    LbLembretes->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Rows dated before the working date are drawn in red.
    const auto vermelhoAntes = [](ClientDataSet* ds, const char* campo) {
        return [ds, campo](int linha, int papel) -> QVariant {
            const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
            if (papel != Qt::ForegroundRole || !f)
                return {};
            const QVariant data = ds->valueAt(linha, f->Index());
            const QDate trabalho = mainWindowState().DataTrabalho;
            if (data.isValid() && !data.isNull() && trabalho.isValid() && data.toDate() < trabalho)
                return QColor(Qt::red);
            return {};
        };
    };
    for (auto [grade, fonte, campo] : {std::tuple{DBGridComp_Agendados, DsComp_Agendados, "Dta_Inicio"},
                                      std::tuple{DBGridLemb_Vencimentos, DsLemb_Vencimentos, "Dta_Lembrete"}}) {
        grade->setDataSource(fonte);
        grade->SetReadOnly(true);
        grade->setWordWrap(false);
        grade->verticalHeader()->setVisible(false);
        grade->horizontalHeader()->setStretchLastSection(true);
        grade->SetRowColorCallback(vermelhoAntes(fonte->DataSet(), campo));
    }
    ConnectGuarded(DBGridComp_Agendados, &DBGrid::dblClicked, this, [this] {
        if (CdsComp_Agendados->Active() && !CdsComp_Agendados->IsEmpty())
            LbInCompromissoClick(false);
    });

    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(LbCompromissos);
    cabecalho->addStretch(1);
    cabecalho->addWidget(LbInCompromisso);
    auto* layout = new QVBoxLayout(Panel_Agenda);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->addWidget(LbCalendario);
    layout->addWidget(McalendCompromissos);
    layout->addWidget(Lbdia);
    layout->addLayout(cabecalho);
    layout->addWidget(DBGridComp_Agendados, 1);
    layout->addWidget(LbLembretes);
    layout->addWidget(DBGridLemb_Vencimentos, 1);
    return Panel_Agenda;
}

ClientDataSet* TFrmPrincipal::moduloAtual() const
{
    return DSPrincipal ? DSPrincipal->DataSet() : nullptr;
}

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // After the window is on screen, so that the login shows over it.
    QTimer::singleShot(0, this, [this] { Guard([this] { FormShow(); }); });
}

void TFrmPrincipal::closeEvent(QCloseEvent* event)
{
    event->accept();
    pTerminaAplicacao();
}

void TFrmPrincipal::pMostraEmpresa()
{
    const ClientDataSet* empresa = DM1 ? DM1->CdsEmpConn : nullptr;
    const Field* nome = empresa && empresa->Active() && !empresa->IsEmpty()
                            ? empresa->FindField(QStringLiteral("Nome"))
                            : nullptr;
    if (!nome)
        return;
    MainWindowState& estado = mainWindowState();
    const QString caption = nome->AsString().trimmed();
    if (caption.isEmpty() || caption == estado.Empresa1.Caption)
        return;
    estado.Empresa1.Caption = caption;
    Empresa1->setText(caption);
    pMostraContas();
}

void TFrmPrincipal::FormShow()
{
    if (!pLogin(CdsLemb_Vencimentos))
        return;
    MainWindowState& estado = mainWindowState();
    Empresa1->setText(estado.Empresa1.Caption);
    connect(DM1->CdsEmpConn, &ClientDataSet::dataSetChanged, this, &TFrmPrincipal::pMostraEmpresa,
            Qt::UniqueConnection);
    MinhaConta1->setText(estado.MinhaConta1.Caption);
    for (TCategoryPanel* p : Paineis)
        p->SetCollapsed(true);
    pRetornaDataSetServer(DM1->CdsCfgConn, QString());

    const QDate hoje = fDtaDBServer().date();
    estado.LbCalendario.Hint = dateToStr(hoje);
    estado.DataTrabalho = hoje;
    McalendCompromissos->setSelectedDate(hoje);
    McalendCompromissosClick(hoje);
    if (CdsLemb_Vencimentos->Active())
        DBGridLemb_Vencimentos->SetColumns({QStringLiteral("Dsc_Lembrete"), QStringLiteral("Dta_Lembrete"),
                                            QStringLiteral("Nome_Cliente")},
                                           {QStringLiteral("Descrição"), QStringLiteral("Data"),
                                            QStringLiteral("Cliente")});

    pAtivaLembrete();
    pCampo(DM1->CdsProdutos, "Vlr_Venda", true);
    pCampo(DM1->CdsProdutos, "Vlr_Custo", true);
    pMostraContas();
}

// The start page's greeting: the company and the user logged in.
void TFrmPrincipal::pMostraContas()
{
    const MainWindowState& estado = mainWindowState();
    QString texto = QStringLiteral("<p style=\"font-size:14pt; color:#0b3d63;\"><b>%1</b></p>")
                        .arg(estado.MinhaConta1.Caption.toHtmlEscaped());
    if (!estado.Empresa1.Caption.isEmpty())
        texto += QStringLiteral("<p>Empresa: %1</p>").arg(estado.Empresa1.Caption.toHtmlEscaped());
    texto += QStringLiteral("<p style=\"color:#555;\">Escolha um módulo na coluna à esquerda.</p>");
    LbBoasVindas->setText(texto);
}

void TFrmPrincipal::pPaginaInicial(bool bInicio)
{
    Panel_Pesquisa->setVisible(!bInicio);
    DBGridPrincipal->setVisible(!bInicio);
    WebBrowser1->setVisible(bInicio);
    CmbTipoPesquisa->setCurrentIndex(tpQualquerParte);
    EdTextoPesquisa->clear();
    if (ClientDataSet* ds = moduloAtual())
        ds->Close();
    mainWindowState().CpgModulos.Tag = 0;
    LbQtdeRegistros->setText(QStringLiteral("0 Registro(s)"));
    LbMaisRegistros->setVisible(false);
}

void TFrmPrincipal::Inicio1Click()
{
    for (const char* nome : kListasInicio) {
        if (auto* lista = findChild<QListWidget*>(QString::fromLatin1(nome)))
            lista->clearSelection();
    }
    pPaginaInicial(true);
}

void TFrmPrincipal::pHabBotoes()
{
    const ClientDataSet* ds = moduloAtual();
    const bool linhas = ds && ds->Active() && !ds->IsEmpty();
    BtnEditar->setEnabled(linhas);
    BtnExcluir->setEnabled(BtnEditar->isEnabled());
    LbQtdeRegistros->setText(linhas ? QString::number(ds->RecordCount()) + QStringLiteral(" Registro(s)")
                                    : QStringLiteral("0 Registro(s)"));
    LbMaisRegistros->setVisible(fHaMaisLinhas(ds));
}

void TFrmPrincipal::pProximaPagina()
{
    ClientDataSet* ds = moduloAtual();
    if (!fHaMaisLinhas(ds))
        return;
    CursorEspera espera;
    fProximaPagina(ds);
    pHabBotoes();
}

void TFrmPrincipal::LvClick(QListWidget* Lista)
{
    QListWidgetItem* item = Lista->currentItem();
    if (!item || !item->isSelected())
        return;
    for (QListWidget* outra : findChildren<QListWidget*>()) {
        if (outra != Lista)
            outra->clearSelection();
    }
    const int linha = Lista->row(item);
    const EntradaModulo* entrada = nullptr;
    int n = 0;
    for (const EntradaModulo& e : fEntradasModulos()) {
        if (Lista->objectName() == QLatin1String(e.lista) && n++ == linha) {
            entrada = &e;
            break;
        }
    }
    if (!entrada)
        return;
    if (entrada->tipo == G || entrada->tipo == M) {
        pPaginaInicial(false);
        Panel_Agenda->setVisible(!Agenda1->isChecked());
        Agenda1->setEnabled(true);
        Compromissos1->setEnabled(!Agenda1->isChecked());
    }
    pPreparaLista(Lista, *entrada);
    pEntrada(*entrada);
    if (Panel_Pesquisa->isVisible()) {
        pHabBotoes();
        EdTextoPesquisa->setFocus();
    }
}

// What a list prepares of the product catalogue before its entry runs.
void TFrmPrincipal::pPreparaLista(QListWidget* Lista, const EntradaModulo& Entrada)
{
    ClientDataSet* produtos = DM1->CdsProdutos;
    if (Lista == LvCadastro) {
        pCampo(produtos, "Cod_Produto", true, {}, "Código");
        for (const char* campo : {"procRealizado", "codTUSS", "Cod_AMB"})
            pCampo(produtos, campo, false, 0);
        pCampo(produtos, "Vlr_Venda", false);
        pCampo(produtos, "Vlr_Custo", false);
        if (Entrada.modulo == 4 && Entrada.tipo == G) {
            pCampo(produtos, "Cod_Produto", false, {}, "Código Exame");
            for (const char* campo : {"procRealizado", "Cod_AMB", "codTUSS"})
                pCampo(produtos, campo, true, 1);
            pCampo(produtos, "Vlr_Venda", true);
            pCampo(produtos, "Vlr_Custo", true);
        } else if (Entrada.modulo == 17 && Entrada.tipo == G) {
            pCampo(produtos, "Cod_Produto", {}, {}, "Código Produto");
            pCampo(produtos, "Vlr_Venda", true);
            pCampo(produtos, "Vlr_Custo", true);
        }
    } else if (Lista == LvComercia || Lista == LvAtendimento) {
        pCampo(produtos, "Vlr_Venda", Lista == LvComercia);
        pCampo(produtos, "Vlr_Custo", Lista == LvComercia);
    }
}

void TFrmPrincipal::pEntrada(const EntradaModulo& Entrada)
{
    const qint16 nivel = Entrada.recurso > 0 ? nivRecurso : nivModulo;
    if (!fPermissao(Entrada.menu, Entrada.direito, Entrada.recurso, nivel, Entrada.operacao, true, false)) {
        pPaginaInicial(true);
        return;
    }
    MainWindowState& estado = mainWindowState();
    switch (Entrada.tipo) {
    case TipoEntrada::Grade:
        pEntradaGrade(Entrada);
        break;
    case TipoEntrada::Manutencao:
        pPaginaInicial(true);
        estado.CpgModulos.Tag = Entrada.modulo;
        pManutencaoModulo(Entrada.modulo, acEditar);
        break;
    case TipoEntrada::NFe:
        pNFe();
        break;
    case TipoEntrada::Relatorio:
        pPaginaInicial(true);
        pAbreNavegador(fEnderecoRelatorio(Entrada.modulo));
        break;
    case TipoEntrada::Pacote: {
        const QString parametros = texto(DM1->CdsEmpConn, "ID_Empresa") + u';' + texto(DM1->CdsUsuConn, "ID_Usuario")
                                   + u';';
        pExecutaPacote(QStringLiteral("tool_upload.bpl"), QStringLiteral("TFrmPrinc_Upload"), QString(), parametros,
                       mpPreview, 0);
        break;
    }
    case TipoEntrada::Janela: {
        std::unique_ptr<FormBase> painel =
            fCriaTela(QStringLiteral("TFrmeSocial_Painel"), QStringLiteral("Painel de Pendências eSocial"));
        ShowModal(painel.get());
        break;
    }
    }
}

void TFrmPrincipal::pEntradaGrade(const EntradaModulo& Entrada)
{
    ClientDataSet* ds = DM1->*Entrada.cds;
    ds->Close();
    pCamposModulo(ds);
    const qint16 modulo = Entrada.modulo;
    pModuloConjunto(ds, modulo);
    if (modulo == 4 || modulo == 17)
        DM1->CdsEmpConn->SetTag(1);
    MainWindowState& estado = mainWindowState();
    DSPrincipal->SetDataSet(ds);
    estado.CpgModulos.Tag = modulo;
    m_filtroModulo = fFiltroEntrada(Entrada);
    try {
        pPreparaPesquisa(ds, modulo, DBGridPrincipal, CmbCampos, CmbDisplayLabel, CmbTipoPesquisa, m_filtroModulo,
                         QString::fromUtf8(Entrada.campoPadrao));
        // The statement's parameters, also for a dataset without searchable
        // fields; a module whose provider the server does not have yet stops here.
        if (ds->params().isEmpty())
            ds->FetchParams();
    } catch (const AbortException&) {
        throw;
    } catch (const std::exception& e) {
        if (!fProvedorAusente(e))
            throw;
        Inicio1Click();
        MsgBoxAbort(fMsgModuloSemServidor(modulo));
    }
}

void TFrmPrincipal::pNFe()
{
    pPaginaInicial(true);
    const ClientDataSet* empresa = DM1->CdsEmpConn;
    const QString municipio = texto(empresa, "Cod_Municipio").trimmed();
    // The page and the package of the service invoices both work by the
    // company's municipality.
    if (municipio.isEmpty()) {
        MsgBox(QStringLiteral("É obrigatório o preenchimento do código do município na empresa : ")
               + texto(empresa, "Nome")
               + QStringLiteral("\nPreencha o campo \"Município\" da empresa em Configurações do Vemo® q5 » Empresas - Unidades."));
        return;
    }
    // The company's kind of application: 0 the package (the default), 1 the web page.
    if (texto(empresa, "App_NFe") == QLatin1String("1")) {
        pAbreNavegador(fEnderecoNFe());
        return;
    }
    pExecutaPacote(QStringLiteral("tool_nfse_") + municipio + QStringLiteral(".bpl"), QStringLiteral("TFrmPrinc_NFe"),
                   QString(), texto(empresa, "ID_Empresa") + u';', mpPreview, 0);
}

void TFrmPrincipal::BtnIncluirClick(QPushButton* Sender)
{
    DBGridPrincipal->setEnabled(false);
    const auto restaura = qScopeGuard([this] {
        DBGridPrincipal->setEnabled(true);
        pHabBotoes();
    });
    const qint16 modulo = qint16(mainWindowState().CpgModulos.Tag);
    const ClientDataSet* ds = moduloAtual();
    const bool linhas = ds && ds->Active() && !ds->IsEmpty();
    if (Sender == BtnIncluir) {
        pManutencaoModulo(modulo, acIncluir);
    } else if (Sender == BtnEditar) {
        if (linhas)
            pManutencaoModulo(modulo, acEditar);
    } else if (linhas && Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"))) {
        pManutencaoModulo(modulo, acExcluir);
    }
}

void TFrmPrincipal::DBGridPrincipalDblClick()
{
    BtnIncluirClick(BtnEditar);
}

void TFrmPrincipal::BtnPesquisaClick()
{
    CursorEspera espera;
    MainWindowState& estado = mainWindowState();
    const auto restaura = qScopeGuard([this, &estado] {
        estado.BtnPesquisa.Tag = 0;
        pHabBotoes();
    });
    ClientDataSet* ds = moduloAtual();
    if (!ds)
        return;
    try {
        if (estado.BtnPesquisa.Tag == 1)
            pMontaPesquisa(ds, qint16(estado.CpgModulos.Tag), CmbCampos, CmbDisplayLabel, CmbTipoPesquisa,
                           m_filtroModulo);
        pExecutaPesquisa(ds, CmbCampos, CmbTipoPesquisa, EdTextoPesquisa);
    } catch (const AbortException&) {
        throw;
    } catch (const std::exception& e) {
        if (!fProvedorAusente(e))
            throw;
        MsgBoxAbort(fMsgModuloSemServidor(qint16(estado.CpgModulos.Tag)));
    }
}

void TFrmPrincipal::CmbDisplayLabelChange()
{
    MainWindowState& estado = mainWindowState();
    ClientDataSet* ds = moduloAtual();
    if (!ds)
        return;
    pMontaPesquisa(ds, qint16(estado.CpgModulos.Tag), CmbCampos, CmbDisplayLabel, CmbTipoPesquisa, m_filtroModulo);
    const QString rotuloEscolhido = CmbDisplayLabel->currentText();
    for (int coluna = 0; coluna < DBGridPrincipal->model()->columnCount(); ++coluna) {
        if (const Field* f = DBGridPrincipal->ColumnField(coluna); f && f->DisplayLabel() == rotuloEscolhido) {
            const QModelIndex atual = DBGridPrincipal->currentIndex();
            DBGridPrincipal->setCurrentIndex(DBGridPrincipal->model()->index(qMax(atual.row(), 0), coluna));
            break;
        }
    }
    // The text typed stays: the user searches it in the field now chosen.
    pHabBotoes();
}

void TFrmPrincipal::EmAberto1Click(QAction* Item)
{
    for (QAction* a : {EmAberto1, Todos1, EmAberto2, Todos2})
        a->setChecked(a == Item);
    SetHint(Compromissos1, QString::number(Tag(Item)));
    pCarregaCompromissos();
}

void TFrmPrincipal::McalendCompromissosClick(const QDate& dDia)
{
    Lbdia->setText(McalendCompromissos->locale().toString(dDia, QLocale::LongFormat));
    SetHint(Lbdia, dateToStr(dDia));
    pCarregaCompromissos();
}

void TFrmPrincipal::pCarregaCompromissos()
{
    const QDate dia = strToDate(Hint(Lbdia)).value_or(QDate());
    const QDate trabalho = mainWindowState().DataTrabalho;
    if (!dia.isValid() || !trabalho.isValid())
        return;
    const int usuario = texto(DM1->CdsUsuConn, "ID_Usuario").toInt();
    const QString condicao = fCondicaoCompromissos(Hint(Compromissos1).toInt(), usuario, dia, trabalho);
    pRetornaDataSetServer(CdsComp_Agendados, fSQLComp_Agendados(condicao));
    if (Field* hora = CdsComp_Agendados->FindField(QStringLiteral("Hora_Inicio")))
        hora->SetDisplayFormat(QStringLiteral("hh:nn"));
    DBGridComp_Agendados->SetColumns({QStringLiteral("Hora_Inicio"), QStringLiteral("Assunto"),
                                      QStringLiteral("Dsc_TipoCompromisso"), QStringLiteral("Prioridade"),
                                      QStringLiteral("Compromisso"), QStringLiteral("Dta_Inicio")},
                                     {QStringLiteral("Hora"), QStringLiteral("Assunto"), QStringLiteral("Tipo"),
                                      QStringLiteral("Prioridade"), QStringLiteral("Compromisso"),
                                      QStringLiteral("Data")});
}

void TFrmPrincipal::LbInCompromissoClick(bool bNovo)
{
    const int id = bNovo ? -1 : CdsComp_Agendados->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    int gravado = 0;
    if (fAbreCompromisso(id, gravado) == mrOk && bNovo) {
        pCarregaCompromissos();
        CdsComp_Agendados->Locate(QStringLiteral("ID_Compromisso"), gravado);
    }
}

void TFrmPrincipal::Agenda1Click()
{
    const bool oculto = Agenda1->isChecked();
    Panel_Agenda->setVisible(!oculto);
    Compromissos1->setEnabled(!oculto);
}

void TFrmPrincipal::pFechaForms()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible())
            continue;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->QDialog::done(mrCancel);
        else
            w->close();
    }
    pPaginaInicial(true);
}

void TFrmPrincipal::pAtivaLembrete()
{
    const int intervalo = fIntervaloLembrete(texto(DM1->CdsCfgConn, "Lemb_Compromisso"),
                                             texto(DM1->CdsUsuConn, "Lemb_Compromisso"),
                                             texto(DM1->CdsCfgConn, "Lemb_MinAnt").toInt());
    Timer(1, intervalo, intervalo > 0);
}

void TFrmPrincipal::Timer(int iTimer, int iIntervalo, bool bAtivado)
{
    QTimer*& timer = m_timers[iTimer];
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer%1").arg(iTimer));
        if (iTimer == 1)
            connect(timer, &QTimer::timeout, this, [this] { Guard([this] { TimerMensagem(); }); });
    }
    if (bAtivado && iIntervalo >= 30000)
        timer->start(iIntervalo);
    else
        timer->stop();
}

bool TFrmPrincipal::fTimerAtivo(int iTimer) const
{
    const QTimer* timer = m_timers.value(iTimer);
    return timer && timer->isActive();
}

int TFrmPrincipal::fIntervaloTimer(int iTimer) const
{
    const QTimer* timer = m_timers.value(iTimer);
    return timer && timer->isActive() ? timer->interval() : 0;
}

void TFrmPrincipal::TimerMensagem()
{
    if (CdsLembretes->Tag() != 0 || DM1->fFormAberto(QStringLiteral("FrmLembretes"))
        || DM1->fFormAberto(QStringLiteral("FrmCompromissos")))
        return;
    Q_EMIT LembretesDevidos();
    const auto fecha = qScopeGuard([this] { CdsLembretes->Close(); });
    pCarregaLembretes(CdsLembretes);
    if (CdsLembretes->IsEmpty())
        return;
    TFrmLembretes lembretes(CdsLembretes, this);
    ShowModal(&lembretes);
}

} // namespace vemo

#include "moc_UPrincipal.cpp"
