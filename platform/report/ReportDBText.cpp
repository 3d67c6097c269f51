#include "ReportDBText.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

ReportDBText::ReportDBText(Band* band) : TextControl(band) {}

QString ReportDBText::ControlText(const PrintContext&) const
{
    if (!m_dataSet || !m_dataSet->Active() || m_dataSet->IsEmpty())
        return {};
    const Field* field = m_dataSet->FieldByName(m_dataField);
    if (field->DataType() == FieldType::Memo)
        return field->AsString();
    return field->DisplayText();
}

} // namespace vemo

#include "moc_ReportDBText.cpp"
