/*
 * Asks for one folder and hands it back as text. The read-only line edit is the only store of the
 * path: the constructor fills it, chooseFolder() replaces it with the picker's answer, and
 * folder() reads it back. "O K" and "K O N E C" set just the dialog's result, so the caller must
 * look at that result before using folder(), which returns the shown text even after a cancel.
 */
#include "fm_zaloha.h"

#include <vx_class/core/vxproc.h>
#include <vx_class/forms/vxform.h>

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

fm_zaloha::fm_zaloha(const QString &label, const QString &folder, bool restore, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"fm_zaloha"_s);
    VxForm::modalFrame(*this, true);
    // The instance may be null and either of its settings empty; the title then falls back to the
    // fixed text and no icon is set here.
    const VxProc *vx = VxProc::instance();
    setWindowTitle(vx && !vx->FMText.isEmpty() ? vx->FMText : u"TAVRO-win"_s);
    if (vx && !vx->FMIkona.isEmpty())
        setWindowIcon(QIcon(vx->FMIkona));
    if (restore) {
        // Only the Window role of a copied palette changes, so the other colour roles keep their
        // values.
        QPalette red = palette();
        red.setColor(QPalette::Window, QColor(255, 200, 200));
        setPalette(red);
        setAutoFillBackground(true);
    }
    auto *text = new QLabel(label, this);
    text->setObjectName(u"Label1"_s);
    auto *diskA = new QRadioButton(u"Disketa A:"_s, this);
    auto *diskB = new QRadioButton(u"Disketa B:"_s, this);
    diskA->setEnabled(false);
    diskB->setEnabled(false);
    m_chosen = new QRadioButton(u"Na zvolené cestě:"_s, this);
    m_chosen->setObjectName(u"optCesta"_s);
    m_chosen->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(diskA);
    group->addButton(diskB);
    group->addButton(m_chosen);
    m_folder = new QLineEdit(folder, this);
    m_folder->setObjectName(u"txtCesta"_s);
    m_folder->setReadOnly(true);
    m_folder->setToolTip(u"Cesta se zálohou"_s);
    m_folder->setMinimumWidth(320);
    m_folder->installEventFilter(this); // a double click does what "..." does
    auto *pick = new QPushButton(u"..."_s, this);
    pick->setObjectName(u"cmdVyber"_s);
    pick->setToolTip(u"Vyhledat složku se zálohou."_s);
    connect(pick, &QPushButton::clicked, this, &fm_zaloha::chooseFolder);
    auto *ok = new QPushButton(u"O K"_s, this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setToolTip(u"Potvrdit volbu."_s);
    auto *konec = new QPushButton(u"K O N E C"_s, this);
    konec->setObjectName(u"vx_konec"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(konec, &QPushButton::clicked, this, &QDialog::reject);
    auto *grid = new QGridLayout;
    grid->addWidget(diskA, 0, 0);
    grid->addWidget(diskB, 1, 0);
    grid->addWidget(m_chosen, 2, 0);
    grid->addWidget(m_folder, 2, 1);
    grid->addWidget(pick, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(konec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QString fm_zaloha::folder() const
{
    return m_folder->text();
}

void fm_zaloha::setFolder(const QString &folder)
{
    m_folder->setText(folder);
}

void fm_zaloha::setFolderPicker(FolderPicker picker)
{
    // An empty picker is valid and brings back the standard folder dialog.
    m_picker = std::move(picker);
}

bool fm_zaloha::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the double click here; otherwise the line edit would also handle it and
    // select text.
    if (watched == m_folder && event->type() == QEvent::MouseButtonDblClick) {
        chooseFolder();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void fm_zaloha::chooseFolder()
{
    // This comes before the picker opens, so the option stays checked even when the picker is
    // cancelled.
    m_chosen->setChecked(true);
    const QString chosen
        = m_picker ? m_picker(this, folder())
                   : QFileDialog::getExistingDirectory(this, u"Zvolte adresář"_s, folder());
    // An empty answer means cancelled: the folder shown before stays.
    if (chosen.isEmpty())
        return;
    // A picked folder ends with exactly one added separator at most: "/data/zal" becomes
    // "/data/zal/", while "/" stays. setFolder() adds none, so other callers' text is shown as
    // given.
    setFolder(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

} // namespace vx
