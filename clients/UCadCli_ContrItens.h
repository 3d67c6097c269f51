#pragma once
// TFrmCadCli_ContrItens: how one additional service of a contract is charged
// (a row of the contract form's CdsCli_ContrItens, bound by the opener): the
// kind of charge, the sale value (not for a covered item) and, for a yearly
// item, the month. Confirmar checks and posts the row (a covered item stores
// the value 0, the month only for a yearly item, the cost 0) and applies the
// items; Cancelar and closing leave it as it was.

#include "core/UCadastro.h"

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBIndexComboBox;

class TFrmCadCli_ContrItens : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_ContrItens(QWidget* parent = nullptr);

    DataSource* DsCli_ContrItens; // DsLinha
    DBEdit* DBEdID_Produto;
    DBEdit* DBEdDsc_Produto;
    DBIndexComboBox* CmbTipo_Cobr;
    DBEdit* DBEdVlr_Venda;
    QLabel* LbAstVlr_Venda;
    DBEdit* DBEdMesCobr;
    QLabel* LbAstMesCobr;

    ClientDataSet* Itens() const { return Linha(); }
    // The sale value and the month editable by the kind of charge.
    void pHabCampos();

protected:
    void FormShow() override;
    void pValidaLinha() override;
};

} // namespace vemo
