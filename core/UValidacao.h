#pragma once
// Brazilian document numbers (CPF, CNPJ, CAEPF, CNO, PIS/NIT, RG, state and
// municipal registrations) on the screens: the checks that refuse an invalid
// number with a message, edit masks and labels, the duplicate check against
// the people table. The rules themselves (check digits, the e-mail check, the
// phone mask, the decimal-comma key filter, the removal of accents) live in
// the rules library and are reached through this header as well.
//
// Document numbers are stored without punctuation: every mask here ends in
// ";0; ", so the field keeps the characters without the literals and shows a
// blank for an empty position. A CNPJ keeps its letters in upper case.

#include "core/rules/UDocumentos.h"
#include "core/rules/UTextos.h"

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace vemo {

class Field;

// The check digits of a CPF (fCPFValido), a CNPJ (fCNPJValido: digits or
// letters in its first 12 positions) and a PIS/PASEP/NIT (fPISValido). A
// valid number gives true; an invalid one shows "Número do CPF inválido!"
// (resp. "Número do CNPJ inválido!", "Número do PIS inválido!") and aborts
// the action (MsgBoxAbort).
bool fValidaCPF(const QString& sCPF);
bool fValidaCNPJ(const QString& sCNPJ);
bool fValidaPIS(const QString& sPIS);

// Duplicate check of a document number against the principal holders in
// Pessoas (NroDocto_Obrig = 0). iTipo: 0 CPF, 1 CNPJ (both validated first:
// an invalid number aborts; a CNPJ is looked for with its letters in upper
// case), 2 CAEPF, 3 CNO. Returns 0 when no one holds it; else asks whether to
// go on and duplicate the record: 1 for Yes, 2 for No.
quint16 fDocumentoDuplicado(const QString& sNroDocto, qint16 iTipo);

// Caption of a registration-number label and the edit mask of the number
// field by the kind field:
//   0 "Número CPF"    "999.999.999-99;0; "
//   1 "Número CNPJ"   fMascaraCNPJ() (">aa.aaa.aaa/aaaa-99;0; ")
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
//   1     "Nº CNPJ"   "Nº Insc. Estadual"   "Nº CCM"  fMascaraCNPJ() / none
//   2     "Nº CAEPF"  "Nº Insc. Estadual"   "Nº CCM"  "999.999.999/999-99;0; " / none
// The document and registration texts go to their labels and to their
// fields' display labels, the third only to its label. Another kind leaves
// captions and masks as they are. The two combo boxes (company type, tax
// regime) are enabled exactly when the kind is above 0.
// Stores the CCM (or NIT) field as fCCMArmazenado keeps it, at the save, when
// it was typed otherwise.
void pGuardaCCM(Field* ccm);

void pMaskTipoPessoa(Field* tipoPessoa, Field* nroDocto, Field* ieRG, Field* terceiro, QLabel* lbNroDocto,
                     QLabel* lbIeRG, QLabel* lbTerceiro, QComboBox* cbx1, QComboBox* cbx2);

} // namespace vemo
