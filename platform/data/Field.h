#pragma once
// A field of a client dataset: its persistent definition (label, size, masks,
// formats, flags) and typed access to its value in the dataset's active
// record.
//
// Error messages raised here keep the platform's English wording (for example
// "Field 'Nome' must have a value", "'abc' is not a valid date"): the
// application-wide exception handler recognises those phrases and rewrites
// them for the user.

#include "Currency.h"
#include "DataPacket.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vemo {

class ClientDataSet;

enum class FieldKind : quint8 {
    Data,          // comes from the provider, travels in deltas
    Calculated,    // computed by OnCalcFields on every calculation pass
    InternalCalc,  // computed by OnCalcFields and kept with the record
};

class Field {
public:
    Field(ClientDataSet* dataSet, const FieldDef& def, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    ClientDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_def.name; }
    FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    FieldKind Kind() const { return m_kind; }
    bool IsCalculated() const { return m_kind != FieldKind::Data; }
    int Index() const { return m_index; }
    const FieldDef& Def() const { return m_def; }

    // Persistent properties.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void SetDisplayLabel(const QString& s) { m_displayLabel = s; }
    bool Required() const { return m_def.required; }
    void SetRequired(bool b) { m_def.required = b; }
    bool ReadOnly() const { return m_def.readOnly; }
    void SetReadOnly(bool b) { m_def.readOnly = b; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool b);
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& s) { m_displayFormat = s; }
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& s) { m_editFormat = s; }
    QString EditMask() const { return m_editMask; }
    // A new mask is shown at once by the controls bound to the field.
    void SetEditMask(const QString& s);
    int Tag() const { return m_tag; }
    void SetTag(int t) { m_tag = t; }
    quint8 ProviderFlags() const { return m_def.providerFlags; }
    void SetProviderFlags(quint8 f) { m_def.providerFlags = f; }
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : defaultDisplayWidth(); }
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment a) { m_alignment = a; }
    // The default value of new records (assigned on insert and append).
    QVariant DefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const QVariant& v) { m_defaultValue = v; }

    // Value in the dataset's active record (NULL is an invalid QVariant).
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value the record had when it was loaded or last merged.
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString& s);
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(v); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency v) { SetValue(QVariant::fromValue(v)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(v); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    QDate AsDate() const { return AsDateTime().date(); }
    QTime AsTime() const;
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& v) { SetValue(v); }

    // Text for editing (edit format, or display format for numbers) and text
    // for display (display format, or the edit mask applied to strings).
    QString Text() const;
    QString EditText() const { return Text(); }
    QString DisplayText() const;
    // Assigns typed text: OnSetText when set, else the text converted to the
    // field's type (empty text clears the field).
    void SetText(const QString& text);

    // Events.
    std::function<void(Field&)> OnChange;
    std::function<void(Field&)> OnValidate;
    std::function<void(Field&, QString& text, bool displayText)> OnGetText;
    std::function<void(Field&, const QString& text)> OnSetText;

    // Formats a value of this field's type as text (used by grids for
    // values that are not in the active record).
    QString formatValue(const QVariant& value, bool displayText) const;

    // Masks by row for views of many rows: a string value shown with the
    // mask the choice gives for its view row (a phone by its own digits, a
    // document by the row's kind; empty: no mask) in place of the edit mask,
    // which forms set for the record they show. `masks` lists every mask the
    // choice can give, for views to size their columns.
    using RowMaskChoice = std::function<QString(const Field& field, int row)>;
    void SetRowMasks(const QStringList& masks, RowMaskChoice choose);
    // The masks a view may show the values with: the row masks, else the
    // edit mask of a string field; empty for none.
    QStringList DisplayMasks() const;
    // The display text of the value in a view row (0-based).
    QString DisplayTextAt(int row) const;

private:
    friend class ClientDataSet;
    int defaultDisplayWidth() const;
    // Takes the other field's title, visibility, formats, masks, width and
    // alignment.
    void copyPresentation(const Field& other);
    QString getText(bool displayText) const;
    [[noreturn]] void raiseConversion(const QString& text) const;

    ClientDataSet* m_dataSet;
    FieldDef m_def;
    FieldKind m_kind;
    int m_index = -1;
    QString m_displayLabel;
    bool m_visible = true;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    int m_tag = 0;
    int m_displayWidth = 0;
    QStringList m_rowMasks;
    RowMaskChoice m_rowMask;
    Qt::Alignment m_alignment; // empty: by type (numbers right, others left)
    QVariant m_defaultValue;
};

} // namespace vemo
