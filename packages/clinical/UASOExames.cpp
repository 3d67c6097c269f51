#include "UASOExames.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

namespace vemo::packs {

int fLinhasExameASO(const QString& sNome)
{
    return sNome.size() > 46 ? 2 : 1;
}

ExamesVariantesASO::ExamesVariantesASO(ClientDataSet* CdsExamesConvoc) : m_cds(CdsExamesConvoc) {}

QList<LinhaExameASO> ExamesVariantesASO::fConvocacao(int, int, int, const QDate&, const QDate&, const QString&)
{
    throw Exception(QStringLiteral("As linhas de exame da convocação ainda não estão disponíveis."));
}

QList<LinhaExameASO> ExamesVariantesASO::fAgendamento(ClientDataSet*, const QString&)
{
    throw Exception(QStringLiteral("As linhas de exame do agendamento ainda não estão disponíveis."));
}

void ExamesVariantesASO::Limpa() {}

} // namespace vemo::packs
