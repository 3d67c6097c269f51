/*
 * Registers the two visual acuity providers, one for the exam's row and one for its memos, through
 * the shared listaComRecurso builder, so both follow one rights scheme.
 */
#include "AcuidadeVisual.h"

#include "DetalhesAtendimento.h"

#include "server/core/Registry.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

void registerAcuidadeVisual(Registry& registry)
{
    const QString classe = QStringLiteral("TDMEX_Avaliacao");
    constexpr int kRecursoAcuidade = 7;
    // This pair is both the key of each table and the filter of each statement, so an opened row
    // can be found again when it is applied.
    const QStringList exame = {QStringLiteral("ID_Atendimento"), QStringLiteral("ID_Exame")};
    registry.addProvider(classe, listaComRecurso("DspAtend_AcVisual", "Atend_AcVisual",
                                                 QStringLiteral("SELECT * FROM Atend_AcVisual"
                                                                " WHERE ID_Atendimento = :ID_Atendimento"
                                                                " AND ID_Exame = :ID_Exame"),
                                                 exame, kRecursoAcuidade, {}, opAcesso));
    // The empty argument before opAcesso is the place for a row rule of the provider's own;
    // neither provider here has one.
    registry.addProvider(classe, listaComRecurso("DspAtend_ACVisualAD", "Atend_ACVisualAD",
                                                 QStringLiteral("SELECT * FROM Atend_ACVisualAD"
                                                                " WHERE ID_Atendimento = :ID_Atendimento"
                                                                " AND ID_Exame = :ID_Exame"),
                                                 exame, kRecursoAcuidade, {}, opAcesso));
}

} // namespace vemo::server
