#pragma once
// The shared function library, server part: the way forms reach the
// application server (and the release gateway) without holding a proxy
// themselves, the server's file store, and the client alerts.
//
// Each function creates the proxy it needs on TDM1::SQLConn (the gateway
// functions on TDM1::SQLConnQRTN), makes its call and lets the proxy go, also
// when the call fails; errors reach the caller unchanged unless a function
// says otherwise.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/ServerProxy.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <exception>

class QImage;
class QLabel;
class QWidget;

namespace vemo {

class DBEdit;

// An error standing for one of the platform's error classes, shown by the
// file-store boxes as "<class name>: <message>" (EFOpenError, ...).
class PlatformError : public Exception {
public:
    PlatformError(const QString& className, const QString& message) : Exception(message), m_className(className) { }
    const QString& className() const { return m_className; }

private:
    QString m_className;
};

// The class name an error box shows for an exception: "EDatabaseError",
// "EInvalidOperation", a PlatformError's own, else "Exception".
QString ErrorClassName(const std::exception& e);

// --- Application server -------------------------------------------------------------

// Closes the dataset and fills it with the rows of sSQL, or of its own
// CommandText when sSQL is empty (CommandText is left as it was); opens it.
void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL);
// The same with the statement's :name parameters bound to the values of the
// map, by name (a QDate binds a date; an invalid QVariant NULL): no value
// is ever pasted into the text.
void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL, const QVariantMap& Valores);
// The values of a statement's :name parameters, as the server binds them.
Params fParametrosSQL(const QVariantMap& Valores);
bool fExecSQLServer(const QString& sSQL);
// Column sCampo of the query's row; empty when there is none.
QString fRetornaCampo(const QString& sSQL, const QString& sCampo);
// The same with the statement's :name parameters bound to the values of the
// map (pRetornaDataSetServer); a NULL reads as empty.
QString fRetornaCampo(const QString& sSQL, const QString& sCampo, const QVariantMap& Valores);
// Duplicate check: the value found; with a message and a value found, shows
// the message, a blank and the value, then aborts silently.
QString fExisteServer(const QString& sSQL, const QString& sCampo, const QString& sMensagem);
QString fRetornaUltCodServer(const QString& sSQL, const QString& sCampo);
// The record forms' duplicate check, run by the server on the dataset's
// provider: column sRetorno (the key when empty) of a row whose column
// sCampo equals sValor without regard to case, accents and trailing blanks;
// the value is bound, never pasted into SQL, and only the columns the
// provider declares may be checked. With a message and a row found, shows
// the message, a blank and the value, then aborts silently.
QString fExisteCadastro(const ClientDataSet* Cds, const QString& sCampo, const QString& sValor,
                        const QString& sRetorno, const QString& sMensagem);
// Code lookup into a label (any widget with a text): clears it, and for a
// non-empty code shows the value found; nothing found with bMensagem shows
// "Código não encontrado (<sCampo>)" and the action goes on.
QString fPesquisaCodigo(const QString& sSQL, const QString& sCampo, const QString& sCodigo, QWidget* Rotulo,
                        bool bMensagem);
// Code lookup for a data-aware edit: clears the label; for a non-empty edit
// shows the value found, or puts the focus back on the edit and aborts with
// "Código não encontrado. Favor digitar novamente!".
QString fPesquisaCodigoDBEdit(const QString& sSQL, const QString& sCampo, DBEdit* Edit, QWidget* Rotulo);
// A new identifier of key sCampo ("0" as company for keys numbered across
// companies).
int fRetornaIDServer(const QString& sID_Empresa, const QString& sCampo);
QDateTime fDtaDBServer();
// Points the provider of module iModulo at a condition (module ids without a
// server data module do nothing).
void pSetDMModulo(qint16 iModulo, const QString& sWhere, const QString& sJoin);

bool fExecFunc_LotaDivergente(int iID_Cliente, int iID_MapRiscoAtual, int iID_MapRiscoNovo, qint16 iOpc);
bool fExecVigenciaPCMSONov(int iID_Empresa, int iID_Cliente, int iID_MapRiscoNovo, int iID_Local, int ieSocial,
                           int itpLevFatRiscos, int iID_Usu_Cad, qint16 iOpc);
bool fExecVigenciaPCMSORen(int iID_Empresa, int iID_Cliente, int iID_MapRiscoAtual, int iID_MapRiscoNovo, int iID_Local,
                           int iID_RespAmbPPP, int iID_MedCoord, int ieSocial, int itpLevFatRiscos, int iID_Usu_Cad,
                           const QDateTime& dDta_Inicio, const QDateTime& dDta_Final, qint16 iOpc,
                           const remote::WirePacket& dLotaNova);
bool fExecVigenciaPCMSOAdendo(int iID_Empresa, int iID_Cliente, int iID_MapRiscoAtual, int iID_Local, int iID_Adendo,
                              int iID_RespAmbPPP, int iID_MedCoord, int ieSocial, int itpLevFatRiscos, int iID_Usu_Cad,
                              const QDateTime& dDta_Inicio, const QDateTime& dDta_Final,
                              const remote::WirePacket& dLotaNova);

// Dataset loaders: close the dataset, call the server method, load its packet.
void pExecPesq_UsuarioCPF(ClientDataSet* CdsTabela, const QString& sSQL);
void pExecLembretes(ClientDataSet* CdsTabela, int iID_Empresa, int iID_Cliente, int iID_Usu_Cad);
void pExecLotacoes_Funcionario(ClientDataSet* CdsTabela, int iID_Cliente, int iID_Funcionario, int iID_Admissao);
// iOpc 0: search, 1: details, 2: status; any other value leaves the dataset
// closed.
void pExecFuncionario(ClientDataSet* CdsTabela, int iID_Cliente, int iID_Funcionario, qint16 iOpc);

// --- Release gateway ------------------------------------------------------------------
// Each connects SQLConnQRTN when it is not connected (to the host in
// Ajuda1.Hint, else to the fallback host; neither: "Servidor não conectado."),
// and with bDesconecta disconnects it afterwards, also after a failure.

void pRetornaDataSetqRTN(ClientDataSet* CdsTabela, const QString& sSQL, bool bDesconecta);
bool fExecSQLqRTN(const QString& sSQL, bool bDesconecta);
int fRetornaIDqRTN(const QString& sCampo, bool bDesconecta);

// --- File store -----------------------------------------------------------------------
// sCaminho: a folder under the store's root ("Documentos\IMG"); sArquivo: a
// file name. The transfers catch their own errors: they show a box titled
// "Error" with the error's class name, ": " and its message, and return false.

bool fExcDelFileServer(const QString& sCaminho, const QString& sArquivo);
// Stores the picture shown by the label as a JPEG file.
bool fExcUpLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem);
bool fExcUpLoadFileServer(const QString& sArquivoLocal, const QString& sCaminho, const QString& sArquivo);
// Copies a downloaded file's stream in blocks of 32768 bytes, as long as
// blocks come back full; raises Exception(sErro) when the bytes read differ
// from the size the server announced.
QByteArray fLeBlocosDownload(QByteArray recebido, qint64 iTamanho, const QString& sErro);
// Writes the file to sDestino + sArquivo (sDestino ends with a separator).
// The last argument is accepted and has no effect.
bool fExcDownLoadFileServer(const QString& sCaminho, const QString& sDestino, const QString& sArquivo, int = 1);
// Shows the JPEG file in the label.
bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem);
// The same, telling a file the store does not have (nothing shown) apart
// from any other failure (shown as the transfers show theirs).
enum class DownloadJpg { Ok, Ausente, Falha };
DownloadJpg fDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QLabel* Imagem);
// Loads the JPEG file into the picture of a report control.
bool fExcDownLoadJpgServerQR(const QString& sCaminho, const QString& sArquivo, QImage& Imagem);
// Refuses (information box, then the silent abort) a local file larger than
// iLimite megabytes; a limit of 0 or less checks nothing. A file that cannot
// be opened raises EFOpenError.
void pValidaTamanhoUpload(const QString& sArquivo, const QString& sUnidade, int iLimite);

// --- Client alerts ----------------------------------------------------------------------

// Shows the alert texts stored for the client and for the employee
// (iTipo 1: attendance alerts, else ASO alerts) in the plain message dialog.
void pAlertasCliente(int iID_Cliente, int iID_Funcionario, qint16 iTipo);

} // namespace vemo
