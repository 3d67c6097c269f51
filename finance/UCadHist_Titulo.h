#pragma once
// TFrmCadHist_Titulo: the histories of titles and movements (module 136),
// each marked for where it may be used: payables, receivables, financial
// movements (0 ticked, 1 not).

#include "core/UCadastro.h"

class QGroupBox;

namespace vemo {

class DBCheckBox;
class DBEdit;

class TFrmCadHist_Titulo : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadHist_Titulo(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    QGroupBox* GbUtilizado; // "Utilizado no"
    DBCheckBox* DBCkbCta_Pagar;
    DBCheckBox* DBCkbCta_Receber;
    DBCheckBox* DBCkbMov_Financeiro;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
};

} // namespace vemo
