#pragma once
// The "Afastamento" tab of the employee record: the employee's absences
// (TDM1.CdsAfastamento of the client and the employee) with "&Incluir",
// "&Editar" and "&Excluir". Incluir, after the admission check, looks at the
// latest absence not deactivated: none or an ended one gives a new absence;
// an open one of motive "01" or "03" offers its rectification; any other open
// one stops the inclusion. A rectification row opens TFrmAfastRetif, every
// other TFrmAfastamento; after a save that changed the absences the list is
// read again and put back on the absence.

#include <QObject>

class QPushButton;
class QWidget;

namespace vemo {

class DBGrid;
class TFrmCadFuncionarios;

namespace employees {

class AbaAfastamento : public QObject {
    Q_OBJECT
public:
    AbaAfastamento(TFrmCadFuncionarios* Ficha, QWidget* Aba);

    DBGrid* GridAfastamento;
    QPushButton* BtnInAfastamento; // Hint: the receipt of the absence being rectified
    QPushButton* BtnEdAfastamento;
    QPushButton* BtnExAfastamento;

    void pAbre();
    void BtnInAfastamentoClick();
    void BtnEdAfastamentoClick();
    void BtnExAfastamentoClick();

private:
    void pMostra();
    void pHabBotoes();

    TFrmCadFuncionarios* m_ficha;
};

} // namespace employees

} // namespace vemo
