// The convocation's in-memory rows: one row per employee and exam due (and one
// per employee without occupation), shared by the convocation form, its
// manual selection, its lists, its spreadsheet and its batch print.
#pragma once

#include <QObject>

namespace vemo {
class ClientDataSet;

// The convocation rows' index: the rows of one employee at one site are adjacent.
inline constexpr const char* kIndiceConvocacao = "ID_Cliente;ID_Local;ID_Funcionario";

// Defines the fields of the convocation rows on Cds (closed), in their order,
// with labels, masks, formats and hidden fields, and sets the default index.
// The dataset is left closed: CreateDataSet() opens it empty.
void pDefineCamposConvocacao(ClientDataSet& Cds);

// A new, open and empty dataset named "CdsConvocacao" with those fields.
ClientDataSet* fCriaCdsConvocacao(QObject* Dono);

// Defines the fields of the physical-exam list of the batch print ("CdsExFisicoConv"),
// one row per employee and question.
void pDefineCamposExFisicoConv(ClientDataSet& Cds);
} // namespace vemo
