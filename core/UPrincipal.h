#pragma once
// TFrmPrincipal: the main window. On the left a column of collapsible
// category panels, each a list of modules; choosing an entry either binds the
// central grid to the module's dataset of TDM1 (the search bar then searches
// it and Include, Edit and Delete go to the module dispatcher), or opens the
// module's window through the dispatcher, a package tool, a window, or a web
// page of the release gateway's host in the user's browser. With no module
// chosen the central area shows the start page. On the right the agenda
// panel with the calendar.
//
// Its shared properties (the current module, the owner data of the next
// apply, the fixed search condition, the working date, ...) live in
// MainWindowState, which the window writes and shows.
//
// The first show logs the user in (pLogin); a cancelled login ends the
// program. Then every panel is collapsed (the start page shows), the settings
// CdsCfgConn are loaded, the working date is read from the server and the
// reminders timer armed. Closing the window ends the program.

#include "UExcecoes.h"
#include "UPesquisaServidor.h"

#include "platform/data/ClientDataSet.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <QVariant>

class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;

namespace vemo {

class DataSource;
class DBGrid;
class TDM1;

// A collapsible category panel of the module column: a header that collapses
// and expands it, over its list of modules.
class TCategoryPanel : public QWidget {
public:
    TCategoryPanel(const QString& sCaption, const QString& sNome, QListWidget* Lista, QWidget* parent = nullptr);

    QToolButton* Cabecalho;
    QListWidget* Lista;

    bool Collapsed() const { return m_collapsed; }
    void SetCollapsed(bool bCollapsed);
    // Runs after the panel collapsed.
    std::function<void()> OnCollapse;

private:
    bool m_collapsed = false;
};

// What choosing a module-list entry does.
enum class TipoEntrada : quint8 {
    Grade,      // binds the grid to the module's dataset and prepares the search
    Manutencao, // opens the module's window through the dispatcher (action 1)
    NFe,        // the service-invoice page or tool of the logged company
    Relatorio,  // a page of the report portal, in the user's browser
    Pacote,     // the upload tool of its package
    Janela,     // a window of its own (the eSocial pending-events panel)
};

struct EntradaModulo {
    const char* lista;   // the list's object name ("LvCadastro")
    const char* legenda; // the entry as the list shows it
    qint16 menu;         // rights check: menu group,
    qint16 direito;      // module id,
    qint16 recurso;      // resource,
    qint16 operacao;     // operation (1 view, 2 edit, 5 access)
    TipoEntrada tipo;
    qint16 modulo; // the module id (grid, dispatcher); the report number (1 to 9)
    ClientDataSet* TDM1::*cds = nullptr; // grid: the module dataset
    const char* campoPadrao = "";        // grid: the label of the default search field
};

// Every entry of the module lists, list by list, in list order.
const QList<EntradaModulo>& fEntradasModulos();
// The filter of a grid entry's searches: the module's own condition (the
// server keeps it); the bank accounts (module 20) name the logged company,
// whose accounts they list.
FiltroPesquisa fFiltroEntrada(const EntradaModulo& Entrada);
// The report key of the report portal's entries, and the address of a
// report (1 to 9) on the gateway host.
QString fEnderecoRelatorio(int iRelatorio);
// The address of the logged company's service-invoice page.
QString fEnderecoNFe();

// The colour of a row of the main grid: clients (module 24) as fCorCliente,
// then, in any module, a row whose Status reads "1" in medium grey.
QVariant fCorLinhaPrincipal(qint16 iModulo, const ClientDataSet& Cds, int iLinha);

// The reminders timer's interval: Lemb_MinAnt minutes when both the general
// and the user's Lemb_Compromisso read "0" (yes); else 0 (stopped).
int fIntervaloLembrete(const QString& sCfgLembrete, const QString& sUsuLembrete, int iMinutos);

class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // --- Left: the category panels ---
    QScrollArea* CpgModulos;
    QList<TCategoryPanel*> Paineis;
    QListWidget* LvCadastro;
    QListWidget* LvComercia;
    QListWidget* LvAtendimento;
    QListWidget* LvFaturamento;
    QListWidget* LvNFe;
    QListWidget* LvFinanceiro;
    QListWidget* LvRelatorios;
    QListWidget* LvUtilitarios;
    QListWidget* LveSocial;
    QListWidget* LvConfiguracoes;

    // --- Centre ---
    QWidget* Panel_Central;
    QWidget* Panel_Pesquisa;
    QLabel* LbPesquisarPor;
    QComboBox* CmbDisplayLabel;
    QComboBox* CmbCampos; // hidden: field names
    QLabel* LbTipoPesquisa;
    QComboBox* CmbTipoPesquisa;
    QLabel* LbPesquisa;
    QLineEdit* EdTextoPesquisa;
    QLabel* LbQtdeRegistros;
    // Shown while a search has more rows than its pages read so far; its
    // link reads the next page, as scrolling to the end of the grid does.
    QLabel* LbMaisRegistros;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnPesquisa;  // hidden; Enter in the search text
    QPushButton* BtnAtualizar; // hidden
    QLabel* LbPesq_Avancada;   // hidden
    DataSource* DSPrincipal;
    DBGrid* DBGridPrincipal;
    QWidget* WebBrowser1; // the start page
    QLabel* LbBoasVindas;
    QLabel* LbPaginaProduto;

    // --- Right: the agenda ---
    QWidget* Panel_Agenda;
    QLabel* LbCalendario;
    QCalendarWidget* McalendCompromissos;
    QLabel* Lbdia; // Hint: the chosen day ("dd/mm/yyyy")
    QLabel* LbCompromissos;
    QLabel* LbInCompromisso; // the link "Incluir"
    DataSource* DsComp_Agendados;
    DBGrid* DBGridComp_Agendados;
    QLabel* LbLembretes;
    DataSource* DsLemb_Vencimentos;
    DBGrid* DBGridLemb_Vencimentos;

    // --- Menu ---
    QAction* Inicio1;
    QMenu* Exibir1;
    QAction* Agenda1; // "Ocultar Calendário"
    QMenu* Compromissos1;
    QAction* EmAberto1;
    QAction* Todos1;
    QAction* EmAberto2; // Direcionados → Em Aberto
    QAction* Todos2;    // Direcionados → Todos
    QAction* Empresa1;    // the logged company's name
    QAction* MinhaConta1; // "Olá " and the user's name
    QAction* Sair1;
    QMenu* Ajuda1;
    QAction* Sobre1;

    // Due-date reminders (filled by the login) and the reminders of
    // appointments (its Tag 1 suspends the reminders timer).
    ClientDataSet* CdsLemb_Vencimentos;
    ClientDataSet* CdsLembretes;
    // The appointments of the chosen day, by the filter of "Compromissos".
    ClientDataSet* CdsComp_Agendados;

    // --- Handlers ---
    void FormShow();
    // A list's click: nothing without a selected entry; else the entry.
    void LvClick(QListWidget* Lista);
    // Include, Edit and Delete; the button pressed decides.
    void BtnIncluirClick(QPushButton* Sender);
    void BtnPesquisaClick();
    void CmbDisplayLabelChange();
    void DBGridPrincipalDblClick();
    void Inicio1Click();
    void EmAberto1Click(QAction* Item);
    void Agenda1Click();
    // The calendar's day: shows it and loads its appointments.
    void McalendCompromissosClick(const QDate& dDia);
    // Loads the appointments of the chosen day by the filter.
    void pCarregaCompromissos();
    // "Incluir" (bNovo) or a double click on a row: the appointment window;
    // after a new appointment the list is reloaded on it.
    void LbInCompromissoClick(bool bNovo);

    // Closes every other open window of the program, then shows the start page.
    void pFechaForms();
    // Arms or stops the reminders timer by the settings and the user.
    void pAtivaLembrete();
    // Starts (or restarts) window timer iTimer with the interval when bAtivado
    // and the interval is at least 30000 ms; else stops it.
    void Timer(int iTimer, int iIntervalo, bool bAtivado);
    bool fTimerAtivo(int iTimer) const;
    int fIntervaloTimer(int iTimer) const;
    // A tick of the reminders timer: ignored while the reminders are
    // suspended or a reminders or appointments window is open; else the due
    // reminders are loaded and, when there is any, shown in the reminders
    // window.
    void TimerMensagem();

    // The start page (bInicio) or the module view: hides or shows the search
    // bar and the grid, resets the search, closes the module dataset and sets
    // the current module to 0.
    void pPaginaInicial(bool bInicio);
    // Edit and Delete enabled exactly when the module dataset is open with
    // rows; the row count.
    void pHabBotoes();
    // The next page of the module's search, when more rows exist.
    void pProximaPagina();

Q_SIGNALS:
    // A timer tick that was not ignored (the due reminders are looked up).
    void LembretesDevidos();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void criaMenu();
    QWidget* criaModulos();
    void ajustaLarguraModulos();
    QWidget* criaCentro();
    QWidget* criaAgenda();
    void pEntrada(const EntradaModulo& Entrada);
    void pEntradaGrade(const EntradaModulo& Entrada);
    void pPreparaLista(QListWidget* Lista, const EntradaModulo& Entrada);
    void pNFe();
    void pMostraContas();
    // The logged company's name as the company's row holds it, also after
    // the row is read again (the company renamed in its register).
    void pMostraEmpresa();
    ClientDataSet* moduloAtual() const;

    bool m_mostrado = false;
    // The filter of the current module's searches (fFiltroEntrada).
    FiltroPesquisa m_filtroModulo;
    QHash<int, QTimer*> m_timers;
    AcoesAplicacao m_acoesAnteriores;
};

// The program's main window (null before it is created).
extern TFrmPrincipal* FrmPrincipal;

} // namespace vemo
