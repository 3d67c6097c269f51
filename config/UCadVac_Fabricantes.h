#pragma once
// TFrmCadVac_Fabricantes: a maker of vaccines (module 105).

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;

class TFrmCadVac_Fabricantes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadVac_Fabricantes(QWidget* parent = nullptr);

    DBEdit* DBEdNome;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();
};

} // namespace vemo
