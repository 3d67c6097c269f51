#include "packages/tools/UPlanilhaXls.h"

#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>

#include <cmath>
#include <vector>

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

// Sector numbers from here up mark the end of a chain or a free sector.
constexpr quint32 kFimCadeia = 0xFFFFFFFE;
// The longest record of an Excel 97-2003 workbook.
constexpr int kMaiorRegistro = 8224;
// IV, the last column of an Excel 97-2003 worksheet.
constexpr int kUltimaColuna = 255;

// n UTF-16 characters (little-endian) from `at`; the caller has checked
// that they are there.
QString textoUtf16(const QByteArray& b, qint64 at, int n)
{
    QString t(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        t[i] = QChar(u16(b, at + 2 * i));
    return t;
}

// The blocks of the chain that starts at `inicio`, in order; nothing when
// the chain leaves the table, passes a block twice or ends in anything but
// the end-of-chain mark.
std::optional<QList<quint32>> cadeia(quint32 inicio, const QList<quint32>& tabela)
{
    QList<quint32> blocos;
    std::vector<bool> visto(size_t(tabela.size()));
    for (quint32 b = inicio; b != kFimCadeia; b = tabela[qsizetype(b)]) {
        if (b >= quint32(tabela.size()) || visto[b])
            return std::nullopt;
        visto[b] = true;
        blocos << b;
    }
    return blocos;
}

// The bytes of the blocks (block n at base + n * tam in `origem`), cut to
// `tamanho` when it is given; nothing when they fall short of it.
std::optional<QByteArray> juntaBlocos(const QByteArray& origem, qint64 base, int tam, const QList<quint32>& blocos,
                                      qint64 tamanho = -1)
{
    QByteArray out;
    out.reserve(qMin(qint64(blocos.size()) * tam, qint64(origem.size())));
    for (const quint32 b : blocos) {
        const qint64 at = base + qint64(b) * tam;
        if (at < origem.size())
            out.append(origem.constData() + at, qMin<qint64>(tam, origem.size() - at));
    }
    if (tamanho < 0)
        return out;
    if (out.size() < tamanho)
        return std::nullopt;
    out.truncate(tamanho);
    return out;
}

// The compound file's stream of the given name (the workbook's "Workbook");
// nothing when the bytes are no compound file, have no such stream or any
// sector, chain or size of the way to it does not fit in the file.
std::optional<QByteArray> fluxoComposto(const QByteArray& f, const QString& nome)
{
    static const char assinatura[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (f.size() < 512 || !f.startsWith(QByteArray(assinatura, 8)))
        return std::nullopt;
    // Sectors of 512 or 4096 bytes, mini sectors of 64.
    const quint16 potSetor = u16(f, 0x1E);
    if ((potSetor != 9 && potSetor != 12) || u16(f, 0x20) != 6)
        return std::nullopt;
    const int tamSetor = 1 << potSetor;
    constexpr int kTamMini = 64;
    // The sectors after the header, the last one possibly cut short.
    const qint64 setores = f.size() > tamSetor ? (f.size() - 1) / tamSetor : 0;
    const auto setor = [&](quint32 s) { return (qint64(s) + 1) * tamSetor; };
    const auto setorInteiro = [&](quint32 s) { return s < setores && setor(s) + tamSetor <= f.size(); };

    // The header's counts of directory, FAT, mini FAT and DIFAT sectors
    // (FreeXL sizes its tables by them) within the file's sectors.
    const quint32 totalFat = u32(f, 0x2C);
    if (totalFat == 0 || totalFat > setores || u32(f, 0x28) > setores || u32(f, 0x40) > setores
        || u32(f, 0x48) > setores)
        return std::nullopt;
    // The FAT's sectors, as many as the header counts: the header's first
    // 109, then those of the DIFAT chain.
    QList<quint32> setoresFat;
    const auto poeSetorFat = [&](quint32 s) {
        if (quint32(setoresFat.size()) < totalFat) {
            if (!setorInteiro(s))
                return false;
            setoresFat << s;
        }
        return true;
    };
    for (int i = 0; i < 109; ++i)
        if (!poeSetorFat(u32(f, 0x4C + 4 * i)))
            return std::nullopt;
    std::vector<bool> difatVisto(static_cast<size_t>(setores));
    const int porSetor = tamSetor / 4 - 1;
    for (quint32 difat = u32(f, 0x44); difat < kFimCadeia; difat = u32(f, setor(difat) + 4 * porSetor)) {
        if (!setorInteiro(difat) || difatVisto[difat])
            return std::nullopt;
        difatVisto[difat] = true;
        for (int i = 0; i < porSetor; ++i)
            if (!poeSetorFat(u32(f, setor(difat) + 4 * i)))
                return std::nullopt;
    }
    if (quint32(setoresFat.size()) < totalFat)
        return std::nullopt;
    // The FAT, one entry per sector the file has.
    QList<quint32> fat;
    for (const quint32 s : setoresFat)
        for (int i = 0; i < tamSetor / 4 && fat.size() < setores; ++i)
            fat << u32(f, setor(s) + 4 * i);
    const auto regular = [&](quint32 inicio, qint64 tamanho) -> std::optional<QByteArray> {
        const auto blocos = cadeia(inicio, fat);
        if (!blocos)
            return std::nullopt;
        return juntaBlocos(f, tamSetor, tamSetor, *blocos, tamanho);
    };

    const std::optional<QByteArray> diretorio = regular(u32(f, 0x30), -1);
    if (!diretorio || diretorio->size() < 128)
        return std::nullopt;
    const QByteArray& d = *diretorio;
    // The root entry first; every entry of a known kind, with a name of at
    // most 32 characters; no stream larger than the file.
    if (d.at(0x42) != 5)
        return std::nullopt;
    for (qint64 e = 0; e + 128 <= d.size(); e += 128) {
        const quint8 tipo = quint8(d.at(e + 0x42));
        const int bytesNome = u16(d, e + 0x40);
        if (tipo > 5 || bytesNome > 64 || bytesNome % 2 != 0
            || ((tipo == 2 || tipo == 5) && u32(d, e + 0x78) > f.size()))
            return std::nullopt;
    }
    for (qint64 e = 0; e + 128 <= d.size(); e += 128) {
        const int bytesNome = u16(d, e + 0x40);
        if (d.at(e + 0x42) != 2 || bytesNome < 2)
            continue;
        if (textoUtf16(d, e, bytesNome / 2 - 1).compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 inicio = u32(d, e + 0x74);
        const quint32 tamanho = u32(d, e + 0x78);
        if (tamanho >= u32(f, 0x38))
            return regular(inicio, tamanho);
        // A small stream lies in the mini stream (the root entry's), in
        // blocks of 64 bytes chained by the mini FAT.
        const std::optional<QByteArray> mini = regular(u32(d, 0x74), u32(d, 0x78));
        const std::optional<QByteArray> miniFatBytes = regular(u32(f, 0x3C), -1);
        if (!mini || !miniFatBytes)
            return std::nullopt;
        QList<quint32> miniFat;
        for (qint64 i = 0; i + 4 <= miniFatBytes->size() && miniFat.size() < mini->size() / kTamMini; i += 4)
            miniFat << u32(*miniFatBytes, i);
        const auto blocos = cadeia(inicio, miniFat);
        if (!blocos)
            return std::nullopt;
        return juntaBlocos(*mini, 0, kTamMini, *blocos, tamanho);
    }
    return std::nullopt;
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

struct RegistroXls {
    quint16 tipo;
    qint64 posicao; // in the stream
    QByteArray dados; // over the stream's bytes, not a copy
};

// The records of a workbook stream, in order; nothing when one is longer
// than a record can be or runs past the stream's end.
std::optional<QList<RegistroXls>> registrosXls(const QByteArray& w)
{
    QList<RegistroXls> registros;
    qint64 p = 0;
    for (; p + 4 <= w.size(); p += 4 + u16(w, p + 2)) {
        const int tam = u16(w, p + 2);
        if (tam > kMaiorRegistro || p + 4 + tam > w.size())
            return std::nullopt;
        registros << RegistroXls{u16(w, p), p, QByteArray::fromRawData(w.constData() + p + 4, tam)};
    }
    return registros;
}

// A record's data with that of the CONTINUE records after it.
QByteArray comContinuacoes(const QList<RegistroXls>& registros, qsizetype i)
{
    QByteArray dados = registros[i].dados;
    while (++i < registros.size() && registros[i].tipo == 0x003C)
        dados += registros[i].dados;
    return dados;
}

// Whether the text of `cch` characters whose options byte is at `at` (1:
// two bytes a character) fits in the record.
bool textoCabe(const QByteArray& r, qint64 at, int cch)
{
    return at < r.size() && at + 1 + qint64(cch) * ((quint8(r.at(at)) & 0x01) ? 2 : 1) <= r.size();
}

// Whether the shared strings (SST and its CONTINUE records, from record i)
// hold the strings they count. A string's characters may go on in the next
// record, which then starts with a new options byte.
bool sstCompleta(const QList<RegistroXls>& registros, qsizetype i)
{
    QList<QByteArray> partes{registros[i].dados};
    while (++i < registros.size() && registros[i].tipo == 0x003C)
        partes << registros[i].dados;
    if (partes[0].size() < 8)
        return false;
    qsizetype parte = 0;
    qint64 o = 8;
    // n bytes that may cross into the next parts.
    const auto pula = [&](qint64 n) {
        while (n > 0) {
            if (o == partes[parte].size()) {
                if (++parte == partes.size())
                    return false;
                o = 0;
            }
            const qint64 aqui = qMin(n, partes[parte].size() - o);
            o += aqui;
            n -= aqui;
        }
        return true;
    };
    const auto le = [&](int n) -> qint64 {
        QByteArray b;
        for (int k = 0; k < n; ++k) {
            if (o == partes[parte].size()) {
                if (++parte == partes.size())
                    return -1;
                o = 0;
            }
            b += partes[parte].at(o++);
        }
        return n == 1 ? quint8(b.at(0)) : n == 2 ? u16(b, 0) : u32(b, 0);
    };
    const quint32 unicas = u32(partes[0], 4);
    for (quint32 s = 0; s < unicas; ++s) {
        const qint64 cch = le(2), opcoes = le(1);
        if (cch < 0 || opcoes < 0)
            return false;
        const qint64 corridas = (opcoes & 0x08) ? le(2) : 0;
        const qint64 extra = (opcoes & 0x04) ? le(4) : 0;
        if (corridas < 0 || extra < 0)
            return false;
        bool largo = opcoes & 0x01;
        for (qint64 faltam = cch; faltam > 0;) {
            const qint64 cabem = (partes[parte].size() - o) / (largo ? 2 : 1);
            if (cabem == 0) {
                if (++parte == partes.size() || partes[parte].isEmpty())
                    return false;
                largo = quint8(partes[parte].at(0)) & 0x01;
                o = 1;
                continue;
            }
            const qint64 agora = qMin(cabem, faltam);
            o += agora * (largo ? 2 : 1);
            faltam -= agora;
        }
        if (!pula(4 * corridas + extra))
            return false;
    }
    return true;
}

// Whether the stream's records hold what FreeXL reads from them: every
// worksheet's size within 65536 rows and 256 columns and given before its
// cells, every cell inside it and of its record's size, every text inside
// its record, every shared string there and every sheet where its
// BOUNDSHEET says it starts. FreeXL trusts these.
bool registrosConfiaveis(const QList<RegistroXls>& registros)
{
    struct Dimensao {
        qint64 linhas = -1, colunas = -1; // -1: not given yet
    };
    QList<Dimensao> abertos; // BOF .. EOF, nested
    QSet<qint64> inicios; // where each BOF starts
    QList<qint64> planilhas; // BOUNDSHEET: where each sheet starts
    qint64 sst = 0; // the shared strings counted
    for (qsizetype i = 0; i < registros.size(); ++i) {
        const RegistroXls& reg = registros[i];
        const QByteArray& r = reg.dados;
        const auto naCelula = [&](int tamanho, int coluna) {
            const Dimensao d = abertos.isEmpty() ? Dimensao{} : abertos.last();
            return r.size() >= tamanho && u16(r, 0) < d.linhas && coluna < d.colunas;
        };
        bool ok = true;
        switch (reg.tipo) {
        case 0x0809: // BOF
            abertos << Dimensao{};
            inicios << reg.posicao;
            break;
        case 0x000A: // EOF
            if (!abertos.isEmpty())
                abertos.removeLast();
            break;
        case 0x0200: // DIMENSION
            ok = !abertos.isEmpty() && r.size() >= 12 && u32(r, 4) <= 65536 && u16(r, 10) <= kUltimaColuna + 1
                 && u32(r, 0) <= u32(r, 4) && u16(r, 8) <= u16(r, 10);
            if (ok)
                abertos.last() = Dimensao{u32(r, 4), u16(r, 10)};
            break;
        case 0x0085: // BOUNDSHEET
            ok = r.size() >= 8 && textoCabe(r, 7, quint8(r.at(6)));
            planilhas << u32(r, 0);
            break;
        case 0x00FC: // SST
            ok = sstCompleta(registros, i);
            sst = u32(r, 4);
            break;
        case 0x041E: // FORMAT
            ok = r.size() >= 5 && textoCabe(r, 4, u16(r, 2));
            break;
        case 0x00E0: // XF
            ok = r.size() >= 20;
            break;
        case 0x0207: // STRING, a formula's text
            ok = r.size() >= 3 && textoCabe(r, 2, u16(r, 0));
            break;
        case 0x0203: // NUMBER
            ok = naCelula(14, u16(r, 2));
            break;
        case 0x027E: // RK
        case 0x0201: // BLANK
            ok = naCelula(reg.tipo == 0x027E ? 10 : 6, u16(r, 2));
            break;
        case 0x0205: // BOOLERR
            ok = naCelula(8, u16(r, 2));
            break;
        case 0x0006: // FORMULA
            ok = naCelula(20, u16(r, 2));
            break;
        case 0x00FD: // LABELSST
            ok = naCelula(10, u16(r, 2)) && u32(r, 6) < sst;
            break;
        case 0x0204: // LABEL
        case 0x00D6: // RSTRING
            ok = naCelula(9, u16(r, 2)) && textoCabe(r, 8, u16(r, 6));
            break;
        case 0x00BD: // MULRK: 6 bytes a cell
        case 0x00BE: { // MULBLANK: 2 bytes a cell
            const int porCelula = reg.tipo == 0x00BD ? 6 : 2;
            const int primeira = u16(r, 2), ultima = u16(r, r.size() - 2);
            ok = r.size() >= 6 + porCelula && naCelula(6 + porCelula, ultima) && primeira <= ultima
                 && r.size() == 6 + qint64(ultima - primeira + 1) * porCelula;
            break;
        }
        default:
            break;
        }
        if (!ok)
            return false;
    }
    for (const qint64 p : planilhas)
        if (!inicios.contains(p))
            return false;
    return true;
}

} // namespace

std::optional<QList<NomeDefinidoXls>> fNomesDefinidosXls(const QByteArray& arquivo)
{
    const std::optional<QByteArray> fluxo = fluxoComposto(arquivo, QStringLiteral("Workbook"));
    if (!fluxo)
        return std::nullopt;
    const std::optional<QList<RegistroXls>> registros = registrosXls(*fluxo);
    // The workbook's globals of Excel 97-2003 (BIFF8) first.
    if (!registros || registros->isEmpty() || registros->first().tipo != 0x0809
        || registros->first().dados.size() < 4 || u16(registros->first().dados, 0) != 0x0600
        || u16(registros->first().dados, 2) != 0x0005 || !registrosConfiaveis(*registros))
        return std::nullopt;
    int planilhas = 0;
    QList<int> planilhaDaReferencia; // EXTERNSHEET: the first sheet of each entry
    struct NomeCru {
        QString nome;
        int escopo;
        QByteArray formula;
    };
    QList<NomeCru> crus;
    qsizetype i = 1;
    for (; i < registros->size() && registros->at(i).tipo != 0x000A; ++i) { // to the globals' EOF
        const quint16 tipo = registros->at(i).tipo;
        if (tipo == 0x0085) { // BOUNDSHEET
            ++planilhas;
        } else if (tipo == 0x0017) { // EXTERNSHEET
            const QByteArray r = comContinuacoes(*registros, i);
            const int n = u16(r, 0);
            if (r.size() < 2 + 6 * qint64(n))
                return std::nullopt;
            for (int x = 0; x < n; ++x)
                planilhaDaReferencia << u16(r, 2 + 6 * x + 2);
        } else if (tipo == 0x0018) { // NAME
            const QByteArray r = comContinuacoes(*registros, i);
            if (r.size() < 15)
                return std::nullopt;
            const quint16 opcoes = u16(r, 0);
            const int cch = quint8(r.at(3));
            const int cce = u16(r, 4);
            const int itab = u16(r, 8); // 0: the workbook's; n: local to the n-th sheet
            const bool largo = quint8(r.at(14)) & 0x01;
            const int bytesNome = largo ? 2 * cch : cch;
            if (cch == 0 || r.size() < 15 + bytesNome + cce)
                return std::nullopt;
            if (opcoes & 0x0020) // built-in names (print area ...)
                continue;
            crus << NomeCru{largo ? textoUtf16(r, 15, cch) : QString::fromLatin1(r.constData() + 15, cch), itab - 1,
                            r.mid(15 + bytesNome, cce)};
        }
    }
    if (i == registros->size()) // globals without their end
        return std::nullopt;

    QList<NomeDefinidoXls> nomes;
    for (const NomeCru& n : crus) {
        if (n.escopo >= planilhas)
            return std::nullopt;
        const QByteArray& f = n.formula;
        if (f.isEmpty())
            continue;
        const quint8 ptg = quint8(f.at(0));
        IntervaloXls i;
        int xti = -1;
        if (ptg == 0x3B || ptg == 0x5B || ptg == 0x7B) { // area, 3-D
            if (f.size() < 11)
                return std::nullopt;
            xti = u16(f, 1);
            i.linhaIni = u16(f, 3);
            i.linhaFim = u16(f, 5);
            i.colunaIni = u16(f, 7) & 0x3FFF;
            i.colunaFim = u16(f, 9) & 0x3FFF;
        } else if (ptg == 0x3A || ptg == 0x5A || ptg == 0x7A) { // cell, 3-D
            if (f.size() < 7)
                return std::nullopt;
            xti = u16(f, 1);
            i.linhaIni = i.linhaFim = u16(f, 3);
            i.colunaIni = i.colunaFim = u16(f, 5) & 0x3FFF;
        } else {
            continue;
        }
        if (xti >= planilhaDaReferencia.size() || i.linhaIni > i.linhaFim || i.colunaIni > i.colunaFim
            || i.colunaFim > kUltimaColuna)
            return std::nullopt;
        i.planilha = planilhaDaReferencia[xti];
        nomes << NomeDefinidoXls{n.nome, n.escopo, i};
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
    const auto danificado = [&] {
        return falha(QStringLiteral("O arquivo %1 está danificado ou em formato não suportado. Abra-o no Excel, "
                                    "salve-o como Pasta de Trabalho do Excel 97-2003 (*.xls) e tente novamente.")
                         .arg(sArquivo));
    };
    QFile arquivo(sArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("O arquivo %1 não pôde ser aberto.").arg(sArquivo));
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    const std::optional<QList<NomeDefinidoXls>> nomes = fNomesDefinidosXls(bytes);
    if (!nomes)
        return danificado();
    // The workbook's name; one local to a worksheet only when it is the
    // only one of the text.
    QList<IntervaloXls> daPasta, locais;
    for (const NomeDefinidoXls& n : *nomes)
        if (n.nome.compare(sNome.trimmed(), Qt::CaseInsensitive) == 0)
            (n.escopo < 0 ? daPasta : locais) << n.intervalo;
    if (daPasta.size() > 1) // a workbook holds each of its names once
        return danificado();
    const QList<IntervaloXls>& achados = daPasta.isEmpty() ? locais : daPasta;
    if (achados.isEmpty())
        return falha(QStringLiteral("Não foi possível abrir a planilha com esse nome definido."));
    if (achados.size() > 1)
        return falha(QStringLiteral("O nome definido %1 existe em mais de uma planilha e não na pasta de trabalho. "
                                    "Defina-o uma única vez, no escopo Pasta de Trabalho, e tente novamente.")
                         .arg(sNome));
    const IntervaloXls intervalo = achados.first();

    const void* xls = nullptr;
    const int aberto = freexl_open(QFile::encodeName(sArquivo).constData(), &xls);
    const auto fecha = qScopeGuard([&xls] {
        if (xls)
            freexl_close(xls);
    });
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (aberto != FREEXL_OK || freexl_select_active_worksheet(xls, unsigned(intervalo.planilha)) != FREEXL_OK
        || freexl_worksheet_dimensions(xls, &linhas, &colunas) != FREEXL_OK)
        return danificado();
    const auto celula = [&](int l, int c) {
        if (l >= int(linhas) || c >= int(colunas))
            return QString();
        FreeXL_CellValue v;
        if (freexl_get_cell_value(xls, unsigned(l), static_cast<unsigned short>(c), &v) != FREEXL_OK)
            return QString();
        return textoCelula(v);
    };
    // The rows past the sheet's end are left out: at most its 65536 rows of
    // the range's 256 columns at most.
    const int fim = qMin(intervalo.linhaFim, int(linhas) - 1);
    for (int c = intervalo.colunaIni; c <= intervalo.colunaFim; ++c)
        Tabela.cabecalhos << celula(intervalo.linhaIni, c).trimmed();
    for (int l = intervalo.linhaIni + 1; l <= fim; ++l) {
        QStringList linha;
        bool vazia = true;
        for (int c = intervalo.colunaIni; c <= intervalo.colunaFim; ++c) {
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
