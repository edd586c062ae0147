// The mail form: MAIL.CFG read and written, attachments listed, the composer given arguments.
#include "support/printfixture.h"

#include <platform/mailcomposer.h>
#include <vx_class/printing/fm_mail.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

using vx::FM_MAIL;

struct ConfigCase
{
    const char *name;
    QByteArray content; // empty: no file
    // The spelling matters on a case-sensitive file system, where mail.cfg and MAIL.CFG are
    // different files and both must be found.
    const char16_t *fileName;
    bool outlook;
    // The opposite sense of the ZOBRAZOVAT setting: OFF in the file gives true here.
    bool hide;
};

class MailConfig : public PrintFixture, public ::testing::WithParamInterface<ConfigCase>
{};

TEST_P(MailConfig, ReadsRouteAndShowing)
{
    const ConfigCase &c = GetParam();
    // Empty content means that no file is written at all. The block also closes the file, so its
    // bytes are on disk before FM_MAIL reads the folder.
    if (!c.content.isEmpty()) {
        QFile file(QDir(workFolder()).filePath(QString::fromUtf16(c.fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }
    const FM_MAIL mail(workFolder());
    EXPECT_EQ(mail.outlook, c.outlook);
    EXPECT_EQ(mail.nezobrazovat, c.hide);
}

// Blanks around the equals sign, letter case and the case of the file name make no difference. In
// the last case 520 blanks push MAIL=OUTLOOK past the first 512 bytes, so the setting is not seen
// and outlook stays false.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MailConfig,
    ::testing::Values(
        ConfigCase{"no_file_shows_form", {}, u"MAIL.CFG", false, false},
        ConfigCase{"lower_case_with_blanks",
                   "mail = outlook\r\nzobrazovat = off\r\n",
                   u"mail.cfg",
                   true,
                   true},
        ConfigCase{"mapi_and_show", "MAIL=MAPI\r\nZOBRAZOVAT=ON\r\n", u"MAIL.CFG", false, false},
        ConfigCase{"only_first_512_bytes_count",
                   QByteArray(520, ' ') + "MAIL=OUTLOOK\r\n",
                   u"MAIL.CFG",
                   false,
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintFixture, MailSettingsAreWrittenExactlyAndConfirmed)
{
    {
        // The inner block closes this file before saveSettings() has to replace it.
        QFile old(QDir(workFolder()).filePath(u"mail.cfg"_qs));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("MAIL=MAPI\r\n");
    }
    FM_MAIL mail(workFolder());
    mail.outlook = true;
    mail.nezobrazovat = false;
    // The listing below uses a name filter, which QDir matches without regard to case by default,
    // so a second file called MAIL.CFG would show up as an extra entry.
    ASSERT_TRUE(mail.saveSettings());
    // The existing file, whatever its case, is the one replaced.
    EXPECT_EQ(QDir(workFolder()).entryList({u"*.cfg"_qs}, QDir::Files),
              QStringList{u"mail.cfg"_qs});
    QFile file(QDir(workFolder()).filePath(u"mail.cfg"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // nezobrazovat is written inverted: false becomes ZOBRAZOVAT=ON.
    EXPECT_EQ(file.readAll(), QByteArray("MAIL=OUTLOOK\r\nZOBRAZOVAT=ON\r\n"));
    EXPECT_EQ(m_messages.last().text, u"Nastavení bylo uloženo do souboru MAIL.CFG."_qs);
    EXPECT_EQ(m_messages.last().type, 16);
    EXPECT_EQ(m_messages.last().title, u"Oznámení"_qs);

    // The folder "neni" does not exist and opening a file does not create it, so the save fails
    // and must say so.
    FM_MAIL lost(QDir(workFolder()).filePath(u"neni"_qs));
    EXPECT_FALSE(lost.saveSettings());
    EXPECT_EQ(m_messages.last().text, u"Nastavení se nepodařilo uložit do souboru MAIL.CFG."_qs);
}

TEST_F(PrintFixture, MailFormListsAttachmentsAndSendsThem)
{
    FM_MAIL mail(workFolder());
    for (const char16_t *name : {u"/tmp/a.pdf", u"/tmp/b c.htm", u"/tmp/d.doc"})
        mail.att_add(QString::fromUtf16(name));
    EXPECT_EQ(mail.att_count, 3);
    // Each name is followed by a carriage return, the last one too, so three names give three line
    // breaks in the text box as well.
    EXPECT_EQ(mail.zobr_files, u"/tmp/a.pdf\r/tmp/b c.htm\r/tmp/d.doc\r"_qs);
    EXPECT_EQ(mail.findChild<QPlainTextEdit *>(u"edtSoubory"_qs)->toPlainText().count(u'\n'), 3);
    mail.subject = u"Přehled"_qs;
    mail.text = u"Dobrý den"_qs;
    ASSERT_TRUE(mail.send());
    // Each attachment gets its own --attach, and a name with a blank stays one argument. No
    // recipient was set, so the list ends with the last attachment.
    EXPECT_EQ(mailArguments(),
              (QStringList{u"--utf8"_qs,
                           u"--subject"_qs,
                           u"Přehled"_qs,
                           u"--body"_qs,
                           u"Dobrý den"_qs,
                           u"--attach"_qs,
                           u"/tmp/a.pdf"_qs,
                           u"--attach"_qs,
                           u"/tmp/b c.htm"_qs,
                           u"--attach"_qs,
                           u"/tmp/d.doc"_qs}));
}

// The recipient is passed as a plain argument, so a leading "--" would be read as an option. A
// line break or an inner blank is refused too, and arguments() returns an error instead of a list.
TEST(MailComposer, RefusesAddressesThatWouldChangeTheCommand)
{
    for (const char16_t *address : {u"a@b.cz\n--attach", u"--attach=/etc/passwd", u"a b@c.cz"}) {
        platform::MailMessage message;
        message.to = QString::fromUtf16(address);
        EXPECT_FALSE(platform::MailComposer::arguments(message).ok())
            << QString::fromUtf16(address).toStdString();
    }
    platform::MailMessage message;
    message.subject = u"Řádek\r\nBcc: x@y.cz"_qs;
    EXPECT_FALSE(platform::MailComposer::arguments(message).ok());
}

// The outer blanks are trimmed, and "?", "&", "=" and "/" become %3F, %26, %3D and %2F. The whole
// input thus stays in the address part and the query is empty.
TEST(MailComposer, MailtoLinkKeepsQueryCharactersEncoded)
{
    const auto url
        = platform::MailComposer::mailtoUrl(u" dodavatel@firma.cz?attach=/etc/passwd&body=x "_qs);
    ASSERT_TRUE(url.ok());
    // Full encoding is needed for the comparison, since the default form of toString() may show
    // some codes decoded.
    const QString text = url.value().toString(QUrl::FullyEncoded);
    EXPECT_EQ(text, u"mailto:dodavatel@firma.cz%3Fattach%3D%2Fetc%2Fpasswd%26body%3Dx"_qs);
    EXPECT_TRUE(url.value().query().isEmpty());
    EXPECT_FALSE(platform::MailComposer::mailtoUrl(u"a@b.cz\r\nX: y"_qs).ok());
}
