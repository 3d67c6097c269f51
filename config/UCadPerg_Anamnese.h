#pragma once
// TFrmCadPerg_Anamnese: the questions of the anamnesis catalogue
// ("Perguntas (Patologias)", module 103): the text, the sex it applies to,
// whether it marks a chronic pathology, raises an alert or must be
// answered (each 0 when ticked), the words of its two answers and the
// alert message.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBMemo;

class TFrmCadPerg_Anamnese : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadPerg_Anamnese(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBIndexComboBox* CmbSexo;
    DBCheckBox* DBCkbCronica;
    DBCheckBox* DBCkbAlerta;
    DBCheckBox* DBCkbObrigatorio;
    DBEdit* DBEdRespostaSim;
    DBEdit* DBEdRespostaNao;
    DBMemo* DBMemoObs;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
};

} // namespace vemo
