#pragma once
// TFrmSelec_Convocacao: the manual selection of a convocation. One row per
// convoked employee, company and site (the convocation form's
// CdsFuncionarios); a double click or a click on the "Seleção" box ticks or
// clears the employee and copies the mark into the employee's convocation
// rows and row without occupation; "» Selecionar Todos" and "« Desmarcar
// Todos"; the search edit goes to the nearest name. The selected count is
// the Tag of the opener's count label, read and written back here.

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmSelec_Convocacao : public FormBase {
    Q_OBJECT
public:
    TFrmSelec_Convocacao(ClientDataSet* Funcionarios, ClientDataSet* Convocacao, ClientDataSet* SemLotacao,
                         int iSelecionados, QWidget* parent = nullptr);

    DataSource* DsFuncionarios;
    QLineEdit* EdPesquisa;
    QLabel* LbSelecionarTodos;
    QLabel* LbDesmarcarTodos;
    QLabel* LbTotal;
    DBGrid* DBGridFuncionarios;

    int Selecionados() const { return m_iSelecionados; }

    void pAlterna();
    void LbSelecionarTodosClick();
    void LbDesmarcarTodosClick();
    void EdPesquisaChange();

private:
    void pMarcaTodos(int iSelecao);

    ClientDataSet* m_funcionarios;
    ClientDataSet* m_convocacao;
    ClientDataSet* m_semLotacao;
    int m_iSelecionados;
};

} // namespace vemo
