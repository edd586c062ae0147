// The plain dialog of the framework: no session of its own, it works in its caller's.
#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;

namespace vx {

class VxForm : public QDialog
{
    Q_OBJECT

public:
    /// Modal, centred over its parent, without minimise and maximise buttons; captioned and
    /// iconed with the service object's FMText and FMIkona when those are not empty, unless
    /// `caption` and `icon` are given.
    explicit VxForm(const QString &name,
                    QWidget *parent = nullptr,
                    const QString &caption = {},
                    const QIcon &icon = {});

    /// The frame of the program's own modal dialogs: `dialog` modal, without minimise,
    /// maximise and help buttons, and with `onTop` always on top.
    static void modalFrame(QDialog &dialog, bool onTop);

    struct FootButtons
    {
        QPushButton *action = nullptr;
        QHBoxLayout *row = nullptr;
    };
    /// The foot row of a dialog: a button `actionText` named `actionName` and a button "konec"
    /// that rejects `dialog`, both right-aligned and neither a default button, so that Enter
    /// moves on (EnterKey) rather than pressing one.
    static FootButtons
    footButtons(QDialog &dialog, const QString &actionName, const QString &actionText);
};

} // namespace vx
