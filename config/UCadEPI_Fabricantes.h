#pragma once
// TFrmCadEPI_Fabricantes: makers of personal protective equipment (module
// 106). A name and a CNPJ (letters allowed) belong to one maker.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;

class TFrmCadEPI_Fabricantes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEPI_Fabricantes(QWidget* parent = nullptr);

    DBEdit* DBEdNome;
    DBEdit* DBEdNro_CNPJ;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();
};

} // namespace vemo
