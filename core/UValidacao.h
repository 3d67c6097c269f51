#pragma once
// Brazilian document numbers (CPF, CNPJ, CAEPF, CNO, PIS/NIT, RG, state and
// municipal registrations): check digits, edit masks and labels, the
// duplicate check against the people table; the e-mail check, the phone
// mask, the decimal-comma key filter and the removal of accents.
//
// Document numbers are stored as digits only: every mask here ends in ";0; ",
// so the field keeps the digits without the literal characters and shows a
// blank for an empty position.

#include <QChar>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace vemo {

class Field;

// Check digits of a CPF (11 digits) and of a CNPJ (14 digits), modulus 11.
// A valid number gives true; an invalid one shows "Número do CPF inválido!"
// (resp. "Número do CNPJ inválido!") and aborts the action (MsgBoxAbort).
// The all-zero number is invalid; a number of one other repeated digit is
// judged by its check digits like any other. A text of another length, or
// holding anything but the digits 0-9, is invalid.
bool fValidaCPF(const QString& sCPF);
bool fValidaCNPJ(const QString& sCNPJ);
// Check digit of a PIS/PASEP/NIT: the text without surrounding blanks must
// be 11 digits; weights 3,2,9,8,7,6,5,4,3,2 on the first ten, r = sum mod
// 11, check digit 11 - r when r > 1, else 0. Invalid: "Número do PIS
// inválido!" and abort.
bool fValidaPIS(const QString& sPIS);

// Format check of an e-mail address, without a message: a non-empty name
// before the first '@'; a domain of at least five characters holding a '.'
// whose first occurrence has at least two characters after it; both parts
// pass fCaracteresValidos (so a second '@' or a blank is refused).
bool fValidaEmail(const QString& sEmail);
// True when every character is a letter A-Z/a-z, a digit, '-', '.' or '_'
// (an empty text included).
bool fCaracteresValidos(const QString& sTexto);

// Duplicate check of a document number against the principal holders in
// Pessoas (NroDocto_Obrig = 0). iTipo: 0 CPF, 1 CNPJ (both validated first:
// an invalid number aborts), 2 CAEPF, 3 CNO. Returns 0 when no one holds it;
// else asks whether to go on and duplicate the record: 1 for Yes, 2 for No.
quint16 fDocumentoDuplicado(const QString& sNroDocto, qint16 iTipo);

// Caption of a registration-number label and the edit mask of the number
// field by the kind field:
//   0 "Número CPF"    "999.999.999-99;0; "
//   1 "Número CNPJ"   "99.999.999/9999-99;0; "
//   2 "Número CAEPF"  "999.999.999/999-99;0; "
//   3 "Número CNO"    no mask;
// another kind leaves both as they are. Then the control that follows the
// label (its required-field mark) is moved to 5 pixels right of the label.
// The label sizes itself to its caption, as the forms' labels do.
void pMasktpInsc(Field* tpInsc, Field* nrInsc, QLabel* lbCaption, QWidget* proximo);

// Captions, display labels and edit masks of a person's numbers by the
// person kind (0 natural person, 1 company, 2 CAEPF holder):
//   kind  document    registration          third     document mask / third mask
//   0     "Nº CPF"    "Nº do RG"            "Nº NIT"  "999.999.999-99;0; " / "999.99999.99-9;0; "
//   1     "Nº CNPJ"   "Nº Insc. Estadual"   "Nº CCM"  "99.999.999/9999-99;0; " / none
//   2     "Nº CAEPF"  "Nº Insc. Estadual"   "Nº CCM"  "999.999.999/999-99;0; " / none
// The document and registration texts go to their labels and to their
// fields' display labels, the third only to its label. Another kind leaves
// captions and masks as they are. The two combo boxes (company type, tax
// regime) are enabled exactly when the kind is above 0.
void pMaskTipoPessoa(Field* tipoPessoa, Field* nroDocto, Field* ieRG, Field* terceiro, QLabel* lbNroDocto,
                     QLabel* lbIeRG, QLabel* lbTerceiro, QComboBox* cbx1, QComboBox* cbx2);

// Edit mask of a phone number by its digits: "" for an empty text,
// "9999 999 9999;0; " when it begins with 0, else "(99)9999-9999;0; " under
// 11 digits and "(99)99999-9999;0; " from 11 on.
QString fMaskTelefone(const QString& sFone);

// Key filter for decimal entry: backspace and the digits pass, '.' becomes
// ',', ',' passes, any other key becomes the null character (dropped).
void pPontoDecimal(QChar& Key);

// The accented letters of Portuguese become their base letter: each of
// "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" the letter at the same place of
// "aaeouaoaeioucuAAEOUAOAEIOUCU" ("Ação É" -> "Acao E"). Every other
// character, other accented letters included, stays as it is.
QString fRemoveAcentos(const QString& sTexto);

} // namespace vemo
