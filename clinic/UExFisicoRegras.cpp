/*
 * Turns physical examination readings into class numbers, and those numbers into the texts and
 * colours shown for them. fClassePA and fClasseIMC choose the class; the item lists, the colour
 * tables and the explanation are then looked up by that number, so a change to the numbering has
 * to reach them together. Class 0 stands for no classification and has an invalid colour. No
 * result depends on an earlier call.
 */
#include "UExFisicoRegras.h"

#include "core/rules/UValores.h"

#include <algorithm>
#include <array>

namespace vemo::clinic {

namespace {

// The colours as the system's settings write them: $BBGGRR.
QColor bgr(unsigned int iValor)
{
    // Red is the lowest byte, the reverse of the usual RRGGBB: 0xF0B000 gives red 0, green 176,
    // blue 240.
    return QColor(int(iValor & 0xFF), int((iValor >> 8) & 0xFF), int((iValor >> 16) & 0xFF));
}

// The band of one value alone (2 optimal ... 7 stage 3): the first band
// whose upper limit the value stays below.
int faixa(int iValor, const std::array<int, 5>& limites)
{
    // Counts the limits reached, so a value equal to a limit is already in the next band: on the
    // systolic limits 139 gives 2 + 2 = 4 and 140 gives 2 + 3 = 5.
    return 2 + int(std::count_if(limites.begin(), limites.end(), [iValor](int l) { return iValor >= l; }));
}

} // namespace

int fClassePA(int s, int d)
{
    // The systolic value decides alone here, ahead of the bands: 85/100 is class 1 although its
    // diastolic value is high.
    if (s < 90)
        return 1;
    if (s < 120 && d < 80)
        return 2;
    if (s < 130 && d < 85)
        return 3;
    if (s >= 130 && s <= 139 && d >= 85 && d <= 89)
        return 4;
    if (s >= 140 && s <= 159 && d >= 90 && d <= 99)
        return 5;
    if (s >= 160 && s <= 179 && d >= 100 && d <= 109)
        return 6;
    if (s >= 180 && d >= 110)
        return 7;
    // Has to stay before the fallback: 150/80 is 8 here, while the higher band would make it 5.
    if (s >= 140 && d < 90)
        return 8;
    // The two values in different bands: the higher band is the class.
    return std::max(faixa(s, {120, 130, 140, 160, 180}), faixa(d, {80, 85, 90, 100, 110}));
}

QStringList fItensClassePA()
{
    return {QStringLiteral("Sem Classificação"),           QStringLiteral("Pressão Baixa Hipotensão"),
            QStringLiteral("Pressão Ótima"),               QStringLiteral("Pressão Normal"),
            QStringLiteral("Pressão Limítrofe"),           QStringLiteral("Hipertensão Estagio 1"),
            QStringLiteral("Hipertensão Estagio 2"),       QStringLiteral("Hipertensão Estagio 3"),
            QStringLiteral("Hipertensão Sistólica Isolada")};
}

QColor fCorClassePA(int iClasse)
{
    static const unsigned int cores[] = {0, 0xF0B000, 0x50B000, 0x50B000, 0x00C0FF,
                                         0x7979FF, 0x0000FF, 0x000086, 0x0DE1F2};
    // Keeps the index inside the nine entries; entry 0 is a filler that lets the class number
    // index the table directly.
    if (iClasse <= 0 || iClasse > 8)
        return QColor();
    return bgr(cores[iClasse]);
}

double fIMC(double dPeso, double dAltura)
{
    // Rounding can carry an index over a class limit: 24.996 becomes 25.00, which fClasseIMC puts
    // in class 3 instead of 2.
    return fArredondar(fCalculaIMC(dPeso, dAltura), 2);
}

int fClasseIMC(double dIMC)
{
    // Written as a negation so that a NaN, for which no comparison holds, also ends in class 0.
    if (!(dIMC > 0))
        return 0;
    if (dIMC < 18.5)
        return 1;
    if (dIMC < 25)
        return 2;
    if (dIMC < 30)
        return 3;
    if (dIMC < 35)
        return 4;
    if (dIMC < 40)
        return 5;
    return 6;
}

QStringList fItensClasseIMC()
{
    return {QStringLiteral("Sem Classificação"),  QStringLiteral("Peso Abaixo do Normal"),
            QStringLiteral("Normal"),             QStringLiteral("Pré-Obesidade"),
            QStringLiteral("Obesidade Classe I"), QStringLiteral("Obesidade Classe II"),
            QStringLiteral("Obesidade Classe III")};
}

QColor fCorClasseIMC(int iClasse)
{
    static const unsigned int cores[] = {0, 0x5BADFF, 0x50B000, 0xA8A8FF, 0x6262FF, 0x5353FF, 0x0000FF};
    if (iClasse <= 0 || iClasse > 6)
        return QColor();
    return bgr(cores[iClasse]);
}

QString fExplicacaoIMC(int iClasse)
{
    switch (iClasse) {
    case 1:
        return QStringLiteral("Peso baixo para a altura. Maior probabilidade de anorexia.");
    case 2:
        return QStringLiteral("Maior probabilidade de ser um indivíduo saudável.");
    case 3:
        return QStringLiteral("Alguma probabilidade de problemas de saúde. Predisposição a tornar-se obeso.");
    case 4:
        return QStringLiteral("Risco Moderado de diabetes tipo II, hipertensão, colesterol, cardiopatia.");
    case 5:
        return QStringLiteral("Risco Grave. Aumenta o risco das doenças associadas. O risco de mortalidade aumenta 50%.");
    case 6:
        return QStringLiteral("Obesidade Clase III ou Obesidade Mórbida - Risco Muito Grave. O risco de doenças"
                              " associadas assim como a mortalidade aumenta 90%.");
    default:
        return QString();
    }
}

QStringList fItensBiotipo()
{
    // The position is what gets stored, so new items belong at the end; reordering would change
    // the meaning of saved records.
    return {QStringLiteral("Misto"), QStringLiteral("Endomorfo (gordo)"), QStringLiteral("Mesomorfo (atlético)"),
            QStringLiteral("Ectomorfo (magro)")};
}

QStringList fItensClasseDCV()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("Baixo"), QStringLiteral("Médio"), QStringLiteral("Alto"),
            QStringLiteral("Iminente")};
}

QStringList fItensFreqBebAlcoolica()
{
    return {QStringLiteral("Nenhuma"), QStringLiteral("Moderada"), QStringLiteral("Exagerada")};
}

} // namespace vemo::clinic
