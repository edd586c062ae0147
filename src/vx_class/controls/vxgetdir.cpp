/*
 * Lets the user type a path or pick a folder, checks it and announces an accepted one through
 * pathAccepted(). Typed text is checked by leaveBox(), on Enter or when the focus moves on; a
 * picked folder goes through applyFolder(). Both look for the file vxSoubor if one is set, and
 * otherwise accept a folder. The accepted path is shortened by mincesta(), and m_checked remembers
 * the last text dealt with so that it is not checked twice.
 */
#include "vxgetdir.h"

#include "tbox.h"

#include <platform/messages.h>

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vx {

// Comparisons and lookups here work on forward slashes, so backslashes typed by the user are
// turned round first.
static QString normalised(const QString &path)
{
    QString out = path.trimmed();
    out.replace(u'\\', u'/');
    return out;
}

// The file `name` in `folder`, whatever its case on disk; empty when there is none.
static QString findFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The exact name is tried first, so it wins over another file that differs only in case.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

VxGetDir::VxGetDir(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(u"Zadejte cestu:"_s, this))
    , m_box(new TBox(u"Text1"_s, this))
    , m_button(new QPushButton(u"..."_s, this))
{
    setObjectName(name);
    m_label->setObjectName(u"Label1"_s);
    m_button->setObjectName(u"Command1"_s);
    m_button->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    m_button->setAutoDefault(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_button);
    m_box->installEventFilter(this);
    // Enter leaves the box as Tab does.
    connect(m_box, &QLineEdit::returnPressed, this, [this] {
        if (window()->isVisible())
            leaveBox();
    });
    connect(m_button, &QPushButton::clicked, this, &VxGetDir::chooseFolder);
    // The folder dialog sits behind a replaceable function that gets the start folder and returns
    // the choice, or an empty string for none.
    chooseDirectory = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, u"Zvolte adresář"_s, start);
    };
}

QString VxGetDir::value() const
{
    return m_box->text();
}

void VxGetDir::setValue(const QString &path)
{
    m_box->setText(path);
    // A path set by the program counts as checked, so leaving the box unchanged asks nothing.
    m_checked = path;
}

QString VxGetDir::mincesta(const QString &path)
{
    const QString clean = normalised(path);
    // An empty path gives a single blank, not an empty string.
    if (clean.isEmpty())
        return u" "_s;
    const QFileInfo info(clean);
    // Paths become relative to the current folder. With /data/app as current, /data/app/x.dbf
    // gives "x.dbf", /data/app/sub gives "sub/" and /data/app itself gives "./".
    if (info.isFile())
        return QDir::current().relativeFilePath(info.absoluteFilePath());
    if (info.isDir()) {
        QString relative = QDir::current().relativeFilePath(info.absoluteFilePath());
        if (relative.isEmpty() || relative == u"."_s)
            relative = u"."_s;
        if (!relative.endsWith(u'/'))
            relative += u'/';
        return relative;
    }
    // A path that does not exist comes back only trimmed and with its slashes turned.
    return clean;
}

bool VxGetDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonDblClick) {
        chooseFolder();
        // The double click ends here, so the box does not also select a word.
        return true;
    }
    // The box is left when the focus moves to another control. Not when the window only
    // loses the focus (another program, a message box, the window closing): that is no path
    // the user asks to have checked.
    if (watched == m_box && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && window()->isVisible())
            leaveBox();
    }
    // The focus event is only observed; the box still has to receive it.
    return QWidget::eventFilter(watched, event);
}

void VxGetDir::leaveBox()
{
    const QString typed = normalised(m_box->text());
    if (typed.isEmpty() || typed == normalised(m_checked))
        return;
    // Remembered before the checks, so a refused path is not asked about again until its text
    // changes, and Enter followed by Tab checks once.
    m_checked = m_box->text();
    auto &messages = platform::messages();
    if (!vxSoubor.isEmpty()) {
        QString file;
        // Text without the file name is taken as a folder. With vxSoubor "a.dbf", "d:/x" is
        // searched as "d:/x/", while "d:/x/A.DBF" is split into folder and name.
        if (!typed.contains(vxSoubor, Qt::CaseInsensitive)) {
            const QString folder = typed.endsWith(u'/') ? typed : typed + u'/';
            file = findFile(folder, vxSoubor);
        } else {
            const QFileInfo named(typed);
            file = findFile(named.path(), named.fileName());
        }
        if (file.isEmpty()) {
            messages.box(
                u"Soubor se na zadané cestě nenachází."_s, platform::Box::Stop, u"Cesta"_s);
            return;
        }
        accept(mincesta(file));
        return;
    }
    if (QFileInfo(typed).isDir()) {
        accept(mincesta(typed));
        return;
    }
    if (messages.box(u"Požadovaná složka neexistuje.\rMá se vytvořit ?"_s,
                     platform::Box::YesNo + platform::Box::Question,
                     u"Dotaz"_s)
        != platform::Answer::Yes)
        return;
    // Missing parent folders are created too. The disk is then asked whether the folder exists,
    // and that answer decides.
    QDir().mkpath(typed);
    if (!QFileInfo(typed).isDir()) {
        messages.box(
            u"Složku "_s + typed + u" nelze vytvořit."_s, platform::Box::Stop, u"Oznámení"_s);
        return;
    }
    accept(mincesta(typed));
}

void VxGetDir::accept(const QString &path)
{
    // The box is updated before the signal, so receivers already see the new path in value().
    setValue(path);
    emit pathAccepted(path);
}

// Unlike leaveBox(), this never offers to create a folder. If the file is missing, the old text
// stays in the box; either way the focus returns there.
void VxGetDir::applyFolder(const QString &folder)
{
    if (!vxSoubor.isEmpty()) {
        const QString file = findFile(folder, vxSoubor);
        if (file.isEmpty()) {
            platform::messages().box(
                u"Soubor se na zadané cestě nenachází."_s, platform::Box::Stop, u"Cesta"_s);
            m_box->setFocus();
            return;
        }
        accept(mincesta(file));
    } else {
        accept(mincesta(folder));
    }
    m_box->setFocus();
}

void VxGetDir::chooseFolder()
{
    if (!chooseDirectory)
        return;
    const QString folder = chooseDirectory(normalised(m_box->text()));
    // An empty result means the choice was cancelled, and the box keeps its text.
    if (!folder.isEmpty())
        applyFolder(folder);
}

} // namespace vx
