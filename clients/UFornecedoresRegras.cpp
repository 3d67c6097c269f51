/*
 * Checks and computes for suppliers' prepaid packages and attendance hours, on plain values with
 * no dataset or screen. A refusal carries the field to focus and its message, and a
 * default-constructed one means accepted. The hour functions are a pair: one reads typed text into
 * an hhmm number, the other writes it back.
 */
#include "UFornecedoresRegras.h"

#include <QRegularExpression>

namespace vemo::clients {

RecusaPacote fConfereQuantidades(int iTotal, int iMensal, int iVigencia)
{
    if (iTotal <= 0)
        return {CampoPacote::Total, QStringLiteral("É obrigatório o preenchimento da quantidade de exames do pacote.")};
    // With a limit of 10 a month over 12 months only a total of 120 passes. A limit of 0 or less
    // skips the check.
    if (iMensal > 0 && iMensal * iVigencia != iTotal)
        return {CampoPacote::Mensal,
                QStringLiteral("A quantidade de exames que podem ser realizados por mês, multiplicada pelos meses do "
                               "pacote não pode ser diferente da quantidade total de exames.")};
    return {};
}

RecusaPacote fConferePacote(int iTotal, int iMensal, int iVigencia, const QDate& dInicio, const QDate& dFim)
{
    RecusaPacote r = fConfereQuantidades(iTotal, iMensal, iVigencia);
    if (r.campo != CampoPacote::Nenhum)
        return r;
    if (dInicio.isNull())
        return {CampoPacote::Inicio, QStringLiteral("É obrigatório o preenchimento da data Inicio da vigência do pacote.")};
    if (dFim.isNull())
        return {CampoPacote::Fim, QStringLiteral("É obrigatório o preenchimento da vigência do pacote.")};
    return {};
}

DatasPacote fDatasPacote(const QDate& dInicio, int iVigencia)
{
    if (dInicio.isNull())
        return {};
    // Both ends are inclusive: from 10 January 2024 for 12 months, 9 January 2025 and 9 February
    // 2024.
    return {dInicio.addMonths(iVigencia).addDays(-1), dInicio.addMonths(1).addDays(-1)};
}

QString fTextoVigencia(int iMeses)
{
    return QStringLiteral("%1 %2").arg(iMeses, 2, 10, QLatin1Char('0')).arg(iMeses == 1 ? QStringLiteral("Mês")
                                                                                        : QStringLiteral("Meses"));
}

QString fHoraHHMM(int iHHMM)
{
    // Zero is midnight and shows "00:00", so only negatives, such as the -1 of fHHMMDigitada,
    // count as no value.
    if (iHHMM < 0)
        return QString();
    return QStringLiteral("%1:%2").arg(iHHMM / 100, 2, 10, QLatin1Char('0')).arg(iHHMM % 100, 2, 10, QLatin1Char('0'));
}

int fHHMMDigitada(const QString& sTexto)
{
    // The last two digits are the minutes: "830" gives 8 and 30, hence 830, while "08" alone does
    // not match.
    static const QRegularExpression hora(QStringLiteral("^\\s*(\\d{1,2}):?(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = hora.match(sTexto);
    if (!m.hasMatch())
        return -1;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    if (h > 23 || min > 59)
        return -1;
    return h * 100 + min;
}

} // namespace vemo::clients
