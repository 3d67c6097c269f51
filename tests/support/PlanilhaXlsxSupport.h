#pragma once
// The cells of a written .xlsx for the tests that save spreadsheets: the
// parts read with unzip, shared strings resolved.

#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>

namespace vemo::test {

// The cells of the first sheet of an .xlsx: "A1" -> text.
inline std::map<QString, QString> fCelulas(const QString& arquivo)
{
    const auto le = [&](const char* parte) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QString::fromLatin1(parte)});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    QStringList compartilhadas;
    QXmlStreamReader s(le("xl/sharedStrings.xml"));
    QString atual;
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("si"))
            atual.clear();
        else if (s.isStartElement() && s.name() == QLatin1String("t"))
            atual += s.readElementText();
        else if (s.isEndElement() && s.name() == QLatin1String("si"))
            compartilhadas << atual;
    }
    std::map<QString, QString> celulas;
    QXmlStreamReader f(le("xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    while (!f.atEnd()) {
        f.readNext();
        if (f.isStartElement() && f.name() == QLatin1String("c")) {
            ref = f.attributes().value(QLatin1String("r")).toString();
            tipo = f.attributes().value(QLatin1String("t")).toString();
        } else if (f.isStartElement() && f.name() == QLatin1String("v")) {
            const QString v = f.readElementText();
            celulas[ref] = tipo == QLatin1String("s") ? compartilhadas.value(v.toInt()) : v;
        }
    }
    return celulas;
}

// The number format of a cell of the first sheet ("dd/mm/yyyy"); empty
// when the cell has none of its own.
inline QString fFormatoCelula(const QString& arquivo, const QString& celula)
{
    const auto le = [&](const char* parte) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QString::fromLatin1(parte)});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    int estilo = -1;
    QXmlStreamReader f(le("xl/worksheets/sheet1.xml"));
    while (!f.atEnd() && estilo < 0) {
        f.readNext();
        if (f.isStartElement() && f.name() == QLatin1String("c")
            && f.attributes().value(QLatin1String("r")) == celula)
            estilo = f.attributes().value(QLatin1String("s")).toInt();
    }
    if (estilo <= 0)
        return QString();
    std::map<int, QString> formatos;
    QList<int> xfs;
    bool emXfs = false;
    QXmlStreamReader e(le("xl/styles.xml"));
    while (!e.atEnd()) {
        e.readNext();
        if (e.isStartElement() && e.name() == QLatin1String("numFmt"))
            formatos[e.attributes().value(QLatin1String("numFmtId")).toInt()] =
                e.attributes().value(QLatin1String("formatCode")).toString();
        else if (e.isStartElement() && e.name() == QLatin1String("cellXfs"))
            emXfs = true;
        else if (e.isEndElement() && e.name() == QLatin1String("cellXfs"))
            emXfs = false;
        else if (emXfs && e.isStartElement() && e.name() == QLatin1String("xf"))
            xfs << e.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    const auto it = formatos.find(xfs.value(estilo, -1));
    return it == formatos.end() ? QString() : it->second;
}

// The type of a cell of the first sheet as written ("s" a shared text,
// "str" or "inlineStr" a text of its own); empty for a number (or a date)
// and for a cell not written.
inline QString fTipoCelula(const QString& arquivo, const QString& celula)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    p.waitForFinished();
    QXmlStreamReader f(p.readAllStandardOutput());
    while (!f.atEnd()) {
        f.readNext();
        if (f.isStartElement() && f.name() == QLatin1String("c") && f.attributes().value(QLatin1String("r")) == celula)
            return f.attributes().value(QLatin1String("t")).toString();
    }
    return QString();
}

// A date as a spreadsheet's date cell holds it: days since 30/12/1899.
inline QString fSerialData(const QDate& d)
{
    return QString::number(QDate(1899, 12, 30).daysTo(d));
}

} // namespace vemo::test
