/*
 * Gives a new agent its starting code, fills an exam record with defaults and checks a vaccine's
 * dose intervals. The dose check asks fDoseEditavel which intervals count and compares them
 * through fDiasIntervalo, so a change to either one changes which schemes are refused.
 */
#include "URegrasRiscos.h"

#include "platform/data/ClientDataSet.h"


namespace vemo {

QString fCodFatRisAgente(const QString& sCodGrupo)
{
    static const QStringList grupos = {
        QStringLiteral("0101000"), QStringLiteral("0201000"), QStringLiteral("0301000"), QStringLiteral("0401000"),
        QStringLiteral("0402000"), QStringLiteral("0403000"), QStringLiteral("0404000"), QStringLiteral("0501000"),
        QStringLiteral("0601000"), QStringLiteral("0701000"), QStringLiteral("0801000"),
    };
    const QString codigo = sCodGrupo.trimmed();
    if (codigo == QLatin1String("0901000"))
        return QStringLiteral("0901001");
    // The first four characters are kept, so "0402000" becomes "0402999".
    if (grupos.contains(codigo))
        return codigo.left(4) + QStringLiteral("999");
    return {};
}

// Only sets the fields; putting the record in a state that accepts them and posting it are left to
// the caller.
void pPadroesExameAgente(ClientDataSet* Cds)
{
    const struct {
        const char* campo;
        int valor;
    } padroes[] = {
        {"Admissional", 0},     {"Periodico", 0},          {"MudFuncao", 0},         {"RetTrabalho", 0},
        {"Demissional", 0},     {"Tipo_Convocacao", 3},    {"LimIdade1", 45},        {"Tipo_LimIdade1", 1},
        {"RepIdade1", 18},      {"LimIdade2", 18},         {"RepLimInfIdade2", 12},  {"RepLimSupIdade2", 12},
        {"LimInfIdade3", 18},   {"RepLimInfIdade3", 12},   {"RepLimInterIdade3", 12}, {"LimSupIdade3", 45},
        {"RepLimSupIdade3", 12}, {"RepAposAdmissao", 0},   {"LimTempExposicao", 0},  {"RepTempExposicao", 0},
        {"Exigencia", 0},       {"Status", 0},
    };
    for (const auto& p : padroes)
        Cds->FieldByName(QString::fromLatin1(p.campo))->SetAsInteger(p.valor);
}

// A unit other than 1 or 2 counts as days. Twelve months make 360 days and one year 365, so the
// two are not equal when doses are compared.
int fDiasIntervalo(int iValor, int iUnidade)
{
    switch (iUnidade) {
    case 1:
        return iValor * 30;
    case 2:
        return iValor * 365;
    default:
        return iValor;
    }
}

bool fDoseEditavel(int iAplicacao, int iNroDoses, int iDose)
{
    if (iAplicacao != kDoseMultipla)
        return false;
    if (iDose == 2)
        return true;
    // Needs exactly 5 doses, while the 3rd and 4th accept their own number or more.
    if (iDose == 5)
        return iNroDoses == 5;
    return iNroDoses >= iDose;
}

QString fRecusaDoses(const DosesVacina& d)
{
    if (!fDoseEditavel(d.aplicacao, d.nroDoses, 2))
        return {};
    // Zero or less means not filled, whatever the unit.
    if (d.intervalo[0] <= 0)
        return QStringLiteral("Preencha a 2ª dose da vacina.");
    for (int dose = 3; dose <= 5; ++dose) {
        // Once one dose is not typed the later ones are not either, so values left in their fields
        // are ignored.
        if (!fDoseEditavel(d.aplicacao, d.nroDoses, dose))
            break;
        // The arrays start at the 2nd dose, so dose n sits at n - 2 and the one before it at n -
        // 3. For dose 3, a 2nd dose at 2 months (60 days) and a 3rd at 60 days are refused,
        // because equal intervals fail too.
        const int anterior = fDiasIntervalo(d.intervalo[dose - 3], d.unidade[dose - 3]);
        const int atual = fDiasIntervalo(d.intervalo[dose - 2], d.unidade[dose - 2]);
        if (anterior >= atual)
            return QStringLiteral("Preencha corretamente a %1ª dose da vacina.").arg(dose);
    }
    return {};
}

} // namespace vemo
