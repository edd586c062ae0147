// Pohyb: the names and abbreviations of the kinds of stock movement.
#include "pohyb.h"

using namespace Qt::StringLiterals;

namespace model {

namespace {

// The pointers refer to string literals, which live for the whole process, so the tables can be
// constexpr and pick makes a QString only when one is asked for.
struct KindName
{
    const char16_t *name;
    const char16_t *abbreviation;
};

// laPrijmy: receipt kinds 1 to 6.
constexpr KindName Receipts[] = {
    {u"Nákup od cizích", u"P-nák"},
    {u"Z jiného skladu", u"P-skl"},
    {u"Z výroby", u"P-výr"},
    {u"Inventurní přebytek", u"P-inv"},
    {u"Jiný příjem", u"P-ost"},
    {u"Z jiného střediska", u"P-str"},
};

// laVydaje: issue kinds 11 to 19, stored at 1 to 9.
constexpr KindName Issues[] = {
    {u"Prodej cizím", u"V-pro"},
    {u"Do jiného skladu", u"V-skl"},
    {u"Spotřeba (i výr.)", u"V-spo"},
    {u"Režijní materiál", u"V-rež"},
    {u"Vzorky", u"V-vzo"},
    {u"Manka", u"V-man"},
    {u"Škody", u"V-ško"},
    {u"Jiný výdej", u"V-ost"},
    {u"Na jiné středisko", u"V-str"},
};

QString pick(const KindName &kind, bool abbreviated)
{
    return QString::fromUtf16(abbreviated ? kind.abbreviation : kind.name);
}

} // namespace

QString Pohyb::vratNazev(int kind, bool abbreviated)
{
    const QString number = QString::number(kind);
    if (kind < 10) {
        // The range check guards the index into the six receipts. Kinds 7 to 9, 0 and negative
        // ones fall through to the unknown text.
        if (kind >= 1 && kind <= 6)
            return pick(Receipts[kind - 1], abbreviated);
        return abbreviated ? u"P?-"_s + number : u"Neznámý příjem "_s + number;
    }
    // Issue kinds start at 11 but the table at 0: kind 11 gives 1 and reads Issues[0], kind 19
    // reads Issues[8]. Kind 10 gives 0 and gets the unknown issue text.
    const int issue = kind - 10;
    if (issue >= 1 && issue <= 9)
        return pick(Issues[issue - 1], abbreviated);
    return abbreviated ? u"V?-"_s + number : u"Neznámý výdej "_s + number;
}

std::vector<std::pair<QString, int>> Pohyb::druhy()
{
    std::vector<std::pair<QString, int>> rows{
        {u"VŠE"_s, 0}, {u"Příjmy"_s, VsePrijmy}, {u"Výdaje"_s, VseVydaje}};
    for (int kind = 1; kind <= 6; ++kind)
        rows.emplace_back(vratNazev(kind), kind);
    for (int kind = 11; kind <= 19; ++kind)
        rows.emplace_back(vratNazev(kind), kind);
    return rows;
}

bool Pohyb::vyhovuje(int kind, int filter)
{
    if (filter == 0)
        return true;
    // Kind 10 passes neither direction, here and in podminka. Keep both methods in step, or a list
    // filtered in memory and one filtered by SQL will differ.
    if (filter == VsePrijmy)
        return kind < 10;
    if (filter == VseVydaje)
        return kind > 10;
    return kind == filter;
}

QString Pohyb::podminka(int filter)
{
    if (filter == 0)
        return {};
    if (filter == VsePrijmy)
        return u"druh < 10"_s;
    if (filter == VseVydaje)
        return u"druh > 10"_s;
    return u"druh = "_s + QString::number(filter);
}

} // namespace model
