#pragma once
// A code edit paired with a catalogue list, both standing for one catalogue
// row of a record (the motive of an absence, the accident type of a CAT,
// ...). The record keeps the catalogue id, the code and the description.
//
// - Leaving the code edit while the record is being edited, with a code
//   other than the last accepted one: an empty code clears the id and the
//   list; any other is looked up in the catalogue (loaded first when the
//   list still shows only the stored row). Found: the record takes its id and
//   description. Not found: the focus goes back to the edit, the id is
//   cleared, and "Código não encontrado. Favor digitar novamente!" aborts.
// - Enter in the code edit is not typed: the focus moves on and back, so the
//   exit runs and the edit keeps the focus.
// - The list cannot be typed into; dropping it down loads the catalogue
//   while it holds at most one row; choosing another row copies its code
//   and description. Delete clears the id and the code.
// - The optional "Cadastro" link picks from the catalogue's module in the
//   search dialog (consult only) and copies the chosen row.
// After every change the owner's pMudou runs (dependent fields).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBEdit;
class DBLookupComboBox;

// What leaving the code edit does.
enum class SaidaCodigo {
    Nada,    // not editing, or the code was already accepted
    Limpa,   // empty code: clear the id and forget the code
    Procura, // look the code up
};
SaidaCodigo fSaidaCodigo(bool bEditando, const QString& sDigitado, const QString& sUltimoAceito);

// Whether dropping the list down (or looking a code up) must load the
// catalogue first: it is closed or holds only the stored row.
bool fCarregaCatalogo(bool bAberto, int iLinhas);

// Enter in the edit is not typed: the focus moves to the next control and
// comes back, so that the edit's exit runs and the edit keeps the focus.
void pEnterVolta(QLineEdit* Edit);

// The "&Confirmar" and "C&ancelar" buttons of a dialog, at the right of a
// row added to the layout; Confirmar runs pConfirmar under the guard,
// Cancelar closes the dialog with mrCancel.
void pBotoesConfirmar(QDialog* Dialogo, QBoxLayout* Layout, QPushButton*& BtnOk, QPushButton*& BtnCancelar,
                      std::function<void()> pConfirmar);

struct CodigoListaDef {
    ClientDataSet* Registro = nullptr; // the record's row
    DBEdit* Edit = nullptr;            // bound to sCampoCodigo of the record
    DBLookupComboBox* Lista = nullptr; // bound to sCampoID of the record
    QLabel* Cadastro = nullptr;        // the "Cadastro" link; null: none
    // Shown by the list until the catalogue is loaded: the stored row's id
    // and description under the record's field names.
    ClientDataSet* Detalhes = nullptr;
    // The catalogue with the record's field names (id, code, description).
    ClientDataSet* Catalogo = nullptr;
    std::function<void()> pCarregaCatalogo;
    QString sCampoID;        // ID_MotAfast
    QString sCampoCodigo;    // codMotAfast
    QString sCampoDescricao; // Dsc_MotAfast
    // The search dialog of the link: the module, its dataset, the dataset's
    // description field, the default search label and the title.
    qint16 iModulo = 0;
    ClientDataSet* CdsPesquisa = nullptr;
    QString sDescricaoPesquisa = QStringLiteral("Descricao");
    QString sCampoPadrao = QStringLiteral("Descrição");
    QString sTitulo;
    std::function<void()> pMudou;
};

class CodigoLista : public QObject {
    Q_OBJECT
public:
    CodigoLista(CodigoListaDef def, QObject* parent);

    QString UltimoCodigo() const { return m_ultimo; }
    void SetUltimoCodigo(const QString& sCodigo) { m_ultimo = sCodigo; }
    // Whether the list shows the catalogue (not only the stored row).
    bool CatalogoCarregado() const;

    void pSaiCodigo();  // leaving the code edit
    void pAbreLista();  // the list drops down
    void pEscolheu();   // a row was chosen in the list
    void pApaga();      // Delete on the list
    void pCadastro();   // the "Cadastro" link

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pGaranteCatalogo();
    void pEdita();
    void pCopia(const ClientDataSet& Origem, const QString& sDescricao);
    void pMudou();

    CodigoListaDef m_def;
    QString m_ultimo;
    QVariant m_idAberto; // the id when the list dropped down
};

} // namespace vemo
