#pragma once
// TFrmCadPerg_Grupos: the question groups of the anamnesis catalogue
// ("Grupos de Perguntas (Patologias)", module 101), each for men, women or
// both. The questionnaires take their groups from here.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

// "Homens", "Mulheres", "Ambos": the sex of a group or question, by index.
QStringList fItensSexo();

class TFrmCadPerg_Grupos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadPerg_Grupos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBIndexComboBox* CmbSexo;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
};

} // namespace vemo
