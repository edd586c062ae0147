// FMNAST: the program's settings, the one row of NAST, on five pages; the save checks the
// item-code rules against the stored items and then sets the code mask of the running program.
#pragma once

#include <vx_class/forms/frmeditchild.h>

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace shell {
class Aktualizace;
class VxPgfm;
} // namespace shell

namespace vx {
class MaskBox;
class VxComboBox;
class VxOptionGroup;
} // namespace vx

namespace catalogs {

class FmNast : public vx::FrmEditChild
{
    Q_OBJECT

public:
    static constexpr int Right = 32;

    explicit FmNast(vx::FormManager &manager);

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    void refreshControls() override;

    /// The control of a NAST field (box, list, check box, option group or colour sample).
    QWidget *control(const QString &field) const;
    shell::VxPgfm *pages() const { return m_pages; }

    /// The checks of the save against the edited values; false after saying why.
    bool checkRules();

    /// Replaceable for tests: the folder, export file and colour choosers (empty or invalid:
    /// cancelled).
    std::function<QString(QWidget *, const QString &start)> chooseFolder;
    std::function<QString(QWidget *)> chooseExportFile;
    std::function<QColor(QWidget *, const QColor &current)> chooseColour;

public slots:
    void saveChanges() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool queryUnload() override;

private:
    enum class Kind { Text, Upper, Number, Account, Period, List, Check, Option, Colour, Path };
    struct Control
    {
        QString field;
        Kind kind;
        QWidget *widget;
    };

    QWidget *add(QWidget *parent, const QString &field, Kind kind, const QString &mask = {});
    void write(const Control &control);
    void load(const Control &control);
    void leave(const QString &field);
    void setAccountMasks();
    platform::Record *buffer() const;
    void takeStoredMask();

    shell::VxPgfm *m_pages;
    shell::Aktualizace *m_stamps;
    std::vector<Control> m_controls;
    bool m_loading = false;
    bool m_checked = false; // the save's checks passed for the values now in the buffer
};

} // namespace catalogs
