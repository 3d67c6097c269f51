/*
 * Turns plain values into the certificate's texts, without datasets or shared state, so each
 * function depends on its arguments alone. The exam row functions are a chain of early returns
 * whose order decides which text wins. fTextoRiscosASO and fRiscosNegritoASO must agree on the
 * layout, since the second finds the risk names by the "\r" and ": " that the first writes.
 */
#include "UASORegras.h"

namespace vemo::packs {

QString fTituloASO(int iVariante, int iTipoExame)
{
    if (iVariante == 1)
        return QStringLiteral("ATESTADO DE SAÚDE OCUPACIONAL (ASO) - PERIÓDICO");
    if (iTipoExame == 7)
        return QStringLiteral("ATESTADO DE SAÚDE");
    // Indexed by kind - 2, so the order must follow kinds 2 to 6. Another kind, except 7, leaves
    // the title without a suffix.
    static const char* const tipos[] = {" - ADMISSIONAL", " - PERIÓDICO", " - RETORNO AO TRABALHO",
                                        " - MUDANÇA DE FUNÇÃO", " - DEMISSIONAL"};
    QString s = QStringLiteral("ATESTADO DE SAÚDE OCUPACIONAL (ASO) ");
    if (iTipoExame >= 2 && iTipoExame <= 6)
        s += QString::fromUtf8(tipos[iTipoExame - 2]);
    return s;
}

QString fProcedimentoExameASO(const QString& sCodigo, const QString& sNome, int iBrancos)
{
    // A code made only of blanks counts as no code.
    if (sCodigo.trimmed().isEmpty())
        return QString(iBrancos, QLatin1Char(' ')) + sNome;
    return QStringLiteral("(") + sCodigo.trimmed() + QStringLiteral(")    ") + sNome;
}

QString fDataExameASO(int iResultado, const QDate& dExame, bool bCertificadoDatado, bool bSemResultado)
{
    // Comes first, so a requested exam reads "Solicitado" even if it has a date.
    if (iResultado == 1)
        return QStringLiteral("Solicitado");
    if (!dExame.isValid() && !bCertificadoDatado)
        return QStringLiteral("___/___/____");
    if (!dExame.isValid() && !bSemResultado)
        return QStringLiteral("Não Realizado");
    return dExame.isValid() ? dExame.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString fValidadeExameASO(std::optional<int> iValidade, int iResultado, int iTipoExame, int iID_Exame)
{
    // Leaves only values of 1 or more, so "below 2" further down means exactly 1.
    if (!iValidade || *iValidade <= 0 || iResultado == 1)
        return {};
    if (iTipoExame == 6)
        return iID_Exame == 6 ? QString::number(*iValidade) + QStringLiteral(" dias") : QStringLiteral("-");
    return QString::number(*iValidade) + (*iValidade < 2 ? QStringLiteral(" mês") : QStringLiteral(" meses"));
}

QString fTextoRiscosASO(const QList<RiscoAgenteASO>& Riscos)
{
    QStringList linhas;
    QString risco;
    for (const RiscoAgenteASO& r : Riscos) {
        // The first test opens a line even when the first risk name is empty; without it last()
        // would run on an empty list. Físico/Ruído, Físico/Calor, Químico/Poeira give "Físico:
        // Ruído, Calor", then "Químico: Poeira". A risk that returns after another one opens a new
        // line, so callers should pass rows grouped by risk.
        if (linhas.isEmpty() || r.Risco != risco) {
            risco = r.Risco;
            linhas << r.Risco.trimmed() + QStringLiteral(": ") + r.Agente.trimmed();
        } else {
            linhas.last() += QStringLiteral(", ") + r.Agente.trimmed();
        }
    }
    return linhas.join(QLatin1Char('\r'));
}

QStringList fRiscosNegritoASO(const QString& sTexto)
{
    QStringList negritos{QStringLiteral("Físico:"),     QStringLiteral("Químico:"),   QStringLiteral("Biológico:"),
                         QStringLiteral("Ergonômico:"), QStringLiteral("Acidentes:"), QStringLiteral("Sem Riscos:")};
    for (const QString& linha : sTexto.split(QLatin1Char('\r'))) {
        // Takes the name up to and including the colon: in "Outros: Poeira" fim is 6 and "Outros:"
        // is added once. Lines without ": ", or starting with it, add nothing.
        const qsizetype fim = linha.indexOf(QStringLiteral(": "));
        if (fim > 0 && !negritos.contains(linha.left(fim + 1)))
            negritos.append(linha.left(fim + 1));
    }
    return negritos;
}

QString fCRMMedicoASO(const QString& sCRM, const QString& sUFCRM, const QString& sRQE, const QString& sUFRQE,
                      bool bRQE)
{
    QString s = QStringLiteral("CRM: ") + sCRM + QStringLiteral("/") + sUFCRM;
    // The registry's state is printed only together with a registry number.
    if (bRQE && !sRQE.trimmed().isEmpty())
        s += QStringLiteral(" - RQE: ") + sRQE.trimmed() + QStringLiteral("/") + sUFRQE;
    return s;
}

QString fTextoReciboASO()
{
    return QStringLiteral("Declaro ter recebido 2ª via e\nautorizo a divulgação dos dados e\nresultados para empresa "
                          "contratante.");
}

} // namespace vemo::packs
