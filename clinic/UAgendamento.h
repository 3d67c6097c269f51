#pragma once
// TFrmAgendamento: the appointment book (module 51). For one attendance
// unit and one day it shows one doctor's day grid (his timetable, the day's
// bookings and the unit's management row of the day) or the bookings of
// every doctor; from it the user books, fits in, edits, deletes and
// reschedules bookings, prints a booking's authorization slip, manages the
// day and chooses the unit. The booking, rescheduling, management and unit
// dialogs are opened by class name ("TFrmAgendamento_Det",
// "TFrmAgendamento_Rem", "TFrmAgendamento_Cfg", "TFrmSelec_UnidAtend") and
// work on this form's datasets. Rules: clinic/UAgendamentoRegras.

#include "UAgendamentoRegras.h"

#include "platform/ui/FormBase.h"

#include <QDate>
#include <QList>
#include <QPixmap>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBLookupComboBox;

// The company of a booking may book: its client settings loaded, refused
// when it is blocked, or when the setting blocks defaulting clients and its
// oldest open instalment is overdue past the grace days.
void pVerificaEmpresaAgenda(int iCliente);
// Opens the note dataset on the booking (-1: none).
void pAbreNota(ClientDataSet* CdsAgendamento_Ad, int iID_Agendamento);
// What the appointment book's and the rescheduling dialog's grids share:
// the timetable row, the bookings and the day's block read from their
// datasets; the in-memory grid dataset, filled from the grid's rows and
// shown in the grid (hour, name, exam type, the state's legend picture).
clinic::HorarioMedico fHorarioDe(const ClientDataSet* CdsAtend_Horario);
QList<clinic::AgendamentoDia> fAgendamentosDe(ClientDataSet* CdsAgendamento);
clinic::BloqueioDia fBloqueioDe(const ClientDataSet* CdsAgendamento_Cfg);
ClientDataSet* fCriaGrade(QObject* pai);
// The grid's columns with their titles (from its making on).
void pColunasGrade(DBGrid* Grade);
void pPreencheGrade(ClientDataSet* CdsGrade, DBGrid* Grade, const QList<clinic::LinhaGrade>& linhas, bool bRemarcacao);
// The legend picture of a grid state (in the rescheduling grid 1 is
// "Ocupado").
QPixmap fImagemEstadoGrade(const QVariant& vEstado, bool bRemarcacao = false);

class TFrmAgendamento : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAgendamento(QWidget* parent = nullptr);
    ~TFrmAgendamento() override;

    QLabel* LbModulo;            // Hint: in the client companies' application, the earliest bookable date
    QLabel* LbUnid_Atendimento;  // Tag: the unit; Hint: its kind ("0" own, "1" partner)
    QLabel* LbEndereco;
    QLabel* LbUnidades;          // "Unidades de Atendimento"
    QLabel* LbGerenciamento;     // "Gerenciamento"
    QLabel* LbMedico;            // Tag: the doctor when the list dropped down
    QLabel* LbCalendario;        // Hint: the server's date
    QLabel* LbGradeHorario;      // "Grade de Horários - ..."; Hint: the grid date
    QLabel* LbDisponivel;
    DBLookupComboBox* DBLkpCmbMedico;
    QLineEdit* EdNome_Medico;
    QCheckBox* CkbTodosMedicos;  // "Mostrar Grade de Todos os Médicos"
    QCalendarWidget* MonthCalendar1;
    DBGrid* DBGridGrade;
    QPushButton* BtnInAgendamento; // Tag: the detail dialog's hand-back
    QPushButton* BtnEncaixe;
    QPushButton* BtnEdAgendamento;
    QPushButton* BtnExAgendamento;
    QPushButton* BtnRemarcar;
    QPushButton* BtnGuiaAutorizacao; // Tag 1: no right to print slips
    QLineEdit* EdNome_Empresa;
    QLineEdit* EdNome_Funcionario;
    QLineEdit* EdTipoExame;
    QLineEdit* EdEstabelecimento;
    QLineEdit* EdAmbiente;
    QLineEdit* EdCargo;
    QPlainTextEdit* MemoObs;
    QPlainTextEdit* MemoAlerta;

    ClientDataSet* CdsAgendamento;     // Tag: the rescheduling dialog's hand-back
    ClientDataSet* CdsAgendamentoG;
    ClientDataSet* CdsAgendamento_Ad;
    ClientDataSet* CdsAgendamento_Cfg; // Tag: block mode while building; 1 after the management dialog: block changed
    ClientDataSet* CdsAtend_Horario;
    ClientDataSet* CdsMedicos;         // Tag: the doctor of the built grid
    ClientDataSet* CdsGrade;
    DataSource* DsGrade;
    DataSource* DsAgendamento;
    DataSource* DsAgendamento_Ad;
    DataSource* DsAgendamento_Cfg;

    QDate dDta_Hoje;
    QDate dDta_Grade;

    // The block test of the day (the management dataset's block mode).
    bool fDispHorario(ClientDataSet* CdsTabela, const QTime& tHora) const;
    // The current booking dataset of the view.
    ClientDataSet* AgendamentoAtual() const;
    const QList<clinic::LinhaGrade>& Grade() const { return m_grade; }
    // The doctor's timetable row as read for the grid.
    clinic::HorarioMedico Horario() const;
    // The booking rows of the doctor's day.
    QList<clinic::AgendamentoDia> AgendamentosDia() const;

    void pAbreGerenciamento();
    void pMontaGrade();
    void pMontaGradeGeral();
    void pSelecionaLinha();
    void pMostraDetalhes();
    void pLimpaDetalhes();
    void MonthCalendar1Click(const QDate& dDia);
    void DBLkpCmbMedicoCloseUp();
    void CkbTodosMedicosClick();
    void BtnInAgendamentoClick();
    void BtnEncaixeClick();
    void BtnEdAgendamentoClick();
    void BtnExAgendamentoClick();
    void BtnRemarcarClick();
    void BtnGuiaAutorizacaoClick();
    void LbGerenciamentoClick();
    void LbUnidadesClick();
    void DBGridGradeDblClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pCarregaMedicos(bool bSomenteAtivos);
    void pSemMedicos();
    void pAbreDetalhe(int iEncaixe, bool bNovo);
    void pMontaGradeMedico();
    void pSelecionaID(int iID);
    void pBotoesLinha();
    bool fUsuarioCliente() const;
    int fClienteUsuario() const;
    bool fMascarado(const ClientDataSet* ds) const;
    clinic::LinhaGrade fLinhaAtual() const;

    QList<clinic::LinhaGrade> m_grade;
};

} // namespace vemo
