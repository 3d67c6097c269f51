#pragma once
// TFrmCadUni_Medida: units of measure (module 9), in which the limits of
// environmental agents and the results of laboratory exams are expressed.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

// "Utilizada em": where a unit or a technique is used, by index.
QStringList fItensUtilizadaEm();

class TFrmCadUni_Medida : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadUni_Medida(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdDescricao_Abrev;
    DBEdit* DBEdunMed;
    DBIndexComboBox* CmbTipo_Unidade;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
};

} // namespace vemo
