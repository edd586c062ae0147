// ArrayMemo: the program's own text form of one named two-dimensional array in a memo field.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace vx {

/// One array as stored: its name, its dimensions and its elements row by row. Elements are
/// numbers (qint64), texts (QString) or logicals (bool).
struct MemoArray
{
    QString name;
    int rows = 0;
    int columns = 0;
    QList<QVariant> values; // rows * columns elements, row-major

    const QVariant &at(int row, int column) const { return values[row * columns + column]; }
};

/// Plain text, one value a line (see docs/rights-memo.md):
///   line 1  the array's name
///   line 2  rows and columns, separated by one blank
///   then    one line per element, row by row: "N " + integer, "L T" / "L F", "C " + text
///           (in texts "\\" stands for a backslash, "\n" for a line feed, "\r" for a return)
/// A memo holds exactly one array and nothing else, so loading it can set nothing but that array.
class ArrayMemo
{
public:
    static constexpr int MaxRows = 10000;
    static constexpr int MaxColumns = 16;

    /// A text on one line: a backslash as "\\", a line feed as "\n", a return as "\r".
    static QString escaped(const QString &text);
    /// The text back; nullopt for a backslash followed by anything else or by nothing.
    static std::optional<QString> unescaped(QStringView text);

    /// The memo text of `array`. Elements of other types are written as empty texts.
    static QString write(const MemoArray &array);
    /// Reads a memo written by write(). nullopt (the memo cannot be read back) when the text is
    /// not in that form, names another array than `expectedName`, has dimensions outside
    /// 1..MaxRows x 1..`maxColumns`, or holds more or fewer elements than its dimensions say.
    static std::optional<MemoArray>
    read(const QString &text, const QString &expectedName, int maxColumns = MaxColumns);
};

} // namespace vx
