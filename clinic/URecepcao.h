#pragma once
// TFrmRecepcao: the reception desk (module 52), the attendances of one
// attendance unit and one day, optionally of one doctor, in arrival or
// ticket order. On today it opens new attendances (the dialog registered as
// "TFrmNovoAtend_Recepcao"); on any day the attendance record of a listed
// attendance, the general employee search and the record of the listed
// employee. Rules: clinic/URecepcaoRegras.

#include "platform/ui/FormBase.h"

#include <QDate>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBLookupComboBox;

class TFrmRecepcao : public FormBase {
    Q_OBJECT
public:
    explicit TFrmRecepcao(QWidget* parent = nullptr);
    ~TFrmRecepcao() override;

    QLabel* LbRecepcao;
    QLabel* LbUnid_Atendimento;  // Tag: the unit
    QLabel* LbCalendario;        // Hint: today (the server's date, dd/MM/yyyy)
    QLabel* LbGradeAtendimento;  // "Grade de Atendimento - ..."; Hint: the grid date
    QLabel* LbOrdem;             // Hint: the order word ("Hora" or "Senha")
    QLabel* LbMedico;            // Tag: the doctor shown when the list dropped down
    QLabel* LbCliente;           // Hint: the company code the new-attendance dialog remembers
    DBLookupComboBox* DBLkpCmbMedico;
    QLineEdit* EdNome_Medico;
    QCheckBox* CkbFiltrarMedico; // "Filtrar por Médico"
    QComboBox* CmbEStatus;       // "Todos", "Em Aberto", "Liberado"
    QComboBox* CmbOrdem;         // "Horário Chegada", "Senha"
    QCalendarWidget* MonthCalendar1;
    QPushButton* BtnNovoAtendimento;
    QPushButton* BtnPesquisarFuncionario;
    QLineEdit* EdEmpresa;
    QLineEdit* EdFuncionario;
    QLineEdit* EdTipoExame;
    QLineEdit* EdAtendimento;
    QLineEdit* EdEstabelecimento;
    QLineEdit* EdAmbiente;
    QLineEdit* EdCargo;
    QLabel* LbEdFuncionario;     // "Editar Funcionário"
    QLabel* LbLegendaEmAberto;
    QLabel* LbLegendaLiberado;
    DBGrid* DBGridGrade;

    DataSource* DsGrade;
    ClientDataSet* CdsAtendimentosDia;
    ClientDataSet* CdsAtendimentosMed;
    ClientDataSet* CdsMedicos;

    QDate DiaGrade() const { return m_dia; }
    QDate Hoje() const { return m_hoje; }
    // The list the grid shows: the doctor's with "Filtrar por Médico".
    ClientDataSet* Lista() const;

    void pAbreGradeDia();
    void pAbreGradeMedico();
    void CkbFiltrarMedicoClick();
    void DBLkpCmbMedicoCloseUp();
    void MonthCalendar1Click(const QDate& dDia);
    void CmbEStatusChange();
    // bUsuario: the change came from the user (the "Senha" or "Hora" column
    // moves first).
    void CmbOrdemChange(bool bUsuario);
    void pLimpaDetalhes();
    void pExibeDetalhes();
    void BtnNovoAtendimentoClick();
    void DBGridGradeDblClick();
    void BtnPesquisarFuncionarioClick();
    void LbEdFuncionarioClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void pAbreGrade(ClientDataSet* l, const QVariant& vMedico);
    void pColunasGrade();
    void pMostraAtendimento();

    QDate m_hoje;
    QDate m_dia;
    bool m_semLista = false; // the user may not view the attendances: no list is read
};

} // namespace vemo
