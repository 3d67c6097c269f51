#pragma once
// Small shared functions that many forms use: the grid copy, a variant
// conditional, random texts, initials, the temporary folder, hiding the save
// button of report previews, opening a local file with its program, the
// current client's configuration, the check for products without a service
// code before invoicing and the release of an operation by a user's login.

#include <QString>
#include <QVariant>

#include <Qt>

class QComboBox;

namespace vemo {

class DBGrid;

// Shows a cursor (the hourglass by default) until the object goes away.
class CursorEspera {
public:
    explicit CursorEspera(Qt::CursorShape shape = Qt::WaitCursor);
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

// A child form changed the employee's occupation: the employee record, when
// it is open, reloads its current occupation (the Tag of its
// TabShtLotacaoAtual set to 1).
void pMarcaLotacaoFuncionario();

// Makes a list box pick-only: typed characters and the Delete key are
// discarded (arrows, Page keys and the mouse still choose).
void pIgnoraDigitacao(QComboBox* Combo);
// The same, except that the Delete key clears the choice (no item shown). The
// open list still takes typed characters to find an item.
void pEscolhaLimpavel(QComboBox* Combo);

// Puts every row of the grid on the clipboard as tab-separated plain texts,
// each line ending in CR LF, after a line of column titles when asked. The
// grid's current row stays where it was.
void pCopiaGridClipboard(DBGrid* Grid, bool bTitulos);

// A copy of vTrue when bCondicao holds, else of vFalse.
QVariant ifthen(bool bCondicao, const QVariant& vTrue, const QVariant& vFalse);

// iTamanho characters drawn uniformly from alphabet iAlfabeto:
//   1 digits, upper and lower case letters and "?.&" (65 characters)
//   2 digits and upper case   3 digits and lower case   4 upper and lower case
//   5 digits                  6 upper case              7 lower case
// Any other alphabet, or a length of 0 or less, gives an empty text. The
// characters come from the operating system's cryptographic source, so a
// generated password cannot be predicted from earlier ones.
QString fStringAleatoria(int iTamanho, int iAlfabeto);

// The first character of the text and every character that follows a blank
// or a control character (anything up to U+0020).
QString fIniciais(const QString& sTexto);

// The system's temporary folder, ending with a separator. Read once per run
// and kept in the main window's state (Panel_Central.Hint).
QString fDirTemp();
// A temporary folder of this run that only the user may enter (mode 0700),
// ending with a separator: files fetched from the file store to be viewed go
// there under their own names. Made on first use, removed at the end of the
// run; empty when it cannot be made.
QString fDirTempPrivado();

// Shows or hides the save button of every open report preview. Reports call
// it with false before printing, so that a previewed document cannot be saved.
void ExibeSalvarQuickReport(bool bExibe);

// Opens the file with the program the desktop associates with its type; an
// empty path does nothing and a failure is not reported.
void pAbreArquivo(const QString& sArquivo);

// Makes TDM1::CdsCli_Cfg hold the configuration of client iID_Cliente (its Tag
// keeps the client held). With installation kind 2 (the Tag of SQLConnQRTN)
// the row is located among the configurations already loaded; a client that
// is not there ends the program after "Ocorreu um erro ao tentar setar a
// empresa logada.". Otherwise the dataset is loaded from its base query for
// the client, unless it already holds that client.
void pSetCli_Cfg(int iID_Cliente);

// Before invoicing, for a logged company that invoices by service code
// (Tipo_NF 1 in TDM1::CdsEmpConn): lists the products that have no service
// code in the information window and aborts the calling action silently.
// With no such product, or another invoicing regime, it returns.
void pProdutosSemCodServico();

// Asks a user to confirm an operation with login and password
// (TFrmConfir_Usuario). After an OK returns the confirming user's
// ID_Usuario and keeps the login typed as the display label of the Nome field
// of TDM1::CdsUsuConn (forms show it as the name of who released the action);
// any other close returns 0 and keeps nothing. The argument is not used.
// The login box starts empty: whoever confirms types his own login.
int fLiberacaoUsuario(const QString& sParametro);

// The release of an action that needs another user than the one logged in
// (protected fields of a record, and every other release whose rule asks for
// a second user): fLiberacaoUsuario, and a confirmation by the logged user
// himself is refused with kMsgLiberacaoOutroUsuario. Returns the releasing
// user's ID_Usuario; 0 when cancelled or refused.
inline const QString kMsgLiberacaoOutroUsuario = QStringLiteral("A liberação deve ser feita por outro usuário.");
int fLiberacaoOutroUsuario();

} // namespace vemo
