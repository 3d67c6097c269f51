/*
 * Declares the collective equipment form, its three controls and a static field registration that
 * can run without a form object.
 */
#pragma once
// TFrmCadEPC: collective protective equipment (module 8).

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBMemo;

class TFrmCadEPC : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEPC(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao_Abrev;
    DBCheckBox* DBCkbStatus;
    DBMemo* DBMemoDescricao;

    static void RegistraCampos();
};

} // namespace vemo
