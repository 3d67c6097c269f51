#pragma once
// TFrmAgendamento_Det: one booking of the appointment book (its parent,
// TFrmAgendamento): a consult of a client company's employee, or a
// reserved or blocked time range of the doctor. It edits the book's booking
// row in place (DsAgendamento; the all-doctors view points it at that
// view's dataset) and its note, checks the company's blocks, the client's
// daily cap and duplicates, applies both and hands the booking's id back
// in the book's BtnInAgendamento.Tag.

#include "platform/ui/FormBase.h"
#include "platform/ui/PendingQuestion.h"

#include <QString>
#include <QTime>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class TFrmAgendamento;

class TFrmAgendamento_Det : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAgendamento_Det(QWidget* parent = nullptr);
    ~TFrmAgendamento_Det() override;

    QLabel* LbCod_Cliente;      // Hint: the accepted code; Tag: the company preset or kept
    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Empresa;
    QLabel* LbPesqEmpresa;
    QLabel* LbPesqFuncionario;
    QLabel* LbCod_Funcionario;  // Hint: the accepted code; Tag: the employee whose placement was read
    QLineEdit* EdCod_Funcionario;
    QLineEdit* EdNome_Funcionario;
    QLineEdit* EdData;
    QLineEdit* EdHora_Ini;
    QTimeEdit* DtpHora_FinAgendamento;
    QLabel* LbAte;              // Hint: the end time at show
    QComboBox* DBLkpCmbLocais;    // ID_Local
    QComboBox* DBLkpCmbLotacoes;  // ID_Lotacao
    QComboBox* DBLkpCmbCargos;    // ID_Cargo
    QGroupBox* GbxTipo_Atendimento;
    QList<QRadioButton*> RbTipoExame; // tags 2 to 8
    QComboBox* CmbEStatus;
    QLabel* LbStatus;           // Tag: the status at show
    QComboBox* CmbTipo_Agendamento;
    QPlainTextEdit* DBMemoObs;
    QLineEdit* EdMedico;
    QLineEdit* EdUsuario;
    QLineEdit* EdCadastro;
    QLineEdit* EdDta_Email; // "Prontuário Enviado Em" (Dta_Email), read-only
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    DataSource* DsAgendamento;
    ClientDataSet* CdsFunc_Status;
    ClientDataSet* CdsFunc_Lotacoes;
    ClientDataSet* CdsTmp;
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsLotacoes;
    ClientDataSet* CdsCargos;

    void EdCod_ClienteExit();
    void EdCod_FuncionarioExit();
    void CmbTipo_AgendamentoChange();
    void DBLkpCmbLocaisChange();
    void DBLkpCmbLotacoesChange();
    void DBLkpCmbCargosChange();
    void BtnConfirmarClick();
    void LbPesqEmpresaClick();
    void LbPesqFuncionarioClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    TFrmAgendamento* Agenda() const;
    ClientDataSet* Ag() const;
    void pTipoAgendamento();
    void pLimpaFuncionario(int iTipoExame);
    void pMostraOcupacao();
    void pCarregaLocais();
    void pCarregaLotacoes();
    void pCarregaCargos();
    void pHabOcupacao();
    void pGravaAgendamento();
    void pGravaNota();
    bool fNovo() const;

    QVariant m_clienteShow, m_funcionarioShow, m_tipoExameShow, m_localShow, m_lotacaoShow, m_cargoShow;
    bool m_editavel = true;
    NovosMostrados m_novos;
    // The last code text the lookup refused (said once, until the text changes).
    QString m_clienteRecusado;
    QString m_funcionarioRecusado;
};

} // namespace vemo
