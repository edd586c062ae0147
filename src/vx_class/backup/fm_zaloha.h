// fm_zaloha: the target dialog of the cabinet backup and restore.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QRadioButton;

namespace vx {

/// The option group "Disketa A:", "Disketa B:", "Na zvolené cestě:" (the diskettes cannot be
/// chosen: this system has no diskette drives), the read-only folder box with its "..." button,
/// "O K" and "K O N E C".
class fm_zaloha : public QDialog
{
    Q_OBJECT

public:
    fm_zaloha(const QString &label, const QString &folder, bool restore, QWidget *parent = nullptr);
    QString folder() const;
    void setFolder(const QString &folder);

    /// The folder choice opened at the shown folder; empty when cancelled. The standard folder
    /// dialog unless replaced (tests).
    using FolderPicker = std::function<QString(QWidget *parent, const QString &folder)>;
    void setFolderPicker(FolderPicker picker);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseFolder();
    FolderPicker m_picker;
    QLineEdit *m_folder = nullptr;
    QRadioButton *m_chosen = nullptr;
};

} // namespace vx
