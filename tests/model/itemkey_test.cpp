// The sort key of item codes under both sort modes.
#include <model/itemkey.h>

#include <gtest/gtest.h>

using model::ItemKey;
using namespace Qt::StringLiterals;

TEST(ItemKey, KeysOfCodesUnderEachMode)
{
    struct Case
    {
        const char *code;
        int mode;
        const char *key;
    };
    const Case cases[] = {
        {"123AB", 2, "00000123AB      "},
        {"AB12", 2, "99999999AB12    "},
        {"12345678", 2, "12345678        "},
        {"", 2, "99999999        "},
        {"1A2", 2, "00000001A2      "},
        {"  42  ", 2, "00000042        "},
        {"123456789X", 2, "12345678        "}, // only the first 8 characters count
        {"0012", 2, "00000012        "},
        {"12 A", 2, "00000012 A      "},
        {"123AB", 1, "123AB"},
        {" 123AB ", 0, "123AB"},
        {"ŽÁBA1", 2, "99999999ŽÁBA1   "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemKey::genKlic(QString::fromUtf8(c.code), c.mode), QString::fromUtf8(c.key))
            << c.code << " mode " << c.mode;
}

TEST(ItemKey, NumberedCodesOrderByTheirNumberInMode2)
{
    EXPECT_LT(ItemKey::genKlic(u"9"_s, 2), ItemKey::genKlic(u"10"_s, 2));
    EXPECT_LT(ItemKey::genKlic(u"99999"_s, 2), ItemKey::genKlic(u"A"_s, 2));
    EXPECT_GT(ItemKey::genKlic(u"9"_s, 1), ItemKey::genKlic(u"10"_s, 1));
}
