#include "UContaPortal.h"

#include "core/UGatewayContrato.h"
#include "core/UUtilitarios.h"

namespace vemo {

ContaPortal fContaPortalqRTN(const DadosContaPortal& dados)
{
    GatewayContrato gateway;
    ContaPortal conta;
    conta.Usuario = gateway.Metodos().fContaPortal(gateway.Contrato(), gateway.Chave(), dados.CPF,
                                                   fIniciais(dados.Nome), dados.Nome, dados.Fantasia, dados.Fone,
                                                   dados.Email, conta.Senha);
    return conta;
}

} // namespace vemo
