// The path picker: a folder, or a file that must lie in the chosen folder, typed or chosen.
#pragma once

#include <QWidget>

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

    /// The shortest form of an existing path: relative to the current folder (with "../"
    /// steps where needed), a folder ending in "/"; any other path as it is. Letter case is
    /// kept (file names on this system are case-sensitive); "\" is read as "/".
    static QString mincesta(const QString &path);

    /// What leaving the box does (also called when the box loses the focus).
    void leaveBox();
    /// The "..." button: the folder dialog, then the box as leaving it would have it.
    void chooseFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFolder(const QString &folder);

    QLabel *m_label;
    TBox *m_box;
    QPushButton *m_button;
    QString m_checked; // the text last checked, so a second leave changes nothing
};

} // namespace vx
