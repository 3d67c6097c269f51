#pragma once
// TFrmCadCli_MRRealocaFunc, "Vemo® q5 - Realocação de Funcionários": the
// employees whose occupation no longer matches the map (a renewed map, or a
// PCMSO addendum, put in force) each get a decision: the change-of-function
// exam (they keep their occupation) or a new environment and position of the
// map. The list of the employees for the exam is printed, then the validity
// goes to the server with the reallocations (dLotaNova) in one call; OK
// closes the window once it is done.

#include "URealocaFuncRegras.h"

#include "platform/ui/FormBase.h"

#include <QDate>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class Report;

// What the opener knows of the map and of the validity it asks for.
struct ContextoRealocacao {
    riskmaps::ModoRealocacao Modo = riskmaps::ModoRealocacao::Renovacao;
    int iID_Empresa = 0;
    int iID_Cliente = 0;
    int iID_MapRisco = 0;       // this map (the addendum's map, or the new map)
    int iID_MapRiscoAtual = 0;  // whose occupations are read: the map in force, or the previous map
    int iID_Local = 0;
    int iID_Adendo = 0;         // addendum mode
    int iID_RespAmbPPP = 0;
    int iID_MedCoord = 0;
    int ieSocial = 0;
    int itpLevFatRiscos = 0;
    int iOpc = 0;               // renewal: the validity mode (2 or 3)
    QDate dInicio, dFinal;      // the period the validity is given
    // The change-of-function list's heading.
    QString sNome_Cliente, sCNPJ_Cliente, sNome_Local, sCNPJ_Local;
};

// The change-of-function list over the employees marked 1 of the list.
std::unique_ptr<Report> fRelatorioMudancaFuncao(ClientDataSet* Funcionarios, const ContextoRealocacao& c,
                                                QObject* Dono);

class TFrmCadCli_MRRealocaFunc : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRRealocaFunc(const ContextoRealocacao& Contexto, QWidget* parent = nullptr);
    ~TFrmCadCli_MRRealocaFunc() override;

    ClientDataSet* CdsFuncionarios;
    DataSource* DsFuncionarios;
    QLabel* LbFuncionarios;
    DBGrid* DBGridFuncionarios;
    QRadioButton* RbRequerMFSim;
    QRadioButton* RbRequerMFNao;
    QComboBox* CmbAmbiente;
    QComboBox* CmbCargo;
    QPushButton* BtnConfirmarRealocacao;
    QPushButton* BtnListagemMF;
    QPushButton* BtnVigencia;

    bool ListaImpressa() const { return m_listaImpressa; }

    void BtnConfirmarRealocacaoClick();
    void BtnListagemMFClick();
    void BtnVigenciaClick();
    // A click in the "Requer MF" column of the current row.
    void pAlternaMF();

protected:
    void FormShow() override;
    bool eventFilter(QObject* Obj, QEvent* Evento) override;

private:
    void pDecisao();
    void pCarregaAmbientes();
    void pCarregaCargos();
    void pTitulo();
    QList<riskmaps::FuncionarioRealocacao> fFuncionarios() const;

    ContextoRealocacao m_ctx;
    bool m_listaImpressa = false;
    bool m_carregando = false;
};

} // namespace vemo
