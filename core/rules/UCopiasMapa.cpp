#include "UCopiasMapa.h"

#include <QRegularExpression>

namespace vemo {

QStringList fColunasCopiaMapa(int iTipo_Docto)
{
    const QStringList ppraPcmso = {
        QStringLiteral("ID_DigPPRABase"),  QStringLiteral("ID_DigPPRAAnexoI"),  QStringLiteral("ID_DigPPRAAnexoII"),
        QStringLiteral("ID_DigPPRAAnexoIII"), QStringLiteral("ID_DigPCMSOBase"), QStringLiteral("ID_DigPCMSOAnexoI"),
        QStringLiteral("ID_DigPCMSOAnexoII"), QStringLiteral("ID_DigPCMSOAnexoIII")};
    const QStringList ltcat = {QStringLiteral("ID_DigLTCATBase"), QStringLiteral("ID_DigLTCATAnexoI")};
    switch (iTipo_Docto) {
    case 2:
        return ppraPcmso;
    case 3:
        return ltcat;
    default:
        return ppraPcmso + ltcat;
    }
}

QString fPrefixoCopiaMapa(qint64 iMapa, qint64 iDocto)
{
    return QStringLiteral("MR_%1_%2").arg(iMapa).arg(iDocto);
}

NomeCopiaMapa fLeNomeCopiaMapa(const QString& sNome)
{
    static const QRegularExpression forma(QStringLiteral("^MR_([0-9]{1,9})_([0-9]{1,9})\\.(pdf|jpg)$"));
    const QRegularExpressionMatch m = forma.match(sNome);
    NomeCopiaMapa n;
    if (!m.hasMatch())
        return n;
    n.bValido = true;
    n.iMapa = m.captured(1).toLongLong();
    n.iDocto = m.captured(2).toLongLong();
    n.sExtensao = m.captured(3);
    return n;
}

bool fNomeDeCopiaMapa(const QString& sNome)
{
    return sNome.startsWith(QLatin1String("MR_"), Qt::CaseInsensitive);
}

QString fComandoRemoveCopia(qint64 iMapa, qint64 iAdendo, const QString& sColuna)
{
    return QStringLiteral("L%1;%2;%3;").arg(iMapa).arg(iAdendo).arg(sColuna);
}

QString fComandoVinculaCopia(qint64 iMapa, qint64 iAdendo, const QString& sColuna)
{
    return QStringLiteral("V%1;%2;%3;").arg(iMapa).arg(iAdendo).arg(sColuna);
}

namespace {

ComandoRemoveCopia fLeComandoCopia(const QString& sComando, QChar cLetra)
{
    static const QRegularExpression forma(QStringLiteral("^([LV])([0-9]{1,9});([0-9]{1,9});([A-Za-z_]{1,40});$"));
    const QRegularExpressionMatch m = forma.match(sComando);
    ComandoRemoveCopia c;
    if (!m.hasMatch() || m.captured(1) != cLetra)
        return c;
    for (const QString& coluna : fColunasCopiaMapa()) {
        if (coluna.compare(m.captured(4), Qt::CaseInsensitive) == 0) {
            c.bValido = true;
            c.iMapa = m.captured(2).toLongLong();
            c.iAdendo = m.captured(3).toLongLong();
            c.sColuna = coluna;
        }
    }
    return c;
}

} // namespace

ComandoRemoveCopia fLeComandoRemoveCopia(const QString& sComando)
{
    return fLeComandoCopia(sComando, u'L');
}

ComandoRemoveCopia fLeComandoVinculaCopia(const QString& sComando)
{
    return fLeComandoCopia(sComando, u'V');
}

} // namespace vemo
