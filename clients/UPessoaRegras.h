#pragma once
// What every person record form decides, without a screen: the protected
// fields and their link, the decision on a changed document, the billing
// address copy; and what the client record adds: its opening mode, the
// defaults of its own rows and its checks at every save. The phone mask and
// the e-mail rule are the rules library's (fMaskTelefone, fValidaEmail).

#include "core/UControlesPessoa.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace vemo {

class ClientDataSet;

namespace clients {

// --- Protected fields ("Libera alteração") ---------------------------------
struct EstadoProtecao {
    bool somenteLeitura; // the protected fields are locked
    bool linkHabilitado; // the link can be used (an existing record)
    QString textoLink;   // "Libera alteração" / "Proteger Campos"
    QString dica;
};
// bExistente: the record was shown as a saved one; bLiberado: an authorising
// user unlocked the fields.
EstadoProtecao fEstadoProtecao(bool bExistente, bool bLiberado);
// The link pressed: locked fields unlock only when fAutoriza (the login of an
// authorising user) gives a user; unlocked fields lock again.
bool fAlternaProtecao(bool bLiberado, const std::function<int()>& fAutoriza);

// --- Document change on save ---------------------------------------------------
struct DecisaoDocumento {
    QString nroDocto;       // the number the row keeps
    int nroDoctoObrig;      // its NroDocto_Obrig
    QString antigoLembrado; // the old number to normalise after the save ("" none)
};
// sMostrado: the number the record had when shown; sAtual/iObrig: the row's
// now. iResposta: fDocumentoDuplicado of the new number (0 no other
// principal holder, 1 the user goes on and duplicates, 2 the user declines).
DecisaoDocumento fDecisaoDocumento(const QString& sMostrado, const QString& sAtual, int iObrig, int iResposta);
// Applies the decision of a changed document to the person row (the
// duplicate test of fDocumentoDuplicado asked through fTesta); returns the
// old number to normalise after the save ("" none).
QString pMudancaDocumento(ClientDataSet* Pessoa, const QString& sMostrado, const std::function<int(const QString&, int)>& fTesta);

// The tax regimes and company types of a company (Pess_Juridica's
// Enquadramento and Tipo_Sociedade, stored as the item's index).
QStringList fItensEnquadramento();
QStringList fItensTipoSociedade();

// --- Billing address -----------------------------------------------------------
// Copies the main address of the person row into the legal-person row when
// the main street is filled and the billing street, district, municipality
// and postal code are all empty. Returns whether it copied.
bool pCopiaEnderecoCobranca(const ClientDataSet* Pessoa, ClientDataSet* Juridica);

// --- Links beside the fields ---------------------------------------------------
// "Enviar" and "Abrir" beside the fields (core/UControlesPessoa.h).
using vemo::fUrlEmail;
using vemo::fUrlSite;

// --- Client record ------------------------------------------------------------
// Opening mode: 1 an existing client shown, 2 an existing person (found by
// the pre-check) taking the client role, 0 a new person.
int fModoCliente(bool bEditando, int iMarcador);
// Defaults of new rows of the client's satellites.
void pPadroesPess_Juridica(ClientDataSet* Cds);
void pPadroesCli_Ad(ClientDataSet* Cds);
void pPadroesCli_PPPCfg(ClientDataSet* Cds);
// A new supplier's settings (For_Cfg): neither laboratory nor engineering
// firm (flags 1: no), attendance 08:00-18:00 with a break 12:00-13:00 every
// 5 minutes, 150 employees a morning and an afternoon, booking 5 days ahead,
// cancelling up to 2 days before.
void pPadroesFor_Cfg(ClientDataSet* Cds);
// A new partner's settings (Parc_Cfg, flags 0 yes): accredited and provider
// ticked, not an accounting office; attendance 08:00-18:00 with a break
// 12:00-13:00 every 10 minutes, 150 employees a morning and an afternoon,
// booking 5 days ahead, cancelling up to 2 days before, reception by order
// of arrival; the standard anamneses (1, 2, 3) and forms (1).
void pPadroesParc_Cfg(ClientDataSet* Cds);

struct DadosValidacaoCliente {
    QString codCNAE;
    QString dscCNAE;
    QString emailFinanceiro;      // main financial e-mail (Pess_Juridica.Email)
    QString copiaEmailFinanceiro; // the copy list (Cli_Obs.Email_Financeiro)
    QString nroDocto;
    QString rotuloDocto; // the document's caption ("Nº CNPJ")
    int diaFechamento = 0;
    int diaVencimento = 0;
};
// The first refusal of the client's checks (after the required fields), ""
// when the client may be saved.
QString fValidaCliente(const DadosValidacaoCliente& d);

// --- Natural persons (contacts, professionals) ---------------------------------
// Defaults of a new Pess_Fisica row (Cod_Pais 105, CategoriaCNH 0, Sexo 0,
// Est_Civil 0, indTreiCapProf 1, Foto 1, Mailing 0).
void pPadroesPess_Fisica(ClientDataSet* Cds);
// Defaults of a new Prof_Cfg row: every profession and the scanned
// signature cleared (1), both councils the first of their list (1).
void pPadroesProf_Cfg(ClientDataSet* Cds);

} // namespace clients
} // namespace vemo
