#pragma once
// One list page of titles: the open instalments, the settled ones or the
// cheques of receivables or payables, found by a day of the month calendar
// or by parameters (date kind and period, number kind and range, the client
// or supplier, the cheque's payee and status) through the server's search
// (TDMFinanceiro.fPesq_Titulos, a request of values), listed in a grid with
// the count and the total of the page's amount column. The receivables and
// payables modules hold three such pages; the financial movements module
// holds four (paid and received titles, cheques issued and received).
//
// The page keeps its working values in its controls: the order field in
// the Hint of LbOrdem, the person's code in the Hint of LbCod_Cliente.

#include <QList>
#include <QString>

#include <functional>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBDataPicker;
class DBGrid;

struct AbaTitulos {
    QWidget* Pagina = nullptr;
    QButtonGroup* RgpTipoPesq = nullptr;  // 0 "Calendário", 1 "Parâmetros"
    QCalendarWidget* Mcalend = nullptr;
    QComboBox* CmbTipoData = nullptr;
    DBDataPicker* DtpInicial = nullptr;
    DBDataPicker* DtpFinal = nullptr;
    QComboBox* CmbTipoNumero = nullptr;
    QLabel* LbNroInicial = nullptr;
    QLabel* LbNroFinal = nullptr;
    QLineEdit* EdNroInicial = nullptr;
    QLineEdit* EdNroFinal = nullptr;
    QLabel* LbCod_Cliente = nullptr;  // Hint: the code of the chosen client or supplier
    QLineEdit* EdCod_Cliente = nullptr;
    QLineEdit* EdNome_Cliente = nullptr;
    QLabel* LbPesqPessoa = nullptr;   // "Pesquisar"
    QComboBox* CmbOrdem = nullptr;
    QLabel* LbOrdem = nullptr;  // Hint: the ordering field
    QCheckBox* CkbAtrasados = nullptr;
    QCheckBox* CkbCancelados = nullptr;
    QLineEdit* EdNominal = nullptr;
    QComboBox* CmbStatusCheques = nullptr;
    QPushButton* BtnPesquisa = nullptr;
    DBGrid* Grid = nullptr;
    QLabel* LbQtde = nullptr;
    QLabel* LbTotal = nullptr;
    ClientDataSet* Lista = nullptr;
    ClientDataSet* Filtro = nullptr;  // the range's dates
    bool bPreparada = false;

    int iAba = 0;         // 0 open, 1 settled, 2 cheques
    bool bPagar = false;  // payables: by supplier
    QString sCampoTotal;  // the column the footer totals
    // After every search and every change of mode (the module's buttons).
    std::function<void()> Atualizada;
    // A double click on a row of a list that has rows.
    std::function<void()> Abrir;
};

// How a page is built: its kind, its names (the suffix of its controls, the
// tab's caption, the result dataset's name), the column it totals and the
// buttons its footer holds.
struct DefAbaTitulos {
    int iAba = 0;
    bool bPagar = false;
    QString sSufixo;
    QString sTitulo;
    const char* sLista = "";
    const char* sCampoTotal = "Vlr_Liquido";
    QList<QPushButton*> Botoes;
};

// Builds the page into the tab control, its signals included.
void pCriaAbaTitulos(QWidget* Dono, QTabWidget* Pgc, AbaTitulos& a, const DefAbaTitulos& d);
// The mode of "Pesquisar por": the list closed, the filters cleared to their
// first items (on the cheque page "Bom Para" and "Número Cheque"), the
// parameters enabled or the calendar; the calendar mode searches at once.
void pModoAbaTitulos(AbaTitulos& a);
// The search of the page, its grid's titles, count and total.
void pPesquisaAbaTitulos(AbaTitulos& a);

} // namespace vemo
