#include "pricelistfixture.h"

#include <catalogs/catalogscreens.h>
#include <platform/query.h>
#include <vx_class/forms/frmchild.h>

using namespace Qt::StringLiterals;

namespace pricelisttest {

namespace {

class RecordingScreen : public vx::FrmChild
{
public:
    RecordingScreen(vx::FormManager &manager, QString name, QList<Opened> &opened)
        : vx::FrmChild(manager)
        , m_name(std::move(name))
        , m_opened(opened)
    {}
    bool init(const vx::FormArgs &args) override
    {
        m_opened.append({m_name, args.caption, args.id, args.par1});
        // The arguments are already noted, so the refusal loses nothing.
        return false;
    }

private:
    QString m_name;
    QList<Opened> &m_opened;
};

} // namespace

void PriceListFixture::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
    catalogs::registerCatalogScreens(*m_registry);
    standIn(u"FMKARTA"_s);
}

void PriceListFixture::standIn(const QString &name)
{
    m_registry->registerScreen(name, [this, name](vx::FormManager &manager) {
        return new RecordingScreen(manager, name, m_opened);
    });
}

QVariant PriceListFixture::value(const QString &sql, const QVariantList &values)
{
    platform::Query q = m_admin->query(sql);
    EXPECT_TRUE(q.exec(values).ok()) << sql.toStdString();
    auto row = q.next();
    // A failed step or an empty result gives an invalid QVariant, not an error of its own.
    const QVariant v = row.ok() && row.value() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

qint64 PriceListFixture::newItem(const QString &kod, const QString &nazev, bool vyrazeno)
{
    exec(u"INSERT INTO CENIK (kod, klic, nazev, jm, vyrazeno) VALUES (?, ?, ?, 'ks', ?)"_s,
         {kod, kod, nazev, vyrazeno});
    return lastId(u"CENIK"_s);
}

qint64 PriceListFixture::newPartner(qint64 kod, const QString &nazev1, bool vyrazeno)
{
    exec(u"INSERT INTO AFM (kod, nazev1, vyrazeno) VALUES (?, ?, ?)"_s, {kod, nazev1, vyrazeno});
    return lastId(u"AFM"_s);
}

} // namespace pricelisttest
