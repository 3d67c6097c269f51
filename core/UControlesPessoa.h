#pragma once
// The behaviours of a person's contact and address controls on a record
// form, for the forms of companies, suppliers and the like:
//
// - pLigaFone: a phone edit is typed as digits only (digits and Backspace
//   reach it), shows its field without a mask while it has the focus and, on
//   leaving, takes the mask fMaskTelefone gives for its digits;
// - pSoDigitos: an edit that takes digits and Backspace only;
// - pPreencheEnderecoCEP: the address of a postal code through the server
//   (setting Pesq_CEP 1 of TDM1::CdsCfgConn) or the public web service;
// - pAbreEnderecoShell: opens an address ("mailto:...", a site) with the
//   desktop's handler.

#include <QString>

class QLineEdit;
class QWidget;

namespace vemo {

class DBEdit;

void pLigaFone(DBEdit* Fone);
// The mask of the phone's field for the digits it holds ("" clears it).
void pMascaraFone(DBEdit* Fone);
void pSoDigitos(QLineEdit* Edit);

// Fills the address controls from the postal code (see UCEP.h); returns
// whether an address was found.
bool pPreencheEnderecoCEP(const QString& sCep, QWidget* TipoEnd, QWidget* UF, QWidget* Endereco, QWidget* Bairro,
                          QWidget* Cod_Municipio, QWidget* NomeMunicipio);

// The site is opened as typed, with "http://" put before an address that
// names no scheme. Returns whether the desktop took it.
bool pAbreEnderecoShell(const QString& sEndereco);

} // namespace vemo
