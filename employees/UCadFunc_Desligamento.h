#pragma once
// TFrmCadFunc_Desligamento: the batch dismissal of the current client's
// employees (TDM1.CdsClientes). First phase: the candidates (an open current
// admission, not on leave, no open attendance), ticked one by one or all at
// once, counted on seven digits. Second phase: the chosen ones, each with a
// date of its own or the common date, none after the server's date; the
// batch goes to TDMFuncionarios.fFunc_Desligamento, which dismisses them all
// or, naming the employee it refuses, nobody. Shown modally; OK once the
// server dismissed them.

#include "platform/ui/FormBase.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmCadFunc_Desligamento : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadFunc_Desligamento(QWidget* parent = nullptr);

    ClientDataSet* CdsLista;   // the candidates; Desligar 0 chosen, 1 not
    ClientDataSet* CdsSelecao; // the chosen ones with Dta_Desligamento
    DataSource* DsLista;
    DataSource* DsSelecao;
    QLineEdit* EdPesquisa;
    QLabel* LbSelecionarTodos;
    QLabel* LbDesmarcarTodos;
    QLabel* LbFase;
    QLabel* LbTotal;
    QLabel* LbDataDesligamento;
    QLabel* LbDataObrig;
    QDateEdit* DtpDesligamento;
    QPushButton* BtnDesligar;
    QTabWidget* PgcFuncionarios;
    QWidget* TabLista;
    QWidget* TabSelecionados;
    DBGrid* DBGridLista;
    DBGrid* DBGridSelecao;

    QDate DataServidor() const { return m_servidor; }
    int Total() const { return m_total; }
    bool SegundaFase() const { return m_segundaFase; }

    void pAlterna();           // the current candidate chosen or not
    void pMarcaTodos(bool bMarca);
    void LbFaseClick();
    void BtnDesligarClick();
    void EdPesquisaChange();

protected:
    void FormShow() override;

private:
    void pFase();
    void pContador();

    QDate m_servidor;
    int m_total = 0;
    bool m_segundaFase = false;
};

} // namespace vemo
