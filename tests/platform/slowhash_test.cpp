/*
 * Checks that a secret can be verified against its stored hash and that altered or foreign stored
 * forms never match. The stored text has four parts split by $, and matches() needs all of them
 * intact.
 */
#include <platform/slowhash.h>

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::SlowHash;

namespace {

TEST(SlowHash, MatchesOnlyTheSameSecretAndSaltsEveryHash)
{
    const QString stored = SlowHash::make(u"Tajné heslo"_s);
    ASSERT_TRUE(stored.startsWith(u"pbkdf2-sha256$600000$"_s)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(u"Tajné"_s));
    EXPECT_TRUE(SlowHash::matches(u"Tajné heslo"_s, stored));
    // Near misses: letter case, a trailing space, an accent and a missing last letter each count,
    // so the secret is not normalised first.
    for (const QString &other :
         {u"tajné heslo"_s, u"Tajné heslo "_s, u"Tajne heslo"_s, u"Tajné hesl"_s, QString()})
        EXPECT_FALSE(SlowHash::matches(other, stored)) << other.toStdString();
    // The same secret gives a new text each time, so stored forms cannot be compared with each
    // other.
    EXPECT_NE(SlowHash::make(u"Tajné heslo"_s), stored);
}

TEST(SlowHash, RefusesStoredFormsThatAreNotOurs)
{
    const QString stored = SlowHash::make(u"x"_s);
    const QStringList parts = stored.split(u'$');
    // The last three keep most of a real hash and change one part each.
    for (const QString &bad : {QString(),
                               u"x"_s,
                               u"9dd4e461268c8034f5c8564e155c67a6"_s, // plain MD5 of "x"
                               u"pbkdf2-sha256$1$"_s + parts[2] + u'$' + parts[3],
                               u"pbkdf2-sha1$600000$"_s + parts[2] + u'$' + parts[3],
                               parts[0] + u"$"_s + parts[1] + u"$00$"_s + parts[3]})
        EXPECT_FALSE(SlowHash::matches(u"x"_s, bad)) << bad.toStdString();
}

} // namespace
