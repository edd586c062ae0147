/*
 * Lets the user edit the three program paths and answer yes or no. The boxes are filled from the
 * globals and then connected back to them, so edits flow straight into the globals without waiting
 * for the answer. The answer itself travels separately through shellGlobals().volba, set before
 * the dialog closes so that it can be read as soon as exec() returns.
 */
#include "fmcesty.h"

#include "shellglobals.h"

#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxgetdir.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

FMCESTY::FMCESTY(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FMCESTY"_s);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    // VxProc may not exist yet when the dialog is shown, hence the checks and the fixed title as a
    // fallback.
    const vx::VxProc *vx = vx::VxProc::instance();
    setWindowTitle(vx && !vx->FMText.isEmpty() ? vx->FMText : u"TAVRO-win"_s);
    if (vx && !vx->FMIkona.isEmpty())
        setWindowIcon(QIcon(vx->FMIkona));

    auto *label = new QLabel(u"Nastavení cest k souborům programu"_s, this);
    label->setObjectName(u"Label1"_s);
    auto *pickers = new QVBoxLayout;
    // Each picker's box carries the name of its global, the picker itself the form's name.
    const auto picker
        = [&](int number, const QString &name, const QString &caption, const QString &value) {
              // The number only makes the object name, so 1 gives "Vx_getdir1". The dialog is the
              // parent and owns the picker; the returned pointer is for access.
              auto *getdir = new vx::VxGetDir(u"Vx_getdir"_s + QString::number(number), this);
              getdir->label()->setText(caption);
              getdir->label()->setMinimumWidth(80);
              getdir->box()->setObjectName(name);
              getdir->box()->setMinimumWidth(320);
              getdir->setValue(value);
              pickers->addWidget(getdir);
              return getdir;
          };
    // Stored paths may hold "\"; the boxes show them as this system writes them.
    m_data = picker(1, u"ccfcis"_s, u"Data:"_s, vx::Globals::nativeForm(vx::globals().ccfcis));
    m_zal = picker(2, u"ccfzal"_s, u"Zálohy:"_s, vx::Globals::nativeForm(shellGlobals().ccfzal));
    m_hlp = picker(3, u"ccfhlp"_s, u"Nápověda:"_s, vx::Globals::nativeForm(vx::globals().ccfhlp));
    m_hlp->vxSoubor = u"TAVRO9.CHM"_s;
    // Connected after the initial values were set, so filling the boxes does not write the
    // displayed form of the paths back into the globals. The data folder goes through
    // setDataFolder() instead of a plain assignment to ccfcis.
    connect(m_data->box(), &QLineEdit::textChanged, this, [](const QString &text) {
        vx::globals().setDataFolder(text);
    });
    // Runs on each change of the text, so ccfzal also holds half-typed paths while the user
    // writes.
    connect(m_zal->box(), &QLineEdit::textChanged, this, [](const QString &text) {
        shellGlobals().ccfzal = text;
    });
    // The help file is taken only once its folder was found to hold it.
    connect(m_hlp, &vx::VxGetDir::pathAccepted, this, [](const QString &path) {
        vx::globals().ccfhlp = path;
    });

    auto *ano = new QPushButton(u" ano"_s, this);
    ano->setObjectName(u"ano"_s);
    ano->setToolTip(u"Souhlas s volbou"_s);
    auto *ne = new QPushButton(u" ne"_s, this);
    ne->setObjectName(u"ne"_s);
    ne->setToolTip(u"Nesouhlas s volbou"_s);
    // Enter in a path box leaves the box; it presses a button only when that has the focus.
    ano->setAutoDefault(false);
    ne->setAutoDefault(false);
    // volba is the answer for the caller; accept() and reject() merely end the dialog.
    connect(ano, &QPushButton::clicked, this, [this] {
        shellGlobals().volba = 1;
        accept();
    });
    connect(ne, &QPushButton::clicked, this, [this] {
        shellGlobals().volba = 2;
        reject();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ano);
    buttons->addWidget(ne);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(pickers);
    layout->addLayout(buttons);
}

// QDialog would also reject on Escape, but without setting volba, so the key is caught before it
// gets there.
void FMCESTY::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        shellGlobals().volba = 2;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shell
