/*
 * Builds picture buttons, looks up their icons through a shared cache and can tie a button to the
 * Esc key of its window. The Esc part is a filter object that first watches the button; once the
 * button is shown, it also watches the window around it and turns Esc into a click.
 */
#include "cmdbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>

namespace vx {

namespace {

// Watches the button's window for Esc; follows the button into whatever window shows it.
class EscapeFilter : public QObject
{
public:
    explicit EscapeFilter(QAbstractButton *button)
        : QObject(button)
        , m_button(button)
    {
        // The button itself is watched for its Show event, because its final window may not be
        // known when the filter is made.
        button->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::Show) {
            QWidget *window = m_button->window();
            if (window != m_window) {
                if (m_window)
                    m_window->removeEventFilter(this);
                m_window = window;
                m_window->installEventFilter(this);
            }
        } else if (watched == m_window && event->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                   && m_button->isEnabled()) {
            // click() emits the normal clicked signal, so Esc runs whatever is connected to the
            // button. Returning true stops the window from handling the key too.
            m_button->click();
            return true;
        }
        return false;
    }

private:
    QAbstractButton *m_button;
    QPointer<QWidget> m_window;
};

} // namespace

void CmdButton::pressOnEscape(QAbstractButton *button)
{
    // The button is the filter's QObject parent and deletes it, so no pointer has to be kept.
    new EscapeFilter(button);
}

CmdButton::CmdButton(const QString &name,
                     const QString &iconName,
                     int fallback,
                     const QString &toolTip,
                     QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(name);
    setIcon(picture(iconName, fallback));
    setIconSize(QSize(20, 20));
    setToolTip(toolTip);
    setAutoDefault(false);
    setDefault(false);
}

QIcon CmdButton::picture(const QString &iconName, int fallback)
{
    // Reading the icon files costs more than a screen's data: each picture is read once.
    static QHash<std::pair<QString, int>, QIcon> read;
    // The fallback belongs to the key: document-save is requested with both the Yes and the Save
    // pixmap, and where the theme lacks it the two must differ.
    const std::pair key{iconName, fallback};
    if (const auto it = read.constFind(key); it != read.constEnd())
        return it.value();
    const QIcon standard
        = QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback));
    const QIcon icon = iconName.isEmpty() ? standard : QIcon::fromTheme(iconName, standard);
    read.insert(key, icon);
    return icon;
}

} // namespace vx
