#pragma once
// Scanned or signed documents of a client's record (Doctos_Anexo), their
// files in the client's folder of the file store.
//
// TFrmDoctos_Anexo edits one row of an opener's dataset (description, date,
// validity, the document's type for the non-contract documents and whether the
// client's human-resources module hides it); it neither uploads nor shows
// files. Confirmar posts and applies; Cancelar and closing discard.
//
// TListaDoctos_Anexo is the opener: the list of one owning record's
// documents on a page, with Incluir, Editar, Excluir, UpLoad and Visualizar.
// Its owner gives the document type, the client, the owning record, the file
// name's prefix of a row, and what is checked before each action (saving
// the owning record first, the rights). Rows are never removed: Excluir sets
// Status 2 (the file stays in the store). UpLoad sends a ".pdf" or ".jpg" of
// at most 5 MB as prefix + "." + extension and only then records the
// extension in the row. Visualizar fetches the file into the user's private
// temporary folder and opens it. The same list serves another table of
// documents its owner names (provider, key, folder, limit, dialog, columns):
// an employee's digitised record (employees/UPront_Anexo.h).

#include "platform/ui/FormBase.h"

#include "core/UCadastro.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class RemoteProviderConnection;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;

// "Tipo" of a risk map's document (types 2 to 5).
QStringList fItensTipoDocto(); // "Programa", "Laudo", "Perícia", "Outros"

class TFrmDoctos_Anexo : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmDoctos_Anexo(QWidget* parent = nullptr);

    DataSource* DsDoctos_Anexo; // DsLinha, bound by the opener
    DBEdit* DBEdDescricao;
    QLabel* LbTipo_Docto;
    DBIndexComboBox* CmbTipo_Docto;
    DBDataPicker* DtpDta_Docto;
    DBDataPicker* DtpDta_Vigencia;
    DBCheckBox* DBCkbApp_SESMT;

    ClientDataSet* Doctos() const { return Linha(); }

protected:
    void FormShow() override;
};

class TListaDoctos_Anexo : public QObject {
    Q_OBJECT
public:
    struct Dono {
        int iTipo_Docto = 0;                      // 1 a contract's; 2..5 a risk map's
        std::function<int()> fCliente;            // ID_Cliente (the folder's)
        std::function<int()> fRegistro;           // ID_Registro (the owning record)
        std::function<QString(int)> fPrefixo;     // the file name's prefix of a document id
        std::function<void()> pAntes;             // before any action (save first); may abort
        std::function<void(ClientDataSet&)> pDireito; // before a row is inserted, edited (rights); may abort
        std::function<void()> pAntesUpLoad;       // before the current row's upload (consult only); may abort
        int iTipoNovo = 0;                        // Tipo_Docto of a new row (0: iTipo_Docto)

        // Another table of documents (an employee's digitised record) names
        // these; left empty, the client documents' own (DspDoctos_Anexo on
        // TDMCadastros, key ID_DoctoAnexo, ID_Registro, their folder, 5 MB,
        // TFrmDoctos_Anexo). The key names the counter of new ids too; the
        // owning record's column takes fRegistro(). A list of another table
        // leaves iTipo_Docto 0 (every kind: its dialog chooses one).
        QString sProvedor;
        RemoteProviderConnection* Servidor = nullptr;
        QString sChave;
        QString sRegistro;
        int iLimiteMB = 0;
        std::function<QString(int iID_Cliente, int iID_Registro)> fPasta;
        // Shows the dialog of the list's current row modally; its result.
        std::function<int(ClientDataSet*, QWidget* pai)> fEditor;
        QList<QPair<const char*, const char*>> Colunas; // field, title
    };

    TListaDoctos_Anexo(QWidget* Pagina, Dono dono);

    ClientDataSet* CdsDoctos_Anexo;
    DataSource* DsDoctos_Anexo;
    DBGrid* Grid;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnUpLoad;
    QPushButton* BtnVisualizar;

    // Opens the owning record's rows ("Status < 2").
    void pAbre();
    void pIncluir();
    void pEditar();
    void pExcluir();
    // UpLoad of the current row: the file chosen in the open dialog.
    void pUpLoad();
    // The same with the local file given (the dialog's choice).
    void pEnviaArquivo(const QString& sArquivo);
    void pVisualizar();
    void pHabBotoes();

private:
    int pEditor();
    QString fPasta(const ClientDataSet* ds) const;
    Dono m_dono;
};

// An employee's digitised medical record, listed on the employee record and
// on the attendance: the kinds of document, values 1 to 10 (the dialog's
// items and the list's texts, "Proced. Diagnóstico" and "Receituário
// Pontual" there), the list's columns (field, title) and its grid's "Tipo".
QStringList fItensTipoProntuario();
QString fTextoTipoProntuario(int iTipo_Docto); // empty for 0 or less
QList<QPair<const char*, const char*>> fColunasProntuario();
void pTiposProntuario(DBGrid* Grid);

} // namespace vemo
