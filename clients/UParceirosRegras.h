#pragma once
// The decisions of the partner record and of a client's web-service access,
// without a screen: which of the three partner kinds may be ticked, which
// pages they show, whether a save publishes the partner at the gateway, and
// what the web-service access form writes. (A new partner's Parc_Cfg
// defaults are with the other person rows', UPessoaRegras.h.)

#include <QString>

namespace vemo::clients {

// --- Partner kinds -------------------------------------------------------------------------

// The three kinds as ticked (Parc_Cfg: 0 ticked) and what the user may do.
struct TiposParceiro {
    bool credenciado = false;   // "Credenciado - Atende nossos Clientes"
    bool prestador = false;     // "Prestador - Atendemos seus Clientes"
    bool contabilidade = false; // "Contabilidade"
};
struct DireitosParceiro {
    bool credenciamento = false;  // consult right on resource 1 of module 19
    bool prestadora = false;      // consult right on resource 2 of module 19
    bool gatewayArquivo = false;  // the gateway is the connection file's host
};
// Which boxes are enabled: "Credenciado" without "Contabilidade" ticked, with
// its resource and the gateway of the connection file; "Prestador" without
// "Contabilidade" ticked, with its resource; "Contabilidade" only while
// neither of the other two is ticked.
TiposParceiro fTiposHabilitados(const TiposParceiro& marcados, const DireitosParceiro& direitos);

// The pages the kinds show (iModo: the form's mode; a page needs its box
// enabled and ticked): "Credenciamento" and the three "Prestador" pages in
// any mode, "eSocial" from mode 1 on (an existing person).
struct PaginasParceiro {
    bool credenciamento = false;
    bool prestador = false;
    bool eSocial = false;
};
PaginasParceiro fPaginasParceiro(int iModo, const TiposParceiro& marcados, const TiposParceiro& habilitados);

// --- Publication -----------------------------------------------------------------------------

// The accredited and accounting values (Parc_Cfg: 0 yes, 1 no) remembered when
// the form is shown: a brand-new partner (mode 0) counts as not accredited,
// so that its first save publishes it with the default "Credenciado" ticked.
struct ValoresMostrados {
    int credenciada = 1;
    int contabilidade = 1;
};
ValoresMostrados fValoresMostrados(int iModo, int iCredenciada, int iContabilidade);
// A save publishes the partner when either value differs from its show-time one.
bool fPublicaParceiro(const ValoresMostrados& mostrados, int iCredenciada, int iContabilidade);

// --- Web-service access ------------------------------------------------------------------------

// The length of a generated web-service password.
constexpr int kTamanhoSenhaWebService = 15;

// The provider's document: the logged company's when it is company 1, else
// the main company's.
QString fDoctoPrestador(int iID_EmpresaLogada, const QString& sDoctoLogada, const QString& sDoctoPrincipal);

enum class GravacaoWebService {
    Nada,   // nothing to write
    Status, // an existing access changes its status
    Inclui, // a new access with status 0
};
// What confirming writes: an existing access (iStatusCarregado 0 or 1) only
// when the chosen status differs; none (iStatusCarregado -1) only when "Sim"
// (0) is chosen.
GravacaoWebService fGravacaoWebService(int iStatusCarregado, int iEscolhido);

} // namespace vemo::clients
