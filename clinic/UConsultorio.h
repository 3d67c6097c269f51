#pragma once
// TFrmConsultorio: the consulting room (module 53), the doctor's or the
// speech therapist's queue of one day at one attendance unit.
//
// The queue lists the day's attendances ("Exame Médico") or audiometries
// ("Audiometria") of the logged professional, or of everybody with
// "Filtrar Todos os Atendimento do Dia"; the chosen row shows its company,
// site, work environment, position and doctor, the patient's earlier
// attendances or audiometries and his digitised record. "Atender Paciente"
// hands the queue row to the attendance record (or to the exam procedure
// form): what is changed there is posted into the row and applied through
// the queue's provider. While the form is open the exam procedure form
// writes the medical exam's new result into the current queue row
// (TFrmAtend_Procedimentos::pAtualizaFila). Rules: clinic/UConsultorioRegras.

#include "platform/ui/FormBase.h"

#include <QDate>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmConsultorio : public FormBase {
    Q_OBJECT
public:
    explicit TFrmConsultorio(QWidget* parent = nullptr);
    ~TFrmConsultorio() override;

    QLabel* LbConsultorio;       // the heading; Tag 1: neither doctor nor speech therapist
    QLabel* LbUnid_Atendimento;  // Tag: the unit
    QLabel* LbCalendario;        // Hint: today (the server's date, dd/MM/yyyy)
    QLabel* LbGradeAtendimento;  // "Grade de Atendimento - ..."; Hint: the grid date
    QLabel* LbOrdem;             // Hint: the order word ("Hora" or "Senha")
    QComboBox* CmbAtendimento;   // "Exame Médico", "Audiometria"
    QComboBox* CmbEStatus;       // "Todos", "Em Aberto", "Liberado"
    QComboBox* CmbOrdem;         // "Horário Chegada", "Senha"
    QCheckBox* CkbFiltrarTodos;
    QCalendarWidget* MonthCalendar1;
    QLabel* LbLegendaEmAberto;
    QLabel* LbLegendaLiberado;
    DBGrid* DBGridGrade;
    QLineEdit* EdEmpresa;
    QLineEdit* EdPaciente;
    QLineEdit* EdTipoExame;
    QLineEdit* EdEstabelecimento;
    QLineEdit* EdAmbiente;
    QLineEdit* EdCargo;
    QLineEdit* EdMedico;
    QLabel* LbEdFuncionario;     // "Editar Funcionário"
    QPushButton* BtnAtender;     // "Atender Paciente" / "Consultar Resultado"
    QTabWidget* PgcHistorico;
    QWidget* TabShtHistorico;    // "Histórico Médico"
    QWidget* TabShtProntuario;   // "Prontuário Digitalizado"
    DBGrid* DBGridHistorico;
    DBGrid* DBGridPront_Anexo;

    DataSource* DsGrade;
    DataSource* DsHistorico;
    DataSource* DsPront_Anexo;
    ClientDataSet* CdsAtendimentosDia;
    ClientDataSet* CdsAtendimentosMed;
    ClientDataSet* CdsAtend_ExamesDia;
    ClientDataSet* CdsAtend_ExamesMed;
    ClientDataSet* CdsAtendimentosHist;
    ClientDataSet* CdsAtend_ExamesHist;
    ClientDataSet* CdsPront_Anexo;

    bool Audiometria() const;
    QDate DiaGrade() const { return m_dia; }
    QDate Hoje() const { return m_hoje; }
    // The list the queue grid shows, by the kind and the box.
    ClientDataSet* Lista() const;
    ClientDataSet* Historico() const;

    void CmbAtendimentoChange();
    void pCarregaLista();
    void CmbEStatusChange();
    // bUsuario: the change came from the user (the "Senha" or "Hora" column
    // moves first).
    void CmbOrdemChange(bool bUsuario);
    void MonthCalendar1Click(const QDate& dDia);
    void pLinhaMudou();
    void pAbaProntuario();
    void BtnAtenderClick();
    void DBGridHistoricoDblClick();
    void LbEdFuncionarioClick();
    void DBGridPront_AnexoCellClick(int iColuna);
    void DBGridPront_AnexoDblClick();
    // The exam procedure form's result of the medical exam for the current
    // queue row: put into RExMedico, posted and applied.
    void pAtualizaFila(int iResultado);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    ClientDataSet* lista(const char* nome, const char* provedor);
    void pColunasGrade();
    void pMostraAtendimento(ClientDataSet* Atend, bool bFila);
    void pProcedimentos(ClientDataSet* Exames);

    QDate m_hoje;
    QDate m_dia;
    bool m_mostrando = false;
};

} // namespace vemo
