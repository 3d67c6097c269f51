// The convocation's batch print: one blank clinical form per convoked employee.
#pragma once

#include <QDate>

namespace vemo {
class ClientDataSet;

// What the batch print needs besides the convocation rows.
struct ImpressaoConvocacao {
    int iItem = 1;     // the print choice: 1 "ASO em Branco" .. 6 "Exame Clínico em Branco"
    int iMapRisco = 0; // ID_MapRisco of the chosen site
    int iMedico = 0;   // the chosen doctor, 0 none (counts only while the doctor list is enabled)
    QDate dtExame;     // the exam date, invalid for none (only while its picker is enabled)
};

// Prints the blank forms of items 1-6 for the convocation rows (the lists,
// item 0, are the convocation form's own report). CdsExFisicoConv is the
// form's physical-exam list, rebuilt here for item 6.
void pImprimeConvocacao(const ImpressaoConvocacao& Opcoes, ClientDataSet& CdsConvocacao,
                        ClientDataSet& CdsExFisicoConv);
} // namespace vemo
