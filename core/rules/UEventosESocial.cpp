#include "UEventosESocial.h"

namespace vemo {

bool fEventoAberto(int iSituacao, int iStatus)
{
    return iSituacao == 1 && iStatus < 4;
}

bool fPodeReenviar(int iStatus, int iID_TabResposta)
{
    return iStatus == 5 || (iStatus == 4 && iID_TabResposta > 0);
}

bool fPodeCancelarEvento(int iStatus, int iSituacao)
{
    return (iStatus == 0 || iStatus == 1) && iSituacao == 1;
}

bool fNovoEventoPermitido(int iStatus, int iSituacao)
{
    return (iStatus == 1 || iStatus == -1) && (iSituacao == 1 || iSituacao == -1);
}

bool fMudancaEventoPermitida(const SituacaoEvento& Gravado, int iID_TabResposta, const SituacaoEvento& Novo)
{
    const bool mudaStatus = Novo.status != Gravado.status;
    const bool mudaSituacao = Novo.situacao != Gravado.situacao;
    if (!mudaStatus && !mudaSituacao)
        return true;
    if (mudaStatus && mudaSituacao)
        return false;
    if (mudaSituacao)
        return Novo.situacao == 2 && fPodeCancelarEvento(Gravado.status, Gravado.situacao);
    return Novo.status == 3 && fPodeReenviar(Gravado.status, iID_TabResposta);
}

bool fPodeRetificarEvento(int iStatus, int iOrig_Registro, int icodEvento, int itpOperacao)
{
    return itpOperacao != 4 && iStatus < 6 && iOrig_Registro == 2 && icodEvento != 1060;
}

bool fPodeAlterarReciboEvento(int iStatus, int iOrig_Registro, int icodEvento, int itpOperacao)
{
    return iStatus < 6 && (itpOperacao == 4 || fPodeRetificarEvento(iStatus, iOrig_Registro, icodEvento, itpOperacao));
}

bool fColunaEventoAlteravel(const QString& sColuna)
{
    for (const char* c : {"Status", "Situacao", "indRetif", "nrReciboRetif"}) {
        if (sColuna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool fS1060ImpedeExclusao(bool bComEvento, int iS1060, int iOperacao, int iStatus)
{
    if (!bComEvento && iS1060 == 2)
        return true;
    if (bComEvento && iStatus == 5 && iOperacao != 3)
        return true;
    if (iS1060 == 3 && iOperacao == 2 && iStatus == 0)
        return true;
    return iS1060 == 2 && iStatus == 0;
}

} // namespace vemo
