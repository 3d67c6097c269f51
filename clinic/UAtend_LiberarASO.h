#pragma once
// TFrmAtend_LiberarASO: the doctor concludes an attendance by releasing its
// health certificate, or withdraws a released certificate, records an
// employee's dismissal or removes it. It works on the attendance record's
// row: the opener binds DsAtendimentos to its attendance dataset (on the
// row), DsAtend_Ad to the row's memo dataset, gives its exam list and its
// opinion edit, writes the mode into the Tag of DBRgpResultado (0 release,
// 1 certificate date removed, 2 dismissal, 3 dismissal date removed) and shows
// it modally.
//
// Confirmar checks the row and the employee's eSocial events, applies the
// row with the release command as owner data (a contract client's "Apto"),
// reopens the attendance dataset on the same attendance and ends with mrOk;
// the Tag of the Status field holds the new status and the opener's opinion
// edit the opinion shown. Cancelar (or closing) undoes the row's changes.

#include "platform/ui/FormBase.h"

#include <QDate>
#include <QVariant>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

// The opinion lookup of the attendance's ID_Parecer, shared with the
// attendance record: a new combo on the data source, listing Lista (all
// opinions by name once dropped down).
DBLookupComboBox* fComboParecer(QWidget* Pai, DataSource* Ds, ClientDataSet* Lista);
// The list holding only the opinion given (none when it is not above 0).
void pCarregaParecerAtual(ClientDataSet* Lista, const QVariant& Parecer);

class TFrmAtend_LiberarASO : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtend_LiberarASO(QWidget* parent = nullptr);

    // What the opener gives.
    DataSource* DsAtendimentos;
    DataSource* DsAtend_Ad;
    ClientDataSet* CdsAtend_Exames = nullptr; // searched for the toxicological exam
    QLineEdit* EdDscParecer = nullptr;        // gets the opinion shown

    DBRadioGroup* DBRgpResultado; // Tag: the mode
    QLabel* LbParecer;
    DBLookupComboBox* DBLkpCmbParecer;
    QLabel* LbParecer_Medico;
    DBMemo* DBMemoParecer_Medico;
    QLabel* LbDta_Atestado;
    DBDataPicker* DtpDta_Atestado;
    QLabel* LbDta_Inicio;
    DBDataPicker* DtpDta_Inicio;
    QLabel* LbDta_Demissao;
    DBDataPicker* DtpDta_Demissao;
    QLabel* LbDta_Hoje;    // the server's date, short
    QLabel* LbDta_HojeExt; // and long
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsAtend_Parecer;

    int Modo() const;
    ClientDataSet* Atendimento() const;
    void BtnOkClick();
    // The eSocial check: the result code, or the open events and missing
    // occupation fields in the plain message box and the silent abort.
    QString VerificaEvS2220(int iStatus);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pMonta();
    void pEditaLinha();
    QDate fHoje() const;
    QString fCodigoEventos(int iStatus);
    // Posts the row and applies it with the release command of the
    // operation as owner data (a contract client's "Apto" only).
    void pEnviaComando(int iOperacao, int iResultado, const QString& sCodigo);
    // The row (and, on a release, the medical opinion before it) in one
    // apply with the command as owner data.
    void pAplica(const QString& sComando);

    QGridLayout* m_datas = nullptr;
    // The medical opinion goes with the release's apply (mode "Liberar").
    ClientDataSet* m_parecer = nullptr;
    QDate m_hoje;
};

} // namespace vemo
