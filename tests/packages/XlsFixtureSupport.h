/*
 * Builds the bytes of a workbook in memory, without Excel or a spreadsheet library. Cells and
 * names go through fluxoWorkbook, which writes the BIFF8 records, and fArquivoComposto wraps that
 * stream in the compound file; fPastaXls and fPastaXlsPlanilhas join the two steps, and the fGrava
 * functions put the result on disk. Numbers are appended in little-endian order by u16 and u32.
 * Sizes are not checked, so callers must keep to the format's limits for rows, columns, names and
 * text.
 */
#pragma once
// Writes small Excel 97-2003 workbooks (.xls) for the upload's tests:
// worksheets of text and number cells and defined names over ranges of them,
// each of the workbook or local to one worksheet, in a compound file of
// 512-byte sectors.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

namespace xlsteste {

// Both ends of the range are included: A1:B3 is rows 0 to 2 and columns 0 to 1. The name is
// written as Latin-1 with a one-byte length, so it can have at most 255 characters.
struct NomeXls {
    QString nome;
    int linhaIni, linhaFim, colunaIni, colunaFim; // zero-based
    int planilha = 0; // the worksheet of the range
    int escopo = -1; // the worksheet the name is local to; -1: the workbook's
};

// One worksheet's cells, row by row.
using PlanilhaXls = QList<QVariantList>;

namespace detalhe {

inline void u16(QByteArray& b, quint16 v)
{
    char t[2];
    qToLittleEndian(v, t);
    b.append(t, 2);
}
inline void u32(QByteArray& b, quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    b.append(t, 4);
}
// Each record is its type, its data size and the data. BIFF8 allows 8224 bytes of data, and longer
// records are not split here, so cell texts must be short.
inline void registro(QByteArray& b, quint16 tipo, const QByteArray& dados)
{
    u16(b, tipo);
    u16(b, quint16(dados.size()));
    b += dados;
}
inline QByteArray bof(quint16 tipo)
{
    QByteArray r;
    u16(r, 0x0600);
    u16(r, tipo);
    u16(r, 0x0DBB);
    u16(r, 0x07CC);
    u32(r, 0);
    u32(r, 6);
    return r;
}

// The BIFF8 workbook stream.
inline QByteArray fluxoWorkbook(const QList<PlanilhaXls>& planilhas, const QList<NomeXls>& nomes)
{
    QByteArray w;
    registro(w, 0x0809, bof(0x0005));
    QByteArray cp;
    u16(cp, 0x04B0);
    registro(w, 0x0042, cp);
    QByteArray dm;
    u16(dm, 0);
    registro(w, 0x0022, dm);
    QList<int> posBoundSheet;
    for (int p = 0; p < planilhas.size(); ++p) {
        // The offset field comes right after the record's 4-byte header. For the first sheet 32
        // bytes are already written, so the field is at 36. An index is kept, not a pointer,
        // because appending can move the buffer.
        posBoundSheet << int(w.size()) + 4;
        const QByteArray nome = QStringLiteral("Plan%1").arg(p + 1).toLatin1();
        QByteArray bs;
        u32(bs, 0); // the sheet's offset, set below
        bs.append(char(0)); // visible
        bs.append(char(0)); // worksheet
        bs.append(char(nome.size()));
        bs.append(char(0));
        bs += nome;
        registro(w, 0x0085, bs);
    }
    QByteArray sb;
    u16(sb, quint16(planilhas.size()));
    // Marks the reference source as this workbook itself; the references below point to it as
    // entry 0.
    u16(sb, 0x0401);
    registro(w, 0x01AE, sb);
    // One reference per worksheet, in their order.
    QByteArray es;
    u16(es, quint16(planilhas.size()));
    // First and last sheet are both p, so a reference's index equals the worksheet's index and
    // names can use planilha directly.
    for (int p = 0; p < planilhas.size(); ++p) {
        u16(es, 0);
        u16(es, quint16(p));
        u16(es, quint16(p));
    }
    registro(w, 0x0017, es);
    for (const NomeXls& n : nomes) {
        const QByteArray latin = n.nome.toLatin1();
        QByteArray r;
        u16(r, 0);
        r.append(char(0));
        r.append(char(latin.size()));
        // Size of the formula that follows the name: one token byte and five 16-bit values, 1 + 5
        // × 2 = 11.
        u16(r, 11);
        u16(r, 0);
        // In the file 0 means the whole workbook and sheets count from 1, so -1 becomes 0 and the
        // first worksheet becomes 1.
        u16(r, quint16(n.escopo + 1));
        r.append(QByteArray(4, '\0'));
        r.append(char(0));
        r += latin;
        // The token for an area on a given sheet; the sheet reference and the four bounds must
        // follow in this order.
        r.append(char(0x3B));
        u16(r, quint16(n.planilha));
        u16(r, quint16(n.linhaIni));
        u16(r, quint16(n.linhaFim));
        u16(r, quint16(n.colunaIni));
        u16(r, quint16(n.colunaFim));
        registro(w, 0x0018, r);
    }
    registro(w, 0x000A, {});

    for (int p = 0; p < planilhas.size(); ++p) {
        const PlanilhaXls& celulas = planilhas[p];
        // Only now is the start of this sheet's records known, so it is written over the zero left
        // in the sheet's entry. This must come before the sheet's first record is appended.
        qToLittleEndian(quint32(w.size()), w.data() + posBoundSheet[p]);
        registro(w, 0x0809, bof(0x0010));
        int colunas = 0;
        for (const QVariantList& l : celulas)
            colunas = qMax(colunas, int(l.size()));
        QByteArray dim;
        u32(dim, 0);
        // The format wants the last row and column plus one, which is just the count: 3 rows with
        // at most 2 cells give 0, 3, 0, 2.
        u32(dim, quint32(celulas.size()));
        u16(dim, 0);
        u16(dim, quint16(colunas));
        u16(dim, 0);
        registro(w, 0x0200, dim);
        for (int l = 0; l < celulas.size(); ++l) {
            for (int c = 0; c < celulas[l].size(); ++c) {
                const QVariant& v = celulas[l][c];
                // The cell is left out of the stream altogether; the columns after it keep their
                // own numbers.
                if (!v.isValid() || v.isNull())
                    continue;
                QByteArray r;
                u16(r, quint16(l));
                u16(r, quint16(c));
                u16(r, 0);
                // Only these three types become number cells, integers as doubles. Anything else
                // is written as text, a bool as "true" or "false".
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                    || v.typeId() == QMetaType::LongLong) {
                    char d[8];
                    qToLittleEndian(v.toDouble(), d);
                    r.append(d, 8);
                    registro(w, 0x0203, r);
                } else {
                    const QString t = v.toString();
                    u16(r, quint16(t.size()));
                    r.append(char(1));
                    r.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
                    registro(w, 0x0204, r);
                }
            }
        }
        registro(w, 0x000A, {});
    }
    return w;
}

} // namespace detalhe

// The compound file holding a workbook stream (in regular sectors: the
// stream is padded to at least 4096 bytes). Sector 0 holds the FAT, the
// DIFAT (only past 109 FAT sectors) follows it, then one sector of
// directory, then the stream's sectors in order.
inline QByteArray fArquivoComposto(QByteArray fluxo)
{
    using namespace detalhe;
    // Streams under 4096 bytes would belong in the compound file's mini stream; padding to that
    // size avoids having to write one.
    const quint32 tamanho = quint32(qMax<qsizetype>(fluxo.size(), 4096));
    fluxo.append(QByteArray(qsizetype(tamanho) - fluxo.size(), '\0'));
    const int setoresDados = int((tamanho + 511) / 512);
    // Past the header's 109 FAT sectors (a stream of about 7 MB), the others
    // are listed in DIFAT sectors of 127 each, placed after the FAT.
    int setoresFat = 1, setoresDifat = 0;
    // The FAT needs an entry for each sector, its own included, so it grows until it covers
    // everything. A 4096-byte stream needs 1 + 0 + 1 + 8 = 10 entries and fits in one sector of
    // 128.
    while (setoresFat * 128 < setoresFat + setoresDifat + 1 + setoresDados) {
        ++setoresFat;
        setoresDifat = setoresFat > 109 ? (setoresFat - 109 + 126) / 127 : 0;
    }
    constexpr quint32 kFim = 0xFFFFFFFE, kLivre = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;
    const quint32 difatIni = quint32(setoresFat);
    const quint32 dirSetor = difatIni + quint32(setoresDifat);
    const quint32 dadosIni = dirSetor + 1;

    // The header must fill exactly 512 bytes: 76 of fields and 109 FAT sector numbers of 4 bytes
    // each. Sector 0 begins right after it.
    QByteArray cab;
    cab.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cab.append(QByteArray(16, '\0'));
    u16(cab, 0x003E);
    u16(cab, 0x0003);
    u16(cab, 0xFFFE);
    // Sector sizes as powers of two: 2^9 = 512 for regular sectors, and 2^6 = 64 for mini ones.
    u16(cab, 9);
    u16(cab, 6);
    cab.append(QByteArray(6, '\0'));
    u32(cab, 0);
    u32(cab, quint32(setoresFat));
    u32(cab, dirSetor);
    u32(cab, 0);
    u32(cab, 4096);
    u32(cab, kFim);
    u32(cab, 0);
    u32(cab, setoresDifat > 0 ? difatIni : kFim);
    u32(cab, quint32(setoresDifat));
    for (int i = 0; i < 109; ++i)
        u32(cab, i < setoresFat ? quint32(i) : kLivre);
    QByteArray difat;
    for (int d = 0; d < setoresDifat; ++d) {
        // 127 numbers and the link to the next DIFAT sector make 128 × 4 = 512 bytes. The first
        // entry is FAT sector 109, since the header lists 0 to 108.
        for (int i = 0; i < 127; ++i) {
            const int fatSetor = 109 + d * 127 + i;
            u32(difat, fatSetor < setoresFat ? quint32(fatSetor) : kLivre);
        }
        u32(difat, d + 1 < setoresDifat ? difatIni + quint32(d) + 1 : kFim);
    }

    QByteArray fat;
    // Each entry names the sector that follows in its chain. For a 4096-byte stream the data is in
    // sectors 2 to 9: entry 2 holds 3, and entry 9 holds the end mark.
    for (int i = 0; i < setoresFat * 128; ++i) {
        quint32 v = kLivre;
        if (i < setoresFat)
            v = kFat;
        else if (quint32(i) >= difatIni && quint32(i) < dirSetor)
            v = kDifat;
        else if (quint32(i) == dirSetor)
            v = kFim;
        else if (quint32(i) >= dadosIni && quint32(i) < dadosIni + quint32(setoresDados))
            v = quint32(i) + 1 == dadosIni + quint32(setoresDados) ? kFim : quint32(i) + 1;
        u32(fat, v);
    }

    // One directory entry of 128 bytes. The name has 64 of them with its terminator, so at most 31
    // characters; the stored length counts bytes and the terminator, 18 for "Workbook".
    const auto entrada = [](const QString& nome, char tipo, quint32 filho, quint32 inicio, quint32 tam) {
        QByteArray e;
        QByteArray n(reinterpret_cast<const char*>(nome.utf16()), nome.size() * 2);
        n.append(2, '\0');
        e += n;
        e.append(QByteArray(64 - n.size(), '\0'));
        u16(e, quint16(n.size()));
        e.append(tipo);
        e.append(char(1));
        u32(e, 0xFFFFFFFF);
        u32(e, 0xFFFFFFFF);
        u32(e, filho);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        u32(e, inicio);
        u32(e, tam);
        u32(e, 0);
        return e;
    };
    // The root's child is entry 1, the workbook stream, so the order of the two matters. The size
    // given is the padded one.
    QByteArray dir = entrada(QStringLiteral("Root Entry"), 5, 1, kFim, 0)
                     + entrada(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, dadosIni, tamanho);
    // Four entries fill the sector. An unused one must have a name length of 0, but the helper
    // would write 2 for the terminator, so those two bytes are cleared.
    while (dir.size() < 512)
        dir += entrada(QString(), 0, 0xFFFFFFFF, 0, 0).replace(0x40, 2, QByteArray(2, '\0'));

    fluxo.append(QByteArray(qsizetype(setoresDados) * 512 - fluxo.size(), '\0'));
    // The order must match the sector numbers worked out above, as nothing else ties a part to its
    // place.
    return cab + fat + difat + dir + fluxo;
}

// A workbook of several worksheets (Plan1, Plan2 ...).
inline QByteArray fPastaXlsPlanilhas(const QList<PlanilhaXls>& planilhas, const QList<NomeXls>& nomes)
{
    return fArquivoComposto(detalhe::fluxoWorkbook(planilhas, nomes));
}

// A workbook of one worksheet.
inline QByteArray fPastaXls(const PlanilhaXls& celulas, const QList<NomeXls>& nomes)
{
    return fPastaXlsPlanilhas({celulas}, nomes);
}

// Replaces an existing file. False means that it could not be opened or that not all bytes were
// accepted.
inline bool fGravaBytes(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool fGravaPastaXls(const QString& arquivo, const PlanilhaXls& celulas, const QList<NomeXls>& nomes)
{
    return fGravaBytes(arquivo, fPastaXls(celulas, nomes));
}

} // namespace xlsteste
