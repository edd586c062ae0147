/*
 * Asks for a search value and the direction of the search; the searching itself is left to the
 * caller. Each button ends in choose(), which stores its action and accepts the dialog, the
 * closing button included. The caller therefore tells a search from a cancel by action(), not by
 * the dialog's result code. Leaving by Escape or the title bar skips choose(), and action() keeps
 * its starting value Close.
 */
#include "fmhledej.h"

#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskvalidator.h>
#include <vx_class/controls/tbox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

FmHledej::FmHledej(const QString &caption,
                   const QString &value,
                   const QString &picture,
                   bool singleSeek,
                   QWidget *parent,
                   const QString &format)
    : QDialog(parent)
{
    setObjectName(u"fm_hledej"_s);
    setWindowTitle(u"Hledání podle podmínky"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);

    auto *layout = new QGridLayout(this);
    auto *find = new QLabel(u"Najít:"_s, this);
    find->setObjectName(u"Label2"_s);
    auto *prompt = new QLabel(caption, this);
    prompt->setObjectName(u"Label1"_s);
    m_value = new TBox(u"hl_hodn"_s, this);
    m_value->setToolTip(u"Vložte hledanou hodnotu"_s);
    if (!picture.trimmed().isEmpty())
        m_value->setValidator(new MaskValidator(picture, m_value));
    // The untrimmed length of the picture is the limit, so "999" allows three characters; a blank
    // picture gets no validator and the usual QLineEdit limit.
    m_value->setMaxLength(picture.trimmed().isEmpty() ? 32767 : int(picture.size()));
    m_value->setText(value);
    if (format.contains(u'!')) {
        // textEdited comes from the user's editing only, so the setText() inside does not call the
        // handler again, and the starting value keeps its case.
        connect(m_value, &QLineEdit::textEdited, m_value, [this](const QString &text) {
            // setText() puts the cursor at the end, so its place is kept: typing b between A and C
            // gives AbC with the cursor at 2, then ABC with the cursor back at 2.
            const int at = m_value->cursorPosition();
            m_value->setText(text.toUpper());
            m_value->setCursorPosition(at);
        });
    }
    m_value->setMinimumWidth(220);
    layout->addWidget(find, 0, 0);
    layout->addWidget(prompt, 0, 1);
    layout->addWidget(m_value, 1, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto addButton
        = [&](const QString &name, const QString &text, const QString &tip, Search::Action action) {
              auto *button = new QPushButton(text, this);
              button->setObjectName(name);
              button->setToolTip(tip);
              button->setAutoDefault(false);
              connect(button, &QPushButton::clicked, this, [this, action] { choose(action); });
              buttons->addWidget(button);
              return button;
          };
    // Enter presses the default button. addButton() turns autoDefault off, so the other search
    // buttons do not take that role over when they get the focus.
    if (singleSeek) {
        addButton(u"dalsi"_s, u"hledej"_s, u"Vyhledat položku"_s, Search::Action::Next)
            ->setDefault(true);
    } else {
        addButton(u"hledej"_s,
                  u"od začátku"_s,
                  u"Hledání od začátku k souboru směrem dolů"_s,
                  Search::Action::FromTop)
            ->setDefault(true);
        addButton(
            u"dalsi"_s, u"další"_s, u"Hledání od aktuální pozice dolů"_s, Search::Action::Next);
        addButton(u"nahoru"_s,
                  u"zpět"_s,
                  u"Hledání od aktuální pozice směrem nahoru"_s,
                  Search::Action::Backwards);
    }
    auto *close = new CmdButton(u"konec"_s,
                                u"application-exit"_s,
                                QStyle::SP_DialogCloseButton,
                                u"Konec bez hledání"_s,
                                this);
    connect(close, &QPushButton::clicked, this, [this] { choose(Search::Action::Close); });
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 2);
    m_value->setFocus();
}

QString FmHledej::value() const
{
    return m_value->text();
}

void FmHledej::choose(Search::Action action)
{
    m_action = action;
    accept();
}

} // namespace vx
