// The counter-account fields of the movement kinds with their labels, as the settings and the
// accounting groups show them: receipts 1 to 6, then issues 11 to 19.
#pragma once

namespace catalogs {

struct KindAccount
{
    const char16_t *field;
    const char16_t *label;
    bool receipt;
};

inline constexpr KindAccount KindAccounts[] = {
    {u"ucet_1", u"Nákup:", true},
    {u"ucet_2", u"Z jiného skladu:", true},
    {u"ucet_3", u"Z výroby:", true},
    {u"ucet_4", u"Inv. přebytek:", true},
    {u"ucet_5", u"Jiný příjem:", true},
    {u"ucet_6", u"Z jiného střediska:", true},
    {u"ucet_11", u"Prodej:", false},
    {u"ucet_12", u"Do jiného skladu:", false},
    {u"ucet_13", u"Spotřeba:", false},
    {u"ucet_14", u"Režie:", false},
    {u"ucet_15", u"Vzorky:", false},
    {u"ucet_16", u"Manka:", false},
    {u"ucet_17", u"Škody:", false},
    {u"ucet_18", u"Jiný výdej:", false},
    {u"ucet_19", u"Na jiné středisko:", false},
};

} // namespace catalogs
