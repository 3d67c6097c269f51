#pragma once
// TFrmSelec_UnidAtend: the appointment book's choice of the attendance unit
// whose agenda is shown: one of the provider's own units ("Unidades
// Próprias") or an accredited partner clinic ("Rede Credenciada"), searched
// by name or by state and city; the panel "Informações de Atendimento" shows
// the unit's attendance settings before the choice is confirmed.
//
// The opener shows it modally; on OK it reads CdsUnidAtend's current row
// (ID_UnidAtend, Nome_UnidAtend, the address columns, Cons_Agen_Prz) and
// RgpTipoUnidAtend's index (0 own units, 1 partners: the unit kind).
// Form state: the state when its list dropped down (Hint of LbUF), the city
// when its list dropped down (Tag of LbCidade).

#include "platform/ui/FormBase.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBLookupComboBox;

class TFrmSelec_UnidAtend : public FormBase {
    Q_OBJECT
public:
    explicit TFrmSelec_UnidAtend(QWidget* parent = nullptr);

    ClientDataSet* CdsUnidAtend;
    DataSource* DsUnidAtend;
    ClientDataSet* CdsUF;
    ClientDataSet* CdsMunicipios;

    QGroupBox* RgpTipoUnidAtend; // "Tipo de Unidade"
    QButtonGroup* BtgTipoUnidAtend;
    QRadioButton* RbUnidProprias;
    QRadioButton* RbRedeCredenciada;
    QGroupBox* RgpTipoPesquisa; // "Pesquisa por"
    QButtonGroup* BtgTipoPesquisa;
    QRadioButton* RbNome;
    QRadioButton* RbRegiao;
    QWidget* PnlNome;
    QLineEdit* EdPesquisa;
    QWidget* PnlRegiao;
    QLabel* LbUF;
    DBLookupComboBox* DBLkpCmbUF;
    QLabel* LbCidade;
    DBLookupComboBox* DBLkpCmbCidade;
    DBGrid* DBGridUnidAtend;
    QLabel* LbQtde;
    QGroupBox* GrbInformacoes; // "Informações de Atendimento"
    QLabel* LbHorario;         // opening and closing
    QLabel* LbIntervaloAtend;  // the break
    QLabel* LbIntervalo;       // the slot length
    QLabel* LbMaxManha;
    QLabel* LbMaxTarde;
    QLabel* LbPrazoAgenda;
    QLabel* LbPrazoCancela;
    QLabel* LbRecepcao;
    QLabel* LbResponsavel;
    QLabel* LbEncaixes;
    QLabel* LbCentralAtend;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    // The unit kind chosen (RgpTipoUnidAtend's index) and the search kind.
    int TipoUnidade() const;
    int TipoPesquisa() const;

    void pPesquisa();
    void EdPesquisaKeyEnter();
    void RgpTipoClick();
    void DBLkpCmbUFDropDown();
    void DBLkpCmbUFCloseUp();
    void DBLkpCmbCidadeCloseUp();
    void CdsUnidAtendAfterScroll();
    void DBGridUnidAtendDblClick();

protected:
    void FormShow() override;

private:
    void pMostraPainel();
};

} // namespace vemo
