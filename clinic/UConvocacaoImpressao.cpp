#include "UConvocacaoImpressao.h"

#include "platform/ui/Messages.h"

namespace vemo {

void pImprimeConvocacao(const ImpressaoConvocacao&, ClientDataSet&, ClientDataSet&)
{
    MsgBoxAbort(QStringLiteral("A impressão dos formulários em branco da convocação ainda não está disponível nesta versão."));
}

} // namespace vemo
