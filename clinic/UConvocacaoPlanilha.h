#pragma once
// The convocation list as a spreadsheet (.xlsx): row 1 the system's name and
// the title, row 2 the display labels of the visible fields, the rows from
// row 3 (one column per field of the dataset, hidden fields leaving theirs
// empty) as core/UPlanilhaExcel.h writes them, and "Total: " with the row
// count two rows below the last one.

#include <QString>

class QWidget;

namespace vemo {
class ClientDataSet;

// Writes the workbook to sArquivo (replaced only when complete); false on
// any failure, without a message.
bool fGravaPlanilhaConvocacao(const QString& sTitulo, ClientDataSet& Cds, const QString& sArquivo);

// Asks the file name in the save dialog ("Arquivos Excel (*.xlsx)") and
// writes the workbook there; false when no file was chosen or writing failed.
bool fExportaExcelListagemConvocacao(const QString& sTitulo, ClientDataSet& Cds, QWidget* Pai);
} // namespace vemo
