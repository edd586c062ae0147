/*
 * Shows how far a running backup has come, in three boxes that also serve as the store the getters
 * read. setProgress() fills all three and then draws them at once. The two event handlers work as
 * a pair to keep the user from ending the form, while a close() made by code still goes through.
 */
#include "fm_zalp.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

QLineEdit *shownOnly(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Read-only alone would still let the box take the focus and show a selection.
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(360);
    return box;
}

} // namespace

fm_zalp::fm_zalp(QWidget *parent)
    : VxForm(u"fm_zalp"_s, parent)
{
    setModal(false);
    // No close button: the form lives exactly as long as the packing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    auto *label = new QLabel(u"Zobrazení průběhu vytváření záložních souborů:"_s, this);
    label->setObjectName(u"Label1"_s);
    m_file = shownOnly(this, u"txtSoubor"_s);
    m_volume = shownOnly(this, u"txtArchiv"_s);
    m_percent = shownOnly(this, u"txtPrubeh"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Zálohovaný soubor:"_s, m_file);
    form->addRow(u"Archivní soubor:"_s, m_volume);
    form->addRow(u"Průběh zálohování:"_s, m_percent);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(form);
}

void fm_zalp::setProgress(const QString &file, const QString &volume, const QString &percent)
{
    m_file->setText(file);
    m_volume->setText(volume);
    m_percent->setText(percent);
    // repaint() draws before it returns; update() would wait for the event loop, which does not
    // run while the caller is busy packing.
    repaint();
}

QString fm_zalp::file() const
{
    return m_file->text();
}

QString fm_zalp::volume() const
{
    return m_volume->text();
}

QString fm_zalp::percent() const
{
    return m_percent->text();
}

// Spontaneous events come from the window system, such as Alt+F4, so they are ignored; close()
// called in code is not spontaneous and reaches VxForm.
void fm_zalp::closeEvent(QCloseEvent *event)
{
    // Only the backup closes it (programmatic closes are not spontaneous).
    if (event->spontaneous())
        event->ignore();
    else
        VxForm::closeEvent(event);
}

void fm_zalp::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog: the user cannot end it.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        VxForm::keyPressEvent(event);
}

} // namespace vx
