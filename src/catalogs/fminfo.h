// FMINFO: the particulars of the firm's own company, the one row of FIRMA, edited in the buffer
// and written only when the user confirms.
#pragma once

#include <vx_class/forms/frmeditchild.h>

#include <map>

class QLineEdit;

namespace shell {
class Aktualizace;
class VxPgfm;
} // namespace shell

namespace catalogs {

class FmInfo : public vx::FrmEditChild
{
    Q_OBJECT

public:
    static constexpr int Right = 31;

    explicit FmInfo(vx::FormManager &manager);

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;

    /// The box of a FIRMA field.
    QLineEdit *box(const QString &field) const;
    shell::VxPgfm *pages() const { return m_pages; }

private:
    shell::VxPgfm *m_pages;
    shell::Aktualizace *m_stamps;
    std::map<QString, QLineEdit *> m_boxes;
};

} // namespace catalogs
