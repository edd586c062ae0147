// FRMPRAVA: the rights editor: one user's access levels in four pages, name, phone, e-mail.
#include "frmprava.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/access/security.h>
#include <vx_class/controls/enterkey.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/forms/vxform.h>
#include <vx_class/tables/userstable.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace shell {

// One row per right. The page text must equal an entry of Pages byte for byte, or the right gets
// no buttons, and the order within a page is the order of the lines on screen. The level count may
// not exceed the size of LevelCaptions, which is indexed by it.
static constexpr std::array<FRMPRAVA::Right, 21> Rights{{
    {11, "Toolbar", "Nová příjemka:", 2},
    {12, "Toolbar", "Nová výdejka:", 2},
    {13, "Toolbar", "Stavy ve skladech:", 2},
    {14, "Toolbar", "Přehled dokladů:", 2},
    {15, "Toolbar", "Tisky sestav:", 2},
    {21, "Menu", "Ceník položek:", 3},
    {22, "Menu", "Adresář:", 3},
    {23, "Menu", "Střediska:", 3},
    {24, "Menu", "Sklady:", 3},
    {25, "Menu", "Účetní skupiny:", 3},
    {31, "Menu", "Firma:", 3},
    {32, "Menu", "Nastavení:", 3},
    {33, "Menu", "Číselné řady:", 3},
    {34, "Menu", "Měny:", 3},
    {3, "Přístup", "Uzávěrka:", 2},
    {4, "Přístup", "Reindexace:", 2},
    {5, "Přístup", "Oprava struktur:", 2},
    {8, "Přístup", "Uložit data do zálohy:", 2},
    {9, "Přístup", "Nahrát data ze zálohy:", 2},
    {41, "Správa", "Administrátorské činnosti:", 2},
    {42, "Správa", "Prostředí:", 2},
}};

// Level n uses the caption at index n - 1: level 1 is "Zakázáno", level 3 "Pouze číst".
static constexpr std::array<const char *, 3> LevelCaptions{"Zakázáno", "Povoleno", "Pouze číst"};
// Gives the order of the tabs and also the key by which rights are sorted onto them.
static constexpr std::array<const char *, 4> Pages{"Toolbar", "Menu", "Přístup", "Správa"};

std::span<const FRMPRAVA::Right> FRMPRAVA::rights()
{
    // The span points into a static table, so callers may keep it for the life of the program.
    return Rights;
}

void FRMPRAVA::registerClass()
{
    // The service object and the rights object are looked up when the editor is created, not at
    // registration, so each opening works on the rights object current at that moment. Without
    // either of them no editor is made.
    vx::VxProc::registerClass(u"FRMPRAVA"_s, []() -> std::unique_ptr<QObject> {
        vx::VxProc *service = vx::VxProc::instance();
        vx::Security *security = vx::Security::current();
        if (!service || !security)
            return nullptr;
        return std::make_unique<FRMPRAVA>(*service, *security);
    });
}

FRMPRAVA::FRMPRAVA(vx::VxProc &vx, vx::Security &security, QWidget *parent)
    : QDialog(parent)
    , m_vx(vx)
    , m_security(security)
{
    setObjectName(u"FRMPRAVA"_s);
    setWindowTitle(u"Práva přístupu uživatele"_s);
    vx::VxForm::modalFrame(*this, false);

    // The edited user: the current row of the users table, shared with the users form.
    m_session = vx.sessions().current();
    // Session and cursor are borrowed, so both must outlive the dialog. Either may be missing, and
    // the dialog then opens with empty personal data.
    m_users = m_session ? m_session->cursor(QString::fromLatin1(vx::UsersTable::Alias)) : nullptr;
    platform::Record row;
    // The row id is remembered, so saving goes to this user even if the shared cursor moves on
    // meanwhile. With no current row it stays 0, which the rest of the class reads as "no user".
    if (m_users && !m_users->eof()) {
        row = m_users->row();
        m_rowid = row.rowid();
    }
    const auto text = [&](const char *field) {
        return m_rowid ? row.text(QString::fromLatin1(field)) : QString();
    };

    auto *cislo
        = new QLineEdit(m_rowid ? QString::number(row.integer(u"jm_cislo"_s)) : QString(), this);
    cislo->setObjectName(u"cislo"_s);
    cislo->setInputMask(u"99999"_s);
    // The user's number is shown only: it cannot be edited or focused, and savePersonalData() does
    // not write it.
    cislo->setReadOnly(true);
    cislo->setFocusPolicy(Qt::NoFocus);
    m_jmeno = new QLineEdit(text("jm_uziv"), this);
    m_jmeno->setObjectName(u"jmeno"_s);
    m_jmeno->setMaxLength(30);
    m_telefon = new QLineEdit(text("jm_tel"), this);
    m_telefon->setObjectName(u"telefon"_s);
    m_telefon->setMaxLength(30);
    m_email = new QLineEdit(text("jm_email"), this);
    m_email->setObjectName(u"email"_s);
    m_email->setMaxLength(40);
    auto *ulozitUdaje = new QToolButton(this);
    ulozitUdaje->setObjectName(u"ulozit_udaje"_s);
    ulozitUdaje->setIcon(
        QIcon::fromTheme(u"document-save"_s, style()->standardIcon(QStyle::SP_DialogSaveButton)));
    ulozitUdaje->setToolTip(u"Uložit změny jjména, telefonu a e-mailu."_s);
    connect(ulozitUdaje, &QToolButton::clicked, this, &FRMPRAVA::savePersonalData);

    auto *personal = new QGridLayout;
    personal->addWidget(cislo, 0, 0);
    personal->addWidget(new QLabel(u"Jméno:"_s, this), 0, 1);
    personal->addWidget(m_jmeno, 0, 2);
    personal->addWidget(new QLabel(u"Telefon:"_s, this), 1, 1);
    personal->addWidget(m_telefon, 1, 2);
    personal->addWidget(new QLabel(u"E-mail:"_s, this), 2, 1);
    personal->addWidget(m_email, 2, 2);
    personal->addWidget(ulozitUdaje, 0, 3, 3, 1);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(u"pgfm"_s);
    for (const char *page : Pages) {
        auto *sheet = new QWidget(pages);
        auto *grid = new QGridLayout(sheet);
        int line = 0;
        for (const Right &right : Rights) {
            if (QByteArrayView(right.page) != QByteArrayView(page))
                continue;
            grid->addWidget(new QLabel(QString::fromUtf8(right.caption), sheet), line, 0);
            auto *group = new QButtonGroup(sheet);
            group->setObjectName(u"pravo%1"_s.arg(right.number));
            const int stored = security.level(right.number);
            // The level serves at once as button id, grid column and, less one, caption index.
            // Column 0 holds the caption, so right 11 fills columns 1 and 2 and right 21 columns 1
            // to 3.
            for (int level = 1; level <= right.levels; ++level) {
                auto *button = new QToolButton(sheet);
                button->setObjectName(u"pravo%1_%2"_s.arg(right.number).arg(level));
                button->setText(QString::fromUtf8(LevelCaptions[size_t(level - 1)]));
                button->setCheckable(true);
                // A level no button stands for shows none pressed and stays as it is.
                button->setChecked(level == stored);
                group->addButton(button, level);
                grid->addWidget(button, line, level);
            }
            // idClicked reports clicks by the user and not setChecked(), so filling in the stored
            // levels above changes nothing in the rights object. The number is captured by value
            // because the handler runs long after the loop.
            connect(
                group, &QButtonGroup::idClicked, this, [this, number = right.number](int level) {
                    m_security.setLevel(number, level);
                });
            ++line;
        }
        // The unused row below the last right and the column after the widest group take up the
        // spare space, which keeps the buttons together at the top left.
        grid->setRowStretch(line, 1);
        grid->setColumnStretch(4, 1);
        pages->addTab(sheet, QString::fromUtf8(page));
    }

    const auto buttons = vx::VxForm::footButtons(*this, u"ulozit_prava"_s, u"uložit práva"_s);
    connect(buttons.action, &QPushButton::clicked, this, &FRMPRAVA::saveRights);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(personal);
    layout->addWidget(pages);
    layout->addLayout(buttons.row);
    vx::EnterKey::install(this);
}

// Independent of the rights: it writes just the three text fields, reports the outcome in a box
// and leaves the dialog open in every case.
void FRMPRAVA::savePersonalData()
{
    platform::Messages &messages = platform::messages();
    // Checked before anything else, because m_session and m_users are dereferenced below; a
    // non-null cursor implies a session, since it was obtained from one.
    if (!m_users || m_rowid == 0) {
        messages.box(u"Uživatel nebyl nalezen, změny nebyly uloženy."_s,
                     platform::Box::Stop,
                     m_vx.globals().msgcap);
        return;
    }
    // The row is addressed by the remembered id and the callback sets only name, telephone and
    // e-mail, leaving the other fields to the row as it is stored.
    const auto written
        = vx::UsersTable::updateRow(*m_session, *m_users, m_rowid, [this](platform::Record &row) {
              row.setText(u"jm_uziv"_s, m_jmeno->text());
              row.setText(u"jm_tel"_s, m_telefon->text());
              row.setText(u"jm_email"_s, m_email->text());
          });
    if (!written) {
        messages.box(u"Záznam uživatele právě upravuje jiná stanice, změny nebyly uloženy."_s,
                     platform::Box::Stop,
                     m_vx.globals().msgcap);
        return;
    }
    messages.box(u"Změny byly uloženy."_s, platform::Box::Information, m_vx.globals().msgcap);
}

// Clicks have already put the levels into the rights object, so there is nothing to collect from
// the buttons here. Name, telephone and e-mail are not included; they have their own button.
void FRMPRAVA::saveRights()
{
    // When nothing was written the rights object has said why; the edits stay on screen.
    if (m_security.saveToMemo())
        accept();
}

} // namespace shell
