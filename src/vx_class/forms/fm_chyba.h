// FM_CHYBA: the error dialog, continue or end the program.
#pragma once

#include <platform/messages.h>

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

/// Modal, always on top, centred, without minimise and maximise. " POKRAČOVAT" has the focus
/// and is what Esc and the close box mean; "UKONČIT PROGRAM" ends. The focused button shows
/// its caption bold, green for continue, dark red for end.
class FM_CHYBA : public QDialog
{
    Q_OBJECT

public:
    /// The result code of "UKONČIT PROGRAM" (continue is Accepted or Rejected).
    static constexpr int EndCode = 2;

    explicit FM_CHYBA(const platform::ErrorReport &report, QWidget *parent = nullptr);

    /// True unless the user pressed "UKONČIT PROGRAM".
    bool continued() const { return result() != EndCode; }
    /// The three lines of the report, as the e-mail link sends them.
    QString reportText() const;

    /// Shows the dialog for `report` and waits: true for continue. What the program's
    /// Messages uses as its error dialog.
    static bool ask(const platform::ErrorReport &report);

signals:
    /// The e-mail link was clicked and the report handed to the mail composer: to
    /// nast_eml_prg, with the program's name, version and the three lines (the dialog stays
    /// open).
    void emailRequested(const QString &report);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void sendReport();
    void setFocusLook(QPushButton *button, bool focused);

    QLabel *m_code = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_program = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_end = nullptr;
    QString m_address; // where the e-mail link sends the report; empty: no link
};

} // namespace vx
