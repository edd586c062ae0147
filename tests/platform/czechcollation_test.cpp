// Czech order: c < č < d, "ch" after "h", accents and case as lesser differences.
#include <platform/czechcollation.h>
#include <platform/datasession.h>
#include <platform/query.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Two words of which the first must sort before the second. The words are UTF-8 and are converted
// before they are compared.
struct OrderPair
{
    const char *name;
    const char *before;
    const char *after;
    friend void PrintTo(const OrderPair &c, std::ostream *os) { *os << c.name; }
};

class CzechOrder : public ::testing::TestWithParam<OrderPair>
{};

TEST_P(CzechOrder, SortsTheFirstBeforeTheSecond)
{
    const OrderPair &c = GetParam();
    const QString a = QString::fromUtf8(c.before);
    const QString b = QString::fromUtf8(c.after);
    EXPECT_LT(CzechCollation::compare(a, b), 0) << c.before << " / " << c.after;
    // The swapped call must give the opposite sign; a comparison that returned a negative number
    // for any two words would pass the first check alone.
    EXPECT_GT(CzechCollation::compare(b, a), 0) << c.before << " / " << c.after;
}

// Accents count only when the base letters are equal: dal comes before dál, but dál before dam,
// because l before m decides first. Case works alike, with the lower case first.
INSTANTIATE_TEST_SUITE_P(Cases,
                         CzechOrder,
                         ::testing::Values(OrderPair{"c_before_c_caron", "cibule", "čaj"},
                                           OrderPair{"c_caron_before_d", "čaj", "dort"},
                                           OrderPair{"h_before_ch", "hrad", "chata"},
                                           OrderPair{"ch_before_i", "chata", "ihned"},
                                           OrderPair{"r_before_r_caron", "rys", "řeka"},
                                           OrderPair{"s_caron_before_t", "šum", "tam"},
                                           OrderPair{"z_before_z_caron", "zima", "žába"},
                                           OrderPair{"accent_is_secondary", "dal", "dál"},
                                           OrderPair{"accent_after_base_letter", "dál", "dam"},
                                           OrderPair{"lower_before_upper", "kos", "Kos"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CzechCollationInSql, OrdersByTheCollationOnEveryConnection)
{
    // Locals are destroyed in reverse order, so the query and the session are gone before the
    // directory is deleted.
    QTemporaryDir dir;
    SessionOptions options;
    options.createContainer = true;
    auto session = DataSession::open(dir.path(), options).value();
    // The column names no collation, so the order comes only from the COLLATE clause in the query.
    ASSERT_TRUE(session->exec(u"CREATE TEMP TABLE t (s TEXT)"_s));
    for (const char *word : {"ihned", "chata", "dort", "čaj", "hrad", "cibule", "Čáp"})
        ASSERT_TRUE(session->exec(u"INSERT INTO t VALUES (?)"_s, {QString::fromUtf8(word)}));
    Query q = session->query(u"SELECT s FROM t ORDER BY s COLLATE CZECH"_s);
    ASSERT_TRUE(q.exec());
    QStringList words;
    while (q.next().value())
        words << q.value(0).toString();
    // In čaj and Čáp the j before p decides, ahead of the accent on á and the capital letter.
    EXPECT_EQ(words.join(u' ').toStdString(), "cibule čaj Čáp dort hrad chata ihned");
}

} // namespace
