#include "UTextos.h"

namespace vemo {

namespace {

bool digitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool letraAscii(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool fCaracteresValidos(const QString& sTexto)
{
    for (QChar c : sTexto) {
        if (!letraAscii(c) && !digitoAscii(c) && c != u'-' && c != u'.' && c != u'_')
            return false;
    }
    return true;
}

bool fValidaEmail(const QString& sEmail)
{
    const qsizetype at = sEmail.indexOf(u'@');
    if (at < 0)
        return false;
    const QString nome = sEmail.left(at);
    const QString dominio = sEmail.mid(at + 1);
    if (nome.isEmpty() || dominio.size() < 5)
        return false;
    // The first '.' of the domain needs at least two characters after it.
    const qsizetype ponto = dominio.indexOf(u'.');
    if (ponto < 0 || ponto > dominio.size() - 3)
        return false;
    return fCaracteresValidos(nome) && fCaracteresValidos(dominio);
}

namespace {
// A number of its own prefix (0800, 0300), a fixed line, a mobile.
const char* const kMascaraFonePrefixo = "9999 999 9999;0; ";
const char* const kMascaraFoneFixo = "(99)9999-9999;0; ";
const char* const kMascaraFoneCelular = "(99)99999-9999;0; ";
const char* const kMascaraFoneCurto = "(99)999-9999;0; ";
} // namespace

QString fMaskTelefone(const QString& sFone)
{
    if (sFone.isEmpty())
        return {};
    if (sFone.at(0) == u'0')
        return QString::fromLatin1(kMascaraFonePrefixo);
    return QString::fromLatin1(sFone.size() < 11 ? kMascaraFoneFixo : kMascaraFoneCelular);
}

QString fMaskTelefoneDigitos(const QString& sFone)
{
    if (sFone.isEmpty())
        return {};
    if (sFone.size() >= 11)
        return QString::fromLatin1(kMascaraFoneCelular);
    return QString::fromLatin1(sFone.size() == 10 ? kMascaraFoneFixo : kMascaraFoneCurto);
}

QStringList fMascarasTelefone()
{
    return {QString::fromLatin1(kMascaraFonePrefixo), QString::fromLatin1(kMascaraFoneFixo),
            QString::fromLatin1(kMascaraFoneCelular)};
}

QString fEnderecoTexto(const QString& sTipo, const QString& sRua, const QString& sNumero,
                       const QString& sComplemento, const QString& sBairro, const QString& sMunicipio,
                       const QString& sUF, const QString& sCEP)
{
    QString s = sTipo.isEmpty() ? sRua : sTipo + QLatin1Char(' ') + sRua;
    const auto parte = [&s](const QString& valor, const QString& antes) {
        if (!valor.isEmpty())
            s += antes + valor;
    };
    parte(sNumero, QStringLiteral(", Nº "));
    parte(sComplemento, QStringLiteral(" - "));
    parte(sBairro, QStringLiteral(" - "));
    parte(sMunicipio, QStringLiteral(" - "));
    parte(sUF, QStringLiteral("/"));
    parte(sCEP, QStringLiteral(" - CEP: "));
    return s;
}

QString fContatoTexto(const QString& sFone1, const QString& sFone2, const QString& sEmail, const QString& sSite)
{
    QString s;
    if (!sFone1.isEmpty() && !sFone2.isEmpty())
        s = QStringLiteral("Tel.: ") + sFone1 + QStringLiteral(" - ") + sFone2;
    else if (!sFone1.isEmpty() || !sFone2.isEmpty())
        s = QStringLiteral("Tel.: ") + (sFone1.isEmpty() ? sFone2 : sFone1);
    if (!sEmail.isEmpty())
        s += QStringLiteral(" - E-mail: ") + sEmail;
    if (!sSite.isEmpty())
        s += QStringLiteral(" - Site: ") + sSite;
    return s;
}

void pPontoDecimal(QChar& Key)
{
    if (Key == u'\b')
        return;
    if (Key == u'.')
        Key = u',';
    else if (!digitoAscii(Key) && Key != u',')
        Key = QChar();
}

QString fRemoveAcentos(const QString& sTexto)
{
    // These letters and no others: "ñ", "è" or "ä" stay as they are.
    static const QString acentuadas = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString semAcento = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString resultado = sTexto;
    for (QChar& c : resultado) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0)
            c = semAcento.at(i);
    }
    return resultado;
}

} // namespace vemo
