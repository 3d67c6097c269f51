#pragma once
// TFrmAtend_Audio: the audiological evaluation of one audiometry exam of an
// attendance: the meatoscopy of each ear, the pure-tone thresholds by air
// (250 Hz to 8 kHz) and bone conduction (500 Hz to 4 kHz) with their masking
// and no-response marks, the audiogram of each ear drawn beside them while
// they are typed, the observations, the opinion, the classification and the
// audiometer; a second page holds the anamnesis questionnaire of the exam.
//
// The opener (the exam procedure form) binds DsAtendimentos to the
// attendance data (ID_Empresa, ID_Atendimento, ID_Cliente, ID_Funcionario,
// ID_Local, Atendimento) and writes into its Tag whether the exam may be
// changed (0 editable, else read-only), writes the exam's ID_Atendimento and
// ID_Exame into the two parameters of CdsAtend_Audio and opens it, fills the
// four edits of the header, shows the form modally and releases it.
//
// Opening an exam without its row stores the row at once with its defaults
// and the questionnaire and form model that apply to the attendance
// (clinic::fEscolhaAudio), with the command "I" + attendance + ";" +
// questionnaire + ";" as owner data: the server writes the anamnesis rows.

#include "platform/ui/FormBase.h"

#include <QVariant>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class Questionario;
enum class Orelha;
namespace packs {
class TChartAudiograma;
}

class TFrmAtend_Audio : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtend_Audio(QWidget* parent = nullptr);

    DataSource* DsAtendimentos;
    ClientDataSet* CdsAtend_Audio;
    ClientDataSet* CdsAtend_AudioAd;
    ClientDataSet* CdsAtend_AudioAnam;
    ClientDataSet* CdAtend_AudioObs;
    ClientDataSet* CdsEquipamentos;
    DataSource* DsAtend_Audio;
    DataSource* DsAtend_AudioAd;

    QLineEdit* EdID_Empresa;
    QLineEdit* EdEmpresa;
    QLineEdit* EdID_Funcionario;
    QLineEdit* EdFuncionario;
    QLabel* LbAudiometro;
    DBLookupComboBox* DBLkpCmbAudiometro;
    QLabel* LbCadAudiometro; // "Cadastrar": the equipment's register over this window
    QLineEdit* EdModelo;
    QLineEdit* EdDta_Afericao;
    QLineEdit* EdDta_Validade;
    QPushButton* BtnImprimirAvaliacao;
    QLabel* LbAnamnese;    // Tag: the questionnaire chosen on opening
    QLabel* LbFormulario;  // Tag: the form model chosen on opening
    QTabWidget* PgcAudio;
    QWidget* TabShtAvaliacao;
    QWidget* TabShtAnamnese;
    QScrollArea* ScbAvaliacao;
    QScrollArea* ScbAnamnese;
    QWidget* PnlAnamnese; // the questionnaire, hidden until built (Tag 1 once built)
    QPushButton* BtnImprimirAnamnese;
    QComboBox* CmbMeatoscopiaOD;
    QComboBox* CmbMeatoscopiaOE;
    packs::TChartAudiograma* ChartOD;
    packs::TChartAudiograma* ChartOE;
    DBMemo* DBMemoObsOD;
    DBMemo* DBMemoObsOE;
    DBMemo* DBMemoParecer;
    QLabel* LbPesquisarParecer;
    DBCheckBox* DBCkbClas_LK;
    DBCheckBox* DBCkbClas_SS;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The threshold edit of a column ("ODVA250"), a mark's box ("ODVAMC250").
    DBEdit* fLimiar(const QString& sColuna) const;
    DBCheckBox* fMarca(const QString& sColuna) const;

    bool Editavel() const;
    // Draws the ear's audiogram again from the row.
    void pDesenhaAudiograma(Orelha eOrelha);
    void pGravar();
    void BtnOkClick();
    void BtnImprimirAvaliacaoClick();
    void BtnImprimirAnamneseClick();
    void LbPesquisarParecerClick();
    // "Cadastrar" beside the audiometer: a new audiometer is registered
    // without leaving the window (the thresholds typed stay) and chosen.
    void LbCadAudiometroClick();
    // Builds the questionnaire (the first show of its page).
    void pMontaAnamnese();
    // Leaving a threshold edit (or Enter in it): a value outside -10 to 130
    // keeps the focus there and is refused; anything else redraws the
    // ear's audiogram.
    void pSaiLimiar(DBEdit* Edit);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pMonta();
    QGroupBox* fMontaOrelha(QWidget* pai, Orelha eOrelha);
    void pCriaLinha();
    // The row's order (Ex_Referencial) by the exam procedure's order and the
    // employee's earlier reference audiometry.
    int fExReferencial();
    void pMostraAudiometro();
    void pHabilita(bool bEditavel);
    void pMeatoscopia(QComboBox* Combo);
    void pEditaAd();
    void pAbre(ClientDataSet* Cds);
    // Asks to save first while something was changed; No aborts.
    void pSalvaAntes();
    QString fParametros() const;

    QList<DBEdit*> m_limiares;
    bool m_verificando = false;
    bool m_criando = false; // the form stores a missing row, or sets its order, on opening
    Questionario* m_questionario = nullptr;
};

} // namespace vemo
