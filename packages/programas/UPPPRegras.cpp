/*
 * Turns values already read from the database and a semicolon-separated parameter string into the
 * texts and frame heights a PPP form prints. fParametrosPPP parses and checks the string, and
 * fFinalExposicaoPPP takes from it the one date that the risk and check-list periods share. Both
 * of those end in fPeriodoPPP but rank the dates differently. The other functions are independent,
 * hold no state between calls and can be called in any order. In the flags read here 0 means yes,
 * so null is tested apart from 0 throughout.
 */
#include "UPPPRegras.h"

#include "core/UFuncoesForm.h"
#include "packages/support/UQR_Documento.h"

#include <cmath>

namespace vemo::packs {

namespace {

// Carries its own " a ", so fPeriodoPPP appends it straight after the start date.
const QString kSemFinal = QStringLiteral(" a __/__/___");

QString fData(const QDate& d)
{
    // An invalid date gives an empty text here, not an error.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool fVazio(const QVariant& v)
{
    // Zero is not empty: a stored 0 still counts as a present value.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A level as the form prints a stored number: decimal comma, no trailing zeros.
QString fNivel(const QVariant& v)
{
    // The four fixed decimals guarantee a point in the text, so stripping zeros stops there: 80
    // goes "80.0000", "80.", "80" and does not shrink to "8". 2.5 becomes "2,5".
    QString s = QString::number(v.toDouble(), 'f', 4);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s.replace(u'.', u',');
}

} // namespace

std::optional<ParametrosPPP> fParametrosPPP(const QString& sHint)
{
    const std::optional<QList<qint64>> ids = fParametrosInteiros(sHint, 4);
    // ids must be tested before it is indexed; the source check also makes the narrowing to int
    // below lossless.
    if (!ids || ((*ids)[3] != 0 && (*ids)[3] != 1))
        return std::nullopt;
    ParametrosPPP p;
    p.cliente = (*ids)[0];
    p.funcionario = (*ids)[1];
    p.admissao = (*ids)[2];
    p.fonteAtividade = int((*ids)[3]);
    // The fifth value, after the four ids.
    int posicao = 1;
    // Each read overwrites valor, so after five reads only the fifth value is left; the first four
    // were already taken as numbers above.
    QString valor;
    for (int i = 0; i < 5; ++i)
        pLerSQL_Where(posicao, valor, sHint);
    p.finalExposicao = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return p;
}

QDate fFinalExposicaoPPP(const QString& sHint)
{
    const std::optional<ParametrosPPP> p = fParametrosPPP(sHint);
    // The caller cannot tell a rejected parameter string from one without a date: both give an
    // invalid QDate.
    return p ? p->finalExposicao : QDate();
}

QString fPeriodoPPP(const QDate& dInicio, const QDate& dFinal)
{
    // Only the end is tested for validity. A start of 01/02/2020 with no end gives "01/02/2020 a
    // __/__/___".
    return fData(dInicio) + (dFinal.isValid() ? QStringLiteral(" a ") + fData(dFinal) : kSemFinal);
}

QString fPeriodoRiscoPPP(const QDate& dInicio, const QDate& dFinal, const QDate& dFinalExposicao)
{
    // The risk's own end wins, the reverse of fPeriodoCheckListPPP. With an end of 10/03/2019 and
    // a final exposure of 31/12/2020, this prints 10/03/2019 and the check-list prints 31/12/2020.
    return fPeriodoPPP(dInicio, dFinal.isValid() ? dFinal : dFinalExposicao);
}

QString fPeriodoCheckListPPP(const QDate& dInicio, const QDate& dFinal, const QDate& dFinalExposicao)
{
    return QStringLiteral("15.9  ") + fPeriodoPPP(dInicio, dFinalExposicao.isValid() ? dFinalExposicao : dFinal);
}

QString fTipoRiscoPPP(const QString& sCodFatRis)
{
    static const QList<std::pair<const char*, const char*>> tipos = {
        {"01.01.000", "F"},  {"02.01.000", "Q"},  {"03.01.000", "B"},   {"04.01.000", "EB"}, {"04.02.000", "EME"},
        {"04.03.000", "EO"}, {"04.04.000", "EA"}, {"04.05.000", "EPC"}, {"05.01.000", "MA"}, {"06.01.000", "P"},
        {"07.01.000", "AFR"}, {"08.01.000", "OFR"}, {"09.01.000", "AR"},
        // The groups the risk catalogue ships keep the eSocial code (its
        // digits without points: 01 chemical, 02 physical, 03 biological).
        {"0201000", "F"},    {"0101000", "Q"},    {"0301000", "B"},
    };
    // The match is exact apart from outer spaces. The points must stay in the comparison, because
    // the two code families disagree without them: "01.01.000" is F while "0101000" is Q.
    for (const auto& [codigo, letras] : tipos)
        if (sCodFatRis.trimmed() == QLatin1String(codigo))
            return QLatin1String(letras);
    return {};
}

QString fIntensidadePPP(const QVariant& nivel1, const QVariant& nivel2, const QString& sUnidade)
{
    // Leaves before the unit is added, so "NA" stands alone.
    if (fVazio(nivel1))
        return QStringLiteral("NA");
    QString s = fNivel(nivel1);
    // Rounding decides whether the second level shows: 80.4 and 80.6 round to 80 and 81 and print
    // "80,4 à 80,6", while 80.2 and 80.4 both round to 80 and print only "80,2".
    if (!fVazio(nivel2) && std::lround(nivel2.toDouble()) > std::lround(nivel1.toDouble()))
        s += QStringLiteral(" à ") + fNivel(nivel2);
    // Upper case serves the comparison only; the unit prints as stored.
    const QString unidade = sUnidade.toUpper();
    if (unidade != QLatin1String("QUALITATIVA") && unidade != QLatin1String("QUANTITATIVA"))
        s += u' ' + sUnidade;
    return s;
}

double fAlturaLinhaRiscoMm(const QString& sAgente, const QString& sTecnica)
{
    // About 45 characters a line in the agent's column, 24 in the
    // technique's; one line 3.9 mm, each further one 3.5 mm more.
    const auto linhas = [](const QString& s, int porLinha) { return int((s.size() + porLinha - 1) / porLinha); };
    // linhas rounds up, so 46 characters at 45 a line need 2. An empty text counts 0 lines and is
    // raised to 1; longer texts stop at 3. An agent of 100 characters needs 3 and a technique of
    // 30 needs 2, so the row gets 3 lines, 10.9 mm.
    const int n = qBound(1, qMax(linhas(sAgente, 45), linhas(sTecnica, 24)), 3);
    return 3.9 + 3.5 * (n - 1);
}

QString fCTPSPPP(const QString& sNumero, const QString& sSerie, const QString& sUF)
{
    QString s = sNumero;
    // Blank parts are skipped together with their separator; trimming is for the test only.
    if (!sSerie.trimmed().isEmpty())
        s += QStringLiteral(" - ") + sSerie;
    if (!sUF.trimmed().isEmpty())
        s += QStringLiteral(" - ") + sUF;
    return s;
}

QString fRevezamentoPPP(const QVariant& x, const QVariant& y)
{
    if (fVazio(x) || fVazio(y))
        return QStringLiteral("N/A");
    return x.toString() + QStringLiteral(" X ") + y.toString();
}

QString fFuncaoPPP(const QVariant& cargoChefia)
{
    // A null converts to 0, so without the null test a missing value would print "Chefia".
    return !cargoChefia.isNull() && cargoChefia.toInt() == 0 ? QStringLiteral("Chefia") : QStringLiteral("NA");
}

QString fGFIPPPP(const QVariant& gfip)
{
    // Text that is not a number also converts to 0 and gives an empty code.
    return fVazio(gfip) || gfip.toInt() == 0 ? QString() : gfip.toString();
}

QString fRegistroConselhoPPP(const ProfissionalPPP& p)
{
    const auto sim = [](const QVariant& v) { return !v.isNull() && v.toInt() == 0; };
    const auto reg = [](const char* prefixo, const QString& nro, const QString& uf) {
        return QLatin1String(prefixo) + nro + u'/' + uf;
    };
    // The order of these tests is the priority: someone with several flags at 0 gets only the
    // first registry. A null ideOCSeg takes the "CAU: " prefix.
    if (sim(p.engSeguranca))
        return reg(!p.ideOCSeg.isNull() && p.ideOCSeg.toInt() == 1 ? "CREA: " : "CAU: ", p.nroCREASeg, p.ufCREASeg);
    if (sim(p.engAmbiental))
        return reg("CREA: ", p.nroCREAAmb, p.ufCREAAmb);
    if (sim(p.tecSeguranca))
        return reg("SSST MTb: ", p.nroSSST, p.ufSSST);
    if (sim(p.medico))
        return reg("CRM: ", p.nroCRM, p.ufCRM);
    if (sim(p.enfTrabalho))
        return reg("COREN: ", p.nroCOREN, p.ufCOREN);
    return {};
}

QStringList fMarcasExamePPP(const QString& sExResultados, const QVariant& resultado, const QVariant& estavel,
                            const QVariant& ocupacional)
{
    // The positions in this list are the indexes marca uses below, so both must change together.
    QStringList marcas = {QStringLiteral("(  ) Normal"),      QStringLiteral("(  ) Alterado"),
                          QStringLiteral("(  ) Estável"),     QStringLiteral("(  ) Agravamento"),
                          QStringLiteral("(  ) Ocupacional"), QStringLiteral("(  ) Não Ocupacional")};
    // Any value other than exactly "0" returns the six marks blank, whatever the result is.
    if (sExResultados != QLatin1String("0"))
        return marcas;
    const auto marca = [&marcas](int i) { marcas[i].replace(0, 4, QStringLiteral("(X)")); };
    // Null counts as not 0, so a missing estavel marks Agravamento and a missing ocupacional marks
    // Não Ocupacional.
    const auto naoZero = [](const QVariant& v) { return v.isNull() || v.toInt() != 0; };
    // Results other than 2 and 3 leave the row blank. Result 3 with estavel 0 and ocupacional 1
    // marks Alterado, Estável and Não Ocupacional.
    if (resultado.toInt() == 2) {
        marca(0);
    } else if (resultado.toInt() == 3) {
        marca(1);
        marca(naoZero(estavel) ? 3 : 2);
        marca(naoZero(ocupacional) ? 5 : 4);
    }
    return marcas;
}

double fAlturaObservacaoPPP(const QString& sObs, double dAltura)
{
    // A text of exactly 957 characters still keeps dAltura.
    return sObs.size() > 957 ? 350 : dAltura;
}

TextoReciboPPP fTextoReciboPPP(const QString& sFuncionario, const QString& sCPF, const QString& sCliente,
                               const QString& sCNPJ)
{
    const QString titulo = QStringLiteral("PERFIL PROFISSOGRÁFICO PREVIDENCIÁRIO - PPP");
    TextoReciboPPP r;
    r.texto = QStringLiteral("Eu ") + sFuncionario.toUpper() + QStringLiteral(", portador do CPF nº. ") + sCPF
              + QStringLiteral(", conforme previsto na legislação, declaro para os fins que forem necessários que "
                               "recebi da empresa ")
              + sCliente.toUpper() + QStringLiteral(", inscrita no CNPJ sob o nº. ") + sCNPJ
              + QStringLiteral(", uma via do ") + titulo + QStringLiteral(", em função da seguinte situação: ")
              + QStringLiteral("\n\n")
              + QStringLiteral("O PPP e esse Recibo de Comprovação de Entrega ao Trabalhador, na rescisão do contrato de "
                               "trabalho ou de desfiliação da cooperativa, sindicato ou órgão gestor de mão-de-obra, "
                               "deverão ser mantidos na empresa por vinte anos.");
    // The bold words must be spelled as they appear in the text, hence the same upper case on both
    // names. Empty values are left out because they have nothing to set in bold.
    for (const QString& n : {sFuncionario.toUpper(), sCPF, sCliente.toUpper(), sCNPJ, titulo, QStringLiteral("PPP")})
        if (!n.isEmpty())
            r.negritos << n;
    return r;
}

} // namespace vemo::packs
