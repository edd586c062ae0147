/*
 * Turns rows and a layout into pages of positioned items. The rows are copied into a list, then
 * one object walks them: it evaluates the group keys, closes and opens groups where a key changes,
 * updates the totals and places the detail band. Expressions read their values back through that
 * object, so the current row, page number and totals must be set before a band is drawn. Placing a
 * band may break the page, drawing one never does. If an expression reads _PAGES, the whole walk
 * is repeated with the count from the first.
 */
#include "reportpaginator.h"

#include "reportformatter.h"
#include "reportlayoutparser.h"
#include "reportscope.h"

#include <QHash>

#include <optional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The state of a layout run, and the scope its expressions are evaluated in. It holds references
// to the layout, data and rows, and pointers into the rows, so these must outlive it and stay
// unchanged.
class Run : public ReportScope
{
public:
    Run(const ReportLayout &layout, const ReportData &data, const QList<QList<ReportValue>> &rows)
        : m_layout(layout)
        , m_data(data)
        , m_rows(rows)
    {
        if (data.rows) {
            m_alias = data.rows->alias().toUpper();
            const QStringList names = data.rows->fieldNames();
            for (int i = 0; i < names.size(); ++i)
                m_fieldIndex.insert(names[i].toUpper(), i);
        }
        m_size = ReportLayoutParser::pageSizeMm(layout.page);
    }

    void setPageCount(int count) { m_pageCount = count; }
    bool usesPageCount() const { return m_usesPageCount; }

    // A qualified name goes to the row source's alias, then to the objects. A bare one is tried as
    // a total, _PAGE, _PAGES, a variable and last a field of the row, so a total hides a variable
    // or field of the same name. Objects and variables are searched by upper-case key. The result
    // is nullopt for an unknown name.
    std::optional<ReportValue> lookup(QStringView qualifier, QStringView name) const override
    {
        const QString n = name.toString().toUpper();
        if (!qualifier.isEmpty()) {
            const QString q = qualifier.toString().toUpper();
            if (q == m_alias)
                return field(n);
            const auto it = m_data.objects.constFind(q);
            if (it != m_data.objects.constEnd() && *it)
                return (*it)->property(name);
            return std::nullopt;
        }
        const auto total = m_totals.constFind(n);
        if (total != m_totals.constEnd())
            return *total;
        if (n == u"_PAGE"_s)
            return ReportValue::number(m_pageNo);
        if (n == u"_PAGES"_s) {
            // Tells the caller that a second run is needed; in the first run the count still reads
            // 0.
            m_usesPageCount = true;
            return ReportValue::number(m_pageCount);
        }
        const auto var = m_data.variables.constFind(n);
        if (var != m_data.variables.constEnd())
            return *var;
        return field(n);
    }

    Result<ReportDocument> run()
    {
        m_doc = ReportDocument();
        m_doc.name = m_layout.name;
        m_doc.title = m_layout.title;
        m_doc.pageSize = m_size;
        m_doc.landscape = m_layout.page.landscape;
        m_doc.textColumns = m_layout.page.textColumns;
        m_pageNo = 0;
        m_totals.clear();
        for (const ReportTotal &t : m_layout.totals)
            m_totals.insert(t.name.toUpper(), ReportValue::number(0));
        const ReportBand *footer = m_layout.band(ReportBand::Type::PageFooter);
        // The lowest position a body band may reach, in millimetres from the top. With a page
        // height of 297, a bottom margin of 10 and a footer of 8 it is 279.
        m_limit = m_size.height() - m_layout.page.bottom - (footer ? footer->height : 0);

        // No row is current while the title and the first page header are drawn, so fields read as
        // Null there, in a second run too.
        m_current = nullptr;
        m_openGroups = 0;
        startPage(true);
        const int groupCount = int(m_layout.groups.size());
        QList<ReportValue> previousKeys;
        const QList<ReportValue> *previousRow = nullptr;
        const ReportBand *detail = m_layout.band(ReportBand::Type::Detail);
        for (int i = 0; i < m_rows.size() && m_error.isEmpty(); ++i) {
            m_current = &m_rows[i];
            QList<ReportValue> keys;
            for (const ReportGroup &g : m_layout.groups) {
                auto v = g.expression.evaluate(*this);
                if (!v)
                    return v.error();
                keys.append(v.value());
            }
            // The outermost group whose key changed; the groups inside it end too, even with equal
            // keys. With three groups, a change in the second alone gives 1, so the second and
            // third close and reopen. A level of groupCount means no change; the first row takes 0
            // and opens all of them.
            int level = 0;
            if (i > 0) {
                level = groupCount;
                for (int k = 0; k < groupCount; ++k) {
                    if (!(keys[k] == previousKeys[k])) {
                        level = k;
                        break;
                    }
                }
                if (level < groupCount) {
                    // Footers belong to the rows that just ended, so they must read the previous
                    // row, not the one that starts the new group.
                    m_current = previousRow;
                    closeGroups(level);
                    m_current = &m_rows[i];
                }
            }
            if (level < groupCount) {
                // Room for the headers about to open plus one detail band, so that they start on
                // the same page. Heights count even where printWhen hides a band.
                double needed = detail ? detail->height : 0;
                for (int k = level; k < groupCount; ++k) {
                    if (const ReportBand *h = header(k))
                        needed += h->height;
                }
                const bool newPage = i > 0 && m_layout.groups[level].newPage;
                // Lack of room breaks only a page that already holds something below its headers;
                // otherwise a group too tall for a page would leave an empty one behind. The 0.001
                // absorbs rounding in the summed heights, so a band that fits exactly stays.
                if (newPage || (m_y + needed > m_limit + 0.001 && m_y > m_contentTop + 0.001))
                    breakPage();
                for (int k = level; k < groupCount; ++k) {
                    // Set before the header is placed: if that breaks the page, only the groups
                    // outside this one are reprinted, and this header is not drawn twice.
                    m_openGroups = k;
                    place(header(k));
                }
                m_openGroups = groupCount;
            }
            // Totals come before the detail band, so a running total printed there includes its
            // own row: with values 10 and 5 the second line shows 15.
            accumulate();
            place(detail);
            previousKeys = keys;
            previousRow = m_current;
        }
        // The last row is still current here, so the final footers and the summary can read its
        // fields.
        if (!m_rows.isEmpty())
            closeGroups(0);
        place(m_layout.band(ReportBand::Type::Summary));
        finishPage();
        if (!m_error.isEmpty())
            return makeError(ErrorCode::Invalid, m_error);
        return m_doc;
    }

private:
    std::optional<ReportValue> field(const QString &upperName) const
    {
        const auto it = m_fieldIndex.constFind(upperName);
        if (it == m_fieldIndex.constEnd())
            return std::nullopt;
        if (!m_current)
            return ReportValue(); // before the first row or with no rows at all
        return m_current->value(*it);
    }

    const ReportBand *header(int level) const
    {
        return m_layout.band(ReportBand::Type::GroupHeader, m_layout.groups[level].name);
    }

    // Each footer prints before its totals are cleared, and its group counts as open until then,
    // so a page break at the footer can still reprint the group's header.
    void closeGroups(int level)
    {
        for (int k = int(m_layout.groups.size()) - 1; k >= level; --k) {
            const QString &name = m_layout.groups[k].name;
            place(m_layout.band(ReportBand::Type::GroupFooter, name));
            resetTotals(name);
            m_openGroups = k;
        }
    }

    // Called with a group's name or with "page"; a total whose reset matches neither runs on to
    // the end of the document.
    void resetTotals(const QString &scope)
    {
        for (const ReportTotal &t : m_layout.totals) {
            if (t.reset.compare(scope, Qt::CaseInsensitive) == 0)
                m_totals.insert(t.name.toUpper(), ReportValue::number(0));
        }
    }

    // A count takes each row, or with an expression the rows where it is true or, if not a Bool,
    // not empty. A sum skips Null and fails on any other value that is not a number.
    void accumulate()
    {
        for (const ReportTotal &t : m_layout.totals) {
            const QString key = t.name.toUpper();
            const ReportValue sum = m_totals.value(key);
            if (t.kind == ReportTotal::Kind::Count) {
                bool counts = true;
                if (!t.expression.isEmpty()) {
                    auto v = t.expression.evaluate(*this);
                    if (!v)
                        return fail(v.error().text);
                    counts = v.value().type() == ReportValue::Type::Bool ? v.value().boolValue()
                                                                         : !v.value().isEmpty();
                }
                if (counts)
                    m_totals.insert(key, ReportValue::number(sum.units() + 1));
                continue;
            }
            auto v = t.expression.evaluate(*this);
            if (!v)
                return fail(v.error().text);
            if (v.value().isNull())
                continue;
            if (!v.value().isNumber())
                return fail(u"Součet %1 sčítá výraz „%2“, který nedává číslo."_s.arg(
                    t.name, t.expression.text()));
            // Both sides are brought to the larger scale so that no decimals are lost: 1.5 (15 at
            // scale 1) plus 2.25 (225 at scale 2) is 150 + 225 = 375 at scale 2, or 3.75. A value
            // that cannot be rescaled or a sum beyond 64 bits ends the run with an error.
            const int scale = std::max(sum.scale(), v.value().scale());
            const auto a = sum.unitsAt(scale);
            const auto b = v.value().unitsAt(scale);
            std::int64_t r = 0;
            if (!a || !b || __builtin_add_overflow(*a, *b, &r))
                return fail(u"Součet %1 přetekl."_s.arg(t.name));
            m_totals.insert(key, ReportValue::number(r, scale));
        }
    }

    // Keeps the first error only. Once it is set no further band is drawn and the row loop stops.
    void fail(const QString &text)
    {
        if (m_error.isEmpty())
            m_error = text;
    }

    bool condition(const ReportExpression &e)
    {
        if (e.isEmpty())
            return true;
        auto v = e.evaluate(*this);
        if (!v) {
            fail(v.error().text);
            return false;
        }
        return v.value().type() == ReportValue::Type::Bool ? v.value().boolValue()
                                                           : !v.value().isEmpty();
    }

    // Uses draw rather than place, which could break the page and call back here.
    void startPage(bool first)
    {
        m_doc.pages.append(ReportPage());
        ++m_pageNo;
        m_y = m_layout.page.top;
        if (first)
            draw(m_layout.band(ReportBand::Type::Title));
        draw(m_layout.band(ReportBand::Type::PageHeader));
        for (int k = 0; !first && k < m_openGroups; ++k) {
            const ReportBand *h = header(k);
            if (h && h->reprint)
                draw(h);
        }
        m_contentTop = m_y;
    }

    void finishPage()
    {
        if (const ReportBand *footer = m_layout.band(ReportBand::Type::PageFooter)) {
            // Jumps to the strip that m_limit keeps free, so the footer sits at the same height on
            // each page.
            m_y = m_limit;
            draw(footer);
        }
        resetTotals(u"page"_s);
    }

    void breakPage()
    {
        finishPage();
        startPage(false);
    }

    // A band taller than the page is drawn below the page's headers and runs past the limit
    // instead of breaking again and again. After a break draw evaluates printWhen once more, now
    // with the new _PAGE.
    void place(const ReportBand *band)
    {
        if (!band || !m_error.isEmpty() || !condition(band->printWhen))
            return;
        if (m_y + band->height > m_limit + 0.001 && m_y > m_contentTop + 0.001)
            breakPage();
        draw(band);
    }

    // Draws the band at the current position without any page check.
    void draw(const ReportBand *band)
    {
        if (!band || !m_error.isEmpty() || !condition(band->printWhen))
            return;
        const double ox = m_layout.page.left;
        const double oy = m_y;
        ReportPage &page = m_doc.pages.last();
        for (const ReportElement &el : band->elements) {
            if (!condition(el.printWhen))
                continue;
            ReportItem item;
            item.rect = QRectF(ox + el.x, oy + el.y, el.w, el.h);
            item.font = el.font;
            item.align = el.align;
            item.wrap = el.wrap;
            item.penWidth = el.penWidth;
            item.fill = el.fill;
            switch (el.kind) {
            case ReportElement::Kind::Text:
                item.kind = ReportItem::Kind::Text;
                item.text = el.text;
                break;
            case ReportElement::Kind::Field: {
                item.kind = ReportItem::Kind::Text;
                auto v = el.expression.evaluate(*this);
                if (!v)
                    return fail(u"%1 (řádek %2 sestavy %3)"_s.arg(v.error().text)
                                    .arg(el.line)
                                    .arg(m_layout.name));
                const ReportValue &value = v.value();
                if (el.blankZero && value.isNumber() && value.units() == 0)
                    item.text.clear();
                else
                    item.text = ReportFormatter::format(value, el.mask);
                // A mask pads to its width; in a box the alignment places the value, and the
                // padding would only push it out of a narrow box.
                if (el.align == ReportElement::Align::Left) {
                    while (item.text.endsWith(u' '))
                        item.text.chop(1);
                } else {
                    item.text = item.text.trimmed();
                }
                break;
            }
            case ReportElement::Kind::Line:
                item.kind = ReportItem::Kind::Line;
                break;
            case ReportElement::Kind::Box:
                item.kind = ReportItem::Kind::Box;
                break;
            }
            if (item.kind == ReportItem::Kind::Text && item.text.isEmpty())
                continue;
            page.items.append(item);
        }
        // The full height is used even if no element printed; a band hidden by its own printWhen
        // takes none.
        m_y += band->height;
    }

    const ReportLayout &m_layout;
    const ReportData &m_data;
    const QList<QList<ReportValue>> &m_rows;
    QString m_alias;
    QHash<QString, int> m_fieldIndex;
    QSizeF m_size;
    const QList<ReportValue> *m_current = nullptr;
    QHash<QString, ReportValue> m_totals;
    ReportDocument m_doc;
    int m_pageNo = 0;
    int m_pageCount = 0;
    int m_openGroups = 0; // groups whose header is printed and footer not yet
    mutable bool m_usesPageCount = false;
    double m_y = 0;
    double m_limit = 0;
    double m_contentTop = 0;
    QString m_error;
};

} // namespace

Result<ReportDocument> ReportPaginator::paginate(const ReportLayout &layout, const ReportData &data)
{
    // A copy, because the layout may walk the rows twice and keeps a pointer to the previous row.
    QList<QList<ReportValue>> rows;
    if (data.rows) {
        data.rows->forEachRow([&rows](const QList<ReportValue> &row) {
            rows.append(row);
            return true;
        });
    }
    Run run(layout, data, rows);
    auto first = run.run();
    if (!first || !run.usesPageCount())
        return first;
    // The page count is known only now: lay out again with it (the breaks do not change).
    run.setPageCount(first.value().pageCount());
    return run.run();
}

} // namespace platform
