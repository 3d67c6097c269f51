#pragma once
// An Excel 97-2003 workbook (.xls) read by a defined name: the cells through
// FreeXL, the names' ranges from the workbook's own name records (FreeXL does
// not give them). Text as the upload reads it: whole numbers without
// decimals, dates as dd/MM/yyyy. Every position, length and count read from
// the file is checked against what the file holds before it is used: a
// damaged file is refused, never read past its end.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vemo::packs {

struct IntervaloXls {
    int planilha = -1; // the worksheet's position
    int linhaIni = 0, linhaFim = 0, colunaIni = 0, colunaFim = 0; // zero-based, both ends included
};

struct NomeDefinidoXls {
    QString nome;
    int escopo = -1; // the worksheet (by position) the name is local to; -1: the workbook's
    IntervaloXls intervalo;
};

// The defined names of the workbook's bytes and their ranges (names of
// single cells included; built-in names and names of other formulas left
// out); nothing when the bytes are not an Excel 97-2003 workbook or are
// damaged.
std::optional<QList<NomeDefinidoXls>> fNomesDefinidosXls(const QByteArray& arquivo);

// The range of a defined name (compared without letter case): the first row
// gives the column headers, every other row one record. The workbook's name
// is the one read; a name local to a worksheet only when no other has its
// text. False with the reason when the file cannot be read, is damaged, has
// no such name or has it only in several worksheets.
struct TabelaXls {
    QStringList cabecalhos;
    QList<QStringList> linhas;
};
bool fLeNomeDefinidoXls(const QString& sArquivo, const QString& sNome, TabelaXls& Tabela, QString* sErro = nullptr);

} // namespace vemo::packs
