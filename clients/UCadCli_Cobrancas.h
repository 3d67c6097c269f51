#pragma once
// TFrmCadCli_Cobrancas: the charges already made for the contracts of one
// client (Cli_Cobrancas, written by the invoicing), a read-only list opened
// maximised from the client record. "Exames" and "Serviços" show ticked when
// the charge included the medical or the additional services (value 0).

#include "platform/ui/FormBase.h"

class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

class TFrmCadCli_Cobrancas : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_Cobrancas(QWidget* parent = nullptr);

    ClientDataSet* CdsCli_Cobrancas;
    DataSource* DsCli_Cobrancas;
    DBGrid* DBGridCobrancas;
    QPushButton* BtnFechar;

    // Opens the client's charges (the opener, before showing the form).
    void pAbre(int iID_Cliente);

protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace vemo
