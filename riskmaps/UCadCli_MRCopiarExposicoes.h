#pragma once
// TFrmCadCli_MRCopiarExposicoes: copies the exposures (Tag 0) or the exams
// (Tag 1) of one position of the map being elaborated to other
// environment-and-position pairs of the map. The user picks the origin,
// collects the destinations and confirms; the server copies everything in
// one call (fMRCopiarExposicao) and the window closes with OK.

#include "platform/ui/FormBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;
class DBLookupComboBox;

class TFrmCadCli_MRCopiarExposicoes : public FormBase {
    Q_OBJECT
public:
    // iModo 0 exposures, 1 exams (also the form's Tag); iLevantamento the
    // editor's current survey.
    TFrmCadCli_MRCopiarExposicoes(int iID_MapRisco, int iLevantamento, int iModo, QWidget* parent = nullptr);

    QLabel* LbOrigem;
    DBLookupComboBox* DBLkpCmbLotacao;
    DBLookupComboBox* DBLkpCmbCargo;
    QGroupBox* GboxLotacoesDis;
    QLineEdit* EdTextoPesquisa;
    DBGrid* DBGridLotacoesDisp;
    QGroupBox* GboxLotacoesSelec;
    DBGrid* DBGridLotacoesSelec;
    QLabel* LbSel_Registro;
    QLabel* LbSel_Todos;
    QLabel* LbRem_Registro;
    QLabel* LbRem_Todos;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsLotacoes;
    ClientDataSet* CdsCargos;
    ClientDataSet* CdsLotacoesDisp;
    ClientDataSet* CdsLotacoesSelec;

    // The origin's lists closed up on a choice (the user's drop-down and pick).
    void pFechaLotacao();
    void pAbreCargos();
    void pFechaCargo();
    void pPesquisa(const QString& sTexto);
    void pAdiciona(bool bTodos);
    void pRemove(bool bTodos);
    void BtnConfirmarClick();

private:
    void pEsvaziaDestinos();
    void pLinks();
    int Modo() const;

    int m_mapa = 0;
    int m_levantamento = 0;
    QVariant m_lotacao; // the origin environment when its list dropped down
    QVariant m_cargo;   // the origin position when its list dropped down
};

} // namespace vemo
