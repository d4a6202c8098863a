/*
 * Turns a report and its records into finished pages in two stages. ReportRun fetches the rows,
 * sorts and groups them, then walks them in order and turns each section into bands. Pager takes
 * the bands one after another, keeps the running y, opens and closes pages, and asks the same
 * ReportRun for the page header and footer. The two are joined in ReportLayout::run by callbacks,
 * which tell the pager the current row before that row's bands arrive. Positions and heights are
 * in twips.
 */
#include "ReportLayout.h"

#include "ReportError.h"
#include "ReportEvaluator.h"

#include "AdoConnection.h"
#include "PrintTextBreaker.h"
#include "Q4Error.h"
#include "VbVariant.h"
#include "sqlite/JetFormat.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// A laid-out piece of a section: its marks with y from the band's top and
// x from the left of the body, ready to go onto a page as a whole.
struct Band
{
    // How far the pager moves down after the band. Items may reach below it: fields beside a
    // subreport belong to the band above that subreport.
    qreal height = 0;
    QVector<PrintItem> items;
    bool breakBefore = false;
    bool breakAfter = false;
    // Set only for a detail section without subreports. The pager puts such bands side by side
    // when the report has several columns.
    bool detail = false;
};

// Moves the rectangle and the line together, so callers need not ask which of the two the item's
// kind uses.
void shiftItem(PrintItem& item, qreal dx, qreal dy)
{
    item.rect.translate(dx, dy);
    item.line.translate(dx, dy);
}

} // namespace

struct ReportLayout::Private
{
    AdoConnection* connection = nullptr;
    Progress progress;
    // Held here because each ReportRun keeps only a reference to it, so it has to outlive the
    // runs.
    JetFormat jetFormat;
};

namespace {

// One report (or subreport) with its records and compiled fields.
class ReportRun
{
public:
    // Keeps references to the report and the format, which must outlive the run. The order of the
    // three steps matters: fetch gives the evaluator its columns before any expression is
    // compiled, and grouping needs the rows. Errors of the query leave from here, before any page
    // exists.
    ReportRun(const Report& report, AdoConnection* connection, const JetFormat& jetFormat)
        : m_report(report), m_connection(connection), m_format(jetFormat)
    {
        fetch();
        compileFields();
        orderAndGroup();
    }

    const Report& report() const { return m_report; }
    qsizetype rowCount() const { return m_rows.size(); }

    // The range first to last is inclusive and tells the evaluator which rows belong to the
    // section, for instance one group. The context points at m_rows rather than copying it, so it
    // must not outlive this run.
    ReportEvaluator::Context context(qsizetype row, qsizetype first, qsizetype last, int page = 1) const
    {
        ReportEvaluator::Context c;
        c.rows = &m_rows;
        c.row = row;
        c.first = first;
        c.last = last;
        c.page = page;
        return c;
    }
    ReportEvaluator::Context wholeContext(qsizetype row, int page = 1) const
    {
        return context(row, 0, m_rows.size() - 1, page);
    }

    // Lays the report's body (everything but page headers and footers)
    // out band by band.
    template<typename Sink, typename RowDone>
    void body(Sink&& sink, RowDone&& rowDone)
    {
        // A query without rows skips the loop, but the report header and footer are still laid
        // out, with a range from 0 to -1.
        const qsizetype n = m_rows.size();
        emitSection(ReportSection::ReportHeader, QString(), wholeContext(0), sink);
        const int levels = int(m_report.groups().size());
        for (qsizetype r = 0; r < n; ++r) {
            // Comes before the row's sections, so that a page opened by one of them evaluates its
            // header with this row.
            rowDone(r, false);
            // Headers go from the outermost group to the innermost, and the footers below go back
            // the other way, so the groups nest. A header already gets the range of its whole
            // group, up to the group's last row.
            for (int g = 0; g < levels; ++g) {
                if (m_groupStart[g][r] == r)
                    emitSection(ReportSection::GroupHeader, m_report.groups()[g].name,
                                context(r, r, m_groupEnd[g][r]), sink);
            }
            // A detail sees the rows of its innermost group, or all rows when the report has no
            // groups.
            const qsizetype first = levels ? m_groupStart[levels - 1][r] : 0;
            const qsizetype last = levels ? m_groupEnd[levels - 1][r] : n - 1;
            emitSection(ReportSection::Detail, QString(), context(r, first, last), sink);
            for (int g = levels - 1; g >= 0; --g) {
                if (m_groupEnd[g][r] == r)
                    emitSection(ReportSection::GroupFooter, m_report.groups()[g].name,
                                context(r, m_groupStart[g][r], r), sink);
            }
            rowDone(r, true);
        }
        emitSection(ReportSection::ReportFooter, QString(), wholeContext(n - 1), sink);
    }

    // Lays one section out for one context. Without subreports the result is a single band; each
    // subreport splits the section into the part above it, the subreport's own bands and the part
    // below. An invisible section gives no bands and so takes no space.
    QVector<Band> sectionBands(const ReportSection& section, const ReportEvaluator::Context& ctx)
    {
        QVector<Band> bands;
        if (!section.visible)
            return bands;

        struct Piece
        {
            const ReportField* field = nullptr;
            QVector<PrintItem> items;  // relative to the field's corner
            // Height after growth. It starts as the design height, and only fieldItems raises it,
            // so a subreport pushes nothing down through it.
            qreal grown = 0;
            qreal shift = 0;
        };
        QVector<Piece> pieces;
        for (int index : section.fields) {
            const ReportField& field = m_report.Fields().at(index);
            if (!field.visible)
                continue;
            Piece piece;
            piece.field = &field;
            piece.grown = field.Height();
            if (!field.Subreport())
                piece.items = fieldItems(index, field, ctx, piece.grown);
            pieces << piece;
        }
        // A field that grew pushes down the fields below it.
        qreal extra = 0;
        // Only a field whose design bottom is at or above this field's top pushes it, and the
        // largest growth counts, so two fields grown side by side do not add up. A field at 0 with
        // height 240 that grows to 720 moves a field with Top 240 down by 480, while one with Top
        // 200 stays.
        for (Piece& p : pieces) {
            for (const Piece& above : std::as_const(pieces)) {
                if (&above != &p && above.field->Top() + above.field->Height() <= p.field->Top())
                    p.shift = qMax(p.shift, above.grown - above.field->Height());
            }
        }
        // The section grows by the furthest any field's bottom has moved from its design place. In
        // the example above, the lower field adds 480 to the section height.
        for (const Piece& p : std::as_const(pieces))
            extra = qMax(extra, p.shift + p.grown - p.field->Height());
        const qreal height = section.height + extra;

        QVector<const Piece*> subs;
        for (const Piece& p : std::as_const(pieces)) {
            if (p.field->Subreport())
                subs << &p;
        }
        // Subreports are worked off from top to bottom because the cursor only moves down. Those
        // with the same Top keep their order in the section.
        std::stable_sort(subs.begin(), subs.end(),
                         [](const Piece* a, const Piece* b) { return a->field->Top() < b->field->Top(); });

        qreal cursor = 0;
        // The fields from `from` on, up to `includeUpTo` (those beside a
        // subreport go with the piece above it).
        const auto segment = [&](qreal from, qreal to, qreal includeUpTo) {
            // Item positions are made relative to `from`, since the pager places each band at its
            // own y.
            Band band;
            band.height = qMax<qreal>(0, to - from);
            for (const Piece& p : std::as_const(pieces)) {
                if (p.field->Subreport())
                    continue;
                const qreal top = p.field->Top() + p.shift;
                if (top < from || top >= includeUpTo)
                    continue;
                // Iterates by copy, as the shift must not change the piece's own items.
                for (PrintItem item : p.items) {
                    shiftItem(item, p.field->Left(), top - from);
                    band.items << item;
                }
            }
            bands << band;
        };
        for (const Piece* s : std::as_const(subs)) {
            const qreal top = s->field->Top() + s->shift;
            segment(cursor, top, top + s->field->Height());
            // The subreport is run afresh here, including its query, each time the section that
            // holds it is laid out.
            QVector<Band> inner = subreportBands(*s->field->Subreport());
            qreal innerHeight = 0;
            for (Band& b : inner) {
                for (PrintItem& item : b.items)
                    shiftItem(item, s->field->Left(), 0);
                innerHeight += b.height;
                // Detail bands of the subreport must not be spread over the columns of the outer
                // report.
                b.detail = false;
                bands << b;
            }
            // A short subreport still takes up its field's height, so what follows keeps its
            // distance. With inner bands of 300 in a field of 1000, the spacer is 700. A longer
            // subreport needs none: its bands push the rest down as they are placed.
            if (innerHeight < s->field->Height()) {
                Band spacer;
                spacer.height = s->field->Height() - innerHeight;
                bands << spacer;
            }
            cursor = top + s->field->Height();
        }
        // The rest of the section, with no upper limit, so that no field below the cursor is
        // dropped. This call always adds a band, even one of height 0.
        segment(cursor, qMax(cursor, height), std::numeric_limits<qreal>::max());
        if (!bands.isEmpty()) {
            // The first and last bands are always the section's own segments, so page breaks that
            // a subreport's bands carry stay as they are.
            bands.first().breakBefore = section.pageBreak & ReportSection::BreakBefore;
            bands.last().breakAfter = section.pageBreak & ReportSection::BreakAfter;
            for (Band& b : bands)
                b.detail = subs.isEmpty() && section.kind == ReportSection::Detail;
        }
        return bands;
    }

private:
    template<typename Sink>
    void emitSection(ReportSection::Kind kind, const QString& group, const ReportEvaluator::Context& ctx, Sink& sink)
    {
        // A report need not have every kind of section; a kind it lacks prints nothing.
        const ReportSection* section = m_report.section(kind, group);
        if (!section)
            return;
        for (Band& band : sectionBands(*section, ctx))
            sink(std::move(band));
    }

    // Goes through body only, so a subreport's page headers and footers are not printed. The
    // nested run opens its own record source, and subreports within it come back here through
    // sectionBands.
    QVector<Band> subreportBands(const Report& subreport)
    {
        ReportRun run(subreport, m_connection, m_format);
        QVector<Band> bands;
        run.body([&](Band&& b) { bands << std::move(b); }, [](qsizetype, bool) {});
        return bands;
    }

    QString fieldText(int index, const ReportField& field, const ReportEvaluator::Context& ctx)
    {
        if (!field.Calculated())
            return field.Text();
        // A calculated field with blank text was never compiled, so it has no handle and prints
        // nothing.
        const int handle = m_compiled.value(index, -1);
        if (handle < 0)
            return QString();
        const QVariant value = m_evaluator.evaluate(handle, ctx);
        // With a format, Null goes to the formatter as a Null value, since the format may give it
        // a text; if the result is still Null, the field stays empty.
        if (!field.format.isEmpty()) {
            const QVariant formatted = m_format.format(vbIsNull(value) ? vbNull() : value, field.format);
            return vbIsNull(formatted) ? QString() : formatted.toString();
        }
        return ReportEvaluator::displayText(value);
    }

    // Builds the marks of one field relative to its corner. The caller sets `grown` to the design
    // height beforehand, and it is raised only for text in a field that can grow.
    QVector<PrintItem> fieldItems(int index, const ReportField& field, const ReportEvaluator::Context& ctx,
                                  qreal& grown)
    {
        QVector<PrintItem> items;
        const qreal w = field.Width();
        // Runs from the top left to the bottom right corner, so a height of 0 gives a horizontal
        // line and a width of 0 a vertical one. A line field has neither text nor box.
        if (field.line) {
            PrintItem line;
            line.kind = PrintItem::Line;
            line.line = QLineF(0, 0, w, field.Height());
            line.color = field.foreColor;
            line.penWidth = field.lineWidth;
            items << line;
            return items;
        }
        QVector<PrintItem> content;
        if (!field.Picture().isNull()) {
            content << pictureItem(field);
        } else {
            const QString text = fieldText(index, field, ctx);
            if (!text.isEmpty()) {
                // Without word wrap only the line feeds in the text start new lines.
                const QStringList lines = field.wordWrap ? PrintTextBreaker::breakLines(text, field.font, w)
                                                         : text.split(QLatin1Char('\n'));
                const qreal lineHeight = PrintTextBreaker::lineHeight(field.font);
                const qreal textHeight = lineHeight * lines.size();
                if (field.canGrow)
                    grown = qMax(field.Height(), textHeight);
                qsizetype shown = lines.size();
                // A fixed field shows just the lines that fit, but at least one even if it is too
                // low. The 0.01 absorbs rounding: a height meant for two lines that divides to
                // 1.999 still shows both.
                if (!field.canGrow)
                    shown = qMax<qsizetype>(1, qMin<qsizetype>(lines.size(), qsizetype(grown / lineHeight + 0.01)));
                qreal y = 0;
                // Vertical alignment matters only when room is left over. Two lines of 240 in a
                // height of 720 leave 240, so the text starts at 120 when centred and at 240 at
                // the bottom.
                if (shown * lineHeight < grown) {
                    if (field.valign & Qt::AlignVCenter)
                        y = (grown - shown * lineHeight) / 2;
                    else if (field.valign & Qt::AlignBottom)
                        y = grown - shown * lineHeight;
                }
                for (qsizetype i = 0; i < shown; ++i) {
                    // An empty line makes no item but keeps its place, because y is computed from
                    // i.
                    if (lines[i].isEmpty())
                        continue;
                    PrintItem t;
                    t.kind = PrintItem::Text;
                    t.rect = QRectF(0, y + i * lineHeight, w, lineHeight);
                    t.text = lines[i];
                    t.font = field.font;
                    t.alignment = field.align;
                    t.color = field.foreColor;
                    content << t;
                }
            }
        }
        // Made after the text because its height is the grown one, yet listed first so that it
        // lies beneath the content when items are drawn in order.
        if (field.backColor.isValid() || field.border) {
            PrintItem box;
            box.kind = PrintItem::Rect;
            box.rect = QRectF(0, 0, w, grown);
            box.fill = field.backColor;
            box.color = field.foreColor;
            box.penWidth = field.border ? field.lineWidth : 0;
            items << box;
        }
        items << content;
        return items;
    }

    static PrintItem pictureItem(const ReportField& field)
    {
        PrintItem picture;
        picture.kind = PrintItem::Image;
        picture.image = field.Picture();
        QRectF box(0, 0, field.Width(), field.Height());
        // Zoom keeps the proportions and centres the picture: 100 by 50 pixels in a field of 1440
        // by 1440 becomes 1440 by 720, set 360 down. Stretch matches neither branch and fills the
        // whole field.
        if (field.pictureSizing == ReportField::PictureZoom && !picture.image.isNull()) {
            QSizeF size = QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            box = QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
        } else if (field.pictureSizing == ReportField::PictureClip) {
            // At the picture's own size (96 dots per inch), cut to the field.
            const qreal twipsPerPixel = 1440.0 / 96.0;
            // One pixel is 15 twips. A picture of 200 by 100 pixels in a field of 1440 by 3000 is
            // cut to 96 by 100 pixels and drawn 1440 by 1500.
            const QSize visible(int(qMin(box.width(), picture.image.width() * twipsPerPixel) / twipsPerPixel),
                                int(qMin(box.height(), picture.image.height() * twipsPerPixel) / twipsPerPixel));
            picture.image = picture.image.copy(QRect(QPoint(0, 0), visible));
            box.setSize(QSizeF(visible) * twipsPerPixel);
        }
        picture.rect = box;
        return picture;
    }

    void fetch()
    {
        const QString sql = m_report.DataSource().RecordSource.trimmed();
        if (sql.isEmpty()) {
            // A report without records still shows its fields once.
            m_rows << AdoRow();
            m_evaluator.setColumns({});
            return;
        }
        // Checked only now, so a report without a record source can be laid out with no
        // connection.
        if (!m_connection)
            throw Q4Error(reportErrRecordSource,
                          QStringLiteral("ReportLayout::fetch No connection for the record source SQL=%1").arg(sql));
        // The error keeps its number, so callers can still tell errors apart, and gains the SQL in
        // its text.
        try {
            AdoRecordsetPtr rs = m_connection->Execute(sql);
            m_evaluator.setColumns(rs->columns());
            m_rows = rs->rows();
        } catch (const Q4Error& e) {
            throw Q4Error(e.Number(),
                          QStringLiteral("ReportLayout::fetch SQL=%1 -> %2").arg(sql, e.Description()));
        }
    }

    // Compiles each expression once, not once per row. The keys are the same field indexes that
    // the sections hold.
    void compileFields()
    {
        for (int i = 0; i < m_report.Fields().Count(); ++i) {
            const ReportField& field = m_report.Fields().at(i);
            if (field.Calculated() && !field.Subreport() && !field.Text().trimmed().isEmpty())
                m_compiled.insert(i, m_evaluator.compile(field.Text()));
        }
    }

    // Sorts the rows by the group keys and records, for each group level and row, the first and
    // last row of the group around it. Groups are runs of neighbouring equal keys: without
    // sorting, a value that returns later in the query starts a new group.
    void orderAndGroup()
    {
        const auto& groups = m_report.groups();
        const qsizetype n = m_rows.size();
        QVector<QVector<QVariant>> keys(groups.size());
        for (int g = 0; g < groups.size(); ++g) {
            const int handle = m_evaluator.compile(groups[g].groupBy);
            keys[g].reserve(n);
            for (qsizetype r = 0; r < n; ++r)
                keys[g] << m_evaluator.evaluate(handle, wholeContext(r));
        }
        const bool sorted = std::any_of(groups.cbegin(), groups.cend(),
                                        [](const ReportGroup& g) { return g.sort != ReportGroup::NoSort; });
        if (sorted) {
            QVector<qsizetype> order(n);
            std::iota(order.begin(), order.end(), 0);
            // Stable, so rows with equal keys keep the order the query gave them. Levels without a
            // sort have no say in the comparison.
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                for (int g = 0; g < groups.size(); ++g) {
                    if (groups[g].sort == ReportGroup::NoSort)
                        continue;
                    const int c = m_evaluator.compare(keys[g][a], keys[g][b]);
                    if (c != 0)
                        return groups[g].sort == ReportGroup::Ascending ? c < 0 : c > 0;
                }
                return false;
            });
            QVector<AdoRow> rows;
            rows.reserve(n);
            QVector<QVector<QVariant>> sortedKeys(groups.size());
            for (qsizetype r : std::as_const(order)) {
                rows << m_rows[r];
                for (int g = 0; g < groups.size(); ++g)
                    sortedKeys[g] << keys[g][r];
            }
            // Rows and keys must change places together, since the grouping below compares keys by
            // the new row numbers.
            m_rows = rows;
            keys = sortedKeys;
        }
        m_groupStart.assign(size_t(groups.size()), QVector<qsizetype>(n));
        m_groupEnd.assign(size_t(groups.size()), QVector<qsizetype>(n));
        // Outer levels come first because a break there also ends every group inside it. With
        // outer keys A A B B and inner keys X X X Y, the inner starts are 0 0 2 3 and the ends 1 1
        // 2 3, although X does not change at row 2.
        for (int g = 0; g < groups.size(); ++g) {
            qsizetype start = 0;
            for (qsizetype r = 0; r < n; ++r) {
                const bool outerBreak = g > 0 && m_groupStart[g - 1][r] == r;
                // The test for row 0 must stay first, as it keeps the key of row -1 from being
                // read.
                if (r == 0 || outerBreak || m_evaluator.compare(keys[g][r], keys[g][r - 1]) != 0)
                    start = r;
                m_groupStart[g][r] = start;
            }
            qsizetype end = n - 1;
            for (qsizetype r = n - 1; r >= 0; --r) {
                if (r + 1 < n && m_groupStart[g][r + 1] == r + 1)
                    end = r;
                m_groupEnd[g][r] = end;
            }
        }
    }

    const Report& m_report;
    AdoConnection* m_connection;
    const JetFormat& m_format;
    ReportEvaluator m_evaluator;
    QVector<AdoRow> m_rows;
    QHash<int, int> m_compiled;  // field index -> compiled expression
    std::vector<QVector<qsizetype>> m_groupStart;
    std::vector<QVector<qsizetype>> m_groupEnd;
};

// Puts bands onto pages, with the page header and footer of each.
class Pager
{
public:
    Pager(ReportRun& run) : m_run(run), m_report(run.report())
    {
        // An invisible footer reserves no space at the bottom of the page.
        if (const ReportSection* footer = m_report.section(ReportSection::PageFooter); footer && footer->visible)
            m_footerHeight = footer->height;
    }

    void setCurrentRow(qsizetype row) { m_row = row; }

    // Puts the next band on the current page or on a new one. Bands must come in reading order, as
    // y only moves down within a page.
    void place(Band&& band)
    {
        // An unfinished row of columns has to be closed first, or the band would be placed beside
        // it instead of below.
        if (!band.detail)
            flushColumns();
        if (!m_open)
            startPage();
        // A break counts only when the page already has body content, so a break at the top of a
        // page leaves no blank page behind.
        if ((m_pendingBreak || band.breakBefore) && m_hasBody) {
            endPage();
            startPage();
        }
        m_pendingBreak = false;
        const qreal limit = bodyBottom();
        if (band.detail && m_report.columns > 1) {
            // Tested at the first column only, because changing pages in mid-row would tear the
            // row apart.
            if (m_column == 0 && m_y + band.height > limit && m_hasBody) {
                endPage();
                startPage();
            }
            const qreal width = m_report.columnWidth > 0 ? m_report.columnWidth : bodyWidth() / m_report.columns;
            // Details run across, then down. With a column width of 3000 and a spacing of 200, the
            // columns start at 0, 3200 and 6400 from the left margin.
            put(band, m_column * (width + m_report.columnSpacing), m_y);
            m_rowHeight = qMax(m_rowHeight, band.height);
            if (++m_column >= m_report.columns)
                flushColumns();
        } else {
            // The half twip absorbs rounding in the summed heights. A band taller than a page is
            // still placed once the page has no body, so it cannot cause an endless run of new
            // pages.
            if (band.height > 0 && m_y + band.height > limit + 0.5 && m_hasBody) {
                endPage();
                startPage();
            }
            put(band, 0, m_y);
            m_y += band.height;
        }
        m_hasBody = m_hasBody || band.height > 0 || !band.items.isEmpty();
        // Held back until the next band arrives, so a break after the last band adds no empty
        // page.
        m_pendingBreak = band.breakAfter;
    }

    // Closes the last page; if no band was ever placed, it first opens one, so the result has at
    // least one page.
    QVector<PrintPage> finish()
    {
        flushColumns();
        if (!m_open)
            startPage();
        endPage();
        // The total is known only now, so texts carry a marker until this point, and it is
        // replaced on all pages.
        const QString count = QString::number(m_pages.size());
        for (PrintPage& page : m_pages) {
            for (PrintItem& item : page.items) {
                if (item.kind == PrintItem::Text)
                    item.text.replace(ReportEvaluator::pagesMarker(), count);
            }
        }
        return m_pages;
    }

private:
    qreal pageHeight() const { return pageSizeTwips().height(); }
    qreal bodyWidth() const { return pageSizeTwips().width() - m_report.margins.left() - m_report.margins.right(); }
    qreal bodyBottom() const { return pageHeight() - m_report.margins.bottom() - m_footerHeight; }
    // Leaves it to PrintPage to combine paper size and orientation, so the layout measures the
    // page as the printed one does.
    QSizeF pageSizeTwips() const
    {
        PrintPage page;
        page.pageSize = m_report.pageSize;
        page.orientation = m_report.orientation;
        return page.sizeTwips();
    }

    void flushColumns()
    {
        if (m_column > 0) {
            m_y += m_rowHeight;
            m_column = 0;
            m_rowHeight = 0;
        }
    }

    void put(const Band& band, qreal dx, qreal y)
    {
        for (PrintItem item : band.items) {
            shiftItem(item, m_report.margins.left() + dx, y);
            m_page.items << item;
        }
    }

    void startPage()
    {
        m_page = PrintPage();
        m_page.pageSize = m_report.pageSize;
        m_page.orientation = m_report.orientation;
        m_page.margins = m_report.margins;
        m_open = true;
        // The page header is put directly and does not count as body, otherwise a tall first band
        // would leave a page with nothing but the header.
        m_hasBody = false;
        m_y = m_report.margins.top();
        if (const ReportSection* header = m_report.section(ReportSection::PageHeader)) {
            for (const Band& band : m_run.sectionBands(*header, pageContext())) {
                put(band, 0, m_y);
                m_y += band.height;
            }
        }
    }

    void endPage()
    {
        if (const ReportSection* footer = m_report.section(ReportSection::PageFooter)) {
            qreal y = pageHeight() - m_report.margins.bottom() - m_footerHeight;
            for (const Band& band : m_run.sectionBands(*footer, pageContext())) {
                put(band, 0, y);
                y += band.height;
            }
        }
        // Stored only after the footer is done: the page number is the count of stored pages plus
        // one, so header and footer of a page show the same number.
        m_pages << m_page;
        m_open = false;
    }

    ReportEvaluator::Context pageContext() const
    {
        // The row is capped at the last one; with no rows it becomes -1.
        return m_run.wholeContext(qMin(m_row, m_run.rowCount() - 1), int(m_pages.size()) + 1);
    }

    ReportRun& m_run;
    const Report& m_report;
    QVector<PrintPage> m_pages;
    PrintPage m_page;
    bool m_open = false;
    bool m_hasBody = false;
    bool m_pendingBreak = false;
    qreal m_y = 0;
    qreal m_footerHeight = 0;
    qsizetype m_row = 0;
    int m_column = 0;
    qreal m_rowHeight = 0;
};

} // namespace

ReportLayout::ReportLayout(AdoConnection* connection, Progress progress) : d(std::make_unique<Private>())
{
    d->connection = connection;
    d->progress = std::move(progress);
}

// Defined here because Private is complete only in this file, and the unique_ptr needs that to
// delete it.
ReportLayout::~ReportLayout() = default;

QVector<PrintPage> ReportLayout::run(const Report& report)
{
    ReportRun run(report, d->connection, d->jetFormat);
    Pager pager(run);
    const qsizetype total = run.rowCount();
    run.body([&](Band&& band) { pager.place(std::move(band)); },
             [&](qsizetype row, bool done) {
                 pager.setCurrentRow(row);
                 // Reported once a row's bands are placed, so the count runs from 1 to total. Rows
                 // of subreports are not reported.
                 if (done && d->progress)
                     d->progress(row + 1, total);
             });
    return pager.finish();
}
