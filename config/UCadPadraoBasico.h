#pragma once
// TFrmCadPadraoBasico: the generic record form of the code tables with an
// identifier, a description and the status (cost centres, biological
// materials, PPE types, regions, advertising media, cancellation reasons,
// exposure groups, the building features of work environments, absence
// reasons, appointment types). Absence reasons (module 135) also show their
// code, kind and eSocial flag. The dispatcher tells it the module in the Tag
// of LbID.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBRadioGroup;

// What the form shows of each of its modules.
struct CadastroPadraoBasico {
    qint16 modulo;
    const char* titulo;       // the window title
    int tamanho;              // size of Descricao
    bool descricaoObrigatoria;
    int ultimaFixa;           // rows with a key up to this one cannot be changed (0: none)
};
const QList<CadastroPadraoBasico>& fCadastrosPadraoBasico();

// Absence reasons: the kinds of the radio group and their values.
QStringList fItensTpMotAfast();

class TFrmCadPadraoBasico : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadPadraoBasico(QWidget* parent = nullptr);

    QLabel* LbDescricao;
    DBEdit* DBEdDescricao;
    DBCheckBox* DBCkbStatus;
    QLabel* LbCodigo;
    DBEdit* DBEdCodigo;
    DBRadioGroup* DBRgptpMotAfast;
    DBCheckBox* DBCkbeSocial;

    static void RegistraCampos();

protected:
    void pPreparaModulo() override;
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
};

} // namespace vemo
