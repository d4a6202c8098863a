#pragma once

#include "ReportField.h"

#include <QString>

#include <memory>
#include <vector>

// The fields of a report in the order of its sections, by index (from 0)
// or by name without regard to case.
class ReportFields
{
public:
    ReportFields() = default;
    ReportFields(const ReportFields& other);
    ReportFields& operator=(const ReportFields& other);
    ReportFields(ReportFields&&) = default;
    ReportFields& operator=(ReportFields&&) = default;

    int Count() const { return int(m_fields.size()); }
    ReportField& Item(int index);
    // Raises reportErrUnknownField for a name the report lacks.
    ReportField& Item(const QString& name);
    ReportField* find(const QString& name);
    const ReportField* find(const QString& name) const;

    ReportField& add(const ReportField& field);
    const ReportField& at(int index) const { return *m_fields.at(size_t(index)); }

private:
    std::vector<std::unique_ptr<ReportField>> m_fields;
};
