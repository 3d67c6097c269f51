#pragma once
// What the client record's tabs decide without a screen: who may change the
// client's commercial data, what the "Contrato" choice enables, the copy
// list of financial e-mails, the months of the operational tab and the
// transmitter of the client's eSocial events.

#include "core/UPesquisaServidor.h"

#include <QString>

#include <optional>

namespace vemo::clients {

// --- "Geral" ---------------------------------------------------------------------
// The accident-insurance rate of the main activity as shown beside it: two
// decimals followed by "%".
QString fTextoRAT(double dPct);

// --- "Comercial" -----------------------------------------------------------------
// The advertising medium (and with it the seller, manager, commercial contact
// and price table) is locked when the client has a seller, the logged user is
// a seller, and the logged user is neither that seller nor the company's
// commercial manager. iVendedorCliente: Cli_Ad.ID_Vendedor (0 none);
// bUsuarioVendedor: Usu_Ad.Vendedor of the logged user is 0.
bool fComercialBloqueado(int iVendedorCliente, bool bUsuarioVendedor, int iUsuario, int iGerenteCml);

// --- "Financeiro" ----------------------------------------------------------------
struct HabFinanceiro {
    bool contrato;    // the "Contrato" choice
    bool fiscais;     // tax regime, company type, deductions, "Recibo", "Tributação Dentro Município"
    bool comContrato; // due day, due basis, day kind, "Alterar", employee count, fee, financial e-mail, company kind
    bool matriz;      // the head office and its "Pesquisar"
};
// bDireito: the edit right on the financial resource; bDesprotegido: the
// protected fields are unlocked; iAtendimento: 0 "Com Contrato";
// iTipoEmpresa: above 1 a branch.
HabFinanceiro fHabFinanceiro(bool bDireito, bool bDesprotegido, int iAtendimento, int iTipoEmpresa);

// The copy list of financial e-mails: line breaks removed, the text split at
// each ";" (a client's list keeps a ";" at the very end with the last
// address; a partner's, bFinalComUltimo false, makes it an empty last part),
// every part taken as typed must be a valid e-mail. Returns the first part
// that is not (refused with "E-mail inválido " + the part), nothing when all
// are; an empty list passes.
std::optional<QString> fCopiaEmailInvalida(const QString& sLista, bool bFinalComUltimo = true);

// --- "Operacional" -----------------------------------------------------------------
// A month typed in the operational tab: empty, or 1 to 12.
bool fMesValido(const QString& sMes);

// "Documentos Médicos": a document's kind (0 standard, 1 customised) is
// chosen with the edit right on the operational resource; its form model
// and anamnesis only while the kind can be chosen and is customised.
struct HabDocumento {
    bool tipo;
    bool modelo; // the form model and the anamnesis
};
HabDocumento fHabDocumento(bool bDireito, int iTipo);

// --- "eSocial" ---------------------------------------------------------------------
// Transmitter (Cli_Ad.Transmissor): 1 the provider as proxy, 2 the employer
// itself, 3 an accountant as proxy.
enum Transmissor { trPrestador = 1, trEmpregador = 2, trContador = 3 };
QString fTextoTransmissor(int iTransmissor);
// The name of the transmitter iID when it is one of the kind (a provider
// company unit, or an accounting partner) holding a certificate.
QString fSQLTransmissor(int iTransmissor, int iID);
// The search over the people for the kind: its filter and caption.
FiltroPesquisa fFiltroTransmissor(int iTransmissor);
QString fTituloTransmissor(int iTransmissor);
// "- <kind>\r" when a proxy was chosen and its id or name is missing.
QString fFaltaTransmissor(int iTransmissor, bool bSemID, bool bSemNome);

} // namespace vemo::clients
