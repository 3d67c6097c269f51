#include "Field.h"

#include "ClientDataSet.h"
#include "EditMask.h"
#include "Errors.h"
#include "Format.h"

namespace vemo {

Field::Field(ClientDataSet* dataSet, const FieldDef& def, FieldKind kind)
    : m_dataSet(dataSet), m_def(def), m_kind(kind)
{
}

void Field::SetVisible(bool b)
{
    if (m_visible == b)
        return;
    m_visible = b;
    if (m_dataSet)
        m_dataSet->notifyReset();
}

void Field::copyPresentation(const Field& other)
{
    m_displayLabel = other.m_displayLabel;
    m_visible = other.m_visible;
    m_displayFormat = other.m_displayFormat;
    m_editFormat = other.m_editFormat;
    m_editMask = other.m_editMask;
    m_displayWidth = other.m_displayWidth;
    m_rowMasks = other.m_rowMasks;
    m_rowMask = other.m_rowMask;
    m_alignment = other.m_alignment;
}

void Field::SetEditMask(const QString& s)
{
    if (m_editMask == s)
        return;
    m_editMask = s;
    if (m_dataSet && !m_dataSet->ControlsDisabled())
        Q_EMIT m_dataSet->fieldChanged(this);
}

Qt::Alignment Field::Alignment() const
{
    if (m_alignment)
        return m_alignment;
    return isNumericType(m_def.type) ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
}

int Field::defaultDisplayWidth() const
{
    switch (m_def.type) {
    case FieldType::String:
        return m_def.size > 0 ? m_def.size : 20;
    case FieldType::Date:
        return 10;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 18;
    case FieldType::Boolean:
        return 5;
    case FieldType::Memo:
    case FieldType::Blob:
        return 10;
    default:
        return 10;
    }
}

QVariant Field::Value() const
{
    return m_dataSet ? m_dataSet->activeValue(m_index) : QVariant();
}

void Field::SetValue(const QVariant& value)
{
    if (!m_dataSet)
        return;
    m_dataSet->setActiveValue(*this, value);
}

QVariant Field::OldValue() const
{
    return m_dataSet ? m_dataSet->activeOldValue(m_index) : QVariant();
}

bool Field::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

void Field::raiseConversion(const QString& text) const
{
    // The value refused and the field it was meant for, with what to type.
    const QString campo = DisplayLabel();
    switch (m_def.type) {
    case FieldType::Date:
    case FieldType::DateTime:
        RaiseDatabaseError(QStringLiteral("'%1' não é uma data válida para o campo \"%2\". Digite a data como "
                                          "dia/mês/ano.")
                               .arg(text, campo));
    case FieldType::Time:
        RaiseDatabaseError(QStringLiteral("'%1' não é uma hora válida para o campo \"%2\". Digite a hora como "
                                          "hora:minuto.")
                               .arg(text, campo));
    case FieldType::Float:
    case FieldType::Currency:
        RaiseDatabaseError(QStringLiteral("'%1' não é um número válido para o campo \"%2\". Digite só algarismos, "
                                          "com a vírgula antes dos decimais.")
                               .arg(text, campo));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        RaiseDatabaseError(QStringLiteral("'%1' não é um número inteiro válido para o campo \"%2\". Digite só "
                                          "algarismos.")
                               .arg(text, campo));
    case FieldType::Boolean:
        RaiseDatabaseError(QStringLiteral("'%1' não é um valor válido (verdadeiro ou falso) para o campo \"%2\".")
                               .arg(text, campo));
    default:
        RaiseDatabaseError(QStringLiteral("Valor inválido para o campo \"%1\".").arg(campo));
    }
}

// Plain text of a value: numbers with the decimal comma and no grouping,
// dates dd/mm/yyyy, booleans True/False.
static QString plainText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return coerceValue(v, FieldType::String).toString();
}

QString Field::AsString() const
{
    return plainText(Value());
}

void Field::SetAsString(const QString& s)
{
    if (s.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) {
        SetValue(QVariant());
        return;
    }
    bool ok = true;
    const QVariant v = coerceValue(s, m_def.type, &ok);
    if (!ok)
        raiseConversion(s);
    SetValue(v);
}

int Field::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::Integer, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.toInt();
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::LargeInt, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.toLongLong();
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (m_def.type == FieldType::Currency)
        return v.value<Currency>().toDouble();
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::Float, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.toDouble();
}

Currency Field::AsCurrency() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return Currency();
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::Currency, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.value<Currency>();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::Boolean, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.toBool();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    if (m_def.type == FieldType::Time)
        return makeDateTime(QDate(1899, 12, 30), v.toTime());
    bool ok = true;
    const QVariant c = coerceValue(v, FieldType::DateTime, &ok);
    if (!ok)
        raiseConversion(v.toString());
    return c.toDateTime();
}

QTime Field::AsTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QTime();
    if (m_def.type == FieldType::Time)
        return v.toTime();
    return AsDateTime().time();
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QByteArray();
    if (m_def.type == FieldType::Blob)
        return v.toByteArray();
    return AsString().toUtf8();
}

QString Field::formatValue(const QVariant& v, bool displayText) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Numbers use the display format for display and the edit format (or,
    // without one, the display format) for editing.
    const QString numberFormat = displayText || m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!numberFormat.isEmpty())
            return formatFloat(numberFormat, v.toLongLong());
        break;
    case FieldType::Float:
        if (!numberFormat.isEmpty())
            return formatFloat(numberFormat, v.toDouble());
        break;
    case FieldType::Currency:
        if (!numberFormat.isEmpty())
            return formatFloat(numberFormat, v.value<Currency>());
        break;
    case FieldType::Date:
        if (displayText && !m_displayFormat.isEmpty())
            return formatDateTime(m_displayFormat, v.toDate());
        break;
    case FieldType::Time:
        if (displayText && !m_displayFormat.isEmpty())
            return formatDateTime(m_displayFormat, v.toTime());
        break;
    case FieldType::DateTime:
        if (displayText && !m_displayFormat.isEmpty())
            return formatDateTime(m_displayFormat, v.toDateTime());
        break;
    case FieldType::String:
        if (displayText && !m_editMask.isEmpty())
            return EditMask::formatMaskText(m_editMask, v.toString());
        break;
    case FieldType::Boolean:
        if (!m_displayFormat.isEmpty()) {
            // "Yes;No" style: the text for true, then the text for false.
            const QStringList parts = m_displayFormat.split(u';');
            return v.toBool() ? parts.value(0) : parts.value(1);
        }
        break;
    case FieldType::Blob:
        return displayText ? QStringLiteral("(BLOB)") : QString();
    default:
        break;
    }
    return plainText(v);
}

void Field::SetRowMasks(const QStringList& masks, RowMaskChoice choose)
{
    m_rowMasks = masks;
    m_rowMask = std::move(choose);
}

QStringList Field::DisplayMasks() const
{
    if (m_rowMask)
        return m_rowMasks;
    if (m_def.type == FieldType::String && !m_editMask.isEmpty())
        return {m_editMask};
    return {};
}

QString Field::DisplayTextAt(int row) const
{
    const QVariant v = m_dataSet ? m_dataSet->valueAt(row, m_index) : QVariant();
    if (!m_rowMask || m_def.type != FieldType::String || !v.isValid() || v.isNull())
        return formatValue(v, true);
    const QString mask = m_rowMask(*this, row);
    return mask.isEmpty() ? plainText(v) : EditMask::formatMaskText(mask, v.toString());
}

QString Field::getText(bool displayText) const
{
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<Field&>(*this), text, displayText);
        return text;
    }
    return formatValue(Value(), displayText);
}

QString Field::Text() const
{
    return getText(false);
}

QString Field::DisplayText() const
{
    return getText(true);
}

void Field::SetText(const QString& text)
{
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    SetAsString(text);
}

} // namespace vemo
