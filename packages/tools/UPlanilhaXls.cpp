#include "packages/tools/UPlanilhaXls.h"

#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <optional>

namespace vemo::packs {

namespace {

quint16 u16(const QByteArray& b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qint64 at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    return qFromLittleEndian<quint32>(b.constData() + at);
}

constexpr quint32 kFimCadeia = 0xFFFFFFFE;

// The compound file's stream of the given name (the workbook's "Workbook"),
// or empty.
QByteArray fluxoComposto(const QByteArray& f, const QString& nome)
{
    static const char assinatura[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (f.size() < 512 || !f.startsWith(QByteArray(assinatura, 8)))
        return {};
    const int tamSetor = 1 << u16(f, 0x1E);
    const int tamMini = 1 << u16(f, 0x20);
    if (tamSetor < 128 || tamSetor > 65536 || tamMini < 16 || tamMini > tamSetor)
        return {};
    const quint32 corte = u32(f, 0x38);
    const auto setor = [&](quint32 n) -> qint64 { return qint64(n + 1) * tamSetor; };

    // The sectors of the FAT: the header's 109, then the DIFAT chain.
    QList<quint32> setoresFat;
    for (int i = 0; i < 109; ++i) {
        const quint32 s = u32(f, 0x4C + 4 * i);
        if (s < kFimCadeia)
            setoresFat << s;
    }
    quint32 difat = u32(f, 0x44);
    for (int guarda = 0; difat < kFimCadeia && guarda < 100000; ++guarda) {
        const int porSetor = tamSetor / 4 - 1;
        for (int i = 0; i < porSetor; ++i) {
            const quint32 s = u32(f, setor(difat) + 4 * i);
            if (s < kFimCadeia)
                setoresFat << s;
        }
        difat = u32(f, setor(difat) + 4 * porSetor);
    }
    QList<quint32> fat;
    for (const quint32 s : setoresFat)
        for (int i = 0; i < tamSetor / 4; ++i)
            fat << u32(f, setor(s) + 4 * i);

    const auto cadeia = [&](quint32 inicio, const QList<quint32>& tabela, const std::function<QByteArray(quint32)>& ler) {
        QByteArray out;
        quint32 s = inicio;
        for (int guarda = 0; s < kFimCadeia && s < quint32(tabela.size()) && guarda < tabela.size(); ++guarda) {
            out += ler(s);
            s = tabela[int(s)];
        }
        return out;
    };
    const auto lerSetor = [&](quint32 s) { return f.mid(setor(s), tamSetor); };

    const QByteArray diretorio = cadeia(u32(f, 0x30), fat, lerSetor);
    if (diretorio.size() < 128)
        return {};
    const QByteArray mini = cadeia(u32(diretorio, 0x74), fat, lerSetor);
    const QByteArray miniFatBytes = cadeia(u32(f, 0x3C), fat, lerSetor);
    QList<quint32> miniFat;
    for (int i = 0; i + 4 <= miniFatBytes.size(); i += 4)
        miniFat << u32(miniFatBytes, i);

    for (int e = 0; e + 128 <= diretorio.size(); e += 128) {
        const int bytesNome = u16(diretorio, e + 0x40);
        if (diretorio.at(e + 0x42) != 2 || bytesNome < 2 || bytesNome > 64)
            continue;
        const QString n = QString::fromUtf16(reinterpret_cast<const char16_t*>(diretorio.constData() + e),
                                             bytesNome / 2 - 1);
        if (n.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 inicio = u32(diretorio, e + 0x74);
        const quint32 tamanho = u32(diretorio, e + 0x78);
        const QByteArray dados = tamanho < corte
            ? cadeia(inicio, miniFat, [&](quint32 s) { return mini.mid(qint64(s) * tamMini, tamMini); })
            : cadeia(inicio, fat, lerSetor);
        return dados.left(tamanho);
    }
    return {};
}

// A cell's text as the upload reads it.
QString textoCelula(const FreeXL_CellValue& c)
{
    switch (c.type) {
    case FREEXL_CELL_INT:
        return QString::number(c.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        const double v = c.value.double_value;
        if (std::floor(v) == v && std::fabs(v) < 9.0e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', 15);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(c.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString t = QString::fromUtf8(c.value.text_value);
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
    }
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(c.value.text_value);
    default:
        return QString();
    }
}

} // namespace

QList<QPair<QString, IntervaloXls>> fNomesDefinidosXls(const QByteArray& arquivo)
{
    const QByteArray w = fluxoComposto(arquivo, QStringLiteral("Workbook"));
    QList<QPair<QString, IntervaloXls>> nomes;
    QList<int> planilhaDoXti; // EXTERNSHEET: the first sheet of each entry
    struct NomeCru {
        QString nome;
        QByteArray formula;
    };
    QList<NomeCru> crus;
    qint64 p = 0;
    while (p + 4 <= w.size()) {
        const quint16 tipo = u16(w, p);
        const quint16 tam = u16(w, p + 2);
        const QByteArray r = w.mid(p + 4, tam);
        p += 4 + tam;
        if (tipo == 0x000A) // EOF of the workbook's globals
            break;
        if (tipo == 0x0017) { // EXTERNSHEET
            const int n = u16(r, 0);
            for (int i = 0; i < n; ++i)
                planilhaDoXti << u16(r, 2 + 6 * i + 2);
        } else if (tipo == 0x0018 && r.size() >= 15) { // NAME
            const quint16 opcoes = u16(r, 0);
            const int cch = quint8(r.at(3));
            const int cce = u16(r, 4);
            if (opcoes & 0x0020) // built-in names (print area ...)
                continue;
            const bool largo = quint8(r.at(14)) & 0x01;
            const int inicio = 15;
            const int bytes = largo ? 2 * cch : cch;
            QString nome;
            if (largo)
                nome = QString::fromUtf16(reinterpret_cast<const char16_t*>(r.constData() + inicio), cch);
            else
                nome = QString::fromLatin1(r.constData() + inicio, qMin(cch, int(r.size()) - inicio));
            crus << NomeCru{nome, r.mid(inicio + bytes, cce)};
        }
    }
    for (const NomeCru& n : crus) {
        const QByteArray& f = n.formula;
        if (f.isEmpty())
            continue;
        const quint8 ptg = quint8(f.at(0));
        IntervaloXls i;
        int xti = -1;
        if ((ptg == 0x3B || ptg == 0x5B || ptg == 0x7B) && f.size() >= 11) { // area, 3-D
            xti = u16(f, 1);
            i.linhaIni = u16(f, 3);
            i.linhaFim = u16(f, 5);
            i.colunaIni = u16(f, 7) & 0x3FFF;
            i.colunaFim = u16(f, 9) & 0x3FFF;
        } else if ((ptg == 0x3A || ptg == 0x5A || ptg == 0x7A) && f.size() >= 7) { // cell, 3-D
            xti = u16(f, 1);
            i.linhaIni = i.linhaFim = u16(f, 3);
            i.colunaIni = i.colunaFim = u16(f, 5) & 0x3FFF;
        } else {
            continue;
        }
        if (xti < 0 || xti >= planilhaDoXti.size())
            continue;
        i.planilha = planilhaDoXti[xti];
        nomes << qMakePair(n.nome, i);
    }
    return nomes;
}

bool fLeNomeDefinidoXls(const QString& sArquivo, const QString& sNome, TabelaXls& Tabela, QString* sErro)
{
    Tabela = {};
    const auto falha = [sErro](const QString& t) {
        if (sErro)
            *sErro = t;
        return false;
    };
    QFile arquivo(sArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("O arquivo %1 não pôde ser aberto.").arg(sArquivo));
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    std::optional<IntervaloXls> intervalo;
    for (const auto& [nome, i] : fNomesDefinidosXls(bytes))
        if (nome.compare(sNome.trimmed(), Qt::CaseInsensitive) == 0)
            intervalo = i;
    if (!intervalo)
        return falha(QStringLiteral("A planilha não tem o nome definido %1.").arg(sNome));

    const void* xls = nullptr;
    if (freexl_open(QFile::encodeName(sArquivo).constData(), &xls) != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        return falha(QStringLiteral("O arquivo %1 não é uma pasta de trabalho do Excel 97-2003.").arg(sArquivo));
    }
    const auto fecha = qScopeGuard([xls] { freexl_close(xls); });
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(xls, unsigned(intervalo->planilha)) != FREEXL_OK
        || freexl_worksheet_dimensions(xls, &linhas, &colunas) != FREEXL_OK)
        return falha(QStringLiteral("A planilha do nome definido %1 não pôde ser lida.").arg(sNome));
    const auto celula = [&](int l, int c) {
        if (l >= int(linhas) || c >= int(colunas))
            return QString();
        FreeXL_CellValue v;
        if (freexl_get_cell_value(xls, unsigned(l), static_cast<unsigned short>(c), &v) != FREEXL_OK)
            return QString();
        return textoCelula(v);
    };
    const int fim = qMin(intervalo->linhaFim, int(linhas) - 1);
    for (int c = intervalo->colunaIni; c <= intervalo->colunaFim; ++c)
        Tabela.cabecalhos << celula(intervalo->linhaIni, c).trimmed();
    for (int l = intervalo->linhaIni + 1; l <= fim; ++l) {
        QStringList linha;
        bool vazia = true;
        for (int c = intervalo->colunaIni; c <= intervalo->colunaFim; ++c) {
            linha << celula(l, c);
            vazia = vazia && linha.last().trimmed().isEmpty();
        }
        // Blank rows at the end of a generous range are no records.
        if (!vazia)
            Tabela.linhas << linha;
    }
    return true;
}

} // namespace vemo::packs
