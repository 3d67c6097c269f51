#pragma once
// A refusal of the rights check names the box of the rights editor the user
// lacks ("Você não tem permissão para executar esta operação: falta-lhe o
// direito ..."). The suites that check who is refused, not which box, read
// such a refusal as the plain one; the suites of the refusals' words check the
// box itself.

#include "platform/data/Direitos.h"

#include <QString>

namespace vemo::test {

// What every refusal of a right begins with, named or not.
inline QString fInicioRecusaDireito()
{
    return QStringLiteral("Você não tem permissão para executar esta operação");
}

// The text with a refusal that names a right read as the plain refusal
// (fMsgSemPermissao); any other text as it is.
inline QString fSemNomeDireito(const QString& s)
{
    static const QString nomeada =
        QStringLiteral("Você não tem permissão para executar esta operação: falta-lhe o direito ");
    const qsizetype i = s.indexOf(nomeada);
    if (i < 0)
        return s;
    const QString fim = QStringLiteral(" do Controle de Acesso. Para mais informações, consulte o Supervisor Vemo® ou o"
                                       " Suporte Técnico.");
    const qsizetype f = s.indexOf(fim, i);
    if (f < 0)
        return s;
    return s.left(i) + fMsgSemPermissao() + s.mid(f + fim.size());
}

} // namespace vemo::test
