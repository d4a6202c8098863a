/*
 * Keeps a report's fields in order and finds them by index or by name. Each field is a separate
 * heap object, so a reference from add or Item stays valid as more fields are added, until the
 * list is assigned over or destroyed.
 */
#include "ReportFields.h"

#include "ReportError.h"

#include "Q4Error.h"

ReportFields::ReportFields(const ReportFields& other)
{
    *this = other;
}

ReportFields& ReportFields::operator=(const ReportFields& other)
{
    // Without this check, self-assignment would clear the very fields it is about to copy.
    if (this == &other)
        return *this;
    m_fields.clear();
    for (const auto& field : other.m_fields)
        m_fields.push_back(std::make_unique<ReportField>(*field));
    return *this;
}

ReportField& ReportFields::Item(int index)
{
    if (index < 0 || index >= Count())
        throw Q4Error(reportErrUnknownField, QStringLiteral("ReportFields::Item Invalid field index %1").arg(index));
    return *m_fields[size_t(index)];
}

ReportField& ReportFields::Item(const QString& name)
{
    if (ReportField* field = find(name))
        return *field;
    throw Q4Error(reportErrUnknownField, QStringLiteral("ReportFields::Item The report has no field %1").arg(name));
}

// Names match without regard to case, and the first of several equal names wins. A missing name
// gives null here, while Item raises an error.
ReportField* ReportFields::find(const QString& name)
{
    for (const auto& field : m_fields) {
        if (field->Name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

const ReportField* ReportFields::find(const QString& name) const
{
    return const_cast<ReportFields*>(this)->find(name);
}

ReportField& ReportFields::add(const ReportField& field)
{
    m_fields.push_back(std::make_unique<ReportField>(field));
    return *m_fields.back();
}
