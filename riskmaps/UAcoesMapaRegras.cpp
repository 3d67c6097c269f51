#include "UAcoesMapaRegras.h"

#include "UMRPPRARegras.h"

namespace vemo::riskmaps {

bool fRecusaAcoesMapa(int iModo, int iEditavel, bool bAbaSaude)
{
    switch (iModo) {
    case kModoPPRA:
    case kModoAdendoPPRA:
        return iEditavel < 2 || bAbaSaude;
    case kModoPCMSO:
    case kModoAdendoPCMSO:
        return iEditavel < 2 || !bAbaSaude;
    default:
        return iEditavel == 0;
    }
}

QString fFiltroAcoesMapa(bool bAbaSaude)
{
    return bAbaSaude ? QStringLiteral("SO = 0") : QStringLiteral("ST = 0");
}

ExclusaoAcao fExclusaoAcao(bool bAbaSaude, int iST, int iSO)
{
    const int outra = bAbaSaude ? iST : iSO;
    return outra != 0 ? ExclusaoAcao::Exclui : ExclusaoAcao::Oculta;
}

QString fCampoVista(bool bAbaSaude)
{
    return bAbaSaude ? QStringLiteral("SO") : QStringLiteral("ST");
}

QString fPerguntaExcluirAcoes(bool bAbaSaude, int iQtde, const QString& sDescricao)
{
    const QString deletar = bAbaSaude ? QString() : QStringLiteral(" ( Deletar )");
    if (iQtde > 1)
        return QStringLiteral("Deseja realmente excluir%1 os %2 registros selecionados ?").arg(deletar).arg(iQtde);
    return QStringLiteral("Deseja realmente excluir%1 este registro (%2) ?").arg(deletar, sDescricao);
}

QString fFiltroCatalogoAcoes(bool bAbaSaude)
{
    return bAbaSaude ? QStringLiteral("AcoesSaude") : QStringLiteral("AcoesSeguranca");
}

} // namespace vemo::riskmaps
