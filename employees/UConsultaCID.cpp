#include "UConsultaCID.h"

#include "core/UDM1.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

#include "platform/data/DataPacket.h"
#include "platform/remote/ServerProxy.h"

#include <QScopeGuard>

namespace vemo::employees {

namespace {

// The absences' server data module.
class TDMAbsenteismoClient : public remote::ServerProxy {
public:
    explicit TDMAbsenteismoClient(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAbsenteismo")) { }
    remote::WirePacket fCID_NTEP(qint32 iID_Cliente, qint32 iID_Admissao, qint32 iID_Ocupacao, const QString& sCodCID)
    {
        return call<remote::WirePacket>("fCID_NTEP", iID_Cliente, iID_Admissao, iID_Ocupacao, sCodCID);
    }
};

} // namespace

ConsultaCID fConsultaCID(int iCliente, int iAdmissao, int iOcupacao, const QString& sCodigo)
{
    const DataPacket p =
        TDMAbsenteismoClient(DM1->SQLConn).fCID_NTEP(iCliente, iAdmissao, iOcupacao, sCodigo).decode();
    ConsultaCID c;
    if (p.rows.empty())
        return c;
    const Row& r = p.rows.front();
    c.descricao = r.value(0).toString();
    c.cat1 = r.value(1).toString();
    c.cat2 = r.value(2).toString();
    c.cnae = r.value(3).toString();
    return c;
}

bool fPesquisaCID(QString& sCodigo, QString& sDescricao)
{
    ClientDataSet* cid = DM1->CdsCID10;
    const auto fecha = qScopeGuard([cid] { cid->Close(); });
    if (fPesquisar(2, cid, {}, QStringLiteral("Código"), QStringLiteral("CID-10"), 0, 1, 1) != mrOk)
        return false;
    sCodigo = cid->FieldByName(QStringLiteral("Cod_CID10"))->AsString();
    sDescricao = cid->FieldByName(QStringLiteral("DESCR"))->AsString();
    return true;
}

} // namespace vemo::employees
