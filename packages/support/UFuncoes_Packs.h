#pragma once
// The shared functions of the packages: address and contact lines, masks,
// Brazilian identifiers, dates in Portuguese, fixed-width text, rich text,
// the application server and its file store, and messages.
//
// The routines the main program shares with the packages are the main
// program's own (core), reached here under the same names. Functions that
// reach the server use the package data module DM1 (UDM_Packs.h), with one
// proxy per call.

#include "core/UArquivos.h"
#include "core/UConversoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QTextEdit;
class QWidget;

namespace vemo {
class ReportImage;
class ReportLabel;
} // namespace vemo

namespace vemo::packs {

// --- Shared with the main program -------------------------------------------------------
using vemo::Confirma;
using vemo::ExibeSalvarQuickReport;
using vemo::fDefineDataHoraArq;
using vemo::fMaskTelefone;
using vemo::fRemoveAcentos;
using vemo::HexToTColor;
using vemo::ifthen;
using vemo::LoadJPGImage;
using vemo::LoadPNGImage;
using vemo::pLerSQL_Where;
using vemo::pPontoDecimal;
using vemo::pZapFiles;
using vemo::TColorToHex;

// --- Messages ---------------------------------------------------------------------------
// "Atenção !" boxes; MsgBoxAbort then aborts silently.
using vemo::MsgBox;
using vemo::MsgBoxAbort;

// --- Scratch datasets and plain edits -----------------------------------------------------
// Empties an open dataset, clears its filter and field definitions, closes it.
using vemo::pFechaCDSTmp;
// Editable: tab stop, window colour, writable; else the read-only look.
void pHabEdit(QWidget* Edit, bool bHabilita);

// --- Text from a dataset row (fields prefix + name) --------------------------------------
// "Tipo_End Endereco, Nº End_Nro - Complemento - Bairro - MUNICIPIO/UF - CEP: <Cep as displayed>",
// each part only when its field is not empty.
QString fEnderecoCompleto(ClientDataSet* Cds, const QString& sPrefixo);
// Gives Fone1 and Fone2 their phone masks, then "Tel.: Fone1 - Fone2" (or the
// one present) followed by " - E-mail: ..." and " - Site: ...".
QString fContatoCompleto(ClientDataSet* Cds, const QString& sPrefixo);
// "tipo rua, número, complemento" (street alone without a type; number and
// complement only when present).
QString fPreechTipoEndereco(const QString& sTipo, const QString& sRua, const QString& sNumero,
                            const QString& sComplemento);

// --- Report labels ----------------------------------------------------------------------
// By the kind (0 CPF, 1 CNPJ, 2 CAEPF, 3 CNO): the label's caption and the
// number field's edit mask; another kind changes nothing.
void pMasktpInscQR(Field* tpInsc, Field* nrInsc, ReportLabel* Rotulo);

// --- Validation --------------------------------------------------------------------------
// Check digits of a CPF and a CNPJ, by the rules library's fCPFValido and
// fCNPJValido (a CNPJ may hold letters in its first 12 positions). The
// all-zero number aborts with the message whatever bMensagem says; another
// invalid number gives false, or with bMensagem the message and the silent
// abort.
bool fValidaCPF(const QString& sCPF, bool bMensagem);
bool fValidaCNPJ(const QString& sCNPJ, bool bMensagem);
// The trimmed text must be the 11 digits of a PIS with a right check digit
// (fPISValido).
bool fValidaPIS(const QString& sPIS, bool bMensagem);
// The date the text holds; "Data inválida. Verifique o preenchimento." and
// the abort when it holds none.
QDate fValidaData(const QString& sData);

// --- Dates ------------------------------------------------------------------------------
int Day(const QDate& d);
int Month(const QDate& d);
int Year(const QDate& d);
int UltimoDiadoMes(int iMes, int iAno);
// Age as "34a 11m" (months with two digits).
QString fIdade(const QDate& dNascimento, const QDate& dReferencia);
// Kind 0 "5 de Março de 2024", 1 the weekday, 2 "Terça-Feira, 5 de Março de
// 2024"; any other kind gives empty text.
QString CDow(const QDate& dData, int iTipo);
// "bimestral" (2) ... "decenal" (120); other numbers give empty text.
QString fDsc_Periodicidade(qint16 iMeses);

// The age-band rule of a map's exam row (Cli_MRExames; ages in years,
// repetitions in months; a missing value counts as 0).
struct FaixasConvocacao {
    int Tipo_Convocacao = 0;
    int LimIdade1 = 0, Tipo_LimIdade1 = 0, RepIdade1 = 0;
    int LimIdade2 = 0, RepLimInfIdade2 = 0, RepLimSupIdade2 = 0;
    int LimInfIdade3 = 0, RepLimInfIdade3 = 0, RepLimInterIdade3 = 0, LimSupIdade3 = 0, RepLimSupIdade3 = 0;
    int RepAposAdmissao = 0;
};
// The rule of the current row of a dataset with those columns (a column the
// dataset lacks is an error of its statement).
FaixasConvocacao fFaixasConvocacao(ClientDataSet* Cds);
// Where the repetition after admission goes in the periodicity text.
enum class AposAdmissao { Antes, Depois };
// The periodicity of an exam in words, by Tipo_Convocacao: 0 "Único";
// 1 "Até 45 anos anual" (Tipo_LimIdade1 0) or "A Partir de 45 anos anual"
// (1); 2 "Até 45 anos anual e acima bienal"; 3 the three age spans ("Menos
// de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual", or one word when
// the three repetitions are equal) with the repetition after admission
// before them ("6 meses após ADM e ...") or after them (", após ADM
// semestral"), when there is one. Anything else gives empty text.
QString fTextoPeriodicidade(const FaixasConvocacao& f, AposAdmissao Onde = AposAdmissao::Antes);

// --- Fixed-width and cleaned text --------------------------------------------------------
// Exactly iTamanho upper-case characters for fixed-width records: accents
// removed, characters outside the allowed set blanked, padded with the fill
// character (a blank unless it is a digit or an ASCII letter) on the right
// (bEsquerda) or on the left.
QString fFormatar(const QString& sTexto, int iTamanho, bool bEsquerda, QChar cPreenche);
// The text cut to iTamanho, or padded with sPreenche before it (side "E") or
// after it (side "D"); another side gives empty text.
QString fAlinhamentoAll(int iTamanho, const QString& sPreenche, const QString& sTexto, const QString& sLado);
// The digits of the text.
QString fRemoveAllChar(const QString& sTexto);
QString fRemoveZeroEsquerda(const QString& sTexto);
// Rounded to iDigitos (negative: decimal places): up when the first dropped
// decimal is 5 or more (toward plus infinity), else to the nearest.
double RoundTo5(double dValor, int iDigitos);

// --- Rich text ----------------------------------------------------------------------------
// Full justification for the selected paragraphs, or all with bTodos; the
// selection is kept.
using vemo::JustifyRichEdit;
// Every occurrence of the text (any letter case) in bold; the caret goes to
// the start.
void pTextoNegrito(const QString& sTexto, QTextEdit* RichEdit);

// --- Datasets -----------------------------------------------------------------------------
// Keeps only the first row of each run of equal values of the integer field
// (the dataset ordered by it); rows with 0 before any other value go too. The
// dataset's Tag holds the running value.
void pDistinctClientDataset(ClientDataSet* Cds, const QString& sCampo);

// --- Application server and file store ------------------------------------------------------
QDateTime fDtaDBServer();
bool fExecSQLServer(const QString& sSQL);
// The value of the field in the query's row; with a message and a value
// found, the message, a blank and the value, then the abort.
QString fExisteServer(const QString& sSQL, const QString& sCampo, const QString& sMensagem);
// The municipality code of an 8-character postal code; empty otherwise or
// when the server knows none. DM1->CdsTmp is emptied and closed afterwards.
QString fPesquisaMunicipio_CEP(const QString& sCEP);
bool fExecNFe_UpdateEnvio(int iID_Empresa, int iCod_LoteRPS, ClientDataSet* Cds);
// Downloads a JPEG picture of the file store into the report image. Never
// raises: any failure (missing file, broken connection, a size other than the
// announced one, bad picture data) gives false and leaves the image as it was.
bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, ReportImage* Imagem);
// The same into a picture.
bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QImage& Imagem);
bool fExcDownLoadJpgServerQR(const QString& sCaminho, const QString& sArquivo, ReportImage* Imagem);
// Deletes folder/name when it exists; true when deleted.
bool fDeleteFile(const QString& sPasta, const QString& sArquivo);
// The names of the folder's entries matching the mask (the folder ends with a
// separator), with the folder in front when asked, and those of its
// subfolders when recursive.
QStringList ListarArquivos(const QString& sPasta, const QString& sMascara, bool bComCaminho, bool bRecursivo);
// Applies the service-invoice results left as text files in the folder
// "NFe_Nao_Processadas" of the program folder (gsAppPath).
void pProcessaNFePendente();

// --- Keyed scrambling ------------------------------------------------------------------------
// Mode "E": sTexto sealed with a key derived from sChave, as hexadecimal
// text (a fresh random nonce each time, so the same text scrambles
// differently); mode "D": the text back from such hexadecimal text. A wrong
// key, damaged or non-hexadecimal text, or another mode gives an empty text.
QString fCrypt(const QString& sModo, const QString& sTexto, const QString& sChave);

} // namespace vemo::packs
