#pragma once
// TFrmGuia_Enc: the referral slip editor. It edits one slip already stored:
// its attendance unit ("Laboratório"), status and conclusion date, the
// attendance it is concluded with and its exams, and prints it
// (rpt_referral_slip).
//
// The slip is the current row of DsGuia_Enc's dataset: DM1->CdsGuia_Enc
// (the employee record's slips) unless the opener binds another one (the
// attendance record binds its own slip list). The opener writes the company
// and employee names into EdNome_Empresa and EdNome_Funcionario and, from an
// attendance, the establishment, workplace and position into EdNome_Local,
// EdDsc_Lotacao and EdDsc_Cargo; an empty EdNome_Local makes the editor look
// the three up itself. The opener releases the form and reads nothing.
//
// A slip only moves from open to concluded, under the conclusion's checks
// (clinic/UGuiaEncRegras.h); a concluded slip opens locked, and the server
// refuses its changes as well. The exams are applied ahead of the slip, in
// one server transaction with it.

#include "platform/ui/FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;

class TFrmGuia_Enc : public FormBase {
    Q_OBJECT
public:
    explicit TFrmGuia_Enc(QWidget* parent = nullptr);

    DataSource* DsGuia_Enc;
    ClientDataSet* Guia() const;

    ClientDataSet* CdsGuiaEnc_Exames;
    ClientDataSet* CdsDetalhes;
    ClientDataSet* CdsUnidAtend;
    DataSource* DsGuiaEnc_Exames;

    DBLookupComboBox* DBLkpCmbUnidAtend;
    QComboBox* CmbTipo_Exame;
    QLineEdit* EdNome_Local;
    QLineEdit* EdDsc_Lotacao;
    QLineEdit* EdDsc_Cargo;
    QLineEdit* EdNome_Empresa;
    QLineEdit* EdNome_Funcionario;
    QLabel* LbStatus; // Tag: the status remembered (at opening, then after a conclusion here)
    DBIndexComboBox* CmbStatus;
    DBDataPicker* DtpDta_Conclusao;
    QDateEdit* DtpDta_Cad;
    QTimeEdit* DtpHora_Cad;
    DBEdit* DBEdID_Atendimento;
    QLabel* LbID_GuiaEnc;
    QLineEdit* EdUsuario;
    QPushButton* BtnImprimir;
    QTabWidget* PgcGuia;
    QWidget* TabShtProcedimentos;
    QPushButton* BtnInExames;
    QPushButton* BtnExExames;
    DBGrid* GridExames;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // The slip was stored for this opening (a new slip): left without
    // "Confirmar" and not printed, it is removed with its exams on closing.
    void pMarcaNova();

    // Saves the slip and its exams (Confirmar, printing, the exam buttons).
    void pGravarGuia();
    void BtnOkClick();
    void BtnImprimirClick();
    void BtnInExamesClick();
    void BtnExExamesClick();
    // A click on the "Realizado" cell of the current exam.
    void pMarcaRealizado();

    void done(int iResultado) override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMonta();
    void pHabilita();
    // Asks to save first while the slip row is being changed; No aborts.
    void pSalvaAntes();
    bool fPendente(ClientDataSet* Cds) const;

    bool m_nova = false;
    int m_resultado = 0; // the result the dialog is closing with
};

} // namespace vemo
