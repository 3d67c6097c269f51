#pragma once
// TFrmCadastro: the base of the record forms ("cadastros"). A record form
// edits the current row of its module's dataset of TDM1, which the module
// dispatcher has either positioned on the row to edit or put in insert with
// an appended row, before it creates the form, shows it modally and releases
// it. The base does what every record form does; a form states only what is
// its own: its controls (bound to fields through the builders below), the
// defaults of a new row, its own checks, its duplicate rule and its detail
// datasets. docs/record-forms.md shows how to add one.
//
// Show: the module dataset becomes the data source (the module is the
// form's own, or the Tag of LbID written by the dispatcher); a new row (the
// dataset in insert or edit) gets Status 0, the logged user in ID_Usu_Cad,
// the form's defaults and the caption suffix " - Incluindo novo registro";
// an existing row sets the saved flag (the form's Tag 1), moves the focus to
// the buttons and shows the audit line (the user who created the row and
// Dta_Cad + Hora_Cad).
//
// Confirmar: pending detail rows are posted; when the row is being changed:
// the required fields, the form's own checks and its unique-if-changed
// rules; a saved row is posted, a new one takes the first save: the
// duplicate check on the server (before any key is taken), the key from the
// server's counter, the post, the key handed to the detail rows. Then the
// module row and the details are applied together, in one server
// transaction: all or nothing, and a failure reaches the user with the
// server's message (the form stays open with the input). The saved flag is
// set and the form closes with OK. A Confirmar that changed nothing applies
// nothing.
//
// Closing: the unsaved-changes question over the module row and the detail
// datasets that the form asks about, once one of them changed (a new row as
// shown, its defaults only, is unchanged); after a close the change of the
// row is cancelled, the dataset's unapplied changes are discarded, and the
// form's own detail datasets are emptied and closed.

#include "UModulos.h"

#include "platform/packages/ClassRegistry.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/PendingQuestion.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;

// The caption suffix of a form showing a new row.
QString fSufixoNovoRegistro(); // " - Incluindo novo registro"
// The audit line of a row: the user who created it (ID_Usu_Cad, looked up
// in Usu_Cfg) and Dta_Cad + Hora_Cad.
void pMostraAuditoria(const ClientDataSet* Cds, QLineEdit* EdUsu_Cad, QLineEdit* EdDta_Cad);
// The bottom panel of a record form or dialog: the audit line (read-only)
// and the Confirmar and Cancelar buttons.
struct PainelCadastro {
    QWidget* Panel;
    QLabel* LbUsu_Cad;
    QLineEdit* EdUsu_Cad;
    QLabel* LbDta_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"
};
PainelCadastro fPainelCadastro(QWidget* Pai);
// Applies the datasets' updates together, in one server transaction, with
// no error allowed: a dataset without its own reconcile handler raises the
// server's message; any error aborts.
void pAplicaJuntos(const QList<ClientDataSet*>& Conjuntos);
// The first save of a new row, a record form's or a row of another form's
// dataset: while the row is being changed it takes a key from the server's
// counter (company "0", counter sCampoChave) and is posted; then pChave hands
// the key on (to detail rows) and pAplica applies the row with whatever goes
// with it. A first save that failed after its post left the row with its key
// and its change: called again, it applies again with that key. A key typed
// by the user (bChaveDigitada) is kept, not drawn. Returns the key.
QVariant fPrimeiraGravacao(ClientDataSet* Cds, const QString& sCampoChave,
                           const std::function<void(const QVariant&)>& pChave, const std::function<void()>& pAplica,
                           bool bChaveDigitada = false);
// A dialog that edits a row of another form's dataset: Confirmar posts the
// row being changed and applies the dataset (pAplicaJuntos); closing asks
// the unsaved-changes question while something is pending, and a closed
// dialog drops what was not applied.
void pConfirmaLinha(ClientDataSet* Cds);
bool fPodeFecharLinha(ClientDataSet* Cds);
void pDescartaLinha(ClientDataSet* Cds);

// A dialog that edits the current row of an opener's dataset (bound to
// DsLinha by the opener): its grid of controls (PanelDados, GradeDados, as a
// record form's) over the audit line and Confirmar/Cancelar. Confirmar runs
// the dialog's own checks (pValidaLinha, on a row being changed, after the
// required fields) and then pConfirmaLinha; Cancelar and closing follow
// fPodeFecharLinha and pDescartaLinha. A dialog whose row is saved with rows
// of other datasets of the same server class (a package with its contract's
// total) names them in fSalvosJuntos: Confirmar posts every one being changed
// and applies them together, in one transaction; closing asks about and
// drops them all.
class TFrmLinhaCadastro : public FormBase {
    Q_OBJECT
public:
    DataSource* DsLinha;
    QWidget* PanelDados;
    QGridLayout* GradeDados;
    PainelCadastro Painel;

    ClientDataSet* Linha() const;
    void BtnOkClick(QPushButton* Sender);

protected:
    TFrmLinhaCadastro(const char* sNome, const QString& sCaption, QWidget* parent);
    // The dialog's own checks of a row being changed (MsgBoxAbort refuses);
    // it may also write what the checks decide before the post.
    virtual void pValidaLinha() {}
    // The datasets saved with the row (DsLinha's first).
    virtual QList<ClientDataSet*> fSalvosJuntos() const { return {Linha()}; }
    // Confirmar's save, before the dialog closes with OK: the required fields
    // and pValidaLinha on a row being changed, then the post and the apply of
    // fSalvosJuntos. A dialog whose save takes more steps (a key of its own
    // counter, rows applied one after the other) states them here.
    virtual void pConfirmar();
    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;

private:
    NovosMostrados m_novos;
};

class TFrmCadastro : public FormBase {
    Q_OBJECT
public:
    // --- The controls every record form has ---
    DataSource* DsPadrao; // the module dataset
    QLabel* LbID;         // its Tag: the module id written by the dispatcher (generic forms)
    DBEdit* DBEdID;       // the key, read-only
    QWidget* PanelDados;  // the form's own controls, laid out by GradeDados
    QGridLayout* GradeDados;
    QWidget* PanelBotoes; // the audit line and the buttons
    QLabel* LbUsu_Cad;
    QLineEdit* EdUsu_Cad;
    QLabel* LbDta_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    // The module the form edits, its row in the module table and its dataset.
    qint16 Modulo() const;
    const vemo::Modulo& DefinicaoModulo() const;
    ClientDataSet* Cadastro() const;
    // The saved flag: the form holds a saved record (the form's Tag 1).
    bool Gravado() const;

    // Confirmar and Cancelar share it; the button pressed decides.
    void BtnOkClick(QPushButton* Sender);
    // Save before continuing (before a detail list acts on a row being
    // changed): asks "Deseja salvar (Gravar) as informações e prosseguir?";
    // No aborts silently; Yes checks the required fields and saves (the
    // first save of a new row). Does nothing while the row is not changed.
    void pSalvaAntes();

protected:
    // iModulo: the module of the form; 0 for forms that learn it from the
    // Tag of LbID (the generic catalogue forms).
    explicit TFrmCadastro(qint16 iModulo, QWidget* parent = nullptr);

    // --- What a form states -------------------------------------------------------------
    // The first save's duplicate check: a new row whose column equals an
    // existing row's (any status, without regard to case and accents) is
    // refused with the message, a blank and the existing key. The provider
    // must list the column among its uniqueFields.
    void SetDuplicidade(const QString& sCampo, const QString& sMensagem);
    // A unique-if-changed rule: a non-empty value of the column that differs
    // from the one the row had when the form opened is refused when another
    // row has it, with the message, a blank and column sRetorno of that row.
    void AdicionaUnicoSeAlterado(const QString& sCampo, const QString& sRetorno, const QString& sMensagem);
    // A detail dataset of the form, on the module dataset's provider
    // connection: its rows take the key of a new record in sCampoChave at
    // the first save and are applied with the module row in one
    // transaction. bPergunta: the unsaved-changes question asks about it.
    // An empty sCampoChave: the detail rows keep their own key (a row the
    // record refers to rather than one of its own).
    void AdicionaDetalhe(ClientDataSet* Cds, const QString& sCampoChave, bool bPergunta = true);
    // The module's key is typed by the user (a bank's code) rather than
    // drawn from the server's counter at the first save; the detail rows
    // take the typed value.
    void SetChaveDigitada() { m_chaveDigitada = true; }
    const QList<ClientDataSet*>& Detalhes() const { return m_detalhes; }

    // Before the show's common part, with the module known (captions and
    // bindings that depend on it).
    virtual void pPreparaModulo() {}
    // The defaults of a new row (Status and ID_Usu_Cad are set already).
    virtual void pNovoRegistro() {}
    // At Confirmar, before the pending detail rows are posted.
    virtual void pAntesConfirmar() {}
    // After the show's common part, for new and existing rows alike.
    virtual void pRegistroMostrado() {}
    // The form's own checks at Confirmar (MsgBoxAbort refuses).
    virtual void pValidaRegistro() {}
    // Right before the module row and its details are applied, at every save
    // (Confirmar, the save before continuing, a first save): a step that must
    // succeed before anything reaches the server (a write to another
    // system); raising ends the save with nothing applied.
    virtual void pAntesAplicar() {}
    // After the first save (the key is in the row and the detail rows).
    virtual void pRegistroGravado() {}
    // After every save (Confirmar or the save before continuing), the row
    // and its details applied.
    virtual void pRegistroSalvo() {}
    // The owner-data command of the next apply of the module row and its
    // details (a new account's opening balance); empty: a plain save. It
    // goes through the main window's holder (CpgModulos.Hint), which is
    // emptied after the apply, failed or not.
    virtual QString fComandoGravacao() const { return {}; }

    // --- Builders ------------------------------------------------------------------------
    // A control of the form's data panel at (linha, coluna) of its grid,
    // spanning colunas columns, with its label above it. Data-aware
    // controls are bound to the field on the module dataset.
    QLabel* Rotulo(const char* sNome, const QString& sTexto, int iLinha, int iColuna, int iColunas = 1);
    template <class W>
    W* Controle(const char* sNome, int iLinha, int iColuna, int iColunas = 1)
    {
        W* w = MakeNamed<W>(PanelDados, sNome);
        GradeDados->addWidget(w, 2 * iLinha + 1, iColuna, 1, iColunas);
        return w;
    }
    template <class W>
    W* Campo(const char* sRotulo, const QString& sTexto, const char* sNome, const char* sCampo, int iLinha,
             int iColuna, int iColunas = 1)
    {
        Rotulo(sRotulo, sTexto, iLinha, iColuna, iColunas);
        W* w = Controle<W>(sNome, iLinha, iColuna, iColunas);
        w->setDataSource(DsPadrao);
        w->setDataField(QString::fromLatin1(sCampo));
        return w;
    }

    // The "Desativado" check box bound to Status (ticked: 1).
    DBCheckBox* CampoStatus(int iLinha, int iColuna);

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;

private:
    struct Unico {
        QString campo;
        QString retorno;
        QString mensagem;
        QString lembrado;
    };

    void pConfirmar();
    void pPrimeiraGravacao();
    void pValidaUnicos();
    void pPostaDetalhes();
    // The detail rows take the key of the module row.
    void pChaveDetalhes(const QVariant& vChave);
    // Applies the module row and the details in one server transaction.
    void pAplica();

    qint16 m_modulo;
    bool m_chaveDigitada = false;
    QString m_campoDuplicidade;
    QString m_msgDuplicidade;
    QList<Unico> m_unicos;
    QList<ClientDataSet*> m_detalhes;
    QList<QString> m_chavesDetalhes;
    QList<ClientDataSet*> m_perguntados;
    NovosMostrados m_novos;
};

// Registers a form class of a subsystem in the class registry under its own
// name (TFrmCadUni_Medida), and the field lists of the module datasets it
// declares (a static RegistraCampos()). A subsystem's registration function
// calls it once per form: the one line that makes a new form reachable.
template <class T>
void RegistraForm()
{
    QString nome = QString::fromLatin1(T::staticMetaObject.className());
    nome = nome.mid(nome.lastIndexOf(u':') + 1);
    RegisterFormClass<T>(nome);
    if constexpr (requires { T::RegistraCampos(); })
        T::RegistraCampos();
}

} // namespace vemo
