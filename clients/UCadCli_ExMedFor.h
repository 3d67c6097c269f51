#pragma once
// TFrmCadCli_ExMedFor: the sale values of a contract's clinical exam when it
// is done at an accredited clinic (a partner marked "Credenciado"), opened by
// the contract form's "Exames Médicos por Credenciada" on a saved contract:
// per clinic, a standard value and one per exam kind. Every change is saved
// the moment it is confirmed; the form only closes ("&Fechar"). The server
// takes only accredited partners and checks the contracts' right.

#include "platform/ui/FormBase.h"

#include <QList>

class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBGrid;

class TFrmCadCli_ExMedFor : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_ExMedFor(QWidget* parent = nullptr);

    // The contract's data source (saved), given by the opener.
    DataSource* DsCli_Contrato = nullptr;

    ClientDataSet* CdsCli_ExMedFor;
    DataSource* DsCli_ExMedFor;
    DBGrid* DBGridCredenciadas;
    QList<DBEdit*> DBEdVlr; // standard, Adm, Per, Ret, Mud, Dem
    QPushButton* BtnIncluir; // "&Incluir" / "Confirmar"
    QPushButton* BtnExcluir; // "&Excluir" / "Cancelar"
    QPushButton* BtnFechar;

    int fID_Contrato() const;
    // The search's accredited clinics not yet listed, each with its values
    // at 0, saved at once.
    void pIncluiCredenciadas();
    void pExcluiCredenciadas();
    void pHabBotoes();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
};

} // namespace vemo
