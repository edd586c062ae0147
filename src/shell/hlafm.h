// HlAfm: the partner lookup of the partner block: the active partners that match a typed code,
// IČO, name line, street or town.
#pragma once

#include "hllookup.h"

namespace shell {

class HlAfm : public HlLookup
{
    Q_OBJECT

public:
    /// Finds the partners matching `value` in `field` ("KOD", "ICO", "NAZEV1", "NAZEV2",
    /// "ULICE" or "MESTO") in AFM of `session`. Show it only when created().
    HlAfm(platform::DataSession &session,
          const QString &field,
          const QString &value,
          QWidget *parent = nullptr);

    /// The chosen partner's id; 0 when nothing was chosen.
    qint64 xid_afm() const { return result(); }

    /// Whether a partner's IČO agrees with a typed one: both trimmed, over the shorter length.
    static bool icoAgrees(const QString &ico, const QString &typedIco);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(platform::Cursor &cursor, const QString &field, const QString &value);

    bool m_sized = false;
};

} // namespace shell
