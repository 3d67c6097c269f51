#pragma once
// TFrmCadPadrao: the generic record form of the code tables with an
// identifier, a description and a memo (generating sources, propagation
// means, contact means, possible health damages, report conclusions, medical
// recommendations, medicines, audiology and visual-acuity opinions). The
// dispatcher tells it the module in the Tag of LbID.

#include "core/UCadastro.h"

namespace vemo {

class DBEdit;
class DBMemo;

// What the form shows of each of its modules.
struct CadastroPadrao {
    qint16 modulo;
    const char* titulo;     // the window title
    const char* campoMemo;  // the memo's field
    const char* rotuloMemo; // the memo's label
    int tamanho;            // size of Descricao
};
const QList<CadastroPadrao>& fCadastrosPadrao();

class TFrmCadPadrao : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadPadrao(QWidget* parent = nullptr);

    QLabel* LbDescricao;
    DBEdit* DBEdDescricao;
    QLabel* LbObs;
    DBMemo* DBMemoObs;

    // The field lists of the modules' datasets.
    static void RegistraCampos();

protected:
    void pPreparaModulo() override;
};

} // namespace vemo
