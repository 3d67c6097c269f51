#pragma once
// The decisions of the prospect record (UCadProspects) that need no screen:
// the checks of a changed document in their order, the commercial fields a
// seller may not change, and the defaults of a new prospect's client row.

#include <QString>

#include <functional>

namespace vemo {

class ClientDataSet;

// The caption of a document kind: 0 "CPF", 1 "CNPJ", 2 "CAEPF".
QString fNomeTipoDocumento(int iTipo_Pessoa);

// The checks of the document number at a save, in order, when the number
// differs from the one last validated (an empty number is not checked):
// the check digits of a CPF or a CNPJ (a CAEPF has none); another person
// holding the number (fDono gives that person's name, "" none); a contact
// without document (fContatoSemDocto, asked last). The first refusal's
// message, "" when the number may be saved; bAbaContatos tells that the
// contacts' tab must be shown.
struct RecusaDocumento {
    QString mensagem;
    bool abaContatos = false;
};
RecusaDocumento fValidaDocumentoProspect(const QString& sNro_Docto, const QString& sUltimoValidado, int iTipo_Pessoa,
                                         const std::function<QString(const QString&)>& fDono,
                                         const std::function<bool()>& fContatoSemDocto);

// The commercial fields are read only when the prospect has a seller and the
// logged user is a seller (Vendedor "0") who is neither that seller nor the
// company's commercial manager.
bool fComercialSomenteLeitura(int iID_Vendedor, const QString& sVendedorUsuario, int iID_Usuario, int iID_GerenteCml);

// A new prospect's client row: the client's defaults (clients::pPadroesCli_Ad)
// with the due date counted in calendar days (Venc_DiasUteis 0).
void pPadroesCli_AdProspect(ClientDataSet* Cds);

} // namespace vemo
