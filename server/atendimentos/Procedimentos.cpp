#include "Procedimentos.h"

#include "DetalhesAtendimento.h"

#include "server/core/Registry.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMAtendimentos");
constexpr int kRecursoProcedimentos = 4;

} // namespace

void registerProcedimentos(Registry& registry)
{
    const QStringList exame = {QStringLiteral("ID_Atendimento"), QStringLiteral("ID_Exame")};
    registry.addProvider(kClasse, listaComRecurso("DspAtend_ExamesAd", "Atend_ExamesAd",
                                                  QStringLiteral("SELECT * FROM Atend_ExamesAd"
                                                                 " WHERE ID_Atendimento = :ID_Atendimento"
                                                                 " AND ID_Exame = :ID_Exame"),
                                                  exame, kRecursoProcedimentos, {}, opAlterar));
    registry.addProvider(kClasse, listaComRecurso("DspAtend_ExamesDig", "Atend_ExamesDig",
                                                  QStringLiteral("SELECT * FROM Atend_ExamesDig"
                                                                 " WHERE ID_Atendimento = :ID_Atendimento"
                                                                 " AND ID_Exame = :ID_Exame ORDER BY Digitalizacao"),
                                                  exame + QStringList{QStringLiteral("Digitalizacao")},
                                                  kRecursoProcedimentos, {}, opAlterar));
}

} // namespace vemo::server
