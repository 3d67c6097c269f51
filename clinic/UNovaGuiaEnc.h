#pragma once
// TFrmNovaGuiaEnc: the new referral slip of the employee record. The opener
// writes the client (Tag of LbCliente the id, its Hint the name) and the
// employee (Tag of LbFuncionario). The user chooses what the slip is
// requested for ("Solicitado para") and the occupation it refers to: the
// employee's current occupation, or a free choice of establishment,
// workplace and position ("Incluir Nova Ocupação", "Mudança de Função", a
// client without contract attendance). Confirmar appends and applies the new
// slip in DM1->CdsGuia_Enc, its number from the server's counter, and closes
// with OK: the slip is the dataset's current row.
//
// It is the new-attendance dialog's occupation choice (TFrmNovoAtend: the
// same lists, lookups and modes) with the slip's own opening rules and
// confirmation (clinic/UGuiaEncRegras.h).

#include "UNovoAtend.h"

class QCheckBox;

namespace vemo {

class TFrmNovaGuiaEnc : public TFrmNovoAtend {
    Q_OBJECT
public:
    explicit TFrmNovaGuiaEnc(QWidget* parent = nullptr);

    QLabel* LbFuncionario; // Tag: the employee id
    QCheckBox* CkbNova_Ocupacao; // "Incluir Nova Ocupação"

    void BtnOkClick() override;
    void CkbNova_OcupacaoClick();

protected:
    void FormShow() override;
    int fFuncionario() const override;

private:
    bool fContrato() const;
};

} // namespace vemo
