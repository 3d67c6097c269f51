/*
 * Decides a partner's kinds, pages, publication and web-service writes from plain values. The
 * enabled boxes of fTiposHabilitados feed fPaginasParceiro, and the values fValoresMostrados takes
 * at show time are what fPublicaParceiro later compares on saving.
 */
#include "UParceirosRegras.h"

namespace vemo::clients {

TiposParceiro fTiposHabilitados(const TiposParceiro& marcados, const DireitosParceiro& direitos)
{
    TiposParceiro h;
    // Accounting excludes the other two kinds in both directions, whereas "Credenciado" and
    // "Prestador" may be ticked together.
    h.credenciado = !marcados.contabilidade && direitos.credenciamento && direitos.gatewayArquivo;
    h.prestador = !marcados.contabilidade && direitos.prestadora;
    h.contabilidade = !marcados.credenciado && !marcados.prestador;
    return h;
}

PaginasParceiro fPaginasParceiro(int iModo, const TiposParceiro& marcados, const TiposParceiro& habilitados)
{
    PaginasParceiro p;
    p.credenciamento = habilitados.credenciado && marcados.credenciado;
    p.prestador = habilitados.prestador && marcados.prestador;
    p.eSocial = iModo >= 1 && habilitados.contabilidade && marcados.contabilidade;
    return p;
}

ValoresMostrados fValoresMostrados(int iModo, int iCredenciada, int iContabilidade)
{
    // A new partner with the default 0 is remembered as 1, so the comparison on saving finds a
    // difference.
    return {iModo == 0 ? 1 : iCredenciada, iContabilidade};
}

bool fPublicaParceiro(const ValoresMostrados& mostrados, int iCredenciada, int iContabilidade)
{
    return iCredenciada != mostrados.credenciada || iContabilidade != mostrados.contabilidade;
}

QString fDoctoPrestador(int iID_EmpresaLogada, const QString& sDoctoLogada, const QString& sDoctoPrincipal)
{
    return (iID_EmpresaLogada == 1 ? sDoctoLogada : sDoctoPrincipal).trimmed();
}

GravacaoWebService fGravacaoWebService(int iStatusCarregado, int iEscolhido)
{
    // A loaded status of 1 with 0 chosen gives Status; choosing 1 again writes nothing.
    if (iStatusCarregado >= 0)
        return iEscolhido != iStatusCarregado ? GravacaoWebService::Status : GravacaoWebService::Nada;
    return iEscolhido == 0 ? GravacaoWebService::Inclui : GravacaoWebService::Nada;
}

} // namespace vemo::clients
