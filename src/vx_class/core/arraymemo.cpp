// ArrayMemo: the program's own text form of one named two-dimensional array in a memo field.
#include "arraymemo.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vx {

// The backslash is escaped too, so that a text holding a backslash and an "n" is stored as two
// backslashes and "n" and cannot be taken for a line feed.
QString ArrayMemo::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\\')
            out += u"\\\\"_s;
        else if (ch == u'\n')
            out += u"\\n"_s;
        else if (ch == u'\r')
            out += u"\\r"_s;
        else
            out += ch;
    }
    return out;
}

// Works in one pass from left to right, using up two characters per escape. Two backslashes and
// "n" therefore give a backslash and "n", which replacing the escapes one kind after another could
// turn into a line feed.
std::optional<QString> ArrayMemo::unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

QString ArrayMemo::write(const MemoArray &array)
{
    // The name goes out unescaped and the values uncounted: the name must hold no line break and
    // there must be rows * columns values, or read() refuses the text.
    QString out = array.name + u'\n' + QString::number(array.rows) + u' '
                  + QString::number(array.columns) + u'\n';
    for (const QVariant &value : array.values) {
        switch (value.typeId()) {
        case QMetaType::Bool:
            out += value.toBool() ? u"L T\n"_s : u"L F\n"_s;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            out += u"N "_s + QString::number(value.toLongLong()) + u'\n';
            break;
        case QMetaType::QString:
            out += u"C "_s + escaped(value.toString()) + u'\n';
            break;
        default:
            // A double lands here as well. Its empty text still takes one line, which keeps the
            // element count right for read().
            out += u"C \n"_s;
            break;
        }
    }
    return out;
}

std::optional<MemoArray>
ArrayMemo::read(const QString &text, const QString &expectedName, int maxColumns)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        // A return within a stored text is written as an escape, so a raw one at the end of an
        // element line belongs to a CRLF line ending and can go.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // write() ends every line; a memo field may have lost the last line feed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The least is a name, the dimensions and one element. An element line has at least two
    // characters, so dropping an empty last line loses none.
    if (lines.size() < 3)
        return std::nullopt;

    MemoArray array;
    array.name = lines[0];
    if (array.name != expectedName)
        return std::nullopt;
    const QStringList dims = lines[1].split(u' ');
    if (dims.size() != 2)
        return std::nullopt;
    bool rowsOk = false;
    bool columnsOk = false;
    array.rows = dims[0].toInt(&rowsOk);
    array.columns = dims[1].toInt(&columnsOk);
    if (!rowsOk || !columnsOk || array.rows < 1 || array.rows > MaxRows || array.columns < 1
        || array.columns > maxColumns)
        return std::nullopt;
    // Two rows of three columns need exactly six lines after the first two.
    if (lines.size() - 2 != qsizetype(array.rows) * array.columns)
        return std::nullopt;

    array.values.reserve(array.rows * array.columns);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.size() < 2 || line[1] != u' ')
            return std::nullopt;
        const QStringView body = QStringView(line).mid(2);
        switch (line[0].unicode()) {
        case u'N': {
            bool ok = false;
            const qint64 number = body.toLongLong(&ok);
            // toLongLong() skips blanks around the number, so a second blank after the "N" is
            // caught only by comparing with the trimmed body.
            if (!ok || body.trimmed() != body)
                return std::nullopt;
            array.values.append(number);
            break;
        }
        case u'L':
            if (body == u"T")
                array.values.append(true);
            else if (body == u"F")
                array.values.append(false);
            else
                return std::nullopt;
            break;
        case u'C': {
            std::optional<QString> value = unescaped(body);
            if (!value)
                return std::nullopt;
            array.values.append(*value);
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return array;
}

} // namespace vx
