// fm_zaloha: the target dialog of the cabinet backup and restore.
#pragma once

#include <QDialog>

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

private:
    void chooseFolder();
    QLineEdit *m_folder = nullptr;
    QRadioButton *m_chosen = nullptr;
};

} // namespace vx
