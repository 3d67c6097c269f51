#pragma once
// TFrmCadTec_Utilizadas: measuring techniques (module 10), by which the
// environmental agents are evaluated.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

class TFrmCadTec_Utilizadas : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadTec_Utilizadas(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdDescricao_Abrev;
    DBIndexComboBox* CmbTipo_Tecnica;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
};

} // namespace vemo
