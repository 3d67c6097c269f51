#include "URegrasRiscos.h"

#include "platform/data/ClientDataSet.h"

#include <array>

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
    if (grupos.contains(codigo))
        return codigo.left(4) + QStringLiteral("999");
    return {};
}

namespace {

struct CorPadrao {
    const char* nome;
    TColor valor;
};

// The standard colours by name, values as 0x00BBGGRR.
constexpr std::array<CorPadrao, 20> kCores = {{
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

} // namespace

QString fCorParaTexto(TColor cor)
{
    for (const CorPadrao& c : kCores) {
        if (c.valor == cor)
            return QString::fromLatin1(c.nome);
    }
    return QStringLiteral("$%1").arg(cor, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> fTextoParaCor(const QString& sTexto)
{
    const QString texto = sTexto.trimmed();
    for (const CorPadrao& c : kCores) {
        if (texto.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return c.valor;
    }
    bool ok = false;
    qulonglong valor = 0;
    if (texto.startsWith(u'$')) {
        const QString digitos = texto.mid(1);
        if (digitos.isEmpty() || digitos.size() > 8)
            return std::nullopt;
        valor = digitos.toULongLong(&ok, 16);
    } else {
        valor = texto.toULongLong(&ok, 10);
    }
    if (!ok || valor > 0xFFFFFFFFull)
        return std::nullopt;
    return TColor(valor);
}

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
    if (iDose == 5)
        return iNroDoses == 5;
    return iNroDoses >= iDose;
}

QString fRecusaDoses(const DosesVacina& d)
{
    if (!fDoseEditavel(d.aplicacao, d.nroDoses, 2))
        return {};
    if (d.intervalo[0] <= 0)
        return QStringLiteral("Preencha a 2ª dose da vacina.");
    for (int dose = 3; dose <= 5; ++dose) {
        if (!fDoseEditavel(d.aplicacao, d.nroDoses, dose))
            break;
        const int anterior = fDiasIntervalo(d.intervalo[dose - 3], d.unidade[dose - 3]);
        const int atual = fDiasIntervalo(d.intervalo[dose - 2], d.unidade[dose - 2]);
        if (anterior >= atual)
            return QStringLiteral("Preencha corretamente a %1ª dose da vacina.").arg(dose);
    }
    return {};
}

} // namespace vemo
