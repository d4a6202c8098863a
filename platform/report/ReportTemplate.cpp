/*
 * Reads an XML template that may hold several reports and builds one of them, by name, with its
 * subreports attached. Reader first parses the whole file into a TemplateFile and only notes which
 * field names which subreport, since that report may stand further down. Afterwards build copies
 * the wanted report and follows those notes recursively. Structural errors are thrown as a Q4Error
 * with the path, while most unreadable attribute values fall back to a default.
 */
#include "ReportTemplate.h"

#include "ReportError.h"

#include "Q4Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// Subreports inside subreports: deep enough for any real template, and an
// end to a report that names itself.
constexpr int maxSubreportDepth = 8;

struct TemplateFile
{
    QString path;
    QString folder;
    QVector<Report> reports;
    // The field part is the index within the report, not the field's name, so fields with equal or
    // empty names stay apart: the fourth field of Invoice has the key "invoice/3".
    QHash<QString, QString> subreportOf;  // "report/field" lower case -> subreport name
};

// Only builds the error; the caller throws it.
Q4Error templateError(const QString& path, const QString& why)
{
    return Q4Error(reportErrTemplate, QStringLiteral("ReportTemplate::load %1 (%2)").arg(why, path));
}

// A missing or blank attribute gives the fallback. Any other text that is not true, 1 or -1 counts
// as false, even where the fallback is true. The -1 is the numeric value of True in Visual Basic.
bool boolAttribute(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    if (v.isEmpty())
        return fallback;
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1")
        || v == QLatin1String("-1");
}

// Expects a decimal point whatever the system's locale; "12,5" is not a number here and gives the
// fallback, as a missing attribute does.
qreal numberAttribute(const QXmlStreamAttributes& a, const char* name, qreal fallback)
{
    bool ok = false;
    const qreal v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : fallback;
}

// Text that names no colour gives the fallback too. An invalid QColor as fallback stands for no
// colour, which the layout tests with isValid.
QColor colorAttribute(const QXmlStreamAttributes& a, const char* name, const QColor& fallback)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    if (v.isEmpty())
        return fallback;
    const QColor c = QColor::fromString(v);
    return c.isValid() ? c : fallback;
}

Qt::Alignment alignAttribute(const QXmlStreamAttributes& a)
{
    const QString v = a.value(QLatin1String("Align")).toString().toLower();
    if (v == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (v == QLatin1String("right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::Alignment valignAttribute(const QXmlStreamAttributes& a)
{
    const QString v = a.value(QLatin1String("VAlign")).toString().toLower();
    if (v == QLatin1String("middle"))
        return Qt::AlignVCenter;
    if (v == QLatin1String("bottom"))
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

// Starts from the base font and changes just what the attributes name. The prefix lets two
// elements share this code: "" reads Name and Size, "Font" reads FontName and FontSize.
QFont fontFrom(const QXmlStreamAttributes& a, const QFont& base, const char* prefix)
{
    QFont f = base;
    // Returns a temporary, so constData() may be used only within the call it is passed to and
    // must not be kept.
    const auto key = [prefix](const char* name) { return QByteArray(prefix) + name; };
    const QString family = a.value(QLatin1String(key("Name"))).toString();
    if (!family.isEmpty())
        f.setFamily(family);
    const qreal size = numberAttribute(a, key("Size").constData(), 0);
    // Zero, negative and unreadable sizes keep the base size, as a font's point size must be above
    // 0.
    if (size > 0)
        f.setPointSizeF(size);
    f.setBold(boolAttribute(a, key("Bold").constData(), base.bold()));
    f.setItalic(boolAttribute(a, key("Italic").constData(), base.italic()));
    f.setUnderline(boolAttribute(a, key("Underline").constData(), base.underline()));
    return f;
}

// Unknown and missing names give A4.
QPageSize paperOf(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("letter"))
        return QPageSize(QPageSize::Letter);
    if (n == QLatin1String("legal"))
        return QPageSize(QPageSize::Legal);
    if (n == QLatin1String("a5"))
        return QPageSize(QPageSize::A5);
    if (n == QLatin1String("a3"))
        return QPageSize(QPageSize::A3);
    return QPageSize(QPageSize::A4);
}

// Leaves `kind` untouched when the name is unknown, so the caller must check the result.
bool sectionKindOf(const QString& name, ReportSection::Kind& kind)
{
    static const QHash<QString, ReportSection::Kind> kinds{
        {QStringLiteral("reportheader"), ReportSection::ReportHeader},
        {QStringLiteral("pageheader"), ReportSection::PageHeader},
        {QStringLiteral("groupheader"), ReportSection::GroupHeader},
        {QStringLiteral("detail"), ReportSection::Detail},
        {QStringLiteral("groupfooter"), ReportSection::GroupFooter},
        {QStringLiteral("pagefooter"), ReportSection::PageFooter},
        {QStringLiteral("reportfooter"), ReportSection::ReportFooter},
    };
    const auto it = kinds.constFind(name.toLower());
    if (it == kinds.constEnd())
        return false;
    kind = *it;
    return true;
}

// Each read method starts on its element's start tag and returns only when that element has been
// read to its end tag. The loops on readNextStartElement rely on this: a branch that neither reads
// nor skips its element would make the loop go down into its children.
class Reader
{
public:
    Reader(TemplateFile& file, QXmlStreamReader& xml) : m_file(file), m_xml(xml) {}

    void readReports()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("Reports"))
            fail(QStringLiteral("the file is not a report template"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Report"))
                readReport();
            else
                m_xml.skipCurrentElement();
        }
        // The loop ends in the same way at the closing tag and at malformed XML, so the error must
        // be asked for afterwards.
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

private:
    // Adds the line the XML reader has reached, which can lie after the start of the faulty
    // element.
    [[noreturn]] void fail(const QString& why) const
    {
        throw templateError(m_file.path, QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why));
    }

    void readReport()
    {
        Report report;
        report.setName(m_xml.attributes().value(QLatin1String("Name")).toString());
        // The name is needed to find the report later and is part of the keys in subreportOf.
        if (report.Name().isEmpty())
            fail(QStringLiteral("a report without a name"));
        QFont font(QStringLiteral("Arial"), 9);
        report.font = font;
        while (m_xml.readNextStartElement()) {
            // A view into the reader that holds only until the next read, so all comparisons come
            // before a branch reads on. The attributes are a copy and stay usable.
            const QStringView name = m_xml.name();
            const QXmlStreamAttributes a = m_xml.attributes();
            if (name == QLatin1String("Page")) {
                report.pageSize = paperOf(a.value(QLatin1String("Paper")).toString());
                report.orientation = a.value(QLatin1String("Orientation")).toString().toLower()
                                             == QLatin1String("landscape")
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait;
                report.margins = QMarginsF(numberAttribute(a, "MarginLeft", report.margins.left()),
                                           numberAttribute(a, "MarginTop", report.margins.top()),
                                           numberAttribute(a, "MarginRight", report.margins.right()),
                                           numberAttribute(a, "MarginBottom", report.margins.bottom()));
                // At least 1, because the layout divides the body width by it. Fractions are cut
                // off: 2.7 gives 2.
                report.columns = qMax(1, int(numberAttribute(a, "Columns", 1)));
                report.columnWidth = numberAttribute(a, "ColumnWidth", 0);
                report.columnSpacing = numberAttribute(a, "ColumnSpacing", 0);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("Font")) {
                // Applies to fields read after it, as each field copies the report font when it is
                // read. The element therefore has to stand before the sections.
                report.font = fontFrom(a, report.font, "");
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("RecordSource")) {
                // Reading the text also consumes the end tag, so this branch must not skip the
                // element as the others do.
                report.DataSource().RecordSource = m_xml.readElementText().trimmed();
            } else if (name == QLatin1String("Group")) {
                ReportGroup group;
                group.name = a.value(QLatin1String("Name")).toString();
                group.groupBy = a.value(QLatin1String("GroupBy")).toString();
                const QString sort = a.value(QLatin1String("Sort")).toString().toLower();
                group.sort = sort == QLatin1String("ascending")    ? ReportGroup::Ascending
                             : sort == QLatin1String("descending") ? ReportGroup::Descending
                                                                   : ReportGroup::NoSort;
                if (group.name.isEmpty() || group.groupBy.isEmpty())
                    fail(QStringLiteral("a group needs a Name and a GroupBy"));
                report.groups() << group;
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("Section")) {
                readSection(report);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Checked after the whole report is read, so a group may be declared below the sections
        // that use it. A group section without a Group attribute fails here as well, because no
        // group has an empty name.
        for (const ReportSection& s : report.sections()) {
            if ((s.kind == ReportSection::GroupHeader || s.kind == ReportSection::GroupFooter)
                && std::none_of(report.groups().cbegin(), report.groups().cend(), [&](const ReportGroup& g) {
                       return g.name.compare(s.group, Qt::CaseInsensitive) == 0;
                   }))
                fail(QStringLiteral("a section of the unknown group %1").arg(s.group));
        }
        m_file.reports << report;
    }

    void readSection(Report& report)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        ReportSection section;
        // An unknown type is an error, not a default, since a section of the wrong kind would
        // print in the wrong place.
        if (!sectionKindOf(a.value(QLatin1String("Type")).toString(), section.kind))
            fail(QStringLiteral("a section of unknown type %1").arg(a.value(QLatin1String("Type")).toString()));
        section.group = a.value(QLatin1String("Group")).toString();
        section.height = numberAttribute(a, "Height", 0);
        section.visible = boolAttribute(a, "Visible", true);
        section.keepTogether = boolAttribute(a, "KeepTogether", true);
        // Any other text leaves the section without a page break.
        const QString breakText = a.value(QLatin1String("PageBreak")).toString().toLower();
        if (breakText == QLatin1String("before"))
            section.pageBreak = ReportSection::BreakBefore;
        else if (breakText == QLatin1String("after"))
            section.pageBreak = ReportSection::BreakAfter;
        else if (breakText == QLatin1String("both"))
            section.pageBreak = ReportSection::BreakBefore | ReportSection::BreakAfter;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Field")) {
                m_xml.skipCurrentElement();
                continue;
            }
            // The index the field is about to get. It must be taken before readField, which adds
            // exactly one field at the end; the numbers run on across all sections of the report.
            section.fields << report.Fields().Count();
            readField(report);
        }
        report.sections() << section;
    }

    void readField(Report& report)
    {
        // Copied before the text is read below, because that moves the reader past this element.
        const QXmlStreamAttributes a = m_xml.attributes();
        ReportField field;
        field.setName(a.value(QLatin1String("Name")).toString());
        field.setCalculated(boolAttribute(a, "Calculated", false));
        field.setLeft(numberAttribute(a, "Left", 0));
        field.setTop(numberAttribute(a, "Top", 0));
        field.setWidth(numberAttribute(a, "Width", 0));
        field.setHeight(numberAttribute(a, "Height", 0));
        field.format = a.value(QLatin1String("Format")).toString();
        field.font = fontFrom(a, report.font, "Font");
        field.foreColor = colorAttribute(a, "ForeColor", Qt::black);
        field.backColor = colorAttribute(a, "BackColor", QColor());
        field.align = alignAttribute(a);
        field.valign = valignAttribute(a);
        field.wordWrap = boolAttribute(a, "WordWrap", true);
        field.canGrow = boolAttribute(a, "CanGrow", false);
        field.border = boolAttribute(a, "Border", false);
        field.line = boolAttribute(a, "Line", false);
        // 15 twips are one pixel at 96 dots per inch.
        field.lineWidth = numberAttribute(a, "LineWidth", 15);
        field.visible = boolAttribute(a, "Visible", true);
        const QString sizing = a.value(QLatin1String("PictureSizing")).toString().toLower();
        field.pictureSizing = sizing == QLatin1String("stretch") ? ReportField::PictureStretch
                              : sizing == QLatin1String("clip")  ? ReportField::PictureClip
                                                                 : ReportField::PictureZoom;
        const QString picture = a.value(QLatin1String("Picture")).toString();
        // Marks the field as a picture field even when the attribute is empty and no file is
        // loaded.
        field.setPictureField(a.hasAttribute(QLatin1String("Picture")));
        // A relative path counts from the template's folder, not from the working directory; an
        // absolute one is kept.
        if (!picture.isEmpty())
            field.setPicture(QDir(m_file.folder).absoluteFilePath(picture));
        const QString subreport = a.value(QLatin1String("Subreport")).toString();
        const bool hasTextAttribute = a.hasAttribute(QLatin1String("Text"));
        QString text = a.value(QLatin1String("Text")).toString();
        // Read even when a Text attribute is present, since this also takes the reader to the end
        // tag. The attribute wins over the content even if it is empty, and only the content is
        // trimmed.
        const QString content = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (!hasTextAttribute)
            text = content.trimmed();
        field.setText(text);
        // Must come before the field is added, while Count() is still the field's own index; build
        // looks it up under the same key.
        if (!subreport.isEmpty())
            m_file.subreportOf.insert(report.Name().toLower() + QLatin1Char('/') + QString::number(report.Fields().Count()),
                                      subreport);
        report.Fields().add(field);
    }

    TemplateFile& m_file;
    QXmlStreamReader& m_xml;
};

TemplateFile readFile(const QString& path)
{
    TemplateFile file;
    file.path = path;
    file.folder = QFileInfo(path).absolutePath();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw templateError(path, f.errorString());
    // Reads from the open file as it goes, so parsing has to finish before this function closes
    // it. The result holds no reference to either.
    QXmlStreamReader xml(&f);
    Reader(file, xml).readReports();
    return file;
}

// Ignores case and returns the first match, or null. The pointer goes into file.reports and is
// valid only while that list lives unchanged.
const Report* findReport(const TemplateFile& file, const QString& name)
{
    for (const Report& r : file.reports) {
        if (r.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

// Returns the report as a copy of its own, so a subreport used in two places is built twice and
// shares nothing. A missing name gives the same error for the main report and for a subreport.
std::unique_ptr<Report> build(const TemplateFile& file, const QString& name, int depth)
{
    const Report* source = findReport(file, name);
    if (!source)
        throw templateError(file.path, QStringLiteral("no report %1").arg(name));
    // The main report has depth 0, so eight levels of subreports pass and the ninth throws. This
    // is also what stops reports that name each other in a circle.
    if (depth > maxSubreportDepth)
        throw templateError(file.path, QStringLiteral("subreports nested too deep at %1").arg(name));
    auto report = std::make_unique<Report>(*source);
    for (int i = 0; i < report->Fields().Count(); ++i) {
        // Uses the name as the template spells it, not as the caller does, and the index in the
        // source, which is the same in the copy.
        const QString key = source->Name().toLower() + QLatin1Char('/') + QString::number(i);
        const auto it = file.subreportOf.constFind(key);
        if (it != file.subreportOf.constEnd())
            report->Fields().Item(i).setSubreport(build(file, *it, depth + 1));
    }
    return report;
}

} // namespace

std::unique_ptr<Report> ReportTemplate::load(const QString& path, const QString& reportName)
{
    // The parsed file is a temporary that lives until build returns; the result is made of copies
    // and does not depend on it.
    return build(readFile(path), reportName, 0);
}

QStringList ReportTemplate::reportNames(const QString& path)
{
    QStringList names;
    // Parses the whole file, so a malformed template throws here too, but subreports are not
    // resolved and a missing one goes unnoticed. Names come in file order, including those of
    // reports used as subreports.
    for (const Report& r : readFile(path).reports)
        names << r.Name();
    return names;
}
