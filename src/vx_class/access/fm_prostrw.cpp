// fm_prostrw: where and how the program runs on this workstation, for support staff.
#include "fm_prostrw.h"

#include <vx_class/controls/enterkey.h>
#include <vx_class/core/preklad.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/core/workstation.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/forms/vxnastform.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Builds a read-only window of facts about the running program: current folder, Qt version, free
// disk space, data folder and station. The constructor reads each value once and passes it through
// valueBox into a row of a grid, so an open window does not follow later changes. groupedKilobytes
// formats the free space for it. prostrw keeps the window on its stack, runs Preklad over the
// finished widgets and then blocks in exec until the user closes it.
QString fm_prostrw::groupedKilobytes(qint64 bytes)
{
    // Whole kilobytes, rounded down: 1023 bytes give "0". A negative count, as QStorageInfo
    // returns for a volume that is not valid, is taken as 0.
    const QString digits = QString::number(std::max<qint64>(bytes, 0) / 1024);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in when the digits still to come are a multiple of three: "1048576" gets
        // one before index 1 (six left) and one before index 4 (three left). The test on i keeps
        // "123" from starting with a blank.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u' ';
        out += digits[i];
    }
    return out;
}

static QLineEdit *valueBox(const QString &name, const QString &value, QWidget *parent)
{
    auto *box = new QLineEdit(value, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus); // Tab skips every value
    // Without this a path longer than the box would show its end instead of its beginning.
    box->setCursorPosition(0);
    // A value is read whole: the box is as wide as its text, up to eighty characters, and a
    // longer one shows whole in the tooltip.
    const QFontMetrics metrics = box->fontMetrics();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    box->setMinimumWidth(std::min(metrics.horizontalAdvance(value), 80 * metrics.averageCharWidth())
                         + 2 * frame + 8);
    box->setToolTip(value);
    return box;
}

fm_prostrw::fm_prostrw(VxProc &vx, QWidget *parent)
    : QDialog(parent)
{
    VxNastForm::apply(this);
    setObjectName(u"fm_prostrw"_s);
    setWindowTitle(u"Informace o prostředí"_s);
    VxForm::modalFrame(*this, true);
    if (!vx.FMIkona.isEmpty())
        setWindowIcon(QIcon(vx.FMIkona));

    const QString folder = QDir::currentPath();
    const QStorageInfo disk(folder);
    auto *grid = new QGridLayout;
    int row = 0;
    // row is captured by reference, so the order of the calls is the order on screen; the optional
    // third widget is for a unit.
    const auto add = [&](const QString &label, QWidget *value, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(value, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    add(u"Aktuální adresář:"_s, valueBox(u"adresar"_s, QDir::toNativeSeparators(folder), this));
    add(u"Verze běhového prostředí:"_s,
        valueBox(u"verze"_s, u"Qt "_s + QString::fromLatin1(qVersion()), this));
    auto *space = valueBox(
        u"misto"_s, disk.rootPath() + u"  "_s + groupedKilobytes(disk.bytesAvailable()), this);
    // Replaces the minimum that valueBox set from the actual text, so the box has the width of the
    // sample text however few digits the free space has.
    space->setMinimumWidth(space->fontMetrics().horizontalAdvance(u"/home  999 999 999 999"_s)
                           + 16);
    add(u"Místo na pracovním disku:"_s, space, new QLabel(u"kB"_s, this));
    add(u"Cesta pro hledání souborů:"_s,
        valueBox(u"cesta"_s, QDir::toNativeSeparators(vx.globals().dataFolder()), this));
    add(u"Zdrojový soubor:"_s, valueBox(u"zdroj"_s, u"(nepoužívá se)"_s, this));
    add(u"Jméno a číslo stanice:"_s, valueBox(u"stanice"_s, Workstation::identification(), this));

    auto *konec = new QPushButton(this);
    konec->setObjectName(u"vx_konec"_s);
    konec->setIcon(QIcon::fromTheme(u"application-exit"_s,
                                    style()->standardIcon(QStyle::SP_DialogCloseButton)));
    konec->setToolTip(u"konec"_s);
    // Keeps Enter in another widget of the dialog from pressing this button.
    konec->setAutoDefault(false);
    connect(konec, &QPushButton::clicked, this, &fm_prostrw::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(konec);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    EnterKey::install(this);
}

void prostrw(VxProc &vx, QWidget *parent)
{
    fm_prostrw window(vx, parent);
    Preklad::preklad(&window);
    window.exec();
}

} // namespace vx
