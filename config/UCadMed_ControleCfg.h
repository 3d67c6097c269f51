#pragma once
// TFrmCadMed_ControleCfg: one control measure of a risk map, for one aspect
// (safety, fields ending in _ST, or health, _SO): its priority, its
// methodology and, in execution mode, its execution date and situation. The
// risk-map form that opens it sets, before showing it:
//   - DsMedida's dataset: its measure rows, on the row to edit, and
//     DsMedida's automatic editing: whether the row may be changed;
//   - the Tag of LbID_Mestre: 1 execution mode;
//   - the Tag of LbPrioridade: the map's documentation kind (0 selects the
//     periodicity variant of the priority list);
//   - the Tag of LbMedControle: the aspect, 0 safety, 1 health; optionally
//     the caption of LbMedControle;
//   - the captions and texts of LbDscMestre, EdID_Mestre and EdDscMestre:
//     what the measure belongs to.
// Confirmar posts and applies the opener's dataset and returns OK; Cancelar
// and closing return Cancel, discarding what was not applied.

#include "core/UCadastro.h"

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBIndexComboBox;
class DBMemo;
class DBRadioGroup;

// "Situação" of a measure's execution, by index.
QStringList fItensSituacao();

class TFrmCadMed_ControleCfg : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadMed_ControleCfg(QWidget* parent = nullptr);

    DataSource* DsMedida;
    QLabel* LbDscMestre;
    QLabel* LbID_Mestre; // Tag: execution mode
    QLineEdit* EdID_Mestre;
    QLineEdit* EdDscMestre;
    QLabel* LbMedControle; // Tag: the aspect
    DBEdit* DBEdDsc_MedControle;
    QLabel* LbPrioridade; // Tag: the documentation kind
    DBIndexComboBox* CmbPrioridade;
    QLabel* LbDta_Execucao;
    DBDataPicker* DtpDta_Execucao;
    DBRadioGroup* DBRgpSituacao;
    QLabel* LbMetodologia;
    DBMemo* DBMemoMetodologia;
    QLabel* LbCopiar;
    QLabel* LbLimpar;
    PainelCadastro Painel; // the audit line, Confirmar and Cancelar

    // The suffix of the aspect's fields ("_ST" or "_SO").
    QString Sufixo() const;
    ClientDataSet* Medida() const;

    void BtnOkClick(QPushButton* Sender);
    void LbCopiarClick();
    void LbLimparClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QString campo(const char* nome) const { return QString::fromLatin1(nome) + Sufixo(); }
};

} // namespace vemo
