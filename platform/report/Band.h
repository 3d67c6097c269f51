#pragma once
// Bands: the horizontal strips a report prints, each with its controls.
//
// Kinds and when they print:
//   Title          once, on the report's first page, after the page header
//   PageHeader     at the top of every page (of the first one only with the
//                  report's FirstPageHeader option)
//   ColumnHeader   on every page, after the page header (and the title)
//   GroupHeader    when the value of its group's expression changes, before
//                  the row; its GroupFooter after the group's last row
//   Detail         once per row of the report's dataset
//   SubDetail      once per row of its own dataset, for every row of its
//                  master (the report or another sub-detail), between its
//                  header and footer bands
//   Summary        once, after the last row
//   PageFooter     at the bottom of every page (of the last one only with
//                  the report's LastPageFooter option)
//   Child          right after its parent band; children form chains
//
// Each print of a band runs BeforePrint (which may set printBand to false,
// change heights, texts, the enabled state of controls and bands), settles
// its controls, moves to a new page when the band does not fit or forces one
// (a band taller than a page starts where the flow is and goes on over the
// next pages, cut between lines of text), adds the controls' items and runs
// AfterPrint. A disabled band does not print
// (its BeforePrint does not run either), but its child chain goes on. A band
// grows when a stretching control needs more height; controls that start
// below the band's height are not printed, so a band set to height 0 prints
// nothing.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace vemo {

class ClientDataSet;
class GroupBand;
class Report;
class ReportControl;
class SubDetailBand;

enum class BandType : quint8 {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    GroupHeader,
    GroupFooter,
    SubDetail,
    SubDetailHeader,
    SubDetailFooter,
    Summary,
    PageFooter,
    Child,
};

class Band : public QObject {
    Q_OBJECT
public:
    ~Band() override;

    BandType Type() const { return m_type; }
    Report* ParentReport() const { return m_report; }

    // Report pixels.
    double Height() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    // Starts a new page before the band unless the page holds no band yet; a
    // band without height breaks before the next band that takes space.
    bool ForceNewPage() const { return m_forceNewPage; }
    void SetForceNewPage(bool on) { m_forceNewPage = on; }
    // Prints the band at the bottom of the page's free space.
    bool AlignToBottom() const { return m_alignToBottom; }
    void SetAlignToBottom(bool on) { m_alignToBottom = on; }

    // The child band that prints after this one, and, for a child, the band
    // it follows.
    Band* ChildBand() const { return m_child; }
    Band* ParentBand() const { return m_parentBand; }
    // Creates this band's child (a band has one child; chains are children
    // of children).
    Band* AddChild(const QString& name, double height);

    const QList<ReportControl*>& Controls() const { return m_controls; }
    // Creates a control of class T in the band.
    template <typename T>
    T* Add(const QString& name, double left, double top, double width, double height)
    {
        auto* control = new T(this);
        control->setObjectName(name);
        control->SetGeometry(left, top, width, height);
        return control;
    }

    std::function<void(Band&, bool& printBand)> BeforePrint;
    std::function<void(Band&, bool printed)> AfterPrint;

protected:
    Band(Report* report, BandType type, const QString& name, double height);

private:
    friend class Report;
    friend class GroupBand;
    friend class SubDetailBand;
    friend class ReportControl;

    Report* m_report;
    BandType m_type;
    double m_height;
    bool m_enabled = true;
    bool m_forceNewPage = false;
    bool m_alignToBottom = false;
    Band* m_child = nullptr;
    Band* m_parentBand = nullptr;
    QList<ReportControl*> m_controls;
};

// A group header: prints when the value of its expression changes from one
// row to the next (and before the first row); its footer prints after the
// group's last row, while the dataset is still on that row.
//
// The expression names fields of the dataset the group runs over (the
// report's, or its sub-detail's), joined by "+"; a dataset name before a
// field ("CdsAtend.ID_ATENDIMENTO") is ignored. KeyFunction, when set, gives
// the value instead (it reads the dataset's current row).
class GroupBand : public Band {
    Q_OBJECT
public:
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& expression) { m_expression = expression; }
    std::function<QVariant()> KeyFunction;

    Band* FooterBand() const { return m_footer; }
    Band* AddFooter(const QString& name, double height);

private:
    friend class Report;
    friend class SubDetailBand;
    GroupBand(Report* report, const QString& name, const QString& expression, double height);

    QString m_expression;
    Band* m_footer = nullptr;
};

// A sub-detail: its own dataset, printed in full after each row of its master
// (after the master's detail band, or after the group headers when the master
// has no detail band). With rows it prints its header band, the sub-detail
// band once per row (with its own groups and sub-details), then its footer
// band; without rows the header and footer still print unless PrintIfEmpty is
// off, and with BlankRowIfEmpty the sub-detail band prints once between them
// as a blank row (its BeforePrint runs on the empty dataset, its data controls
// print nothing, its own sub-details do not run). BeforePrint of the sub-detail band runs once per row; a handler may
// move the dataset on, and the sub-detail goes on from where it stands.
class SubDetailBand : public Band {
    Q_OBJECT
public:
    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet) { m_dataSet = dataSet; }
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void SetPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool BlankRowIfEmpty() const { return m_blankRowIfEmpty; }
    void SetBlankRowIfEmpty(bool on) { m_blankRowIfEmpty = on; }

    Band* HeaderBand() const { return m_header; }
    Band* FooterBand() const { return m_footer; }
    Band* AddHeader(const QString& name, double height);
    Band* AddFooter(const QString& name, double height);

    GroupBand* AddGroup(const QString& name, const QString& expression, double height);
    SubDetailBand* AddSubDetail(const QString& name, ClientDataSet* dataSet, double height);
    const QList<GroupBand*>& Groups() const { return m_groups; }
    const QList<SubDetailBand*>& SubDetails() const { return m_subDetails; }

private:
    friend class Report;
    SubDetailBand(Report* report, const QString& name, ClientDataSet* dataSet, double height);

    ClientDataSet* m_dataSet;
    bool m_printIfEmpty = true;
    bool m_blankRowIfEmpty = false;
    Band* m_header = nullptr;
    Band* m_footer = nullptr;
    QList<GroupBand*> m_groups;
    QList<SubDetailBand*> m_subDetails;
};

} // namespace vemo
