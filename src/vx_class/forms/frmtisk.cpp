/*
 * Builds the button bar of a report's selection screen and runs the sequence behind each button. A
 * click on print or export asks qf_vyber() whether to go on, does the work in qf_tisk() or
 * qf_export(), and ends in qf_close() even after a refusal, so a derived screen can tidy up there.
 * The flags enabled_tisk and enabled_export reach the buttons only through refreshControls().
 */
#include "frmtisk.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

// `bar` must already have its layout, because the button is added to it here. The standard pixmap
// is the fallback when the icon theme lacks `theme`.
static QPushButton *pictureButton(QWidget *bar,
                                  const QString &name,
                                  const QString &theme,
                                  QStyle::StandardPixmap standard,
                                  const QString &tooltip)
{
    auto *button = new QPushButton(bar);
    button->setObjectName(name);
    button->setIcon(QIcon::fromTheme(theme, QApplication::style()->standardIcon(standard)));
    button->setToolTip(tooltip);
    button->setAutoDefault(false);
    bar->layout()->addWidget(button);
    return button;
}

frmtisk::frmtisk(FormManager &manager, QWidget *parent)
    : FrmParent(manager, parent)
{
    setWindowTitle({});
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_bar = new QWidget(this);
    m_bar->setObjectName(u"tlacitka"_s);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_tisk = pictureButton(m_bar,
                           u"tisk"_s,
                           u"document-print-preview"_s,
                           QStyle::SP_FileDialogContentsView,
                           u"Náhled a tisk sestavy."_s);
    m_export = pictureButton(m_bar,
                             u"export"_s,
                             u"x-office-spreadsheet"_s,
                             QStyle::SP_DialogSaveButton,
                             u"Export sestavy do souboru XLS."_s);
    auto *konec = pictureButton(
        m_bar, u"konec"_s, u"application-exit"_s, QStyle::SP_DialogCloseButton, u"Konec."_s);
    connect(m_tisk, &QPushButton::clicked, this, &frmtisk::tisk);
    connect(m_export, &QPushButton::clicked, this, &frmtisk::exportData);
    connect(konec, &QPushButton::clicked, this, [this] { releaseForm(); });
    // During construction this reaches this class's own version, not a derived override;
    // showEvent() applies the flags again, so values set in a derived constructor still count.
    refreshControls();
}

void frmtisk::refreshControls()
{
    m_export->setEnabled(enabled_export);
    m_tisk->setEnabled(enabled_tisk);
}

void frmtisk::showEvent(QShowEvent *event)
{
    refreshControls();
    FrmParent::showEvent(event);
}

void frmtisk::tisk()
{
    if (qf_vyber()) {
        // The toolbar of the open-forms manager, not a global: taken away only when it was
        // in use, and given back so.
        struct GiveBack
        {
            FormManager &manager;
            bool took;
            ~GiveBack()
            {
                if (took)
                    manager.setToolbarEnabled(true);
            }
        } giveBack{manager(), manager().hasToolbar() && manager().toolbarEnabled()};
        // `took` is settled before this line, so a toolbar that was already disabled stays so. The
        // destructor runs at the end of this block, also when qf_tisk() throws, and so before
        // qf_close().
        if (giveBack.took)
            manager().setToolbarEnabled(false);
        qf_tisk();
    }
    qf_close();
}

void frmtisk::exportData()
{
    if (qf_vyber())
        qf_export();
    qf_close();
}

} // namespace vx
