/*
 * Sends the rows of an uploaded spreadsheet to the server, packed as a WirePacket beside the ids
 * and option number of the upload. Each method names the remote method as text, passes its
 * arguments on in declared order and returns the server's Boolean. The inherited call gives a
 * single result, while callResults gives the whole list for the overload that also wants a report.
 * The class adds no state of its own.
 */
#pragma once
// The upload methods of TDMClientes as the upload tool calls them: one proxy
// on the package's connection per call (server/clientes/UploadPlanilha.h).

#include "packages/support/UServerClasses_Packs.h"

namespace vemo::packs {

class TDMClientesUploadClient : public TDMClientesClient {
public:
    using TDMClientesClient::TDMClientesClient;

    // The remote name is plain text, so a misspelling compiles and shows only when the call runs.
    bool fUpload_LotacoesPlanilha(qint32 iID_Cliente, qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dLotacoes)
    {
        return call<bool>("fUpload_LotacoesPlanilha", iID_Cliente, iID_Usu_Cad, iOpc, dLotacoes);
    }
    bool fUpload_CargosPlanilha(qint32 iID_Cliente, qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dCargos)
    {
        return call<bool>("fUpload_CargosPlanilha", iID_Cliente, iID_Usu_Cad, iOpc, dCargos);
    }
    bool fUpload_EstrOrganizacionalPlanilha(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local,
                                            qint32 iID_MapRisco, qint32 iID_Usu_Cad, qint16 iOpc,
                                            const WirePacket& dEstrutura)
    {
        return call<bool>("fUpload_EstrOrganizacionalPlanilha", iID_Empresa, iID_Cliente, iID_Local, iID_MapRisco,
                          iID_Usu_Cad, iOpc, dEstrutura);
    }
    bool fUpload_FuncionariosPlanilha(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local, qint32 iID_MapRisco,
                                      qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dFuncionarios)
    {
        return call<bool>("fUpload_FuncionariosPlanilha", iID_Empresa, iID_Cliente, iID_Local, iID_MapRisco,
                          iID_Usu_Cad, iOpc, dFuncionarios);
    }
    // The same, with what the server did with each row (the counts, then one
    // line per row).
    bool fUpload_FuncionariosPlanilha(qint32 iID_Empresa, qint32 iID_Cliente, qint32 iID_Local, qint32 iID_MapRisco,
                                      qint32 iID_Usu_Cad, qint16 iOpc, const WirePacket& dFuncionarios,
                                      QString& sRelato)
    {
        const QList<remote::Value> r = callResults("fUpload_FuncionariosPlanilha", iID_Empresa, iID_Cliente, iID_Local,
                                                   iID_MapRisco, iID_Usu_Cad, iOpc, dFuncionarios);
        // The report is the second result: a shorter list or a NULL there gives an empty text, so
        // what sRelato held before does not survive the call.
        sRelato = r.size() > 1 && !r[1].isNull() ? r[1].toText() : QString();
        // An empty result list counts as failure.
        return !r.isEmpty() && r[0].toBool();
    }
};

} // namespace vemo::packs
