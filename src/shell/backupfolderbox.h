// BackupFolderBox: the read-only box of the backup folder; a double click asks for another one.
#pragma once

#include <QLineEdit>

#include <functional>

namespace shell {

class BackupFolderBox : public QLineEdit
{
public:
    /// `onDoubleClick` is called on a double click; it usually calls chooseFolder.
    BackupFolderBox(std::function<void()> onDoubleClick, QWidget *parent);

    /// The folder dialog of the backup screens ("Zvolte složku pro zálohu", "Vybrat"),
    /// opened at `start`; the chosen folder, or an empty text when cancelled.
    static QString chooseFolder(QWidget *parent, const QString &start);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace shell
