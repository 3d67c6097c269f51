/*
 * Works out where the record's questionnaire and evolution note controls go, whether the record
 * may be edited and which labels it shows. The functions keep no state. The second layout starts
 * from the first one's proximaLivre, and the editable result feeds the rule for note edits.
 */
#include "UProntuarioRegras.h"

namespace vemo::clinic {

namespace {
constexpr int kLinha = 26;        // between question rows
constexpr int kAbaixoPergunta = 28; // a later heading below the question above it
} // namespace

PosicoesQuestionario fPosicoesQuestionario(const QList<int>& grupos, int iTopoTitulo, int iTopoPergunta)
{
    PosicoesQuestionario p;
    int topo = iTopoPergunta;
    int anterior = 0;
    for (const int grupo : grupos) {
        if (grupo != anterior) {
            if (p.titulos.isEmpty() && topo == iTopoPergunta) {
                p.titulos << iTopoTitulo;
            } else {
                // With tops 16 and 40 and groups 1, 1, 2, the questions land at 40 and 66, topo is
                // 92, the second heading goes to 94 and its question to 118.
                p.titulos << topo - kLinha + kAbaixoPergunta;
                topo += kLinha;
            }
            anterior = grupo;
        }
        p.perguntas << topo;
        topo += kLinha;
    }
    p.proximaLivre = topo;
    return p;
}

PosicoesEvolucao fPosicoesEvolucao(int iProximaLivre)
{
    PosicoesEvolucao p;
    p.empregos = iProximaLivre + 10;
    p.rotulo = p.empregos + 137;
    p.memo = p.rotulo + 17;
    p.rotuloUsuario = p.rotulo + 231;
    p.usuario = p.rotulo + 227;
    return p;
}

bool fProntuarioAlteravel(bool bSomenteLeitura, int iStatusMostrado, int iAtendimentoProntuario, int iAtendimento)
{
    // Requiring a positive iAtendimento keeps two zero ids from counting as a match.
    return !bSomenteLeitura && iStatusMostrado == 0 && iAtendimento > 0 && iAtendimentoProntuario == iAtendimento;
}

bool fObsHabilitada(bool bAlteravel, int iResposta)
{
    return bAlteravel && iResposta == 0;
}

RotulosEvolucao fRotulosEvolucao(int iAtendimentoProntuario, int iAtendimento)
{
    if (iAtendimentoProntuario != iAtendimento)
        return {QStringLiteral("Evolução Médica"), QStringLiteral("Usuário que Incluiu a Evolução Médica")};
    return {QStringLiteral("Observação"), QStringLiteral("Usuário que Incluiu a Observação")};
}

} // namespace vemo::clinic
