// The stock screens' fixture with the catalog screens registered as well, and stand-ins that
// record what the screens open.
#pragma once

#include "documents/support/stockfixture.h"

namespace pricelisttest {

using documentstest::Opened;

class PriceListFixture : public documentstest::StockFixture
{
protected:
    void SetUp() override;

    QVariant value(const QString &sql, const QVariantList &values = {});
    /// Registers a stand-in under `name` that records its arguments and does not open.
    void standIn(const QString &name);
    qint64 newItem(const QString &kod, const QString &nazev, bool vyrazeno = false);
    qint64 newPartner(qint64 kod, const QString &nazev1, bool vyrazeno = false);
    /// The box texts shown since the last clear.
    QStringList boxes() const { return m_messages.boxTexts(); }
};

} // namespace pricelisttest
