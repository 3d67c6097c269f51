#pragma once
// TFrmResultadoExames: the exams of every attendance searched by company,
// employee, registration dates, result and report flag (module 55). A
// double click opens the exam procedure form on the exam (origin 2), whose
// save writes the exam's new result into the list's row.
//
// Form state: the company chosen (Tag of LbID_Cliente) and the code last
// processed (its Hint); the employee chosen (Tag of LbFuncionario), the code
// last processed (its Hint) and the document number (Hint of
// LbPesqFuncionario); the values that came from a search dialog (Tag 1 of
// LbPesqEmpresa, LbPesqFuncionario). The filter's dates and result are the
// one row of CdsFiltro (a date not set is null: "Selecione »").

#include "platform/ui/FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;
class DBRadioGroup;

class TFrmResultadoExames : public FormBase {
    Q_OBJECT
public:
    explicit TFrmResultadoExames(QWidget* parent = nullptr);

    ClientDataSet* CdsExames;            // the exams found (read only)
    DataSource* DsExames;
    ClientDataSet* CdsAtend_ExamesResut; // DspAtend_ExamesResut: the exam opened
    ClientDataSet* CdsFiltro;            // Dta_Inicial, Dta_Final, Resultado
    DataSource* DsFiltro;

    QLabel* LbID_Cliente;
    QLineEdit* EdID_Cliente;
    QLineEdit* EdNome_Empresa;
    QLabel* LbPesqEmpresa;
    QLabel* LbFuncionario;
    QLineEdit* EdCod_Funcionario;
    QLineEdit* EdNome_Funcionario;
    QLabel* LbPesqFuncionario;
    DBDataPicker* DtpDta_Inicial;
    DBDataPicker* DtpDta_Final;
    DBRadioGroup* RgpResutado;
    QCheckBox* CkbExMedico;
    QCheckBox* CkbDeveLaudo;
    QPushButton* BtnPesquisa; // "Pesquisa" / "Nova Pesquisa"
    QLabel* LbQtde;
    QLabel* LbComResultado;
    QLabel* LbSemResultado;
    DBGrid* DBGridExames;

    void EdID_ClienteExit();
    void LbPesqEmpresaClick();
    void EdCod_FuncionarioExit();
    void LbPesqFuncionarioClick();
    void BtnPesquisaClick();
    void DBGridExamesDblClick();

protected:
    void FormShow() override;

private:
    int fEmpresa() const;
    int fFuncionario() const;
    void pEmpresa(int iID, const QString& sNome);
    void pLimpaFuncionario();
    void pHabilitaFiltros();

    // The keys of the exam row last loaded into CdsAtend_ExamesResut.
    int m_atendimentoCarregado = 0;
    int m_exameCarregado = 0;
};

} // namespace vemo
