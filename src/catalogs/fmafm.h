// FmAfm: the partner directory in entry order, new partners with a handed-out code, retiring,
// and the ways to the partner editor and the print dialog.
#pragma once

#include "cataloglist.h"

namespace platform {
class DataSession;
}

namespace catalogs {

class FmAfm : public CatalogList
{
    Q_OBJECT

public:
    static constexpr int Right = 22;
    /// Codes stay below this: the field holds ten digits and the hand-out wraps to 1 here.
    static constexpr qint64 CodeLimit = 9999999999;

    FmAfm(vx::FormManager &manager, shell::FrmReg &registry);

    static void registerIn(shell::FrmReg &registry) { registerList<FmAfm>(registry, u"FMAFM"_qs); }

    /// The code of a new partner: from `nextAfm` (0: from 1 in an empty directory, else from
    /// the first partner's code) up to the first code no stored partner holds, wrapping to 1
    /// at the limit.
    static qint64 nextCode(platform::DataSession &session, qint64 nextAfm);

    bool usefiles() override;
    void vyber() override;
    void nastav_grid() override;
    void nova() override;
    platform::Cursor *list() const override;
};

} // namespace catalogs
