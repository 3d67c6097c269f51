#pragma once
// The provider company's municipal service codes (Tab_CodServico, module
// 204) as the choice list of the company and product forms, and the fields of
// the module datasets those forms search (service codes, municipalities).
//
// A choice list holds only the stored code until it is dropped down; then it
// holds the company's codes. Each code shows as its code and rate:
// "01.07 Alíquota :2,00%".

#include <QString>

namespace vemo {

class ClientDataSet;
class Field;

// "##0.00%": a rate stored as the percent number (1.5 is 1,50%).
QString fFormatoPercentual();
// Rates shown as percentages; hhmm times shown "00:00" and typed "0000".
void pFormatoPercentual(Field* Campo);
void pFormatoHora(Field* Campo);

// The text of a code in the list.
QString fTextoCodServico(const QString& sCodigo, const Field* Aliquota);
// The fields of a choice list (with the computed Dsc_Servico).
void pCamposListaCodServico(ClientDataSet* Lista);
// Loads only the code iID (none when below 1).
void pCarregaCodServico(ClientDataSet* Lista, int iID);
// Loads every code of the company, by description.
void pCarregaCodServicosEmpresa(ClientDataSet* Lista, int iEmpresa);

// Fields of the module datasets of municipalities (145) and service codes
// (204): what their searches offer.
void pRegistraCamposCodServico();

} // namespace vemo
