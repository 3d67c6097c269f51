#pragma once
// TFrmAgendamento_Rem: moves a booking of the appointment book (its parent,
// TFrmAgendamento) to another day, time or doctor of the same unit. It
// shows the current booking (DsAgendamentoAtual, bound to the book's
// booking dataset of the view), a calendar from tomorrow on, the doctors of
// the unit and the target doctor's day grid; Confirmar writes the new
// booking with the rescheduling command as the apply's owner data (the
// server marks the old booking "Remarcou" and gives the new one the note)
// and leaves in the book's CdsAgendamento.Tag the booking to select.

#include "UAgendamentoRegras.h"

#include "platform/ui/FormBase.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBLookupComboBox;
class TFrmAgendamento;

class TFrmAgendamento_Rem : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAgendamento_Rem(QWidget* parent = nullptr);
    ~TFrmAgendamento_Rem() override;

    QLabel* LbEstava;          // "Estava Agendado para"
    QLineEdit* EdDataHora;
    QLineEdit* EdEmpresa;
    QLineEdit* EdFuncionario;
    QLabel* LbCalendario;      // Hint: the server's date
    QCalendarWidget* MonthCalendar1;
    QLabel* LbMedico;          // Tag: the doctor when the list dropped down
    DBLookupComboBox* DBLkpCmbMedico;
    QLabel* LbGradeHorario;    // Hint: the target date
    DBGrid* DBGridGrade;
    QLabel* LbNovaConsulta;
    QPlainTextEdit* MemoObs;   // "Coloque sua Observação Aqui"
    QLabel* LbRemarcar;        // Hint: the command while applying
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    DataSource* DsAgendamentoAtual;
    ClientDataSet* CdsAgendamento;
    ClientDataSet* CdsAgendamento_Cfg;
    ClientDataSet* CdsAtend_Horario;
    ClientDataSet* CdsMedicos;
    ClientDataSet* CdsGrade;
    DataSource* DsGrade;

    QDate dDta_Hoje;
    QDate dDta_Grade;

    void pMontaGrade();
    void pSelecionaLinha();
    void MonthCalendar1Click(const QDate& dDia);
    void DBLkpCmbMedicoDropDown();
    void DBLkpCmbMedicoCloseUp();
    void BtnConfirmarClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrmAgendamento* Agenda() const;
    ClientDataSet* Atual() const;
    clinic::LinhaGrade fLinhaAtual() const;

    QList<clinic::LinhaGrade> m_grade;
};

} // namespace vemo
