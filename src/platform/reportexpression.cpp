/*
 * Parses the text of a layout expression into a tree and evaluates that tree against a
 * ReportScope. Parser first splits the text into tokens closed by an End token, then descends by
 * precedence from `or` down to literals, names and calls, building read-only nodes. Evaluator
 * walks the tree, asks the scope for names and passes the first error up as a failed Result. The
 * function table serves both: the parser accepts only function names listed there, and evalCall()
 * takes the argument counts from it. A blank text has no tree and evaluates to a default
 * ReportValue.
 */
#include "reportexpression.h"

#include "reportformatter.h"
#include "reportscope.h"

#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

// Which members count depends on `kind`, as noted beside them. Unary nodes have one entry in
// `args`, Binary nodes two and calls as many as were written; the evaluator indexes `args` on the
// strength of that, so the parser must not build a node with fewer.
struct ReportExpression::Node
{
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    ReportValue value; // Literal
    QString qualifier; // Name
    QString name;      // Name, Call (lower-case for calls)
    QString op;        // Unary, Binary
    QList<std::shared_ptr<const Node>> args;
};

using NodePtr = std::shared_ptr<const ReportExpression::Node>;

namespace {

// `pos` is the zero-based offset in the expression text, used for error messages. A String token
// holds its text without the quotes, and a default token is the End marker.
struct Token
{
    enum class Kind { End, Number, String, Ident, Op };
    Kind kind = Kind::End;
    QString text;
    qsizetype pos = 0;
};

QString quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

// Recursive descent with one method per precedence level, loosest first: or, and, not, comparison,
// + and -, * and /, sign, primary. `a + b * 2 > 5 and c` thus groups as ((a + (b * 2)) > 5) and c.
// Each parse method returns null only after fail() has set m_error, and callers pass the null up.
// An instance is good for one parse() call, since tokens are appended and m_index is not rewound.
class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {}

    Result<NodePtr> parse()
    {
        if (!tokenize())
            return makeError(ErrorCode::Invalid, m_error);
        NodePtr root = parseOr();
        // A complete expression must use up every token. In `a = b = c` the second = is left over
        // and reported here, as comparisons do not chain.
        if (root && current().kind != Token::Kind::End)
            fail(u"nečekané %1"_s.arg(quoted(current().text)));
        if (!m_error.isEmpty())
            return makeError(ErrorCode::Invalid, m_error);
        return root;
    }

private:
    bool tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            const QChar c = m_text[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c.isDigit()) {
                qsizetype j = i;
                while (j < n && m_text[j].isDigit())
                    ++j;
                // The point joins the number only when a digit follows: `12.5` is one token, `12.`
                // is a number and a separate point.
                if (j + 1 < n && m_text[j] == u'.' && m_text[j + 1].isDigit()) {
                    ++j;
                    while (j < n && m_text[j].isDigit())
                        ++j;
                }
                t.kind = Token::Kind::Number;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c == u'\'' || c == u'"') {
                // A text ends at the next quote of the same kind, with no escape; to hold one kind
                // of quote it must be enclosed in the other.
                const qsizetype end = m_text.indexOf(c, i + 1);
                if (end < 0) {
                    fail(u"neukončený text"_s, i);
                    return false;
                }
                t.kind = Token::Kind::String;
                t.text = m_text.mid(i + 1, end - i - 1);
                i = end + 1;
            } else if (c.isLetter() || c == u'_') {
                qsizetype j = i;
                while (j < n && (m_text[j].isLetterOrNumber() || m_text[j] == u'_'))
                    ++j;
                t.kind = Token::Kind::Ident;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else {
                static const QStringList two{u"<="_s, u">="_s, u"<>"_s, u"!="_s, u"=="_s};
                const QString pair = m_text.mid(i, 2);
                // Pairs are tried before single characters, otherwise `<=` would split into < and
                // =.
                if (two.contains(pair)) {
                    t.text = pair;
                    i += 2;
                } else if (QStringLiteral("+-*/=<>$(),.").contains(c)) {
                    t.text = c;
                    ++i;
                } else {
                    fail(u"nepovolený znak %1"_s.arg(quoted(c)), i);
                    return false;
                }
                t.kind = Token::Kind::Op;
            }
            m_tokens.append(t);
        }
        // The End token closes the list at the position just after the text. advance() stops on
        // it, so current() has a token to return however far the parser reads.
        Token end;
        end.pos = n;
        m_tokens.append(end);
        return true;
    }

    const Token &current() const { return m_tokens[m_index]; }
    bool isOp(const QString &op) const
    {
        return current().kind == Token::Kind::Op && current().text == op;
    }
    bool isWord(const QString &word) const
    {
        return current().kind == Token::Kind::Ident
               && current().text.compare(word, Qt::CaseInsensitive) == 0;
    }
    void advance()
    {
        if (m_index + 1 < m_tokens.size())
            ++m_index;
    }
    // Records the first error only, at offset `at` or at the current token when `at` is left out.
    // Messages count from 1, so offset 4 is shown as position 5.
    void fail(const QString &what, qsizetype at = -1)
    {
        if (!m_error.isEmpty())
            return;
        const qsizetype pos = at >= 0 ? at : current().pos;
        m_error
            = u"Chyba ve výrazu %1 na pozici %2: %3."_s.arg(quoted(m_text)).arg(pos + 1).arg(what);
    }

    static NodePtr binary(const QString &op, NodePtr a, NodePtr b)
    {
        auto node = std::make_shared<ReportExpression::Node>();
        node->kind = ReportExpression::Node::Kind::Binary;
        node->op = op;
        node->args = {std::move(a), std::move(b)};
        return node;
    }
    static NodePtr unary(const QString &op, NodePtr a)
    {
        auto node = std::make_shared<ReportExpression::Node>();
        node->kind = ReportExpression::Node::Kind::Unary;
        node->op = op;
        node->args = {std::move(a)};
        return node;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        // The loop groups to the left: `a or b or c` becomes (a or b) or c.
        while (left && isWord(u"or"_s)) {
            advance();
            NodePtr right = parseAnd();
            if (!right)
                return nullptr;
            left = binary(u"or"_s, left, right);
        }
        return left;
    }
    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (left && isWord(u"and"_s)) {
            advance();
            NodePtr right = parseNot();
            if (!right)
                return nullptr;
            left = binary(u"and"_s, left, right);
        }
        return left;
    }
    NodePtr parseNot()
    {
        // Calling itself lets `not not a` parse. As the operand may be a whole comparison, `not a
        // = b` means not (a = b).
        if (isWord(u"not"_s)) {
            advance();
            NodePtr operand = parseNot();
            return operand ? unary(u"not"_s, operand) : nullptr;
        }
        return parseCompare();
    }
    NodePtr parseCompare()
    {
        NodePtr left = parseAdd();
        static const QStringList ops{
            u"="_s, u"=="_s, u"<>"_s, u"!="_s, u"<"_s, u">"_s, u"<="_s, u">="_s, u"$"_s};
        if (left && current().kind == Token::Kind::Op && ops.contains(current().text)) {
            // == and != are folded into = and <>, so evalBinary() has one spelling of each to
            // handle.
            QString op = current().text;
            if (op == u"=="_s)
                op = u"="_s;
            if (op == u"!="_s)
                op = u"<>"_s;
            advance();
            NodePtr right = parseAdd();
            return right ? binary(op, left, right) : nullptr;
        }
        return left;
    }
    NodePtr parseAdd()
    {
        NodePtr left = parseMul();
        // Grouping to the left matters for minus: 10 - 3 - 2 is (10 - 3) - 2 = 5, not 9.
        while (left && (isOp(u"+"_s) || isOp(u"-"_s))) {
            const QString op = current().text;
            advance();
            NodePtr right = parseMul();
            if (!right)
                return nullptr;
            left = binary(op, left, right);
        }
        return left;
    }
    NodePtr parseMul()
    {
        NodePtr left = parseUnary();
        while (left && (isOp(u"*"_s) || isOp(u"/"_s))) {
            const QString op = current().text;
            advance();
            NodePtr right = parseUnary();
            if (!right)
                return nullptr;
            left = binary(op, left, right);
        }
        return left;
    }
    NodePtr parseUnary()
    {
        // A sign binds tighter than * and /, and may follow an operator, as in `2 * -3`.
        if (isOp(u"-"_s) || isOp(u"+"_s)) {
            const QString op = current().text;
            advance();
            NodePtr operand = parseUnary();
            return operand ? unary(op, operand) : nullptr;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        const Token t = current();
        auto node = std::make_shared<ReportExpression::Node>();
        switch (t.kind) {
        case Token::Kind::End:
            fail(u"výraz je neúplný"_s);
            return nullptr;
        case Token::Kind::Number: {
            const auto value = ReportValue::parseNumber(t.text);
            if (!value) {
                fail(u"číslo %1 je příliš velké"_s.arg(quoted(t.text)));
                return nullptr;
            }
            node->value = *value;
            advance();
            return node;
        }
        case Token::Kind::String:
            node->value = ReportValue::text(t.text);
            advance();
            return node;
        case Token::Kind::Op:
            if (t.text == u"("_s) {
                advance();
                NodePtr inner = parseOr();
                if (!inner)
                    return nullptr;
                if (!isOp(u")"_s)) {
                    fail(u"chybí „)“"_s);
                    return nullptr;
                }
                advance();
                return inner;
            }
            fail(u"nečekané %1"_s.arg(quoted(t.text)));
            return nullptr;
        case Token::Kind::Ident:
            break;
        }
        // Tested before names and calls, so an unqualified true or false is a literal and is not
        // looked up in the scope; after a qualifier, as in `x.true`, it is a name.
        if (t.text.compare(u"true"_s, Qt::CaseInsensitive) == 0
            || t.text.compare(u"false"_s, Qt::CaseInsensitive) == 0) {
            node->value = ReportValue::boolean(t.text.compare(u"true"_s, Qt::CaseInsensitive) == 0);
            advance();
            return node;
        }
        advance();
        if (isOp(u"("_s)) {
            const QString name = t.text.toLower();
            // Only the name is checked here. A wrong number of arguments, as in `left(a)`, parses
            // and fails in evalCall().
            if (!ReportExpression::functionNames().contains(name)) {
                // Step back so that the message points at the name, not at the parenthesis after
                // it.
                m_index -= 1;
                fail(u"neznámá funkce %1"_s.arg(quoted(t.text)));
                return nullptr;
            }
            advance();
            node->kind = ReportExpression::Node::Kind::Call;
            node->name = name;
            // Empty parentheses are allowed, as date() needs them. After a comma parseOr() must
            // find an argument, so `left(a,)` is an error.
            if (!isOp(u")"_s)) {
                for (;;) {
                    NodePtr arg = parseOr();
                    if (!arg)
                        return nullptr;
                    node->args.append(arg);
                    if (isOp(u","_s)) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (!isOp(u")"_s)) {
                fail(u"chybí „)“"_s);
                return nullptr;
            }
            advance();
            return node;
        }
        node->kind = ReportExpression::Node::Kind::Name;
        node->name = t.text;
        // One qualifier at most: in `a.b.c` the second point is left over and parse() reports it.
        if (isOp(u"."_s)) {
            advance();
            if (current().kind != Token::Kind::Ident) {
                fail(u"za tečkou chybí název"_s);
                return nullptr;
            }
            node->qualifier = t.text;
            node->name = current().text;
            advance();
        }
        return node;
    }

    QString m_text;
    QList<Token> m_tokens;
    qsizetype m_index = 0;
    QString m_error;
};

struct FunctionSpec
{
    const char16_t *name;
    int minArgs;
    int maxArgs;
};

// Names must be lower-case, since the parser lowers a call's name before looking it up. A new
// function needs a row here and a branch in evalCall(); without the branch it would fall through
// to the code of str.
constexpr FunctionSpec functionSpecs[] = {
    {u"alltrim", 1, 1},   {u"trim", 1, 1},  {u"ltrim", 1, 1},  {u"upper", 1, 1},   {u"lower", 1, 1},
    {u"left", 2, 2},      {u"right", 2, 2}, {u"substr", 2, 3}, {u"padl", 2, 3},    {u"padr", 2, 3},
    {u"len", 1, 1},       {u"space", 1, 1}, {u"iif", 3, 3},    {u"empty", 1, 1},   {u"round", 2, 2},
    {u"abs", 1, 1},       {u"int", 1, 1},   {u"str", 1, 3},    {u"alltstr", 1, 1}, {u"dtoc", 1, 1},
    {u"transform", 2, 2}, {u"czk", 1, 2},   {u"date", 0, 0},   {u"year", 1, 1},    {u"month", 1, 1},
    {u"day", 1, 1},
};

const FunctionSpec *findFunction(const QString &name)
{
    for (const FunctionSpec &spec : functionSpecs) {
        if (name == QStringView(spec.name))
            return &spec;
    }
    return nullptr;
}

// Walks the tree recursively for a single evaluate() call. It keeps references to the scope and
// the text, which must outlive it.
class Evaluator
{
public:
    Evaluator(const ReportScope &scope, const QString &text)
        : m_scope(scope)
        , m_text(text)
    {}

    Result<ReportValue> eval(const ReportExpression::Node &node)
    {
        using Kind = ReportExpression::Node::Kind;
        switch (node.kind) {
        case Kind::Literal:
            return node.value;
        case Kind::Name: {
            const auto value = m_scope.lookup(node.qualifier, node.name);
            if (!value) {
                const QString full
                    = node.qualifier.isEmpty() ? node.name : node.qualifier + u'.' + node.name;
                return error(u"neznámý název %1"_s.arg(quoted(full)));
            }
            return *value;
        }
        case Kind::Unary:
            return evalUnary(node);
        case Kind::Binary:
            return evalBinary(node);
        case Kind::Call:
            return evalCall(node);
        }
        return ReportValue();
    }

private:
    Error error(const QString &what) const
    {
        return makeError(ErrorCode::Invalid,
                         u"Chyba ve výrazu %1: %2."_s.arg(quoted(m_text), what));
    }

    Result<ReportValue> evalUnary(const ReportExpression::Node &node)
    {
        auto operand = eval(*node.args[0]);
        if (!operand)
            return operand;
        const ReportValue &v = operand.value();
        if (node.op == u"not"_s)
            return ReportValue::boolean(!truth(v));
        if (!v.isNumber() && !v.isNull())
            return error(u"znaménko %1 patří jen před číslo"_s.arg(node.op));
        if (node.op == u"-"_s)
            return ReportValue::number(-v.units(), v.scale());
        return v.isNull() ? ReportValue::number(0) : v;
    }

    // Lets any value serve as a condition: a Bool counts as itself, other types as true when not
    // empty.
    static bool truth(const ReportValue &v)
    {
        return v.type() == ReportValue::Type::Bool ? v.boolValue() : !v.isEmpty();
    }

    // Null turns into 0, other values come back unchanged whatever their type, so callers have to
    // test isNumber() themselves.
    static ReportValue asNumber(const ReportValue &v)
    {
        return v.isNull() ? ReportValue::number(0) : v;
    }

    // The cases go from special to general: joining texts, then date arithmetic, then numbers at a
    // scale. A null beside a number counts as 0, while a text beside a number is an error.
    Result<ReportValue> arith(const QString &op, const ReportValue &a, const ReportValue &b)
    {
        if (op == u"+"_s && a.isText() && (b.isText() || b.isNull()))
            return ReportValue::text(a.textValue() + b.textValue());
        if (op == u"+"_s && a.isNull() && b.isText())
            return b;
        // The date has to stand on the left: `1 + d` with a date d reaches the number check below
        // and fails.
        if (a.isDate() && (b.isNumber() || b.isDate()) && (op == u"+"_s || op == u"-"_s)) {
            // An empty date stays empty when days are added or taken away, and its difference from
            // another date is 0.
            if (!a.dateValue().isValid())
                return b.isDate() ? ReportValue::number(0) : a;
            if (b.isDate()) {
                if (op == u"+"_s)
                    return error(u"data nelze sčítat"_s);
                // daysTo() counts from b to a, so the 10th minus the 1st of a month gives 9.
                return ReportValue::number(b.dateValue().daysTo(a.dateValue()));
            }
            const qint64 days = b.unitsAt(0).value_or(0);
            return ReportValue::date(a.dateValue().addDays(op == u"+"_s ? days : -days));
        }
        const ReportValue x = asNumber(a);
        const ReportValue y = asNumber(b);
        if (!x.isNumber() || !y.isNumber())
            return error(u"operace %1 potřebuje čísla"_s.arg(quoted(op)));
        if (op == u"+"_s || op == u"-"_s) {
            // Both sides go to the finer scale first: 1.5 + 0.25 is 150 + 25 = 175 at scale 2, or
            // 1.75.
            const int scale = std::max(x.scale(), y.scale());
            const auto ux = x.unitsAt(scale);
            const auto uy = y.unitsAt(scale);
            std::int64_t r = 0;
            if (!ux || !uy
                || (op == u"+"_s ? __builtin_add_overflow(*ux, *uy, &r)
                                 : __builtin_sub_overflow(*ux, *uy, &r)))
                return error(u"přetečení čísla"_s);
            return ReportValue::number(r, scale);
        }
        if (op == u"*"_s) {
            // Two 64-bit factors fit a 128-bit product, so the range needs checking only once, at
            // the end. Units multiply and scales add: 1.5 * 0.25 is 15 * 25 = 375 at scale 3.
            __int128 product = static_cast<__int128>(x.units()) * y.units();
            int scale = x.scale() + y.scale();
            const int target = std::min(scale, ReportValue::MaxScale);
            while (scale > target) {
                // Five with the sign of the product rounds half away from zero as one digit goes:
                // -15 becomes (-15 - 5) / 10 = -2.
                const __int128 half = product < 0 ? -5 : 5;
                product = (product + half) / 10;
                --scale;
            }
            if (product > INT64_MAX || product < INT64_MIN)
                return error(u"přetečení čísla"_s);
            return ReportValue::number(static_cast<std::int64_t>(product), scale);
        }
        // Division keeps four more places than the dividend, at most MaxScale.
        if (y.units() == 0)
            return error(u"dělení nulou"_s);
        // With MaxScale at 4 or more, 2 / 3 gets scale 4: 20000 / 3 gives 6666 with remainder 2,
        // rounded to 6667, that is 0.6667.
        const int scale = std::min(std::max(x.scale(), y.scale()) + 4, ReportValue::MaxScale);
        // x/y at `scale`: x.units * 10^(scale - xs + ys) / y.units
        int shift = scale - x.scale() + y.scale();
        __int128 num = x.units();
        __int128 den = y.units();
        while (shift > 0) {
            num *= 10;
            --shift;
        }
        while (shift < 0) {
            den *= 10;
            ++shift;
        }
        __int128 q = num / den;
        const __int128 rem = num % den;
        const __int128 absRem = rem < 0 ? -rem : rem;
        const __int128 absDen = den < 0 ? -den : den;
        // Division cuts toward zero, so the remainder decides whether to move one further away.
        // The sign comes from the operands because q may be 0 and then has none.
        if (absRem * 2 >= absDen)
            q += ((num < 0) != (den < 0)) ? -1 : 1;
        if (q > INT64_MAX || q < INT64_MIN)
            return error(u"přetečení čísla"_s);
        return ReportValue::number(static_cast<std::int64_t>(q), scale);
    }

    // Returns -1, 0 or 1. A null can stand against a number, as 0, or against a text; otherwise
    // both sides must share a type, so a date against a text is an error.
    Result<int> compare(const ReportValue &a, const ReportValue &b)
    {
        if (a.isNull() && b.isNull())
            return 0;
        if ((a.isNumber() || a.isNull()) && (b.isNumber() || b.isNull())) {
            const ReportValue x = asNumber(a);
            const ReportValue y = asNumber(b);
            // On the common scale 1.5 and 1.50 both become 150 and are equal.
            const int scale = std::max(x.scale(), y.scale());
            const auto ux = x.unitsAt(scale).value_or(0);
            const auto uy = y.unitsAt(scale).value_or(0);
            return ux < uy ? -1 : (ux > uy ? 1 : 0);
        }
        if ((a.isText() || a.isNull()) && (b.isText() || b.isNull())) {
            // Trailing blanks of fixed-width fields never make two texts differ.
            const QString x = a.textValue();
            const QString y = b.textValue();
            QStringView vx(x);
            QStringView vy(y);
            while (vx.endsWith(u' '))
                vx.chop(1);
            while (vy.endsWith(u' '))
                vy.chop(1);
            // Case counts, and letters go by their character codes, not by Czech alphabetical
            // order.
            const int c = vx.compare(vy);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (a.type() == b.type()) {
            if (a.isDate())
                return a.dateValue() < b.dateValue() ? -1 : (a.dateValue() > b.dateValue() ? 1 : 0);
            if (a.type() == ReportValue::Type::DateTime)
                return a.dateTimeValue() < b.dateTimeValue()
                           ? -1
                           : (a.dateTimeValue() > b.dateTimeValue() ? 1 : 0);
            if (a.type() == ReportValue::Type::Bool)
                return int(a.boolValue()) - int(b.boolValue());
        }
        return error(u"nelze porovnat hodnoty různých typů"_s);
    }

    Result<ReportValue> evalBinary(const ReportExpression::Node &node)
    {
        auto left = eval(*node.args[0]);
        if (!left)
            return left;
        if (node.op == u"and"_s || node.op == u"or"_s) {
            // The right side is evaluated only when the left leaves the result open, so in `false
            // and x` an unknown x raises no error. The result is a Bool whatever the operand
            // types.
            const bool l = truth(left.value());
            if (node.op == u"and"_s && !l)
                return ReportValue::boolean(false);
            if (node.op == u"or"_s && l)
                return ReportValue::boolean(true);
            auto right = eval(*node.args[1]);
            if (!right)
                return right;
            return ReportValue::boolean(truth(right.value()));
        }
        auto right = eval(*node.args[1]);
        if (!right)
            return right;
        const ReportValue &a = left.value();
        const ReportValue &b = right.value();
        // Tests whether the left text occurs in the right one: 'b' $ 'abc' is true. Both sides are
        // turned into text first, and case counts.
        if (node.op == u"$"_s)
            return ReportValue::boolean(b.toText().contains(a.toText()));
        if (node.op == u"+"_s || node.op == u"-"_s || node.op == u"*"_s || node.op == u"/"_s)
            return arith(node.op, a, b);
        auto c = compare(a, b);
        if (!c)
            return c.error();
        const int r = c.value();
        if (node.op == u"="_s)
            return ReportValue::boolean(r == 0);
        if (node.op == u"<>"_s)
            return ReportValue::boolean(r != 0);
        if (node.op == u"<"_s)
            return ReportValue::boolean(r < 0);
        if (node.op == u">"_s)
            return ReportValue::boolean(r > 0);
        if (node.op == u"<="_s)
            return ReportValue::boolean(r <= 0);
        return ReportValue::boolean(r >= 0);
    }

    // Clamping to 100000 either way keeps the narrowing to int within range. Null is refused,
    // unlike in arithmetic, where it counts as 0.
    Result<int> intArg(const ReportValue &v, const QString &function)
    {
        if (!v.isNumber())
            return error(u"funkce %1 čeká číslo"_s.arg(function));
        return int(std::clamp<std::int64_t>(v.unitsAt(0).value_or(0), -100000, 100000));
    }

    Result<ReportValue> evalCall(const ReportExpression::Node &node)
    {
        const QString &f = node.name;
        const FunctionSpec *spec = findFunction(f);
        const int count = int(node.args.size());
        if (!spec || count < spec->minArgs || count > spec->maxArgs)
            return error(u"funkce %1 nemá %2 argumentů"_s.arg(f).arg(count));
        // Handled before the arguments are evaluated, so only the chosen branch runs: `iif(x = 0,
        // 0, 1 / x)` does not divide by zero.
        if (f == u"iif"_s) {
            auto cond = eval(*node.args[0]);
            if (!cond)
                return cond;
            return eval(*node.args[truth(cond.value()) ? 1 : 2]);
        }
        QList<ReportValue> a;
        for (const NodePtr &arg : node.args) {
            auto v = eval(*arg);
            if (!v)
                return v;
            a.append(v.value());
        }
        const auto text = [&](int i) { return a[i].toText(); };
        // trimmed() strips every kind of white space at both ends, while trim and ltrim below take
        // only blanks from one end.
        if (f == u"alltrim"_s)
            return ReportValue::text(text(0).trimmed());
        if (f == u"trim"_s) {
            QString s = text(0);
            while (s.endsWith(u' '))
                s.chop(1);
            return ReportValue::text(s);
        }
        if (f == u"ltrim"_s) {
            QString s = text(0);
            qsizetype i = 0;
            while (i < s.size() && s[i] == u' ')
                ++i;
            return ReportValue::text(s.mid(i));
        }
        if (f == u"upper"_s)
            return ReportValue::text(text(0).toUpper());
        if (f == u"lower"_s)
            return ReportValue::text(text(0).toLower());
        if (f == u"len"_s)
            return ReportValue::number(text(0).size());
        if (f == u"empty"_s)
            return ReportValue::boolean(a[0].isEmpty());
        if (f == u"alltstr"_s)
            return ReportValue::text(text(0).trimmed());
        if (f == u"dtoc"_s)
            return ReportValue::text(a[0].isDate() ? a[0].toText() : text(0));
        if (f == u"transform"_s)
            return ReportValue::text(ReportFormatter::format(a[0], text(1)));
        if (f == u"date"_s)
            return ReportValue::date(QDate::currentDate());
        if (f == u"year"_s || f == u"month"_s || f == u"day"_s) {
            if (!a[0].isDate())
                return error(u"funkce %1 čeká datum"_s.arg(f));
            const QDate d = a[0].dateValue();
            if (!d.isValid())
                return ReportValue::number(0);
            return ReportValue::number(f == u"year"_s ? d.year()
                                                      : (f == u"month"_s ? d.month() : d.day()));
        }
        if (f == u"czk"_s) {
            int decimals = 2;
            if (count > 1) {
                auto d = intArg(a[1], f);
                if (!d)
                    return d.error();
                decimals = std::clamp(d.value(), 0, ReportValue::MaxScale);
            }
            if (!a[0].isNumber() && !a[0].isNull())
                return error(u"funkce czk čeká číslo"_s);
            return ReportValue::text(ReportFormatter::czechNumber(asNumber(a[0]), decimals, true));
        }
        if (f == u"space"_s) {
            auto n = intArg(a[0], f);
            if (!n)
                return n.error();
            return ReportValue::text(QString(std::clamp(n.value(), 0, 1000), u' '));
        }
        if (f == u"left"_s || f == u"right"_s) {
            auto n = intArg(a[1], f);
            if (!n)
                return n.error();
            // A negative count gives an empty text, a count beyond the end the whole text.
            const int k = std::max(0, n.value());
            return ReportValue::text(f == u"left"_s ? text(0).left(k) : text(0).right(k));
        }
        if (f == u"substr"_s) {
            auto start = intArg(a[1], f);
            if (!start)
                return start.error();
            int length = -1;
            if (count > 2) {
                auto l = intArg(a[2], f);
                if (!l)
                    return l.error();
                length = std::max(0, l.value());
            }
            // Positions count from 1 in expressions and from 0 in mid(): substr('abcdef', 2, 3) is
            // mid(1, 3), or bcd. A start below 1 is taken as 1, and the length of -1 means up to
            // the end.
            return ReportValue::text(text(0).mid(std::max(0, start.value() - 1), length));
        }
        if (f == u"padl"_s || f == u"padr"_s) {
            auto n = intArg(a[1], f);
            if (!n)
                return n.error();
            const int width = std::clamp(n.value(), 0, 1000);
            const QChar fill = count > 2 && !text(2).isEmpty() ? text(2)[0] : QChar(u' ');
            // Justifying does not shorten, so the text is cut first, and from the right even for
            // padl: padl('12345', 3) is 123, padl('7', 3, '0') is 007. Only the first character of
            // the fill is used.
            const QString s = text(0).left(width);
            return ReportValue::text(f == u"padl"_s ? s.rightJustified(width, fill)
                                                    : s.leftJustified(width, fill));
        }
        // The remaining functions take numbers.
        const ReportValue x = asNumber(a[0]);
        if (!x.isNumber())
            return error(u"funkce %1 čeká číslo"_s.arg(f));
        if (f == u"abs"_s)
            return ReportValue::number(x.units() < 0 ? -x.units() : x.units(), x.scale());
        if (f == u"int"_s) {
            // Dividing by the scale's factor drops the decimals toward zero: 12.75 is 1275 / 100 =
            // 12, and -12.75 gives -12.
            std::int64_t factor = 1;
            for (int i = 0; i < x.scale(); ++i)
                factor *= 10;
            return ReportValue::number(x.units() / factor);
        }
        if (f == u"round"_s) {
            auto d = intArg(a[1], f);
            if (!d)
                return d.error();
            // A negative count is raised to 0, so tens or hundreds cannot be rounded. A number
            // with fewer decimals gains zeros: round(2, 2) has 200 units at scale 2.
            const int places = std::clamp(d.value(), 0, ReportValue::MaxScale);
            const auto units = x.unitsAt(places);
            if (!units)
                return error(u"přetečení čísla"_s);
            return ReportValue::number(*units, places);
        }
        // str(n, width = 10, decimals = 0): right-aligned with a decimal comma.
        int width = 10;
        int decimals = 0;
        if (count > 1) {
            auto w = intArg(a[1], f);
            if (!w)
                return w.error();
            width = std::clamp(w.value(), 1, 40);
        }
        if (count > 2) {
            auto d = intArg(a[2], f);
            if (!d)
                return d.error();
            decimals = std::clamp(d.value(), 0, ReportValue::MaxScale);
        }
        const QString s = ReportFormatter::czechNumber(x, decimals, false);
        // A number too wide for its field shows as asterisks, not as cut digits: str(12345, 3)
        // gives ***.
        return ReportValue::text(s.size() > width ? QString(width, u'*')
                                                  : s.rightJustified(width, u' '));
    }

    const ReportScope &m_scope;
    const QString &m_text;
};

// Walks depth first in written order and adds each name once, in upper case. Branches that
// evaluation may skip, as in iif, are included.
void collectNames(const ReportExpression::Node &node, QStringList &out)
{
    if (node.kind == ReportExpression::Node::Kind::Name) {
        const QString full = node.qualifier.isEmpty()
                                 ? node.name.toUpper()
                                 : node.qualifier.toUpper() + u'.' + node.name.toUpper();
        if (!out.contains(full))
            out.append(full);
    }
    for (const NodePtr &arg : node.args)
        collectNames(*arg, out);
}

} // namespace

// A blank text is no error: it gives an expression without a root, which has no names. For other
// texts the parser's message, with the position of the error, is passed on.
Result<ReportExpression> ReportExpression::parse(const QString &text)
{
    ReportExpression expression;
    expression.m_text = text;
    if (text.trimmed().isEmpty())
        return expression;
    Parser parser(text);
    auto root = parser.parse();
    if (!root)
        return root.error();
    expression.m_root = root.value();
    return expression;
}

QStringList ReportExpression::names() const
{
    QStringList out;
    if (m_root)
        collectNames(*m_root, out);
    return out;
}

Result<ReportValue> ReportExpression::evaluate(const ReportScope &scope) const
{
    if (!m_root)
        return ReportValue();
    Evaluator evaluator(scope, m_text);
    return evaluator.eval(*m_root);
}

QStringList ReportExpression::functionNames()
{
    QStringList names;
    for (const FunctionSpec &spec : functionSpecs)
        names.append(QString::fromUtf16(spec.name));
    return names;
}

} // namespace platform
