#include "ResultadoExames.h"

#include "server/core/Registry.h"

#include "platform/data/Errors.h"

namespace vemo::server {

void registerResultadoExames(Registry& registry)
{
    const QString classe = QStringLiteral("TDMAtendimentos");
    const ProviderDef* exames = registry.findProvider(classe, QStringLiteral("DspAtend_Exames"));
    if (!exames)
        throw Exception(QStringLiteral("DspAtend_Exames must be registered before DspAtend_ExamesResut"));
    // The exam list's provider: its rights, its exam rule, its locks once the
    // attendance was released; only the statement and the name change.
    ProviderDef p = *exames;
    p.name = QStringLiteral("DspAtend_ExamesResut");
    p.statement = QStringLiteral("SELECT AE.*, A.ID_Empresa, A.ID_Cliente, A.ID_Funcionario, A.ID_Local, A.Atendimento,"
                                 " A.Tipo_Exame, A.Dta_IniAtend, A.Cod_Senha, A.Status AS StatusAtend, A.ID_Prestadora"
                                 " FROM Atend_Exames AE JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
                                 " WHERE AE.ID_Atendimento = :ID_Atendimento AND AE.ID_Exame = :ID_Exame");
    p.readOnlyFields << QStringLiteral("ID_Empresa") << QStringLiteral("ID_Cliente") << QStringLiteral("ID_Funcionario")
                     << QStringLiteral("ID_Local") << QStringLiteral("Atendimento") << QStringLiteral("Tipo_Exame")
                     << QStringLiteral("Dta_IniAtend") << QStringLiteral("Cod_Senha") << QStringLiteral("StatusAtend")
                     << QStringLiteral("ID_Prestadora");
    registry.addProvider(classe, p);
}

} // namespace vemo::server
