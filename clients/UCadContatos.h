#pragma once
// TFrmCadContatos: the contact record (module 116). A contact is a natural
// person with the role column Contato; its sex, birth date and mailing
// choice live in its physical-person row.

#include "UCadPessoaFisica.h"

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBIndexComboBox;

class TFrmCadContatos : public TFrmCadPessoaFisica {
    Q_OBJECT
public:
    explicit TFrmCadContatos(QWidget* parent = nullptr);

    DBIndexComboBox* CmbSexo;
    DBDataPicker* DtpDta_Nascimento;
    DBCheckBox* DBCkbMailing;

protected:
    void pAntesConfirmar() override;
};

} // namespace vemo
