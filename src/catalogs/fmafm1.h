// FmAfm1: the partner editor: code, names, address and contacts on two pages, the code moved
// to the next free one when another partner holds it, and the duplicate check on saving.
#pragma once

#include "catalogeditor.h"

#include <vector>

namespace shell {
class FrmReg;
}

namespace platform {
class Cursor;
}

namespace shell {
class VxPgfm;
}

namespace vx {
class MaskBox;
class TBox;
class VxCheckBox;
} // namespace vx

namespace catalogs {

class FmAfm1 : public CatalogEditor
{
    Q_OBJECT

public:
    explicit FmAfm1(vx::FormManager &manager);

    static void registerIn(shell::FrmReg &registry);

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    void refreshControls() override;

    /// `code` when no other partner holds it; else the next code no other partner holds
    /// (wrapping to 1 at the field's limit), after telling whose the code is.
    qint64 novy_kod(qint64 code);
    /// The duplicate-code check: true when no other stored partner holds the code.
    bool kontrola();
    /// Leaving the code box.
    void leaveKod();

    vx::MaskBox *txtKod;
    vx::TBox *txtDic;
    /// The text boxes by field name.
    std::vector<std::pair<QString, vx::TBox *>> boxes;

protected:
    bool checkBeforeSave() override { return kontrola(); }

private:
    vx::TBox *addBox(QWidget *page, const QString &field, int length);
};

} // namespace catalogs
