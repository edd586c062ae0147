// Link labels and the mail object: mailto through the desktop, SMTP outcomes told, headers
// that cannot be extended.
#include "support/printfixture.h"

#include <platform/smtpclient.h>
#include <vx_class/controls/vxhyperlink.h>
#include <vx_class/core/mail.h>
#include <vx_class/printing/fm_mail.h>

#include <QTest>

struct LinkCase
{
    const char *name;
    const char16_t *caption;
    const char16_t *opened; // nullptr: nothing is opened
};

class MailLink : public PrintFixture, public ::testing::WithParamInterface<LinkCase>
{};

TEST_P(MailLink, ClickOpensMailOrBrowser)
{
    vx::VxHyperlink link(u"lblOdkaz"_qs, QString::fromUtf16(GetParam().caption));
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton);
    if (GetParam().opened)
        EXPECT_EQ(mailArguments(), QStringList{QString::fromUtf16(GetParam().opened)});
    else
        EXPECT_TRUE(mailArguments(false).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    MailLink,
    ::testing::Values(
        LinkCase{"address_opens_mailto", u" obchod@dodavatel.cz ", u"mailto:obchod@dodavatel.cz"},
        LinkCase{"query_stays_part_of_address",
                 u"a@b.cz?attach=/etc/passwd",
                 u"mailto:a@b.cz%3Fattach%3D%2Fetc%2Fpasswd"},
        LinkCase{"web_address_opens_browser", u"www.dodavatel.cz", u"http://www.dodavatel.cz"},
        LinkCase{"local_file_opens_nothing", u"file:///etc/passwd", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintFixture, MailWithSubjectGoesBySmtpAndTellsAFailedConnection)
{
    vx::Mail mail;
    mail.xx_predmet = u"Objednávka"_qs;
    mail.xx_adresat = u"sklad@firma.cz"_qs;
    mail.xx_mail_odesilatele = u"tavro@firma.cz"_qs;
    mail.xx_smtp = u" 127.0.0.1:1 "_qs; // nothing listens there: refused at once
    // The failure has to come back as false as well as in a message, and the message names the
    // server without the blanks around it.
    EXPECT_FALSE(mail.odesli_mail(u"jina@adresa.cz"_qs));
    EXPECT_EQ(m_messages.last().text, u"Nezdařilo se spojení s SMTP serverem 127.0.0.1:1 !"_qs);
    EXPECT_EQ(m_messages.last().type, 48);
    EXPECT_TRUE(mailArguments(false).isEmpty()); // the mailto way was not taken
}

TEST(SmtpClient, HeaderValuesCannotAddHeaders)
{
    platform::SmtpMessage message;
    message.from = u"a@b.cz"_qs;
    message.to = u"c@d.cz\r\nBcc: e@f.cz"_qs;
    message.subject = u"Přehled\r\nBcc: e@f.cz"_qs;
    const QByteArray headers = platform::SmtpClient::headers(message);
    // The line ends inside to and subject would raise this count from 3 to 5 if they were passed
    // on. The text Bcc: may survive within a value, but not at the start of a line.
    EXPECT_EQ(headers.count("\r\n"), 3);
    EXPECT_FALSE(headers.contains("\r\nBcc"));
    // The ř in the subject calls for the encoded form, since classic mail headers hold only ASCII.
    EXPECT_TRUE(headers.contains("Subject: =?UTF-8?B?"));
}

TEST_F(PrintFixture, ErrorReportMailCarriesProgramVersionAndLines)
{
    ASSERT_TRUE(vx::FM_MAIL::sendErrorReport(workFolder(),
                                             u"programator@firma.cz"_qs,
                                             std::nullopt,
                                             u"9.0"_qs,
                                             {u"1526"_qs, u"Chyba"_qs, u"FMDOKLAD"_qs}));
    EXPECT_EQ(
        mailArguments(),
        (QStringList{u"--utf8"_qs,
                     u"--subject"_qs,
                     u"Ohlášení chyby v programu "_qs,
                     u"--body"_qs,
                     u"Program: ???\r\nVerze programu: 9.0\r\n1526\r\nChyba\r\nFMDOKLAD\r\n"_qs,
                     u"programator@firma.cz"_qs}));
}
