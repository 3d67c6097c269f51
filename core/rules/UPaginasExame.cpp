#include "UPaginasExame.h"

namespace vemo {

QString fPastaResultadoExame(int iID_Cliente)
{
    return QStringLiteral("Documentos\\ID_CLI%1\\Atendimentos\\Resultado_De_Exame").arg(iID_Cliente);
}

QString fArquivoPagina(int iID_Atendimento, int iID_Exame, int iPagina, const QString& sExtensao)
{
    return QStringLiteral("%1_%2_Pag%3.%4").arg(iID_Atendimento).arg(iID_Exame).arg(iPagina).arg(sExtensao);
}

} // namespace vemo
