#pragma once
// TFrmCadAge_Exames: the convocation settings of one exam of a risk agent,
// on the agent form's current exam row: when it is asked for, whether it is
// mandatory, and the age ranges that drive the convocation for periodic
// exams (none: done once; one, two or three ranges, each with its
// repetition in months).

#include "core/UCadastro.h"

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

class TFrmCadAge_Exames : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadAge_Exames(QWidget* parent = nullptr);

    DataSource* DsExame; // the agent form's exam list, on the row to edit
    QLineEdit* EdAgente;
    DBEdit* DBEdDsc_Exame;
    DBCheckBox* DBCkbAdmissional;
    DBCheckBox* DBCkbPeriodico;
    DBCheckBox* DBCkbRetTrabalho;
    DBCheckBox* DBCkbMudFuncao;
    DBCheckBox* DBCkbDemissional;
    DBIndexComboBox* CmbExigencia;
    DBIndexComboBox* CmbTipo_Convocacao;
    QStackedWidget* PnlConfiguracoes; // one box per Tipo_Convocacao
    DBIndexComboBox* CmbTipo_LimIdade1;
    QLineEdit* EdAcimaIdade2;  // echo of LimIdade2
    QLineEdit* EdDeIdade3;     // echo of LimInfIdade3
    QLineEdit* EdAcimaIdade3;  // echo of LimSupIdade3
    DBEdit* DBEdLimIdade2;
    DBEdit* DBEdLimInfIdade3;
    DBEdit* DBEdLimSupIdade3;
    PainelCadastro Painel;

    ClientDataSet* Exame() const;
    void BtnOkClick(QPushButton* Sender);
    // The box of the chosen convocation and the boundary echoes.
    void pMostraConfiguracao();

    // The field list of an agent's exams.
    static void pCamposExames(ClientDataSet& ds);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
};

} // namespace vemo
