/*
 * Decides whether a certificate may be printed or released and returns the refusal text, or an
 * empty string when nothing blocks it. The decision itself runs no query: the open slip comes in
 * through a callback, and fSQLGuiaAberta gives the statement for finding it.
 */
#include "UAtendASORegras.h"

namespace vemo::clinic {

QString fRecusaASO(bool bLiberar, int iASO_ExSemRes, int iASO_ExAlt, const ExamesASO& Exames,
                   const std::function<QString()>& fGuiaAberta)
{
    // Printing needs "Imprime Somente" or more, releasing "Libera e Imprime".
    const int minimo = bLiberar ? 2 : 1;
    const QString acao = bLiberar ? QStringLiteral("liberação") : QStringLiteral("impressão");
    // With a setting of 1, a print passes because 1 < 1 is false, while a release is refused
    // because 1 < 2.
    if (iASO_ExSemRes < minimo && Exames.semResultado)
        return QStringLiteral("O Vemo® está configurado para não permitir a %1 de Atestados sem o resultado dos"
                              " procedimentos.")
            .arg(acao);
    // An empty callback skips this check, since calling one would throw.
    if (bLiberar && iASO_ExSemRes < minimo && fGuiaAberta) {
        const QString guia = fGuiaAberta();
        if (!guia.isEmpty())
            return QStringLiteral("O vemo está configurado para não permitir a liberação de Atestados com a Guia de"
                                  " Encaminhamento em aberto, sem informar o atendimento que. Guia de"
                                  " Encaminhamento nº: ")
                + guia;
    }
    if (iASO_ExAlt < minimo && Exames.alterado)
        return QStringLiteral("O Vemo® está configurado para não permitir a %1 de Atestados com resultado de"
                              " procedimento alterado.")
            .arg(acao);
    return QString();
}

QString fSQLGuiaAberta()
{
    // Several open slips yield the lowest ID_GuiaEnc, so the message names the same one each time.
    return QStringLiteral("SELECT ID_GuiaEnc FROM Guia_Enc WHERE ID_Cliente = :ID_Cliente"
                          " AND ID_Funcionario = :ID_Funcionario AND Status = 0 ORDER BY ID_GuiaEnc LIMIT 1");
}

} // namespace vemo::clinic
