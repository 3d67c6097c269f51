#pragma once
// An Excel 97-2003 workbook (.xls) read by a defined name: the cells through
// FreeXL, the names' ranges from the workbook's own name records (FreeXL does
// not give them). Text as the upload reads it: whole numbers without
// decimals, dates as dd/MM/yyyy.

#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::packs {

struct IntervaloXls {
    int planilha = -1; // the worksheet's position
    int linhaIni = 0, linhaFim = 0, colunaIni = 0, colunaFim = 0; // zero-based, both ends included
};

// The defined names of the workbook's bytes and their ranges (names of
// single cells included); empty when the bytes are not a workbook.
QList<QPair<QString, IntervaloXls>> fNomesDefinidosXls(const QByteArray& arquivo);

// The range of a defined name (compared without letter case): the first row
// gives the column headers, every other row one record. False with the
// reason when the file cannot be read or has no such name.
struct TabelaXls {
    QStringList cabecalhos;
    QList<QStringList> linhas;
};
bool fLeNomeDefinidoXls(const QString& sArquivo, const QString& sNome, TabelaXls& Tabela, QString* sErro = nullptr);

} // namespace vemo::packs
