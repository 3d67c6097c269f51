#pragma once
// TFrmPrinc_Convocacao: the convocation for periodic exams (module 80). For
// one client company (or all of them) and up to "Convocar Até", the
// employees whose periodic exams fall due, exam by exam, with the last and
// the next date and the contract price; the manual selection
// (TFrmSelec_Convocacao), the lists (TQRFrm_Convocacao), the spreadsheet
// and the batch print of blank forms. Nothing is written to the database.
//
// Form state: the company chosen (Tag of LbID_Cliente, 0 all) and the code
// last processed (its Hint); a code that came from the search (Tag 1 of
// LbPesqEmpresa); the end date as text (Hint of LbDta_Ate); the counters in
// the Tag of their labels; the client-company installation (Tag of
// LbEmpresa_Unidade); audiometry and visual-acuity rows (Tag of
// LbAudiometria, LbAcuidade); the selected count (Tag of BtnManutLista).

#include "platform/ui/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;
class DBLookupComboBox;
struct FiltrosConvocacao;

class TFrmPrinc_Convocacao : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPrinc_Convocacao(QWidget* parent = nullptr);

    ClientDataSet* CdsConvocacao;
    DataSource* DsConvocacao;
    ClientDataSet* CdsConv_SemLotacao;
    ClientDataSet* CdsEstab;
    ClientDataSet* CdsClientes;
    ClientDataSet* CdsMedicos;
    ClientDataSet* CdsTemp;
    ClientDataSet* CdsFuncionarios;
    ClientDataSet* CdsExFisicoConv;
    ClientDataSet* CdsDatas; // Dta_Ate, Dta_Exame: the two pickers
    DataSource* DsDatas;

    QLabel* LbEmpresa;          // the logged company
    QLabel* LbID_Cliente;       // "Empresa"
    QLineEdit* EdID_Cliente;
    QLineEdit* EdNome_Cliente;
    QLineEdit* EdCNPJ;
    QLabel* LbPesqEmpresa;      // "Pesquisar"
    QLabel* LbEmpresa_Unidade;  // "Empresa (Unidade)"
    DBLookupComboBox* DBLkpCmbClientes;
    DBLookupComboBox* DBLkpCmbEstab;
    QGroupBox* RgpUltExame;     // "Último Exame Realizado"
    QRadioButton* RbEstabSelecionado;
    QRadioButton* RbQualquerEstab;
    QLabel* LbDta_Ate;
    DBDataPicker* DtpDta_Ate;
    QCheckBox* CkbSemLotacao;
    QCheckBox* CkbSoClinicos;
    QCheckBox* CkbExibeValores; // hidden, clear
    QGroupBox* GrbValores;
    QLineEdit* EdVlrClinicos;
    QLineEdit* EdVlrComplementares;
    QLineEdit* EdVlrTotal;
    QComboBox* CmbImprimir;     // "Selecione o que Deseja Imprimir"
    DBLookupComboBox* DBLkpCmbMedico;
    DBDataPicker* DtpDta_Exame;
    QPushButton* BtnConvocar;
    QPushButton* BtnManutLista;
    QPushButton* BtnImprimir;
    QPushButton* BtnExcel;
    QLabel* LbMasculinos;
    QLabel* LbFemininos;
    QLabel* LbTotalFunc;
    QLabel* LbClinicos;
    QLabel* LbComplementares;
    QLabel* LbTotalExames;
    QLabel* LbAudiometria;
    QLabel* LbAcuidade;
    DBGrid* DBGridConvocacao;

    void EdID_ClienteExit();
    void LbPesqEmpresaClick();
    void DBLkpCmbClientesChange();
    void DBLkpCmbEstabDropDown();
    void DBLkpCmbMedicoDropDown();
    void CmbImprimirChange();
    void BtnConvocarClick();
    void BtnManutListaClick();
    void BtnImprimirClick();
    void BtnExcelClick();

    int fEmpresa() const;
    // The chosen site's row of CdsEstab (ID_Local); -1 when none is chosen.
    int fLocal() const;
    bool fConvocado() const;

protected:
    void FormShow() override;

private:
    void pCarregaEstabEmpresa(int iID, const QString& sNome);
    void pCaptionImprimir();
    void pEstadoControles();
    void pHabilitaImpressao();
    void pNovaConvocacao();
    void pConvoca();
    FiltrosConvocacao fFiltros() const;
};

} // namespace vemo
