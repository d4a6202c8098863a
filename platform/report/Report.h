#pragma once

#include "ReportFields.h"
#include "ReportSection.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVector>

// Where a report's records come from: the connection text the caller gives
// and the record source, an SQL text the connection runs as it is.
struct ReportDataSource
{
    QString ConnectionString;
    QString RecordSource;
};

// One report of a template: page setup, sections, groups and fields. A
// subreport is a report of its own, held by the field that shows it.
class Report
{
public:
    QString Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    ReportDataSource& DataSource() { return m_dataSource; }
    const ReportDataSource& DataSource() const { return m_dataSource; }
    ReportFields& Fields() { return m_fields; }
    const ReportFields& Fields() const { return m_fields; }

    QVector<ReportSection>& sections() { return m_sections; }
    const QVector<ReportSection>& sections() const { return m_sections; }
    // The section of that kind (and group), or null.
    const ReportSection* section(ReportSection::Kind kind, const QString& group = QString()) const;
    QVector<ReportGroup>& groups() { return m_groups; }
    const QVector<ReportGroup>& groups() const { return m_groups; }

    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{1000, 700, 700, 700};
    // Records side by side (label sheets): the detail goes across the page
    // in columns of this width and spacing before it goes down.
    int columns = 1;
    qreal columnWidth = 0;
    qreal columnSpacing = 0;
    QFont font;

private:
    QString m_name;
    ReportDataSource m_dataSource;
    ReportFields m_fields;
    QVector<ReportSection> m_sections;
    QVector<ReportGroup> m_groups;
};
