#pragma once
// The required fields of a dataset's row left empty, as the required-field
// check (pValidaCamposObrigatorios, Messages.h) lists them: "- " + display
// label, in field order, for an empty text, an empty date "  /  /    ", a
// zero time "00:00:00" or a zero amount "0,00". Forms that list more
// problems in one box (pMsgCamposObrigatorios) start from it.

#include <QStringList>

namespace vemo {

class ClientDataSet;

QStringList fCamposObrigatoriosVazios(const ClientDataSet* dataSet);

} // namespace vemo
