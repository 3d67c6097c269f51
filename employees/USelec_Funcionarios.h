#pragma once
// TFrmSelec_Funcionarios: the current client's employees (every one,
// dismissed included, in name order, with the current admission and the
// position and environment of its latest active occupation), ticked one by
// one (double click, or a click in "Seleção") or all at once; "Etiquetas de
// Funcionarios" previews the label sheet of the ticked ones
// (TQRFrmEtiqueta_Funcionarios). The client is TDM1.CdsClientes' current
// row; the company's texts are the logged company's (TDM1.CdsEmpConn).

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;
class TQRFrmEtiqueta_Funcionarios;

// The statement of a client's employees list.
QString fSQLSelecFuncionarios(int iID_Cliente);
// "Total de Funcionários: " and the count on seven digits.
QString fTextoTotalFuncionarios(int iTotal);

class TFrmSelec_Funcionarios : public FormBase {
    Q_OBJECT
public:
    explicit TFrmSelec_Funcionarios(QWidget* parent = nullptr);

    QLineEdit* EdPesquisa;
    QLabel* LbSelecionarTodos;
    QLabel* LbDesmarcarTodos;
    QLabel* LbTotal;
    QLabel* LbEtiqueta;
    QPushButton* BtnEtiquetas;
    ClientDataSet* CdsFuncionarios;
    DBGrid* GridFuncionarios;

    int Total() const { return m_total; }
    // Ticks or unticks the current row.
    void pAlternaSelecao();
    void pMarcaTodos(bool bMarcar);
    // Builds the label sheet from the list (the caller previews it).
    void pMontaEtiquetas(TQRFrmEtiqueta_Funcionarios& Etiquetas) const;
    void BtnEtiquetasClick();

protected:
    void FormShow() override;

private:
    void pTotal(int iTotal);

    int m_total = 0;
};

} // namespace vemo
