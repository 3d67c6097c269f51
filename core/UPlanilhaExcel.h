#pragma once
// A dataset as a spreadsheet (.xlsx): row 1 the system's name and the title,
// row 2 the display labels of the visible fields, the rows from row 3 (one
// column per field of the dataset, hidden fields leaving theirs empty; dates
// as date cells shown dd/mm/yyyy, money (currency fields) as number cells in
// the format "R$ "#,##0.00, other fields as their display text) and "Total: "
// with the row count two rows below the last one.

#include <QString>

namespace vemo {
class ClientDataSet;

// Writes the workbook to sArquivo (replaced only when complete); false on
// any failure, without a message.
bool fGravaPlanilhaExcel(const QString& sTitulo, ClientDataSet& Cds, const QString& sArquivo);

} // namespace vemo
