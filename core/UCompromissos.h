#pragma once
// TFrmCompromissos: one appointment of a user (table Compromissos) with the
// expenses of a visit (Comp_Ad) and its three texts (Comp_Obs). It edits
// the current row of TDM1::CdsCompromissos (DsCompromissos): a row in insert
// or edit when shown is a new appointment, a browsed row a stored one. The
// rules without windows are in UAgenda.h.
//
// Confirmar stores the appointment, its expense row and its text row
// together, in one server transaction; a new appointment always gets both
// rows (empty when nothing was typed). Concluding (status 3) asks first and
// sets 100 %; a concluded appointment opens read-only.

#include "UAgenda.h"

#include "platform/ui/FormBase.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class TGaugePizza;

class TFrmCompromissos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCompromissos(QWidget* parent = nullptr);
    ~TFrmCompromissos() override;

    DataSource* DsCompromissos; // TDM1::CdsCompromissos unless an opener binds another
    QLabel* LbID;
    QLabel* LbPessoa;  // Hint: the person's name shown for a new appointment
    QLabel* LbContato; // Hint: the contact's name shown for a new appointment

    DBLookupComboBox* CmbTipoCompromisso;
    QLabel* LbCadastroTipo; // the link "Cadastro"
    DBEdit* DBEdAssunto;
    DBDataPicker* DtpInicio;
    QTimeEdit* HoraInicio;
    DBDataPicker* DtpConclusao;
    QTimeEdit* HoraConclusao;
    QLabel* LbObrigConclusao; // red "*"
    QComboBox* CmbPrioridade;
    QComboBox* CmbStatus;
    QComboBox* CmbConcluido;
    TGaugePizza* GaugeConcluido;
    DBCheckBox* ChkParticular;
    DBCheckBox* ChkInterno;
    DBEdit* DBEdID_Pessoa;
    QLineEdit* EdNome_Pessoa;
    QLabel* LbPesquisar;
    DBLookupComboBox* CmbContato;
    DBCheckBox* ChkLembrete;
    DBDataPicker* DtpLembrete;
    QTimeEdit* HoraLembrete;
    QLabel* LbObrigLembrete; // red "*"
    DBLookupComboBox* CmbProprietario;
    QLineEdit* EdQuemIncluiu;
    QLineEdit* EdCadastro;
    DBDataPicker* DtpIniPlanej;
    QTimeEdit* HoraIniPlanej;
    DBDataPicker* DtpFinPlanej;
    QTimeEdit* HoraFinPlanej;
    QLineEdit* EdTempoEstimado;
    DBEdit* DBEdID_OS;
    DBMemo* DBMemoCompromisso;
    DBMemo* DBMemoProvidencia;
    DBMemo* DBMemoVisita;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsComp_Ad;
    ClientDataSet* CdsComp_Obs;
    ClientDataSet* CdsDetalhe; // names of the row's person, contact, type, owner and creator
    ClientDataSet* CdsTipos;
    ClientDataSet* CdsContatos;
    ClientDataSet* CdsProprietarios;

    // Whether the shown row is stored (the form's Tag 1).
    bool Gravado() const;
    const ListaStatus& StatusLista() const { return m_status; }
    const ListaPercentual& PercentualLista() const { return m_percentual; }

    // Handlers (public for the tests that drive the window).
    void BtnOkClick();
    void CmbStatusChange(int iIndice);
    void CmbPrioridadeChange(int iIndice);
    void CmbConcluidoChange(int iIndice);
    void ChkLembreteClick();
    void ChkInternoClick();
    void LbPesquisarClick();
    void LbCadastroTipoClick();
    // Leaving the person id edit: looks the typed person up.
    void DBEdID_PessoaExit();
    // A date box showed or lost a date; a time box was left.
    void pDataAlterada(DBDataPicker* Data, QTimeEdit* Hora, const char* sCampoHora);
    void pDataApagada(QTimeEdit* Hora, const char* sCampoHora);
    void pHoraAlterada(QTimeEdit* Hora, const char* sCampoHora);

    // The enabling rules, the estimated time and the required marks.
    void pHabilita();
    void pTempoEstimado();
    void pObrigatorios();

    // The field list of CdsCompromissos (labels and required fields).
    static void RegistraCampos();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClientDataSet* Cds() const;
    QDate fDataServidor();
    void pAbreDetalhes(int iID);
    void pDetalheNovo();
    void pListasDoDetalhe();
    void pCarregaLista(ClientDataSet* Lista, const QString& sSQL);
    void pMostraHoras();
    void pSomenteLeitura();
    void pSalva();
    void pApagaContato();

    QDate m_dataServidor;
    int m_statusMostrado = 0;
    bool m_internoMostrado = false;
    bool m_lembreteMostrado = false;
    QString m_idPessoa;
    int m_idTipo = 0;
    ListaStatus m_status;
    ListaPercentual m_percentual;
    bool m_carregando = false;
    bool m_abriuConjunto = false; // the form opened the appointments itself
};

// The field list of TDM1::CdsCompromissos, given to it while it is closed.
void pCamposCompromissos(ClientDataSet* Cds);
// Registers the appointment window for the dispatcher (module 205).
void pRegistraCompromissos();

// Opens an appointment as the agenda, the reminders window and the
// dispatcher do: iID below 1 appends a new one (sPessoa, sContato: names
// shown for it; iID_Pessoa above 0: the person it concerns); an id with no
// row shows nothing (returns 0). iTagID is the Tag of the form's LbID.
// Returns the modal result; iIDGravado receives the stored appointment's id
// after OK. TDM1::CdsCompromissos is closed afterwards in every case.
int fAbreCompromisso(int iID, int& iIDGravado, const QString& sPessoa = {}, const QString& sContato = {},
                     int iID_Pessoa = 0, int iTagID = 0);
// Deletes a stored appointment (with its expense and text rows) after the
// question "Deseja realmente excluir ( Deletar ) este registro ?". False
// when the id has no row or the answer is No; a refused apply raises.
// TDM1::CdsCompromissos is closed afterwards in every case.
bool fExcluiCompromisso(int iID);

} // namespace vemo
