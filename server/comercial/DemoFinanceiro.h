#pragma once
// The financial statement's data (server data module TDMComercial): for one
// client, or one of its sites, and one billing period, the sites billed, the
// services, exam and linked-order lines of each (RegrasCobranca.h), and the
// summary: totals, the administrative fee by the client's Tx_Adm, for a
// client billed with a service invoice (Recibo 1) the withheld taxes, and
// the net value.
//
// Method TDMComercial.fDemoFinanceiro(iID_Empresa, iID_Cliente, iID_Local,
//     iTipo_Empresa, sDta_Inicio, sDta_Cobranca, iPeriodo,
//     out dLocais, out dResumo) -> dLinhas
//   under the consult right of the contract invoicing (module 62) and the
//   company's access; the dates are dd/mm/yyyy; a failure raises and no
//   statement is made of it.
//   dLocais: ID_Cliente, ID_Local, Tipo_Local, Nome_Local, Nro_Docto in
//     order of kind (0 headquarters, 1 its workplaces, 2 branches, 3 the
//     branches' workplaces, 4 the one workplace asked for).
//   dLinhas: Secao ("S" services, "E" exams, "P" linked orders), ID_Cliente,
//     ID_Local, Tipo_Local, ID_Pedido, Parcela, Qtde, Descricao,
//     Vlr_Unitario, Vlr_SubTotal.
//   dResumo: one row: Qtde_Func, Vlr_Servicos, Vlr_Exames, Vlr_Pedidos,
//     Vlr_TxAdm, Vlr_Bruto, Recibo (1: taxes), Vlr_ISS, Vlr_IR, Vlr_PCC,
//     Vlr_INSS, Vlr_Liquido, Avisos (the warnings, one a line).

#include "RegrasCobranca.h"

#include "platform/data/DataPacket.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace vemo::remote {
class Value;
}

namespace vemo::server {

class Registry;
class Session;

struct ParametrosDemonstrativo {
    int empresa = 0;
    int cliente = 0;
    int local = 0;       // 0: the client with its sites
    int tipoEmpresa = 0; // 1: the branches too
    QDate inicio;
    QDate fim;
    int periodo = 1;     // 5: exams only
};

// A site of the statement with what its summary reads.
struct LocalDemonstrativo {
    cobranca::LocalCobranca cobranca;
    int recibo = 0;
    int txAdm = 0;
    int deducaoISS = 0, deducaoIR = 0, deducaoPCC = 0, deducaoINSS = 0;
    QVariant ctaServMed;
    QString regraExames;
};

struct ResumoDemonstrativo {
    int qtdeFunc = 0;
    double servicos = 0, exames = 0, pedidos = 0;
    double taxa = 0, bruto = 0;
    bool impostos = false;
    double iss = 0, ir = 0, pcc = 0, inss = 0, liquido = 0;
};

struct LinhaPedidoDemonstrativo {
    cobranca::ItemPedido item;
    int tipoLocal = 0;
};

struct Demonstrativo {
    QList<LocalDemonstrativo> locais;
    QList<cobranca::LinhaCobranca> servicos;
    QList<cobranca::LinhaCobranca> exames;
    QList<LinhaPedidoDemonstrativo> pedidos;
    ResumoDemonstrativo resumo;
    QStringList avisos;
};

// The statement of the parameters, read on the connection given.
Demonstrativo fDemonstrativo(QSqlDatabase& db, const ParametrosDemonstrativo& p);

// What the statement methods share: their arguments (iID_Empresa, iID_Cliente,
// iID_Local, iTipo_Empresa, sDta_Inicio, sDta_Cobranca, iPeriodo) read after
// the company's access and the consult right of the contract invoicing are
// checked; the parts of the site list's union, selecting campos after
// ID_Cliente, ID_Local, Nome_Local and Nro_Docto (the client itself or a
// branch with its register's contract, contrato adding to the contract's
// join; a workplace with its own active contract); and the sites' packet.
ParametrosDemonstrativo fParametrosDemonstrativo(Session& s, const QList<remote::Value>& args);
QString fParteClienteDemonstrativo(int tipo, const QString& campos, const QString& contrato, const QString& condicao);
QString fPartePostoDemonstrativo(int tipo, const QString& campos, const QString& condicao);
DataPacket fPacoteLocais(const QList<const cobranca::LocalCobranca*>& locais);

void registerDemoFinanceiro(Registry& registry);

} // namespace vemo::server
