#pragma once
// TFrmAgendamento_Cfg: the agenda's management row of one attendance unit
// and one day (Agendamento_Cfg): whether the day's agenda is blocked, for
// the whole day or between two clock times, the reason, and an alert shown
// on the scheduling form, optionally also to the client companies' users.
//
// The scheduling form owns the dataset (its CdsAgendamento_Cfg, provider
// DspAgendamento_Cfg): it appends the row of a day without one (unit and
// date set), resets the dataset's Tag to 0 and opens this dialog on it:
//     TFrmAgendamento_Cfg dlg(CdsAgendamento_Cfg, this);
//     if (ShowModal(&dlg) == mrOk && Tag(CdsAgendamento_Cfg) == 1) ...rebuild the grid
// (or, created by its class name, DsAgendamento_Cfg->SetDataSet(...)). On
// OK the row is applied, and the dataset's Tag is 1 when the block changed.
//
// Form state: the form's Tag (1: an existing row), the Hint of each clock
// edit (the time at show), the Tag of each check box (the field at show).

#include "platform/ui/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBMemo;

class TFrmAgendamento_Cfg : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAgendamento_Cfg(QWidget* parent = nullptr);
    explicit TFrmAgendamento_Cfg(ClientDataSet* CdsAgendamento_Cfg, QWidget* parent = nullptr);

    DataSource* DsAgendamento_Cfg;
    DBCheckBox* DBCkbBloqueo_Horario; // "Bloquear Horário para Atendimento" (checked: 0)
    QGroupBox* GrbIntervalo;          // "Intervalo Bloqueado"
    DBCheckBox* DBCkbDiaInteiro;      // "Dia Inteiro" (checked: 0)
    DBEdit* DBEdHora_IniBloqueo;
    DBEdit* DBEdHora_FinBloqueo;
    DBMemo* DBMemoObs_Bloqueo;   // "Motivo"
    QGroupBox* GrbAlerta;        // "Alerta"
    DBMemo* DBMemoAlerta;        // "Mensagem"
    DBCheckBox* DBCkbApp_SESMT;  // "Exibir no Módulo RH (Cliente)" (checked: 0)
    DBDataPicker* DtpDta_Agendamento;
    QLineEdit* EdDta_Cad;
    QLineEdit* EdUsu_Cad;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    void CkbBloqueioClick();
    void BtnConfirmarClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    ClientDataSet* Cds() const;
    void pHabilita();
};

} // namespace vemo
