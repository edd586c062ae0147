// The path picker: a folder, or a file that must lie in the chosen folder, typed or chosen.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vx {

class TBox;

class VxGetDir : public QWidget
{
    Q_OBJECT

public:
    explicit VxGetDir(const QString &name, QWidget *parent = nullptr);

    /// The file that must lie in the folder; empty: the picker yields a folder.
    QString vxSoubor;
    QString value() const;
    void setValue(const QString &path);
    TBox *box() const { return m_box; }
    QPushButton *button() const { return m_button; }
    /// The label before the box ("Zadejte cestu:" unless the placing form says otherwise).
    QLabel *label() const { return m_label; }

    /// Asks for a folder, starting at `start`; empty when the user cancels. Replaceable for
    /// tests; the standard one is the system's folder dialog "Zvolte adresář".
    std::function<QString(const QString &start)> chooseDirectory;

    /// The shortest form of an existing path: relative to the current folder (with "../"
    /// steps where needed), a folder ending in "/"; any other path as it is. Letter case is
    /// kept (file names on this system are case-sensitive); "\" is read as "/".
    static QString mincesta(const QString &path);

    /// What leaving the box (Tab, Enter, a click elsewhere in the window) does: the path is
    /// checked, a missing folder offered for creation, and a good path shortened.
    void leaveBox();
    /// The "..." button and a double click in the box: the folder dialog, then the box as
    /// leaving it would have it.
    void chooseFolder();

signals:
    /// A path passed the check (typed or chosen): `path` is what the box now holds.
    void pathAccepted(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFolder(const QString &folder);
    void accept(const QString &path);

    QLabel *m_label;
    TBox *m_box;
    QPushButton *m_button;
    QString m_checked; // the text last checked, so a second leave changes nothing
};

} // namespace vx
