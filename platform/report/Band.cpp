#include "Band.h"

#include "Report.h"
#include "ReportControl.h"

#include "platform/data/Errors.h"

namespace vemo {

Band::Band(Report* report, BandType type, const QString& name, double height)
    : QObject(report), m_report(report), m_type(type), m_height(height)
{
    setObjectName(name);
}

Band::~Band()
{
    // The controls go with the band (they are its QObject children); they
    // must not reach back into it.
    for (ReportControl* control : std::as_const(m_controls))
        control->m_band = nullptr;
    m_controls.clear();
}

Band* Band::AddChild(const QString& name, double height)
{
    if (m_child)
        throw Exception(QStringLiteral("Band '%1' already has a child band").arg(objectName()));
    auto* child = new Band(m_report, BandType::Child, name, height);
    child->m_parentBand = this;
    m_child = child;
    return child;
}

GroupBand::GroupBand(Report* report, const QString& name, const QString& expression, double height)
    : Band(report, BandType::GroupHeader, name, height), m_expression(expression)
{
}

Band* GroupBand::AddFooter(const QString& name, double height)
{
    if (m_footer)
        throw Exception(QStringLiteral("Group '%1' already has a footer band").arg(objectName()));
    m_footer = new Band(ParentReport(), BandType::GroupFooter, name, height);
    return m_footer;
}

SubDetailBand::SubDetailBand(Report* report, const QString& name, ClientDataSet* dataSet, double height)
    : Band(report, BandType::SubDetail, name, height), m_dataSet(dataSet)
{
}

Band* SubDetailBand::AddHeader(const QString& name, double height)
{
    if (m_header)
        throw Exception(QStringLiteral("Sub-detail '%1' already has a header band").arg(objectName()));
    m_header = new Band(ParentReport(), BandType::SubDetailHeader, name, height);
    return m_header;
}

Band* SubDetailBand::AddFooter(const QString& name, double height)
{
    if (m_footer)
        throw Exception(QStringLiteral("Sub-detail '%1' already has a footer band").arg(objectName()));
    m_footer = new Band(ParentReport(), BandType::SubDetailFooter, name, height);
    return m_footer;
}

GroupBand* SubDetailBand::AddGroup(const QString& name, const QString& expression, double height)
{
    auto* group = new GroupBand(ParentReport(), name, expression, height);
    m_groups << group;
    return group;
}

SubDetailBand* SubDetailBand::AddSubDetail(const QString& name, ClientDataSet* dataSet, double height)
{
    auto* sub = new SubDetailBand(ParentReport(), name, dataSet, height);
    m_subDetails << sub;
    return sub;
}

} // namespace vemo

#include "moc_Band.cpp"
