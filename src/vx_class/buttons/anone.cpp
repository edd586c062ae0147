/*
 * Turns a click on either of two buttons, or Esc in the window, into a number and closes the
 * window. Both clicks end in answer(), which keeps the value, signals it and closes. Esc arrives
 * through an event filter that showEvent() puts on the window; it clicks the no button, so it
 * takes the same path.
 */
#include "anone.h"

#include "cmdbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

AnoNe::AnoNe(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ano = new QPushButton(
        CmdButton::picture(u"document-save"_s, QStyle::SP_DialogYesButton), u" ano"_s, this);
    m_ano->setObjectName(u"ano"_s);
    m_ano->setToolTip(u"Souhlas s volbou"_s);
    m_ano->setAutoDefault(false);
    m_ne = new QPushButton(
        CmdButton::picture(u"dialog-cancel"_s, QStyle::SP_DialogNoButton), u" ne"_s, this);
    m_ne->setObjectName(u"ne"_s);
    m_ne->setToolTip(u"Nesouhlas s volbou"_s);
    m_ne->setAutoDefault(false);
    layout->addWidget(m_ano);
    layout->addWidget(m_ne);
    connect(m_ano, &QPushButton::clicked, this, [this] { answer(1); });
    connect(m_ne, &QPushButton::clicked, this, [this] { answer(2); });
}

void AnoNe::answer(int volba)
{
    // Set before the signal and the close, so a slot on answered() already reads the new value
    // from volba().
    m_volba = volba;
    emit answered(volba);
    window()->close();
}

void AnoNe::showEvent(QShowEvent *event)
{
    // Esc anywhere in the window presses this button; the filter sits on the window, which
    // is known only once the button is shown in it.
    if (m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool AnoNe::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled pair lets Esc pass on to the window. Otherwise the key is consumed, so the
    // window's own Esc handling does not run as well.
    if (watched == m_window && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && isEnabled()) {
        m_ne->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vx
