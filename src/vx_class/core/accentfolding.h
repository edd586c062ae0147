// AccentFolding: Czech letters without their marks, by one of the program's named tables.
#pragma once

#include <QChar>
#include <QString>

namespace vx {

/// Folds letters one for one, so a text never changes its length. Each table is the set of
/// letters that one output has always folded; they differ, and outputs that others read
/// (printed pages, export files) must keep theirs.
class AccentFolding
{
public:
    enum class Table {
        /// The search without diacritics: Á Č É Ě Ň Ř Š Ť Ú Ů Ž Í Ý and their small letters
        /// (Ď, ď, Ó and ó keep their marks).
        Search,
        /// Character printers without diacritics: the search's letters except "ť".
        Printer,
        /// Field names of the framework grid's export, applied to small letters:
        /// á č ď é ě í ň ó ř š ť ů ú ý ž.
        FieldName,
        /// Field names of the grid header menu's export: ě š č ř ž ý á í é ú ů and Č.
        HeaderMenu,
    };

    /// `text` with every letter of `table` replaced by its plain letter; other characters
    /// stay as they are.
    static QString fold(const QString &text, Table table);
    /// `letter` folded by `table`.
    static QChar fold(QChar letter, Table table);
};

} // namespace vx
