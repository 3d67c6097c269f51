#include "UPeriodicidadeExames.h"

namespace vemo {

namespace {

// A comparison of SQL: an empty side makes it false.
bool fMenor(std::optional<int> a, std::optional<int> b) { return a && b && *a < *b; }
bool fMenorIgual(std::optional<int> a, std::optional<int> b) { return a && b && *a <= *b; }
bool fIgual(std::optional<int> a, int b) { return a && *a == b; }

} // namespace

std::optional<int> fIdadeCompleta(const QDate& dtNascimento, const QDate& dtAte)
{
    if (!dtNascimento.isValid() || !dtAte.isValid())
        return std::nullopt;
    int anos = dtAte.year() - dtNascimento.year();
    if (dtAte.month() < dtNascimento.month()
        || (dtAte.month() == dtNascimento.month() && dtAte.day() < dtNascimento.day()))
        --anos;
    return anos;
}

QString fSQLIdadeCompleta(const QString& sNascimento, const QString& sAte)
{
    // age() counts whole months by the calendar, so its years are the
    // completed years of fIdadeCompleta.
    return QStringLiteral("CAST(date_part('year', age(%2, %1)) AS integer)").arg(sNascimento, sAte);
}

bool fConvocaPelaIdade(const RegraConvocacao& R, std::optional<int> iIdade)
{
    if (R.iTipo != 1)
        return true;
    return (fIgual(R.Tipo_LimIdade1, 0) && fMenor(iIdade, R.LimIdade1))
        || (fIgual(R.Tipo_LimIdade1, 1) && fMenorIgual(R.LimIdade1, iIdade));
}

std::optional<int> fPeriodicidadeExame(const RegraConvocacao& R, std::optional<int> iIdade,
                                       std::optional<int> iValidadeAT, int iTipoAtendimentoAT)
{
    std::optional<int> rep;
    if (iTipoAtendimentoAT == 2 && R.RepAposAdmissao && *R.RepAposAdmissao > 0) {
        rep = R.RepAposAdmissao;
    } else if (R.iTipo == 3) {
        if (fMenor(iIdade, R.LimInfIdade3))
            rep = R.RepLimInfIdade3;
        else if (fMenorIgual(R.LimInfIdade3, iIdade) && fMenorIgual(iIdade, R.LimSupIdade3))
            rep = R.RepLimInterIdade3;
        else
            rep = R.RepLimSupIdade3;
    } else if (R.iTipo == 2) {
        rep = fMenorIgual(iIdade, R.LimIdade2) ? R.RepLimInfIdade2 : R.RepLimSupIdade2;
    } else {
        rep = R.RepIdade1;
    }
    if (iValidadeAT && *iValidadeAT > 0 && fMenor(iValidadeAT, rep))
        return iValidadeAT;
    return rep;
}

QDate fProximoExame(const QDate& dtUltimo, std::optional<int> iValidadeAT, std::optional<int> iPeriodicidade,
                    const QDate& dtHoje)
{
    if (!dtUltimo.isValid())
        return dtHoje;
    const std::optional<int> meses = (iValidadeAT && *iValidadeAT > 0) ? iValidadeAT : iPeriodicidade;
    return meses ? dtUltimo.addMonths(*meses) : QDate();
}

int fFamiliaExame(int iExame) { return iExame < 6 ? 1 : iExame; }

bool fContaComoUltimoExame(int iTipoExame, int iResultado, bool bSemRetorno)
{
    return iResultado > 1 && iTipoExame < 6 && !(bSemRetorno && iTipoExame == 4);
}

bool fExameNoAtendimento(int iTipoExame, const ExameDoAtendimento& Exame, std::optional<int> iIdade,
                         const std::optional<UltimoExame>& Ultimo, int iValExCompl, const QDate& dtHoje,
                         bool bDemissaoNaValidade)
{
    if (iTipoExame == 6 && bDemissaoNaValidade)
        return Exame.bObrigDem;
    if (!Exame.Regra)
        return true;
    const RegraConvocacao& R = *Exame.Regra;
    if (R.iTipo == 0)
        return !Ultimo;
    if (iTipoExame != 3)
        return true;
    if (!fConvocaPelaIdade(R, iIdade))
        return false;
    if (!Ultimo)
        return true;
    const QDate proximo = fProximoExame(Ultimo->dtExame, Ultimo->iValidade,
                                        fPeriodicidadeExame(R, iIdade, Ultimo->iValidade, Ultimo->iTipoAtendimento),
                                        dtHoje);
    // Without a repetition nothing tells when it falls due: it is done.
    if (!proximo.isValid())
        return true;
    return proximo.addDays(-qMax(iValExCompl, 0)) <= dtHoje;
}

int fDiasValidadeDemissao(std::optional<int> iTipo, std::optional<int> iDias, std::optional<int> iDiasGrauRisco)
{
    std::optional<int> dias;
    if (fIgual(iTipo, 1))
        dias = iDiasGrauRisco;
    else if (fIgual(iTipo, 2))
        dias = iDias;
    return dias && *dias > 0 ? *dias : 0;
}

bool fDemissaoNaValidade(const std::optional<UltimoExame>& UltimoClinico, const ValidadeDemissao& V,
                         const QDate& dtHoje)
{
    if (!UltimoClinico || !UltimoClinico->dtExame.isValid())
        return false;
    const int tipo = UltimoClinico->iTipoAtendimento;
    int dias = 0;
    if (tipo == 2)
        dias = fDiasValidadeDemissao(V.Tipo_ValAdmDem, V.Val_AdmDem, V.GrauRisco_AdmDem);
    else if (tipo >= 3 && tipo <= 5)
        dias = fDiasValidadeDemissao(V.Tipo_ValPerDem, V.Val_PerDem, V.GrauRisco_PerDem);
    return dias > 0 && UltimoClinico->dtExame.daysTo(dtHoje) <= dias;
}

QString fSQLViradoPorAdendo(const QString& a, const QString& sVigente)
{
    return QStringLiteral("(%1.Opc_Adendo = 1 AND EXISTS (SELECT 1 FROM Cli_MRAdendos XA WHERE XA.ID_MapRisco ="
                          " %1.ID_MapRisco AND XA.ID_Adendo = %1.ID_AdendoSeq AND %2))")
        .arg(a, sVigente);
}

QString fSQLExameEmVigencia(const QString& a)
{
    const QString virado = fSQLViradoPorAdendo(a, QStringLiteral("XA.Status <> 0 AND XA.Status_PCMSO = 2"));
    return QStringLiteral("((%1.Status = 0 AND NOT %2) OR (%1.Status = 1 AND %2))").arg(a, virado);
}

} // namespace vemo
