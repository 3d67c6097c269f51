#pragma once
// TFrmCadCli_Cargos: a client's job positions (module 16), the titles under
// which its employees are hired. The description is unique per client, and
// so is the code, which clients that use eSocial must give.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;

// The client of a site, environment or position being included: the client
// record's current client, else the partners' client form's.
int fClienteCadastroAberto();

class TFrmCadCli_Cargos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_Cargos(QWidget* parent = nullptr);

    DBEdit* DBEdCod_Cargo;
    QLabel* LbCod_CargoObrig; // the red asterisk of a required code
    DBEdit* DBEdDescricao;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;

private:
    QString m_descricao; // the description and code last loaded or checked
    QString m_codigo;
};

} // namespace vemo
