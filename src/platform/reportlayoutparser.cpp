/*
 * Reads a layout text line by line into a ReportLayout and stops at the first error, which carries
 * the source name and line number. LineParser splits a line into a Statement, and Attributes gives
 * typed, checked access to that statement's values. parse() then acts on the keyword in one of two
 * modes: outside a band it accepts the report's statements, inside a band only elements and "end".
 * Groups must precede the totals and bands that name them, and a font statement affects only the
 * elements after it. Checks that need the whole layout, such as whether bands fit the page, run
 * after the last line.
 */
#include "reportlayoutparser.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSizeF>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QString quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

struct Statement
{
    QString keyword;
    QList<QPair<QString, QString>> attributes; // in order, names lower-case
    QString bareWord;                          // a value without "name=" (band type, count)
};

// Holds the source name and line number so that code working on a statement can report errors
// without passing them along.
class LineParser
{
public:
    LineParser(const QString &source, int line)
        : m_source(source)
        , m_line(line)
    {}

    Error error(const QString &what) const
    {
        // The caller's text goes in last, so a percent sign in a quoted user value is not taken
        // for a place marker. The full stop is added here; callers pass text without one.
        return makeError(ErrorCode::Invalid,
                         u"Sestava %1, řádek %2: %3."_s.arg(m_source).arg(m_line).arg(what));
    }

    // Scans left to right with i at the start of a word and j at its end. The first word is the
    // keyword; a later word followed directly by "=" is an attribute, and one other word may stand
    // alone. For "band detail height=5" the keyword is "band", the bare word "detail" and the
    // attribute height is "5".
    Result<Statement> split(const QString &text) const
    {
        Statement st;
        qsizetype i = 0;
        const qsizetype n = text.size();
        bool first = true;
        while (i < n) {
            while (i < n && text[i].isSpace())
                ++i;
            if (i >= n)
                break;
            qsizetype j = i;
            while (j < n && !text[j].isSpace() && text[j] != u'=' && text[j] != u'"')
                ++j;
            const QString word = text.mid(i, j - i).toLower();
            // The word is empty when a stray "=" or quote stands where a name should. Blanks
            // around "=" end here too: in "x = 5" the x is taken as a bare word, and then "=" has
            // no name before it.
            if (word.isEmpty())
                return error(u"chybí název atributu"_s);
            if (first) {
                st.keyword = word;
                first = false;
                i = j;
                continue;
            }
            if (j >= n || text[j] != u'=') {
                if (!st.bareWord.isEmpty())
                    return error(u"hodnota %1 nemá název atributu"_s.arg(quoted(word)));
                st.bareWord = word;
                i = j;
                continue;
            }
            ++j; // '='
            QString value;
            if (j < n && text[j] == u'"') {
                ++j;
                bool closed = false;
                while (j < n) {
                    const QChar c = text[j];
                    if (c == u'\\' && j + 1 < n) {
                        value += text[j + 1];
                        j += 2;
                        continue;
                    }
                    if (c == u'"') {
                        closed = true;
                        ++j;
                        break;
                    }
                    value += c;
                    ++j;
                }
                if (!closed)
                    return error(u"neukončené uvozovky u atributu %1"_s.arg(quoted(word)));
            } else {
                // An unquoted value runs to the next blank and may itself contain "=" or quotes.
                // With nothing after the "=" the value is empty, but the attribute still counts as
                // present.
                const qsizetype start = j;
                while (j < n && !text[j].isSpace())
                    ++j;
                value = text.mid(start, j - start);
            }
            // Refusing duplicates here lets Attributes return the first match without hiding a
            // second one.
            for (const auto &a : st.attributes) {
                if (a.first == word)
                    return error(u"atribut %1 je uveden dvakrát"_s.arg(quoted(word)));
            }
            st.attributes.append({word, value});
            i = j;
        }
        return st;
    }

private:
    QString m_source;
    int m_line;
};

// Looks up one statement's attributes by lower-case name. It keeps references only, so the
// Statement and the LineParser must outlive it; in parse() all of them live for one pass of the
// loop.
class Attributes
{
public:
    Attributes(const Statement &st, const LineParser &lp)
        : m_st(st)
        , m_lp(lp)
    {}

    bool has(const QString &name) const
    {
        for (const auto &a : m_st.attributes) {
            if (a.first == name)
                return true;
        }
        return false;
    }
    // The fallback stands in for a missing attribute only; one written with an empty value returns
    // the empty text.
    QString text(const QString &name, const QString &fallback = {}) const
    {
        for (const auto &a : m_st.attributes) {
            if (a.first == name)
                return a.second;
        }
        return fallback;
    }
    // Refuses an attribute the statement does not know, so a misspelt name is reported and not
    // silently replaced by a default.
    Result<void> allowOnly(const QStringList &names) const
    {
        for (const auto &a : m_st.attributes) {
            if (!names.contains(a.first))
                return m_lp.error(
                    u"neznámý atribut %1 u %2"_s.arg(quoted(a.first), quoted(m_st.keyword)));
        }
        return {};
    }
    // The fallback is used only when the attribute is missing; an empty or malformed value is an
    // error.
    Result<double> number(const QString &name, double fallback, bool required = false) const
    {
        if (!has(name)) {
            if (required)
                return m_lp.error(
                    u"u %1 chybí atribut %2"_s.arg(quoted(m_st.keyword), quoted(name)));
            return fallback;
        }
        bool ok = false;
        // A decimal comma is accepted as well as a point: "12,5" reads as 12.5.
        const double value = text(name).replace(u',', u'.').toDouble(&ok);
        if (!ok || value < -10000 || value > 10000)
            return m_lp.error(
                u"atribut %1 musí být číslo, ne %2"_s.arg(quoted(name), quoted(text(name))));
        return value;
    }
    // Accepts the words in English or Czech and in upper or lower case; any other value, even an
    // empty one, is an error.
    Result<bool> flag(const QString &name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name).toLower();
        if (v == u"yes"_s || v == u"ano"_s || v == u"1"_s || v == u"true"_s)
            return true;
        if (v == u"no"_s || v == u"ne"_s || v == u"0"_s || v == u"false"_s)
            return false;
        return m_lp.error(
            u"atribut %1 musí být yes nebo no, ne %2"_s.arg(quoted(name), quoted(text(name))));
    }
    // A missing attribute is parsed as empty text, so callers that require an expression must test
    // isEmpty() themselves.
    Result<ReportExpression> expression(const QString &name) const
    {
        auto e = ReportExpression::parse(text(name));
        // The last character of the expression parser's message is cut because LineParser::error()
        // adds a full stop of its own.
        if (!e)
            return m_lp.error(e.error().text.chopped(1));
        return e;
    }

private:
    const Statement &m_st;
    const LineParser &m_lp;
};

// The word arrives in lower case from split(), so the table needs only lower-case keys. A band
// without a type gives an empty word and ends in the same error.
Result<ReportBand::Type> bandType(const QString &word, const LineParser &lp)
{
    static const QHash<QString, ReportBand::Type> types{
        {u"title"_s, ReportBand::Type::Title},
        {u"pageheader"_s, ReportBand::Type::PageHeader},
        {u"groupheader"_s, ReportBand::Type::GroupHeader},
        {u"detail"_s, ReportBand::Type::Detail},
        {u"groupfooter"_s, ReportBand::Type::GroupFooter},
        {u"summary"_s, ReportBand::Type::Summary},
        {u"pagefooter"_s, ReportBand::Type::PageFooter},
    };
    const auto it = types.constFind(word);
    if (it == types.constEnd())
        return lp.error(u"neznámý druh pásu %1 (title, pageheader, groupheader, detail, "
                        u"groupfooter, summary, pagefooter)"_s.arg(quoted(word)));
    return *it;
}

// The values already in `font` serve as defaults, so attributes left out are inherited: with a
// default of 9 points, an element with only bold=yes stays at 9. The font is changed only after
// size, bold and italic have been read without error.
Result<void> readFont(const Attributes &at, ReportFontSpec &font)
{
    auto size = at.number(u"size"_s, font.size);
    if (!size)
        return size.error();
    auto bold = at.flag(u"bold"_s, font.bold);
    if (!bold)
        return bold.error();
    auto italic = at.flag(u"italic"_s, font.italic);
    if (!italic)
        return italic.error();
    font.size = size.value();
    font.bold = bold.value();
    font.italic = italic.value();
    font.family = at.text(u"family"_s, font.family);
    return {};
}

} // namespace

// A size not named here counts as A4, but parse() refuses such sizes beforehand. Landscape swaps
// the sides: A4 becomes 297 by 210.
QSizeF ReportLayoutParser::pageSizeMm(const ReportPageSetup &page)
{
    QSizeF size(210, 297);
    const QString s = page.size.toUpper();
    if (s == u"A5"_s)
        size = QSizeF(148, 210);
    else if (s == u"A3"_s)
        size = QSizeF(297, 420);
    else if (s == u"LETTER"_s)
        size = QSizeF(215.9, 279.4);
    return page.landscape ? size.transposed() : size;
}

Result<ReportLayout> ReportLayoutParser::parse(const QString &text, const QString &source)
{
    ReportLayout layout;
    // The source name serves until a layout statement gives another. Error messages keep using the
    // source name even then.
    layout.name = source;
    const QStringList lines = text.split(u'\n');
    // The open band, or nullptr outside one. It points into layout.bands, so nothing may be
    // appended to that list while it is set; a band statement inside a band is refused as an
    // unknown element, which keeps this true.
    ReportBand *band = nullptr;
    int bandStart = 0;
    // Groups and totals share one set of names, and case does not count: a total "g" clashes with
    // a group "G".
    QSet<QString> names; // of groups and totals, upper-case
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNo = index + 1;
        // Trimming also removes the carriage return of Windows line ends. "#" starts a comment
        // only as the first character left; later in the line it is ordinary text.
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const LineParser lp(source, lineNo);
        auto split = lp.split(line);
        if (!split)
            return split.error();
        // A reference into `split`, which must stay in scope while `st` and `at` are used.
        const Statement &st = split.value();
        const Attributes at(st, lp);
        const QString &kw = st.keyword;

        if (band) {
            if (kw == u"end"_s) {
                band = nullptr;
                continue;
            }
            ReportElement el;
            el.line = lineNo;
            // The default font is copied as it stands at this line, so a later font statement does
            // not change this element.
            el.font = layout.font;
            static const QHash<QString, ReportElement::Kind> kinds{
                {u"text"_s, ReportElement::Kind::Text},
                {u"field"_s, ReportElement::Kind::Field},
                {u"line"_s, ReportElement::Kind::Line},
                {u"box"_s, ReportElement::Kind::Box},
            };
            const auto kind = kinds.constFind(kw);
            if (kind == kinds.constEnd())
                return lp.error(
                    u"neznámý prvek %1 (text, field, line, box, end)"_s.arg(quoted(kw)));
            el.kind = *kind;
            if (!st.bareWord.isEmpty())
                return lp.error(u"hodnota %1 nemá název atributu"_s.arg(quoted(st.bareWord)));
            // The list grows with the kind of element, so an attribute of another kind, such as
            // mask= on a text, is an error.
            QStringList allowed{u"x"_s, u"y"_s, u"w"_s, u"h"_s, u"when"_s};
            if (el.kind == ReportElement::Kind::Text || el.kind == ReportElement::Kind::Field)
                allowed << u"align"_s << u"size"_s << u"bold"_s << u"italic"_s << u"family"_s
                        << u"wrap"_s;
            if (el.kind == ReportElement::Kind::Text)
                allowed << u"value"_s;
            if (el.kind == ReportElement::Kind::Field)
                allowed << u"expr"_s << u"mask"_s << u"blankzero"_s;
            if (el.kind == ReportElement::Kind::Line || el.kind == ReportElement::Kind::Box)
                allowed << u"width"_s;
            if (el.kind == ReportElement::Kind::Box)
                allowed << u"fill"_s;
            if (auto r = at.allowOnly(allowed); !r)
                return r.error();
            // A line may leave out w or h, which then count as 0: w=100 alone draws a horizontal
            // line. Other elements need both.
            const bool sized = el.kind != ReportElement::Kind::Line;
            auto x = at.number(u"x"_s, 0, true);
            auto y = at.number(u"y"_s, 0, true);
            auto w = at.number(u"w"_s, 0, sized);
            auto h = at.number(u"h"_s, 0, sized);
            // The four results are checked together; the first failure in the order x, y, w, h is
            // reported.
            for (const auto *r : {&x, &y, &w, &h}) {
                if (!*r)
                    return r->error();
            }
            el.x = x.value();
            el.y = y.value();
            el.w = w.value();
            el.h = h.value();
            if (sized && (el.w <= 0 || el.h <= 0))
                return lp.error(u"šířka a výška prvku musí být kladné"_s);
            // A line may run upwards with a negative h, so its lower end is the larger of the two
            // y values. In a band 10 mm high, y=4 h=6 just fits and y=5 h=6 gives 11 and is
            // refused. The 0.001 allows for rounding in the sum.
            const double bottom = std::max(el.y, el.y + el.h);
            if (el.x < 0 || el.y < 0 || el.x + el.w < 0 || el.y + el.h < 0
                || bottom > band->height + 0.001)
                return lp.error(u"prvek leží mimo pás (výška pásu %1 mm)"_s.arg(band->height));
            if (at.has(u"align"_s)) {
                const QString a = at.text(u"align"_s).toLower();
                if (a == u"left"_s)
                    el.align = ReportElement::Align::Left;
                else if (a == u"center"_s)
                    el.align = ReportElement::Align::Center;
                else if (a == u"right"_s)
                    el.align = ReportElement::Align::Right;
                else
                    return lp.error(u"zarovnání %1 neznám (left, center, right)"_s.arg(quoted(a)));
            }
            if (auto r = readFont(at, el.font); !r)
                return r.error();
            // The options of all kinds are read without asking for the kind. Those that do not
            // belong to this one were refused by allowOnly(), so they are missing here and give
            // their defaults.
            auto wrap = at.flag(u"wrap"_s, false);
            auto blankZero = at.flag(u"blankzero"_s, false);
            auto fill = at.flag(u"fill"_s, false);
            auto pen = at.number(u"width"_s, 0.2);
            auto expr = at.expression(u"expr"_s);
            auto when = at.expression(u"when"_s);
            if (!wrap)
                return wrap.error();
            if (!blankZero)
                return blankZero.error();
            if (!fill)
                return fill.error();
            if (!pen)
                return pen.error();
            if (!expr)
                return expr.error();
            if (!when)
                return when.error();
            el.wrap = wrap.value();
            el.blankZero = blankZero.value();
            el.fill = fill.value();
            el.penWidth = pen.value();
            el.expression = expr.value();
            el.printWhen = when.value();
            el.text = at.text(u"value"_s);
            el.mask = at.text(u"mask"_s);
            // Only a field must have an expression; an empty `when` is allowed and means the
            // element always prints.
            if (el.kind == ReportElement::Kind::Field && el.expression.isEmpty())
                return lp.error(u"u pole chybí výraz (expr)"_s);
            band->elements.append(el);
            continue;
        }

        if (kw == u"end"_s)
            return lp.error(u"„end“ bez pásu"_s);
        if (kw == u"layout"_s) {
            if (auto r = at.allowOnly({u"name"_s, u"title"_s}); !r)
                return r.error();
            layout.name = at.text(u"name"_s, layout.name);
            layout.title = at.text(u"title"_s);
        } else if (kw == u"page"_s) {
            // Size and orientation fall back to A4 portrait when left out, while margins left out
            // keep the values already in the layout.
            if (auto r
                = at.allowOnly({u"size"_s, u"orientation"_s, u"margins"_s, u"textcolumns"_s});
                !r)
                return r.error();
            const QString size = at.text(u"size"_s, u"A4"_s).toUpper();
            if (!QStringList{u"A4"_s, u"A5"_s, u"A3"_s, u"LETTER"_s}.contains(size))
                return lp.error(
                    u"formát stránky %1 neznám (A4, A5, A3, Letter)"_s.arg(quoted(size)));
            layout.page.size = size;
            const QString orientation = at.text(u"orientation"_s, u"portrait"_s).toLower();
            if (orientation != u"portrait"_s && orientation != u"landscape"_s)
                return lp.error(u"orientace musí být portrait nebo landscape"_s);
            layout.page.landscape = orientation == u"landscape"_s;
            if (at.has(u"margins"_s)) {
                // The value holds four numbers split at blanks, so it has to be quoted: "12,5 10
                // 10 15" gives top 12.5, right 10, bottom 10 and left 15. Each must lie between 0
                // and 100.
                const QStringList parts = at.text(u"margins"_s).split(u' ', Qt::SkipEmptyParts);
                QList<double> values;
                for (const QString &p : parts) {
                    bool ok = false;
                    const double v = QString(p).replace(u',', u'.').toDouble(&ok);
                    if (!ok || v < 0 || v > 100)
                        return lp.error(u"okraje zadejte jako čtyři čísla v mm"_s);
                    values.append(v);
                }
                if (values.size() != 4)
                    return lp.error(u"okraje zadejte jako čtyři čísla v mm"_s);
                layout.page.top = values[0];
                layout.page.right = values[1];
                layout.page.bottom = values[2];
                layout.page.left = values[3];
            }
            auto columns = at.number(u"textcolumns"_s, 0);
            if (!columns)
                return columns.error();
            if (columns.value() < 0 || columns.value() > 400)
                return lp.error(u"textcolumns musí být 0 až 400"_s);
            // A fraction is cut off: 96.5 gives 96 columns.
            layout.page.textColumns = int(columns.value());
        } else if (kw == u"font"_s) {
            if (auto r = at.allowOnly({u"family"_s, u"size"_s, u"bold"_s, u"italic"_s}); !r)
                return r.error();
            if (auto r = readFont(at, layout.font); !r)
                return r.error();
        } else if (kw == u"group"_s) {
            if (auto r = at.allowOnly({u"name"_s, u"expr"_s, u"newpage"_s}); !r)
                return r.error();
            ReportGroup g;
            g.name = at.text(u"name"_s);
            if (g.name.isEmpty())
                return lp.error(u"skupina nemá název"_s);
            if (names.contains(g.name.toUpper()))
                return lp.error(u"název %1 je už použit"_s.arg(quoted(g.name)));
            auto expr = at.expression(u"expr"_s);
            if (!expr)
                return expr.error();
            if (expr.value().isEmpty())
                return lp.error(u"skupina %1 nemá výraz (expr)"_s.arg(quoted(g.name)));
            auto newPage = at.flag(u"newpage"_s, false);
            if (!newPage)
                return newPage.error();
            g.expression = expr.value();
            g.newPage = newPage.value();
            names.insert(g.name.toUpper());
            // The order of the group statements becomes the nesting order, outermost first.
            layout.groups.append(g);
        } else if (kw == u"total"_s) {
            if (auto r = at.allowOnly({u"name"_s, u"sum"_s, u"expr"_s, u"reset"_s}); !r)
                return r.error();
            ReportTotal t;
            t.name = at.text(u"name"_s);
            if (t.name.isEmpty())
                return lp.error(u"součet nemá název"_s);
            if (names.contains(t.name.toUpper()))
                return lp.error(u"název %1 je už použit"_s.arg(quoted(t.name)));
            // A total takes one of two forms. With sum= neither a bare word nor expr= may appear;
            // without it the bare word must be "count", and expr= is then an optional condition.
            if (at.has(u"sum"_s)) {
                if (!st.bareWord.isEmpty() || at.has(u"expr"_s))
                    return lp.error(u"součet je buď sum=\"výraz\", nebo count"_s);
                t.kind = ReportTotal::Kind::Sum;
                auto e = at.expression(u"sum"_s);
                if (!e)
                    return e.error();
                t.expression = e.value();
                if (t.expression.isEmpty())
                    return lp.error(u"součet %1 nemá výraz"_s.arg(quoted(t.name)));
            } else if (st.bareWord == u"count"_s) {
                t.kind = ReportTotal::Kind::Count;
                auto e = at.expression(u"expr"_s);
                if (!e)
                    return e.error();
                t.expression = e.value();
            } else {
                return lp.error(u"součet je buď sum=\"výraz\", nebo count"_s);
            }
            // "report" is stored as an empty string and "page" in lower case, whatever case the
            // file uses. Another value must name a group declared above and keeps the file's
            // spelling, so it has to be compared without regard to case.
            t.reset = at.text(u"reset"_s, u"report"_s);
            if (t.reset.compare(u"report"_s, Qt::CaseInsensitive) == 0)
                t.reset.clear();
            else if (t.reset.compare(u"page"_s, Qt::CaseInsensitive) == 0)
                t.reset = u"page"_s;
            else {
                bool found = false;
                for (const ReportGroup &g : layout.groups)
                    found = found || g.name.compare(t.reset, Qt::CaseInsensitive) == 0;
                if (!found)
                    return lp.error(
                        u"součet se nuluje podle neznámé skupiny %1"_s.arg(quoted(t.reset)));
            }
            names.insert(t.name.toUpper());
            layout.totals.append(t);
        } else if (kw == u"band"_s) {
            if (auto r = at.allowOnly({u"height"_s, u"group"_s, u"when"_s, u"reprint"_s}); !r)
                return r.error();
            auto type = bandType(st.bareWord, lp);
            if (!type)
                return type.error();
            ReportBand b;
            b.type = type.value();
            b.line = lineNo;
            auto height = at.number(u"height"_s, 0, true);
            if (!height)
                return height.error();
            // A height of 0 is allowed; only a negative one is refused.
            b.height = height.value();
            if (b.height < 0)
                return lp.error(u"výška pásu nesmí být záporná"_s);
            const bool groupBand = b.type == ReportBand::Type::GroupHeader
                                   || b.type == ReportBand::Type::GroupFooter;
            b.group = at.text(u"group"_s);
            if (groupBand) {
                bool found = false;
                for (const ReportGroup &g : layout.groups) {
                    if (g.name.compare(b.group, Qt::CaseInsensitive) == 0) {
                        found = true;
                        // The band takes over the spelling of the group statement, so group=g and
                        // group=G end up alike.
                        b.group = g.name;
                    }
                }
                if (!found)
                    return lp.error(u"pás skupiny potřebuje group= s názvem skupiny uvedené "
                                    u"dříve"_s);
            } else if (!b.group.isEmpty()) {
                return lp.error(u"group= patří jen k pásům skupiny"_s);
            }
            // One band of each type is allowed, and for group bands one per type and group. The
            // pointer returned by band() serves only as a yes or no here.
            if (layout.band(b.type, b.group))
                return lp.error(u"pás %1 je v sestavě dvakrát"_s.arg(quoted(st.bareWord)));
            auto when = at.expression(u"when"_s);
            if (!when)
                return when.error();
            b.printWhen = when.value();
            auto reprint = at.flag(u"reprint"_s, false);
            if (!reprint)
                return reprint.error();
            // reprint=no is accepted on every band; only yes is tied to the group header.
            if (reprint.value() && b.type != ReportBand::Type::GroupHeader)
                return lp.error(u"reprint= patří jen k záhlaví skupiny"_s);
            b.reprint = reprint.value();
            layout.bands.append(b);
            // Taken after append(), so the following elements go into the list's own copy and not
            // into the local `b`.
            band = &layout.bands.last();
            bandStart = lineNo;
        } else {
            return lp.error(u"neznámý příkaz %1"_s.arg(quoted(kw)));
        }
    }
    // The text ended inside a band; the error names the line where that band began, not the last
    // line.
    if (band)
        return LineParser(source, bandStart).error(u"pás nemá „end“"_s);

    // Bands that can never fit would make pagination loop or cut them.
    const QSizeF size = pageSizeMm(layout.page);
    // Checked only now, because a page statement may follow the bands. A4 portrait with margins of
    // 12 at top and bottom leaves 297 - 24 = 273 mm.
    const double usable = size.height() - layout.page.top - layout.page.bottom;
    double fixed = 0;
    for (const ReportBand &b : layout.bands) {
        if (b.type == ReportBand::Type::PageHeader || b.type == ReportBand::Type::PageFooter)
            fixed += b.height;
    }
    for (const ReportBand &b : layout.bands) {
        const bool pageBand
            = b.type == ReportBand::Type::PageHeader || b.type == ReportBand::Type::PageFooter;
        // Every other band must fit on a page beside the page header and footer; those two are
        // already in `fixed`, so their height is not added again. With 273 mm usable and 30 mm
        // fixed, a detail band may be up to 243 mm high. Bands with a condition count in full.
        if (usable <= 0 || fixed + (pageBand ? 0 : b.height) > usable)
            return LineParser(source, b.line)
                .error(u"pás se nevejde na stránku (na stránce je %1 mm)"_s.arg(usable));
    }
    if (layout.page.left + layout.page.right >= size.width())
        return LineParser(source, 1).error(u"okraje jsou širší než stránka"_s);
    return layout;
}

Result<ReportLayout> ReportLayoutParser::load(const QString &path)
{
    QFile file(path);
    // Any failure to open the file is reported as NotFound, with the system's reason in the text;
    // errors in the content come from parse() as Invalid.
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::NotFound,
                         u"Soubor sestavy %1 nelze otevřít: %2."_s.arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    // Only the last suffix is removed, so "list.a.txt" gives the source name "list.a", which is
    // also the layout's default name.
    return parse(text, QFileInfo(path).completeBaseName());
}

} // namespace platform
