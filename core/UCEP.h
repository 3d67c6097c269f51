#pragma once
// The address of a Brazilian postal code (CEP), written into the fields of a
// record form's address controls.
//
// Both routines take the postal code (8 digits, no mask) and the controls of
// the form: the data-aware street-type combo, the data-aware state combo, the
// data-aware edits of the street, the district and the municipality code, and
// a plain control (label or edit) that shows the municipality name. Each value
// goes into the field the control is bound to, with the dataset of the
// street-type combo put in edit first; the controls filled get a blue font and
// the municipality control gets the name as its text. They return whether an
// address was found and written; with none every field stays as it was.
//
// fPesquisaCEP asks the application server (TServerMethods.fRetornaCEP);
// forms use it when the setting Pesq_CEP of TDM1::CdsCfgConn is 1.
// fPesquisaCEPWeb asks the public postal-code web service: a GET of
// <address>/ws/<code>/xml/, whose XML answer holds logradouro, bairro, ibge,
// localidade and uf under its root element. The address and the time limit
// are settings of the settings file (remote::SettingsFilePath()):
//
//   [CEP]
//   Endereco=https://viacep.com.br   scheme and host of the service
//   Timeout=5                        seconds before a request is given up
//
// A code that is not 8 digits sends nothing. The web request blocks the
// interface (user input is held back) until the answer, an error or the time
// limit; no answer, an error answer and a document that cannot be read all
// leave the fields unchanged. Server errors of fPesquisaCEP reach the caller.

#include <QString>

#include <functional>

class QWidget;

namespace vemo {

class ClientDataSet;

bool fPesquisaCEP(const QString& sCEP, QWidget* CmbTipo_Logradouro, QWidget* CmbUF, QWidget* EdLogradouro,
                  QWidget* EdBairro, QWidget* EdCod_Municipio, QWidget* Municipio);

bool fPesquisaCEPWeb(const QString& sCEP, QWidget* CmbTipo_Logradouro, QWidget* CmbUF, QWidget* EdLogradouro,
                     QWidget* EdBairro, QWidget* EdCod_Municipio, QWidget* Municipio);

// The server's answer for a postal code of 8 characters: loads it into
// TDM1::CdsTmp, runs fn on it when it has a row, and empties and closes
// CdsTmp afterwards, also on error. Returns whether there was a row; any
// other code sends nothing and gives false.
bool fConsultaCEPServer(const QString& sCEP, const std::function<void(ClientDataSet&)>& fn);

// The web service's address and time limit from the settings file.
QString fEnderecoServicoCEP();
int fTimeoutServicoCEP(); // milliseconds

} // namespace vemo
