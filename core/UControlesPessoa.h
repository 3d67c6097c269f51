#pragma once
// The controls every person record form shares:
// - phones: only digits and Backspace can be typed; entering the edit takes
//   its field's mask away, leaving it sets the mask fMaskTelefone gives for
//   the digits;
// - the postal code: the address it names, through the server
//   (fPesquisaCEP) when the setting Pesq_CEP of TDM1::CdsCfgConn is 1, else
//   through the public postal-code service (fPesquisaCEPWeb);
// - the e-mail: a non-empty address fValidaEmail refuses takes the focus back
//   with "E-mail inválido.".

#include <QString>

#include <initializer_list>

class QObject;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBEdit;
struct CodigoPesquisa;

// Wires the phone edits (their dataset's fields get the masks).
void pLigaFones(std::initializer_list<DBEdit*> Fones);
// The mask of the phone's digits on its field.
void pMascaraFone(DBEdit* Fone);

// Fills the address controls from the postal code (8 digits); returns
// whether an address was found.
bool fPreencheEnderecoCEP(const QString& sCep, QWidget* Tipo_End, QWidget* UF, QWidget* Endereco, QWidget* Bairro,
                          QWidget* Cod_Municipio, QWidget* Municipio);

// The check of an e-mail edit when it is left; aborts with the message.
void pConfereEmail(DBEdit* Edit);

// Shows a person row's address and phones: the postal code's mask, each
// phone's mask, the region list holding only the row's region (until it is
// dropped down) and the municipality's name.
void pMostraEnderecoPessoa(ClientDataSet* Pessoa, std::initializer_list<DBEdit*> Fones, ClientDataSet* CdsRegioes,
                           const CodigoPesquisa& Municipio);

} // namespace vemo
