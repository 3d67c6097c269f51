#include "UCoresRisco.h"

#include "platform/ui/Widgets.h"

#include <QFrame>
#include <QPalette>

#include <array>

namespace vemo {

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

std::optional<TColor> fCorGrupoRisco(const QString& sCorRisco, int iTipo_Risco)
{
    if (sCorRisco.trimmed().isEmpty())
        return std::nullopt;
    if (iTipo_Risco == 4)
        return kCorRiscoTipo4;
    return fTextoParaCor(sCorRisco);
}

QFrame* fMarcaCorRisco(QWidget* Pai)
{
    auto* marca = MakeNamed<QFrame>(Pai, "ShpCorRisco");
    marca->setFrameShape(QFrame::Box);
    marca->setFixedSize(22, 22);
    marca->setAutoFillBackground(true);
    return marca;
}

void pPintaCorRisco(QFrame* Marca, const QString& sCorRisco)
{
    const std::optional<TColor> cor = fCorGrupoRisco(sCorRisco, 0);
    QPalette pc = Marca->palette();
    pc.setColor(QPalette::Window, cor ? TColorToQColor(*cor) : QColor(Qt::white));
    Marca->setPalette(pc);
}

} // namespace vemo
