#include "fmcesty.h"

#include "shellglobals.h"

#include <platform/messages.h>
#include <vx_class/globals.h>
#include <vx_class/vxproc.h>

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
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
    const vx::VxProc *vx = vx::VxProc::instance();
    setWindowTitle(vx && !vx->FMText.isEmpty() ? vx->FMText : u"TAVRO-win"_s);

    auto *label = new QLabel(u"Nastavení cest k souborům programu"_s, this);
    label->setObjectName(u"Label1"_s);
    auto *grid = new QGridLayout;
    const auto row
        = [&](int at, const QString &name, const QString &caption, QString value, bool help) {
              auto *box = new QLineEdit(value, this);
              box->setObjectName(name);
              box->setMinimumWidth(320);
              auto *pick = new QToolButton(this);
              pick->setObjectName(name + u"_vyber"_s);
              pick->setText(u"..."_s);
              connect(
                  pick, &QToolButton::clicked, this, [this, box, help] { pickFolder(box, help); });
              grid->addWidget(new QLabel(caption, this), at, 0);
              grid->addWidget(box, at, 1);
              grid->addWidget(pick, at, 2);
              return box;
          };
    // Stored paths may hold "\"; the boxes show them as this system writes them.
    m_data = row(0, u"ccfcis"_s, u"Data:"_s, vx::Globals::nativeForm(vx::globals().ccfcis), false);
    m_zal
        = row(1, u"ccfzal"_s, u"Zálohy:"_s, vx::Globals::nativeForm(shellGlobals().ccfzal), false);
    m_hlp
        = row(2, u"ccfhlp"_s, u"Nápověda:"_s, vx::Globals::nativeForm(vx::globals().ccfhlp), true);
    m_hlp->setReadOnly(true); // the help file is taken only through its folder
    connect(m_data, &QLineEdit::textEdited, this, [](const QString &text) {
        vx::globals().setDataFolder(text);
    });
    connect(m_zal, &QLineEdit::textEdited, this, [](const QString &text) {
        shellGlobals().ccfzal = text;
    });

    auto *ano = new QPushButton(u" ano"_s, this);
    ano->setObjectName(u"ano"_s);
    ano->setToolTip(u"Souhlas s volbou"_s);
    auto *ne = new QPushButton(u" ne"_s, this);
    ne->setObjectName(u"ne"_s);
    ne->setToolTip(u"Nesouhlas s volbou"_s);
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
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void FMCESTY::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        shellGlobals().volba = 2;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FMCESTY::setHelpFolder(const QString &folder)
{
    QString path = folder;
    path.replace(u'\\', u'/');
    const QDir dir(QDir(vx::globals().workFolder).absoluteFilePath(path));
    const QStringList found = dir.entryList({u"TAVRO9.CHM"_s}, QDir::Files);
    if (found.isEmpty()) {
        platform::messages().box(
            u"Soubor se na zadané cestě nenachází."_s, platform::Box::Stop, u"Cesta"_s);
        return false;
    }
    QString value = folder;
    if (!value.endsWith(u'/') && !value.endsWith(u'\\'))
        value += u'/';
    vx::globals().ccfhlp = value + u"TAVRO9.CHM"_s;
    m_hlp->setText(vx::Globals::nativeForm(vx::globals().ccfhlp));
    return true;
}

void FMCESTY::pickFolder(QLineEdit *box, bool help)
{
    const QString chosen
        = QFileDialog::getExistingDirectory(this, u"Zvolte adresář"_s, vx::globals().workFolder);
    if (chosen.isEmpty())
        return;
    const QString relative = QDir(vx::globals().workFolder).relativeFilePath(chosen) + u'/';
    if (help) {
        setHelpFolder(relative);
        return;
    }
    box->setText(relative);
    emit box->textEdited(relative);
}

} // namespace shell
