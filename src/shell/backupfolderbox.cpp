// The backup folder box and the folder dialog both backup screens share.
#include "backupfolderbox.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace shell {

// The box keeps the callback for its whole life, so whatever it captures must live as long.
BackupFolderBox::BackupFolderBox(std::function<void()> onDoubleClick, QWidget *parent)
    : QLineEdit(parent)
    , m_onDoubleClick(std::move(onDoubleClick))
{
    setReadOnly(true);
}

QString BackupFolderBox::chooseFolder(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, u"Zvolte složku pro zálohu"_s, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, u"Vybrat"_s);
    // Cancelling returns an empty text, which the caller must tell apart from a chosen folder.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    return {};
}

void BackupFolderBox::mouseDoubleClickEvent(QMouseEvent *)
{
    // Calling an empty std::function would throw. The base handler is not called, so a double
    // click selects no text.
    if (m_onDoubleClick)
        m_onDoubleClick();
}

} // namespace shell
