// InputMask: the input masks and format codes of text boxes, for the masked line edit.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace platform {

/// Mask characters: "9" a digit, "X" any character, "!" any character turned to upper case;
/// in a number mask "." is the decimal point, shown as the decimal comma. Every other character
/// (a blank, "/", the points of a date mask) is a literal that stands in the box unchanged and
/// that the cursor steps over. An empty mask accepts anything.
///
/// Text masks are positional: the box holds exactly length() characters, one per mask
/// character. Number masks give a width: digits fill the positions from the right, a literal
/// between digits shows only when a digit stands to its left ("9 999.99": 1234.5 is
/// "1 234,50", 5 is "    5,00").
///
/// Format codes (any order, others ignored): "K" select the whole content on entry, "R" literals
/// are not part of the value, "!" every letter upper case, "Z" a zero number shows blank.
class InputMask
{
public:
    enum class Kind { Text, Number };
    enum class NumberState { Invalid, Intermediate, Acceptable };

    InputMask() = default; // no mask
    explicit InputMask(QString mask, Kind kind = Kind::Text, QStringView format = {});
    /// The date box: "99.99.9999"; its blank() is the empty date "  .  .    ".
    static InputMask date();
    /// The period box: "9999/99" as a text mask; read its text with CzechFormat::parsePeriod.
    static InputMask period();

    const QString &mask() const { return m_mask; }
    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_mask.isEmpty(); }
    qsizetype length() const { return m_mask.size(); }
    bool selectsOnEntry() const { return m_selectOnEntry; }
    bool literalsInValue() const { return !m_rawValue; }
    bool blankWhenZero() const { return m_blankWhenZero; }

    // Text masks ----------------------------------------------------------------------------

    /// True when position `pos` holds a literal (for a number mask also the decimal point).
    bool isLiteral(qsizetype pos) const;
    /// The character that typing `typed` at `pos` puts into the box (upper-cased by "!"), or
    /// nullopt when the mask refuses it there, or `pos` is a literal or past the end.
    std::optional<QChar> accept(qsizetype pos, QChar typed) const;
    /// The first position at or after `pos` that takes input; length() when none.
    qsizetype nextEditable(qsizetype pos) const;
    /// The last position before `pos` that takes input; -1 when none.
    qsizetype previousEditable(qsizetype pos) const;
    /// The empty box: literals in place, blanks elsewhere.
    QString blank() const;
    /// Types `typed` into `text` (a box of this mask) at the cursor `cursor`. A literal typed
    /// where that literal stands steps over it. Returns the new cursor (past the literals that
    /// follow), or nullopt when refused; `text` is changed only when accepted.
    std::optional<qsizetype> type(QString &text, qsizetype cursor, QChar typed) const;
    /// Backspace: blanks the last input position before `cursor`; returns the new cursor.
    qsizetype erase(QString &text, qsizetype cursor) const;
    /// The box after typing `keys` one by one into the blank box; refused keys are dropped.
    QString apply(QStringView keys) const;
    /// The box showing a stored `value` (with literals, or without them under "R").
    QString display(QStringView value) const;
    /// The stored value of box text `text`: without trailing blanks, and without the literals
    /// under "R".
    QString value(QStringView text) const;

    // Number masks --------------------------------------------------------------------------

    /// Digit positions before and after the decimal point.
    int integerDigits() const { return m_integerDigits; }
    int decimals() const { return m_decimals; }
    /// `units` counted in 10^-scale, rounded half away from zero to decimals() places and shown
    /// in the mask's width; a value too wide for the mask shows as "*" in every position.
    QString formatNumber(std::int64_t units, int scale) const;
    /// The number in box text: blanks and the mask's literals ignored, "." or "," as the
    /// decimal separator, an optional leading "-". Returns units of 10^-scale (rounded half
    /// away from zero when scale < decimals()); blank text is 0; nullopt when the text is not
    /// a number or does not fit the mask.
    std::optional<std::int64_t> parseNumber(QStringView text, int scale) const;
    /// For a validator: Intermediate while the text can still become a number ("", "-", "1,").
    NumberState validateNumber(QStringView text) const;

private:
    /// Box text of a number mask in the canonical form "-123,45"; nullopt on foreign characters.
    std::optional<QString> normalizedNumber(QStringView text) const;
    bool isPosition(qsizetype pos) const;
    bool isNumberLiteral(QChar c) const;

    QString m_mask;
    Kind m_kind = Kind::Text;
    int m_integerDigits = 0;
    int m_decimals = 0;
    qsizetype m_pointPos = -1; // the decimal point of a number mask
    bool m_selectOnEntry = false;
    bool m_rawValue = false;
    bool m_upperCase = false;
    bool m_blankWhenZero = false;
};

} // namespace platform
