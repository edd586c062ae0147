// fmreporty: the editor of the users' variants of the standard reports (REPORTY, UREPORTY).
#pragma once

#include <vx_class/forms/frmchild.h>

#include <QString>

#include <functional>

class QCheckBox;
class QPlainTextEdit;

namespace platform {
class Cursor;
class Record;
} // namespace platform

namespace vx {

class TBox;
class VxGrid;

/// Lists each catalogue report with its stored variants in the private cursor UREP; the user
/// names, describes, adds, marks and chooses the main variant there, copies the standard
/// layout into a user layout and opens that in the layout editor. Only the save button writes
/// UREPORTY (and closes the screen). The grid's cells are not edited in place: the name, the
/// description, the notes and the main mark of the current row have their boxes below it.
class fmreporty : public FrmChild
{
    Q_OBJECT

public:
    explicit fmreporty(FormManager &manager, QWidget *parent = nullptr);

    bool usefiles() override;

    /// The folder of user layouts ("" is the working folder).
    QString ccfrep;
    /// Opens the layout editor on the user layout `path` and waits for it; replaceable.
    std::function<void(const QString &path, const QString &name)> openDesigner;

    // The buttons and the boxes, as the user works them.
    bool ulozit();
    void oprava();
    void kopie();
    void dalsi();
    void smazat();
    /// The layout name typed for the current row, under the name rule.
    void setUreport(const QString &typed);
    void setUpopis(const QString &text);
    void setUinfo(const QString &text);
    /// Makes the current row its report's main variant.
    void hlavni();

    /// The name rule: capitals, the Czech capitals without marks (Í stays), and none of
    /// " *+#?-/,.%\|():;<>"; 10 characters at most.
    static QString cleanName(const QString &typed);

    platform::Cursor *urep() const;
    VxGrid *grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool build();
    void showCurrent();
    void change(const std::function<void(platform::Record &)> &edit);
    QString userLayout(const QString &name) const;

    VxGrid *m_grid = nullptr;
    QPlainTextEdit *m_info = nullptr;
    QPlainTextEdit *m_uinfo = nullptr;
    TBox *m_ureport = nullptr;
    TBox *m_upopis = nullptr;
    QCheckBox *m_hlavni = nullptr;
    bool m_showing = false;
};

} // namespace vx
