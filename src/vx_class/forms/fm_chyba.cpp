// The error dialog.
#include "fm_chyba.h"

#include <vx_class/core/globals.h>
#include <vx_class/printing/fm_mail.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Adds one wrapped text line to the dialog. The object name matters beyond styling: eventFilter()
// recognises the mail line by it.
static QLabel *
addLine(QWidget *parent, QVBoxLayout *layout, const QString &name, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // the texts carry data: never markup
    label->setWordWrap(true);
    label->setText(text);
    layout->addWidget(label);
    return label;
}

// Uses the desktop theme's icon, or the style's standard one where the theme has none by that
// name.
static QIcon themeIcon(const QString &name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback));
}

FM_CHYBA::FM_CHYBA(const platform::ErrorReport &report, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"fm_chyba"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(report.title.isEmpty() ? u"TAVRO-win"_s : report.title);
    if (!report.iconFile.isEmpty())
        setWindowIcon(QIcon(report.iconFile));

    auto *layout = new QVBoxLayout(this);
    QLabel *heading
        = addLine(this, layout, u"lblNadpis"_s, u"Ve vykonávání programu nastal chybový stav !"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // These three labels are also the store of the report: reportText() and sendReport() read
    // their texts back, captions included, so a change of wording here changes the mail.
    m_code = addLine(this, layout, u"lblCislo"_s, u"Číslo chyby: "_s + report.code);
    m_text = addLine(this, layout, u"lblPopis"_s, u"Popis chyby: "_s + report.text);
    m_program = addLine(this, layout, u"lblProgram"_s, u"Program: "_s + report.program);
    addLine(this, layout, u"lblInformujte"_s, u"Informujte správce programu !"_s);

    const Globals &values = globals();
    QLabel *mail = addLine(this, layout, u"lblEmail"_s, QString());
    mail->setCursor(Qt::PointingHandCursor);
    mail->setToolTip(u"Připraví e-mail s chybovým hlášením"_s);
    // Both settings must have a value. Otherwise the line is hidden and m_address stays empty,
    // which makes sendReport() return at once.
    if (values.nast_eml_chyby.has_value() && values.nast_eml_prg.has_value()) {
        m_address = values.nast_eml_prg->trimmed();
        mail->setText(u"Odeslat chybové hlášení programátorovi: "_s + m_address);
    } else
        mail->hide();
    // A QLabel has no clicked signal, so the click is caught in eventFilter().
    mail->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    m_continue = new QPushButton(
        themeIcon(u"document-save"_s, QStyle::SP_DialogSaveButton), u" POKRAČOVAT"_s, this);
    m_continue->setObjectName(u"cmdPokracovat"_s);
    m_end = new QPushButton(themeIcon(u"application-exit"_s, QStyle::SP_DialogCancelButton),
                            u"UKONČIT PROGRAM"_s,
                            this);
    m_end->setObjectName(u"cmdUkoncit"_s);
    // Enter therefore continues the program rather than ending it.
    m_continue->setDefault(true);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_end);
    layout->addLayout(buttons);
    for (QPushButton *button : {m_continue, m_end})
        button->installEventFilter(this);

    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);
    // Closes the dialog with EndCode as its result, where the other button gives Accepted.
    connect(m_end, &QPushButton::clicked, this, [this] { done(EndCode); });
    m_continue->setFocus();
}

// Joins the three lines with line feeds for the signal; the mail gets the same lines separately
// and ends each with CR LF.
QString FM_CHYBA::reportText() const
{
    return m_code->text() + u"\n"_s + m_text->text() + u"\n"_s + m_program->text();
}

void FM_CHYBA::sendReport()
{
    if (m_address.isEmpty())
        return;
    const Globals &values = globals();
    // The report goes to the composer without showing the mail form; a composer that does not
    // start is told by the form's own message.
    FM_MAIL::sendErrorReport(values.workFolder,
                             m_address,
                             values.nast_eml_program,
                             values.vx_verze,
                             {m_code->text(), m_text->text(), m_program->text()});
}

// Marks the focused button with bold text in green (continue) or dark red (end). On losing focus
// it takes the text colour back from the application's palette for buttons. Font and palette are
// changed as copies, so each has to be set again to take effect.
void FM_CHYBA::setFocusLook(QPushButton *button, bool focused)
{
    QFont font = button->font();
    font.setBold(focused);
    button->setFont(font);
    QPalette palette = button->palette();
    const QColor colour = button == m_continue ? QColor(0, 128, 0) : QColor(128, 0, 0);
    palette.setColor(QPalette::ButtonText,
                     focused ? colour : QApplication::palette(button).color(QPalette::ButtonText));
    button->setPalette(palette);
}

// Focus changes are only observed: they go on to the base class, so the button still handles them.
// The release on the mail line is consumed, and the signal follows the sending whether or not a
// mail was composed.
bool FM_CHYBA::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_continue || watched == m_end) {
        if (event->type() == QEvent::FocusIn)
            setFocusLook(static_cast<QPushButton *>(watched), true);
        else if (event->type() == QEvent::FocusOut)
            setFocusLook(static_cast<QPushButton *>(watched), false);
    } else if (watched->objectName() == u"lblEmail"_s
               && event->type() == QEvent::MouseButtonRelease) {
        sendReport();
        emit emailRequested(reportText());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FM_CHYBA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The size must be settled before centring, because the move subtracts half of it. On a free
    // area of 1920 x 1040 at the origin a 400 x 300 dialog goes to (959 - 199, 519 - 149) = (760,
    // 370).
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_continue->setFocus();
    // Set directly, since setFocus() brings no FocusIn event when the button already holds the
    // focus or the window is not yet active.
    setFocusLook(m_continue, true);
}

// The entry point that Application installs as the error dialog. It blocks in exec() until the
// user decides; true means the program goes on. Without an active window the dialog simply has no
// parent.
bool FM_CHYBA::ask(const platform::ErrorReport &report)
{
    FM_CHYBA dialog(report, QApplication::activeWindow());
    dialog.exec();
    return dialog.continued();
}

} // namespace vx
