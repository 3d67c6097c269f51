#pragma once
// TFrmCadCli_InfoEP: the batch dates of one protective equipment a client
// uses (a row of the client record's CdsCli_InfoEP: tpEP 1 EPI, 2 EPC). The
// opener puts DsInfoEP on its dataset's current row before showing it.
// Confirmar posts and applies the row; Cancelar and closing leave it as it
// was.

#include "core/UCadastro.h"

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;

class TFrmCadCli_InfoEP : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_InfoEP(QWidget* parent = nullptr);

    DataSource* DsInfoEP;
    DBEdit* DBEdID;
    QLineEdit* EdDsc_EP;
    QLabel* LbNro_CA;
    QLineEdit* EdNro_CA;
    DBDataPicker* DtpDta_Emissao;
    DBDataPicker* DtpDta_Validade;
    DBCheckBox* DBCkbStatus;
    PainelCadastro Painel;

    ClientDataSet* InfoEP() const;
    void BtnOkClick(QPushButton* Sender);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
};

} // namespace vemo
