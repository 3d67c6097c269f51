/*
 * Turns texts, numbers, dates and colours into one another, builds SQL literals and conditions,
 * and reads who and where the workstation is. Most functions depend on their arguments alone; the
 * exceptions are fEnderecoResumido, which also changes a field's mask, the identity functions,
 * which ask the system, and the short fCodigoAcessoWeb, which reads the main window's captions and
 * the clock. Text that cannot be converted leaves through the raise helpers as an exception, so a
 * returned value is a finished conversion. Values bound for SQL pass through QuotedStr for texts
 * or are parsed and written anew for numbers.
 */
#include "UConversoes.h"

#include "MainWindowState.h"
#include "UFuncoes.h"
#include "UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/data/Format.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace vemo {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// Being [[noreturn]], it lets callers use the parsed value right after the failure test without an
// else branch.
[[noreturn]] void raiseConvertError(const QString& message)
{
    throw PlatformError(QStringLiteral("EConvertError"), message);
}

[[noreturn]] void raiseNotFloat(const QString& text)
{
    raiseConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

[[noreturn]] void raiseNotInteger(const QString& text)
{
    raiseConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QTime readTime(const QString& text)
{
    const std::optional<QTime> t = strToTime(text);
    if (!t)
        raiseConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return *t;
}

// A decimal text rewritten as an SQL number: sign, digits, a decimal point.
QString sqlNumber(const QString& text)
{
    // The number is rebuilt from its digit strings and never becomes a double, so long amounts
    // keep all their digits. "1.234,56" gives 1234.56, and ",5" gives 0.5 because an empty integer
    // part is written as 0.
    const std::optional<NumberText> n = splitNumberText(text);
    if (!n)
        raiseNotFloat(text);
    QString out = n->negative ? QStringLiteral("-") : QString();
    out += n->intDigits.isEmpty() ? QStringLiteral("0") : n->intDigits;
    if (!n->fracDigits.isEmpty())
        out += u'.' + n->fracDigits;
    return out;
}

// Two hexadecimal digits.
int hexPair(const QString& whole, qsizetype at)
{
    // mid returns fewer characters near the end of the text, so a short input fails the size test.
    // The characters are checked one by one because toInt alone would also accept a sign, as in
    // "+F". The error quotes the whole text, not the pair.
    const QString pair = whole.mid(at, 2);
    bool ok = pair.size() == 2;
    for (QChar c : pair)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        raiseNotInteger(whole);
    return pair.toInt(nullptr, 16);
}

QString twoDigits(qint64 n)
{
    // Two is a minimum width: 5 gives "05" and 101 stays "101", which fTempoDecorrido relies on
    // for long spans.
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

} // namespace

// --- Dates and times --------------------------------------------------------------

QString fIdadeAnoMes(bool bTexto, const QDate& dDtaIni, const QDate& dDtaFim)
{
    int y1 = dDtaFim.year(), m1 = dDtaFim.month();
    const int d1 = dDtaFim.day();
    const int y2 = dDtaIni.year(), m2 = dDtaIni.month(), d2 = dDtaIni.day();

    // The later month counts only from the earlier day of month on.
    if (d1 < d2) {
        // Stepping back from January lands in December of the year before. From 15/12/2023 to
        // 10/01/2024 this gives month 12 of 2023, hence 0 years and 0 months.
        if (m1 == 1) {
            m1 = 12;
            --y1;
        } else {
            --m1;
        }
    }
    // A year is borrowed so that the months do not go negative. From 20/05/2000 to 10/03/2024, the
    // day test has already made March into February; 2 is below 5, so it becomes month 14 of 2023,
    // giving 23 years and 9 months, or "23/09".
    if (m1 < m2) {
        --y1;
        m1 += 12;
    }
    const int anos = y1 - y2;
    const int meses = m1 - m2;

    if (!bTexto)
        return QString::number(anos) + (meses >= 10 ? QStringLiteral("/") : QStringLiteral("/0"))
               + QString::number(meses);

    QString texto;
    if (anos == 1)
        texto = QStringLiteral("1 Ano ");
    else if (anos != 0)
        texto = QString::number(anos) + QStringLiteral(" Anos ");
    if (meses != 0)
        texto += QString::number(meses) + (meses == 1 ? QStringLiteral(" Mês") : QStringLiteral(" Meses"));
    return texto;
}

QString fTempoDecorrido(const QDate& dDtaIni, const QDate& dDtaFim, const QTime& hHrIni, const QTime& hHrFim)
{
    const auto instant = [](const QDate& d, const QTime& t) {
        // Rebuilding the time from its parts drops the milliseconds before subtracting, so
        // 08:00:00.900 to 08:00:01.100 counts as one second.
        const QTime time = t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime(0, 0);
        return makeDateTime(d.isValid() ? d : QDate(1899, 12, 30), time);
    };
    const QDateTime inicio = instant(dDtaIni, hHrIni);
    const QDateTime fim = instant(dDtaFim, hHrFim);
    if (inicio > fim)
        return {};
    const qint64 segundos = inicio.secsTo(fim);
    // Hours are not reduced to days: 363665 seconds give "101:01:05".
    return twoDigits(segundos / 3600) + u':' + twoDigits(segundos / 60 % 60) + u':' + twoDigits(segundos % 60);
}

QString fDiferencaHoras(const QString& sHora1, const QString& sHora2)
{
    const int h1 = QTime(0, 0).secsTo(readTime(sHora1));
    const int h2 = QTime(0, 0).secsTo(readTime(sHora2));
    // The order is decided on the texts, not on the parsed times. For "22:00:00" and "06:00:00"
    // the first branch gives 21600 + (86399 - 79200) = 28799 seconds, shown as 07:59:59.
    int diferenca = sHora1 > sHora2 ? h2 + (kSecondsPerDay - 1 - h1) : h2 - h1;
    // The remainder of a negative number is negative in C++, so a day is added before the second
    // remainder. "10:00" and "9:00" compare as not greater, give -3600 and end as 82800 seconds,
    // or 23:00:00.
    diferenca = ((diferenca % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return timeToStr(QTime(0, 0).addSecs(diferenca));
}

// --- Numbers ------------------------------------------------------------------------

double fStrToValor(const QString& sValor)
{
    QString texto = sValor;
    // A point is always a thousands separator here, so "12.50" is read as 1250. The SQL number
    // functions below split their text differently, so the two readings are not interchangeable.
    texto.remove(u'.');
    texto.remove(QStringLiteral("R$"));
    texto.removeIf([](QChar c) { return c.isSpace(); });
    // A text holding only the currency symbol and blanks also ends here and counts as 0.
    if (texto.isEmpty())
        return 0;
    const std::optional<double> valor = strToFloat(texto);
    if (!valor)
        raiseNotFloat(texto);
    return *valor;
}

// --- SQL literals ----------------------------------------------------------------------

QString QuotedStr(const QString& sTexto)
{
    QString corpo = sTexto;
    corpo.remove(QChar(u'\0'));
    // Inner quotes are doubled before the outer ones are added, otherwise the enclosing quotes
    // would be doubled too. An empty text gives the literal '' and not NULL.
    corpo.replace(u'\'', QStringLiteral("''"));
    return u'\'' + corpo + u'\'';
}

QString fTextoSQLNull(const QString& sTexto)
{
    // The comparison is exact and nothing is trimmed: " 0" and "00" are quoted as ordinary texts.
    if (sTexto.isEmpty() || sTexto == u'0')
        return QStringLiteral("NULL");
    return QuotedStr(sTexto);
}

QString fValorSQLNull(const QString& sValor)
{
    const QString texto = sValor.trimmed();
    // Only a bare "0" becomes NULL; "0,00" goes on to sqlNumber and stays a number.
    if (texto.isEmpty() || texto == u'0')
        return QStringLiteral("NULL");
    return sqlNumber(texto);
}

QString fValorSQL(const QString& sValor)
{
    const QString texto = sValor.trimmed();
    if (texto.isEmpty())
        return QStringLiteral("0");
    return sqlNumber(texto);
}

// --- Texts ---------------------------------------------------------------------------------

QString fRemoveBarras(const QString& sTexto)
{
    QString texto = sTexto;
    texto.remove(u'/');
    texto.remove(u'\\');
    return texto;
}

// --- Colours -------------------------------------------------------------------------------

QString TColorToHex(TColor cor)
{
    // Red sits in the lowest byte but is printed first, so the bytes come out in reverse:
    // 0x00112233 gives "332211".
    return QString::asprintf("%02X%02X%02X", cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

TColor HexToTColor(const QString& sHex)
{
    // Only the first six characters are read and the rest is ignored. A leading "#" is not
    // skipped: the first pair would be "#F", which raises the error.
    const TColor r = TColor(hexPair(sHex, 0));
    const TColor g = TColor(hexPair(sHex, 2));
    const TColor b = TColor(hexPair(sHex, 4));
    return r | (g << 8) | (b << 16);
}

QColor TColorToQColor(TColor cor)
{
    return QColor(int(cor & 0xFF), int((cor >> 8) & 0xFF), int((cor >> 16) & 0xFF));
}

TColor QColorToTColor(const QColor& cor)
{
    // TColor has no room for transparency, so the alpha of the colour is lost in this direction.
    const QColor rgb = cor.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

// --- Conditions and formatted texts -------------------------------------------------------

QString fFiltroCta_Bancarias(const QString& sID_Correntista, const QString& sNroDocto)
{
    bool ok = false;
    // The id is parsed and later written back from the integer, so the caller's text never enters
    // the SQL.
    const qint64 id = sID_Correntista.trimmed().toLongLong(&ok);
    if (!ok)
        raiseNotInteger(sID_Correntista);
    // The document test is part of the join and so applies to both sides of the OR: the holder
    // must share the ten characters, and the account must either belong to the given id or be at a
    // bank other than '000'. Stored with punctuation, 12.345.678/0001-90 and 12.345.678/0002-71
    // share those ten.
    return QStringLiteral("CB.Status = 0 AND CB.ID_CtaBancaria IN (SELECT CBi.ID_CtaBancaria FROM Cta_Bancarias CBi "
                          "INNER JOIN Pessoas E ON E.ID_Pessoa = CBi.ID_Correntista AND LEFT(E.Nro_Docto,10) = ")
           + QuotedStr(sNroDocto.left(10)) + QStringLiteral(" WHERE CBi.ID_Correntista = ") + QString::number(id)
           + QStringLiteral(" OR CBi.Cod_Banco <> '000' )");
}

QString fMotivoSemContas(bool bListaVazia, const QString& sCNPJ_Empresa)
{
    if (!bListaVazia)
        return {};
    // The CNPJ comes before the accounts because the filter matches holders by that number;
    // registering an account would not mend a missing one.
    if (sCNPJ_Empresa.trimmed().isEmpty())
        return QStringLiteral("A lista de contas está vazia porque a empresa prestadora não tem CNPJ no cadastro: "
                              "ela lista as contas bancárias da empresa com esse CNPJ. Informe o CNPJ da empresa "
                              "prestadora em \"Empresas - Unidades\" e abra a lista de novo.");
    return QStringLiteral("A lista de contas está vazia porque a empresa prestadora não tem conta bancária ativa. "
                          "Cadastre a conta em \"Contas Bancárias\" e abra a lista de novo.");
}

QString fEnderecoResumido(ClientDataSet* cds)
{
    const auto text = [cds](const char* name) { return cds->FieldByName(QString::fromLatin1(name))->AsString(); };
    // Only the parts a row has: a unit without an address shows no stray separators.
    const auto preenchidas = [&text](std::initializer_list<const char*> names) {
        QStringList partes;
        for (const char* name : names) {
            const QString parte = text(name).trimmed();
            if (!parte.isEmpty())
                partes << parte;
        }
        return partes;
    };
    QStringList partes;
    // The street parts form a single piece joined by commas, added only when it has text. A row
    // with nothing but UF "SP" therefore gives "SP", with no separator.
    const QString logradouro = preenchidas({"Tipo_End", "Endereco", "End_Nro"}).join(QStringLiteral(", "));
    if (!logradouro.isEmpty())
        partes << logradouro;
    partes << preenchidas({"Complemento", "Municipio", "UF"});
    Field* fone = cds->FieldByName(QStringLiteral("Fone1"));
    // The mask must be set before DisplayText is read below, since that text is formatted through
    // it. It stays on the field afterwards, so other controls showing Fone1 are affected too.
    fone->SetEditMask(fMaskTelefone(fone->AsString()));
    if (!fone->AsString().isEmpty())
        partes << fone->DisplayText();
    return partes.join(QStringLiteral(" - "));
}

// --- Workstation identity --------------------------------------------------------------------

QString fUsuarioLogado()
{
    QString usuario = qEnvironmentVariable("USER");
#ifdef Q_OS_UNIX
    if (usuario.isEmpty()) {
        // Covers a process started without USER in its environment. getpwuid returns null for an
        // account it cannot find, and the name then stays empty. Its result lies in storage the C
        // library reuses, so the name is copied at once.
        if (const passwd* pw = getpwuid(geteuid()))
            usuario = QString::fromLocal8Bit(pw->pw_name);
    }
#else
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("USERNAME");
#endif
    return usuario.left(255);
}

QString fNomeComputador()
{
    return QSysInfo::machineHostName().left(256);
}

QString fRetornaIP()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // The system's listing order decides: with several adapters up, the first one with an IPv4
    // address answers, even a virtual one.
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return {};
}

// --- Web pages on the release gateway ----------------------------------------------------------

QString fCodigoAcessoWeb(const QString& sCaptionConta, const QString& sCaptionEmpresa, const QDate& dData)
{
    // The separator keeps the pieces apart, so "AB" with "C" and "A" with "BC" hash differently.
    // The day is written without a leading zero; changing the order, separator or encoding would
    // change the codes.
    const QByteArray entrada = (sCaptionConta.left(5) + QChar(0x1F) + sCaptionEmpresa + QChar(0x1F)
                                + QString::number(dData.day()))
                                   .toUtf8();
    quint32 hash = 2166136261u;
    for (const char c : entrada) {
        // The cast matters for accented captions: where char is signed, a byte such as 0xC3 would
        // extend into the high bits and give another hash. The multiplication is meant to wrap at
        // 32 bits, which unsigned arithmetic defines.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // Ten digits hold the largest 32-bit value, 4294967295; smaller hashes are padded with zeros
    // to keep the length fixed.
    return QStringLiteral("%1").arg(hash, 10, 10, QChar(u'0'));
}

QString fCodigoAcessoWeb()
{
    const MainWindowState& principal = mainWindowState();
    // Captions and date are read on each call, so the code follows a change of account or company
    // and the workstation's local midnight.
    return fCodigoAcessoWeb(principal.MinhaConta1.Caption, principal.Empresa1.Caption, QDate::currentDate());
}

} // namespace vemo
