#pragma once
// The cells of a written .xlsx for the tests that save spreadsheets: the
// parts read with unzip, shared strings resolved.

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

} // namespace vemo::test
