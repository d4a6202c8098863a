/*
 * Finds the first section of a kind; an empty group matches sections of any group.
 */
#include "Report.h"

const ReportSection* Report::section(ReportSection::Kind kind, const QString& group) const
{
    for (const ReportSection& s : m_sections) {
        if (s.kind == kind && (group.isEmpty() || s.group.compare(group, Qt::CaseInsensitive) == 0))
            return &s;
    }
    return nullptr;
}
