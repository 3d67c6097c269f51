#include "Audiometria.h"

#include "ComandosAtendimento.h"
#include "DetalhesAtendimento.h"

#include "server/core/Registry.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMEX_Avaliacao");
constexpr int kRecursoAudiometria = 6;

QString linhaDoExame(const char* tabela, const char* ordem = nullptr)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_Atendimento = :ID_Atendimento AND ID_Exame = :ID_Exame")
                      .arg(QString::fromLatin1(tabela));
    if (ordem)
        sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(ordem);
    return sql;
}

} // namespace

void registerAudiometria(Registry& registry)
{
    const QStringList exame = {QStringLiteral("ID_Atendimento"), QStringLiteral("ID_Exame")};
    const QStringList pergunta = {QStringLiteral("ID_PergGrupo"), QStringLiteral("ID_Pergunta")};
    const auto provedor = [&](const char* nome, const char* tabela, const QString& statement, const QStringList& chaves) {
        return listaComRecurso(nome, tabela, statement, chaves, kRecursoAudiometria, {}, opAlterar);
    };

    ProviderDef audio = provedor("DspAtend_Audio", "Atend_Audio", linhaDoExame("Atend_Audio"), exame);
    audio.readOnlyFields = {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};
    audio.afterApply = pExecComandoAudiometria;
    registry.addProvider(kClasse, audio);
    registry.addProvider(kClasse, provedor("DspAtend_AudioAd", "Atend_AudioAd", linhaDoExame("Atend_AudioAd"), exame));
    ProviderDef anamnese = provedor("DpsAtend_AudioAnam", "Atend_AudioAnam",
                                    questionario("Atend_AudioAnam", "ID_Atendimento", "ID_Exame"), exame + pergunta);
    anamnese.readOnlyFields = kTextosQuestionario;
    registry.addProvider(kClasse, anamnese);
    registry.addProvider(kClasse, provedor("DspAtend_AudioObs", "Atend_AudioObs",
                                           linhaDoExame("Atend_AudioObs", "ID_PergGrupo, ID_Pergunta"), exame + pergunta));
}

} // namespace vemo::server
