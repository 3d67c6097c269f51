#pragma once
// The older financial statement's data (server data module TDMComercial),
// for the statement package: the sites billed, their services and exam lines
// and the summary, by the older rules (RegrasCobranca.h, the *Anterior
// functions): no linked orders, no per-code totals, no employee total; the
// contract's fixed services (PCMSO, PPRA, PPP) in place of its items; every
// exam charged and not yet billed, with no date limit; the fee and taxes of
// fResumoAnterior.
//
// Method TDMComercial.fDemoFinanceiroAnterior(iID_Empresa, iID_Cliente,
//     iID_Local, iTipo_Empresa, sDta_Inicio, sDta_Cobranca, iPeriodo,
//     out dLocais, out dResumo) -> dLinhas
//   under the consult right of the contract invoicing (module 62) and the
//   company's access; the dates are dd/mm/yyyy; a failure raises.
//   dLocais: ID_Cliente, ID_Local, Tipo_Local, Nome_Local, Nro_Docto in the
//     order of kind, workplace and client.
//   dLinhas: Secao ("S" services, "E" exams), ID_Cliente, ID_Local,
//     Tipo_Local, Qtde, Descricao, Vlr_Unitario, Vlr_SubTotal.
//   dResumo: one row: Vlr_Servicos, Vlr_Exames, Vlr_TxAdm, Vlr_Bruto, Vlr_ISS,
//     Vlr_IR, Vlr_PCC, Vlr_INSS, Vlr_Liquido, Recibo (1: taxes).

#include "DemoFinanceiro.h"
#include "RegrasCobranca.h"

namespace vemo::server {

class Registry;

// A fixed-price service of a contract, charged per employee when incluso is
// 0 and cobrar is 1.
struct ServicoFixo {
    int incluso = 1;
    int cobrar = 0;
    double valor = 0;
};

struct LocalDemonstrativoAnterior {
    cobranca::LocalCobranca cobranca;
    cobranca::ClienteAnterior cliente;
    QVariant ctaServMed;
    ServicoFixo fixos[3]; // PCMSO, PPRA, PPP
};

struct DemonstrativoAnterior {
    QList<LocalDemonstrativoAnterior> locais;
    QList<cobranca::LinhaCobranca> servicos;
    QList<cobranca::LinhaCobranca> exames;
    cobranca::ResumoAnterior resumo;
    double totalServicos = 0;
    double totalExames = 0;
};

// The descriptions of the fixed services, in the order of fixos.
extern const QString kDscServicosFixos[3];

DemonstrativoAnterior fDemonstrativoAnterior(QSqlDatabase& db, const ParametrosDemonstrativo& p);

void registerDemoFinanceiroAnterior(Registry& registry);

} // namespace vemo::server
