/*
 * Replaces marked letters through pairs of equally long strings: the position found in one is read
 * from the other. The text version runs the letter version over each character, so both agree for
 * a given table. The tables are built once and shared by all calls.
 */
#include "accentfolding.h"

using namespace Qt::StringLiterals;

namespace vx {

namespace {

struct Letters
{
    QString marked;
    QString plain; // the same length: plain.at(i) stands for marked.at(i)
};

const Letters &letters(AccentFolding::Table table)
{
    static const Letters search{u"ÁČÉĚŇŘŠŤÚŮŽÍÝáčéěňřšťúůžíý"_s, u"ACEENRSTUUZIYaceenrstuuziy"_s};
    static const Letters printer{u"ÁČÉĚŇŘŠŤÚŮŽÍÝáčéěňřšúůžíý"_s, u"ACEENRSTUUZIYaceenrsuuziy"_s};
    static const Letters fieldName{u"áčďéěíňóřšťůúýž"_s, u"acdeeinorstuuyz"_s};
    static const Letters headerMenu{u"ěščřžýáíéúůČ"_s, u"escrzyaieuuC"_s};
    switch (table) {
    case AccentFolding::Table::Search:
        return search;
    case AccentFolding::Table::Printer:
        return printer;
    case AccentFolding::Table::FieldName:
        return fieldName;
    case AccentFolding::Table::HeaderMenu:
        return headerMenu;
    }
    return search;
}

} // namespace

QChar AccentFolding::fold(QChar letter, Table table)
{
    const Letters &pairs = letters(table);
    // A letter missing from the table, such as the capital "Á" in FieldName, gives -1 and stays as
    // it is.
    const qsizetype at = pairs.marked.indexOf(letter);
    return at < 0 ? letter : pairs.plain.at(at);
}

QString AccentFolding::fold(const QString &text, Table table)
{
    QString out = text;
    for (QChar &ch : out)
        ch = fold(ch, table);
    return out;
}

} // namespace vx
