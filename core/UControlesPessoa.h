#pragma once
// The behaviours of a person's contact and address controls on a record
// form, shared by every person form (companies, users, clients, suppliers
// and the like):
//
// - phones (pLigaFone, pLigaFones): only digits and Backspace can be typed;
//   entering the edit takes its field's mask away, leaving it sets the mask
//   fMaskTelefone gives for the digits;
// - pSoDigitos: an edit that takes digits and Backspace only;
// - the postal code (pPreencheEnderecoCEP): the address it names, through
//   the server (fPesquisaCEP) when the setting Pesq_CEP of TDM1::CdsCfgConn
//   is 1, else through the public postal-code service (fPesquisaCEPWeb);
// - the e-mail (pConfereEmail): a non-empty address fValidaEmail refuses
//   takes the focus back with "E-mail inválido.";
// - pAbreEnderecoShell: opens an address ("mailto:...", a site) with the
//   desktop's handler;
// - the state and the street type (pListaUF, pListaTipoLogradouro): chosen
//   from their lists, never typed.

#include "core/rules/UTextos.h"

#include <QString>
#include <QUrl>

#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataAwareControl;
class DBEdit;
class DBLookupComboBox;
struct CodigoPesquisa;

// The mask a phone's digits call for (fMaskTelefone unless the form has
// its own rule).
using MascaraFone = QString (*)(const QString& sFone);

void pLigaFone(DBEdit* Fone, MascaraFone fMascara = fMaskTelefone);
void pLigaFones(std::initializer_list<DBEdit*> Fones);
// The mask of the phone's field for the digits it holds ("" clears it).
void pMascaraFone(DBEdit* Fone, MascaraFone fMascara = fMaskTelefone);
void pSoDigitos(QLineEdit* Edit);

// Fills the address controls from the postal code (see UCEP.h); returns
// whether an address was found.
bool pPreencheEnderecoCEP(const QString& sCep, QWidget* TipoEnd, QWidget* UF, QWidget* Endereco, QWidget* Bairro,
                          QWidget* Cod_Municipio, QWidget* NomeMunicipio);

// The check of an e-mail edit when it is left; aborts with the message.
void pConfereEmail(DBEdit* Edit);

// The site is opened as typed, with "http://" put before an address that
// names no scheme. Returns whether the desktop took it.
bool pAbreEnderecoShell(const QString& sEndereco);

// "Enviar" beside an e-mail: the mail program on the address ("mailto:");
// an address fValidaEmail refuses gives an empty URL.
QUrl fUrlEmail(const QString& sEmail);
// "Abrir" beside the site: the site in the browser (http:// when it names
// no scheme). Only a web site opens: an address of another scheme (file:,
// a program's own) or without a host gives an empty URL.
QUrl fUrlSite(const QString& sSite);
QString fMsgSiteInvalido(const QString& sSite);
// Opens the site in the browser; an address fUrlSite refuses is not opened
// and fMsgSiteInvalido is shown. Returns whether the desktop took it.
bool pAbreSite(const QString& sSite);

// "Enviar" and "Abrir": the link label (its text an <a> anchor) is enabled
// while the edit holds text; activating it opens the address fUrl makes of
// the text (an empty one is refused with fMsgSiteInvalido, or with "E-mail
// inválido." for fUrlEmail).
void pLigaLinkEndereco(QLabel* Link, QLineEdit* Edit, QUrl (*fUrl)(const QString&));

// The state of an address or of a council registration: the federation's
// units of IBGE (table UFs) by their names, each shown by its code; the
// street type of an address: the eSocial street types (Tipos_Logradouro), each
// shown as "code - description". The field keeps the code; only an item of the
// list is stored (the first letters typed choose it), Delete clears it. The
// lists are read from the server once per program run, when a combo first
// shows a row. The server refuses a state outside the list.
void pListaUF(DBLookupComboBox* Combo);
void pListaTipoLogradouro(DBLookupComboBox* Combo);

// The municipality of an address: the code edit, the name beside it, the
// "Pesquisar" link (null: none) over the municipalities (module 145,
// "Municípios", shown by "Município"), whose choice also writes the state
// into the UF control's field (none: pEscolhido is left to the caller). Wire
// it with pLigaCodigo.
CodigoPesquisa fCodigoMunicipio(DBEdit* Cod_Municipio, QWidget* Nome, QLabel* Pesquisar, DataAwareControl* UF);

// Shows a person row's address and phones: the postal code's mask, each
// phone's mask, the region list holding only the row's region (until it is
// dropped down) and the municipality's name.
void pMostraEnderecoPessoa(ClientDataSet* Pessoa, std::initializer_list<DBEdit*> Fones, ClientDataSet* CdsRegioes,
                           const CodigoPesquisa& Municipio);

} // namespace vemo
