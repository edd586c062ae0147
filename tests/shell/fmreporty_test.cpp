/*
 * Drives the report variants screen against real tables and layout files in temporary folders,
 * then checks what reached the disk. The fixture fills the catalogue and the stored variants, and
 * the screen joins the two into one working list that the tests mark, extend and edit. The stored
 * table changes when the screen saves, so the tests read it back through a second session and
 * compare whole rows. One test follows a variant from copying a standard layout, through editing,
 * to a printed PDF. The name-cleaning rule is tested apart from the fixture, as it needs no
 * tables.
 */
#include "support/formfixture.h"

#include <platform/reportpagerange.h>
#include <vx_class/core/frameworktables.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/printing/layouteditor.h>
#include <vx_class/printing/printservice.h>
#include <vx_class/variants/fmreporty.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::OpenMode;
using platform::Record;

namespace {

// Written out as the standard layout of RCENY. The heading CENÍK ZBOŽÍ must stay in step with the
// designer callback below, which replaces exactly that text; with another heading the replacement
// would change nothing.
const char StandardLayout[] = "layout name=RCENY title=\"Ceník\"\n"
                              "page size=A4 orientation=portrait margins=\"10 10 10 10\"\n"
                              "band title height=10\n"
                              "  text x=0 y=0 w=100 h=8 value=\"CENÍK ZBOŽÍ\" size=12\n"
                              "end\n";

// A stored variant cut down to the columns the tests compare. The defaulted equality takes in
// every field, and the tests fill it by position, so the field order matters.
struct Stored
{
    QString report;
    int poradi;
    QString ureport;
    QString upopis;
    bool uhlavni;
    friend bool operator==(const Stored &, const Stored &) = default;
    // GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, for
    // example, "RPRIJ/2 PRIJB Varianta B main" instead of raw bytes.
    friend void PrintTo(const Stored &s, std::ostream *os)
    {
        *os << s.report.toStdString() << "/" << s.poradi << " " << s.ureport.toStdString() << " "
            << s.upopis.toStdString() << (s.uhlavni ? " main" : "");
    }
};

} // namespace

// A catalogue of three reports, variants stored for RPRIJ and one for a report the catalogue
// lacks, with the service object over the folders.
class FmReporty : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FormFixture::SetUp());
        ASSERT_TRUE(m_work.isValid());
        // The folders are in the globals before the service object is built, so they are in place
        // for whatever it reads from then on.
        vx::globals().workFolder = m_work.path();
        vx::globals().setDataFolder(m_folder);
        m_vx = std::make_unique<vx::VxProc>();
        ASSERT_TRUE(m_admin->createTable(vx::FrameworkTables::reporty()));
        ASSERT_TRUE(m_admin->createTable(vx::FrameworkTables::ureporty()));
        auto catalogue = m_admin->use(u"REPORTY"_s, u"REPORTY"_s, OpenMode::Shared);
        ASSERT_TRUE(catalogue);
        for (const auto &[kod, report, popis] : {std::tuple{1, u"RCENY"_s, u"Ceník"_s},
                                                 std::tuple{2, u"RPRIJ"_s, u"Příjemky"_s},
                                                 std::tuple{3, u"RVYDEJ"_s, u"Výdejky"_s}}) {
            Record row = (*catalogue)->blank();
            row.setInteger(u"kod"_s, kod);
            row.setText(u"report"_s, report);
            row.setText(u"popis"_s, popis);
            ASSERT_TRUE((*catalogue)->insert(row));
        }
        // RPRIJ starts at position 1, without a row at 0, so the screen has to supply RPRIJ/0
        // itself. CIZI has no catalogue entry and must stay out of the list, yet survive a save.
        for (const Stored &s : {Stored{u"RPRIJ"_s, 1, u"PRIJA"_s, u"Varianta A"_s, false},
                                Stored{u"RPRIJ"_s, 2, u"PRIJB"_s, u"Varianta B"_s, true},
                                Stored{u"CIZI"_s, 0, u"CIZI1"_s, u"Cizí"_s, false}})
            ASSERT_NO_FATAL_FAILURE(store(s));
        // The admin session lets go of its tables here, before a screen opens them in a session of
        // its own.
        m_admin->closeAll();
        QFile layout(QDir(m_folder).filePath(u"RCENY.layout"_s));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        // The text reaches the file at the latest when the QFile goes out of scope at the end of
        // this method, so a screen opened later finds it complete.
        layout.write(StandardLayout);
    }

    // The base fixture is taken down while the service object still exists. The globals are
    // process-wide, so they go back to their defaults last and the next test does not inherit
    // these folders.
    void TearDown() override
    {
        m_screen = nullptr;
        FormFixture::TearDown();
        m_vx.reset();
        vx::globals() = vx::Globals{};
    }

    // A failed ASSERT leaves this method but not its caller, which is why SetUp wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void store(const Stored &s)
    {
        auto stored = m_admin->use(u"UREPORTY"_s, u"UREPORTY"_s, OpenMode::Shared);
        ASSERT_TRUE(stored);
        Record row = (*stored)->blank();
        row.setText(u"report"_s, s.report);
        row.setInteger(u"poradi"_s, s.poradi);
        row.setText(u"ureport"_s, s.ureport);
        row.setText(u"upopis"_s, s.upopis);
        row.setLogical(u"uhlavni"_s, s.uhlavni);
        ASSERT_TRUE((*stored)->insert(row));
    }

    // Reads through another session, so rows still pending in the screen do not show up here. It
    // uses EXPECT because GoogleTest's ASSERT macros need a function returning void.
    std::vector<Stored> stored()
    {
        std::vector<Stored> out;
        auto other = otherSession();
        auto opened = other->use(u"u"_s, u"UREPORTY"_s, OpenMode::ReadOnly);
        EXPECT_TRUE(opened);
        // The fixed order lets tests compare whole vectors and index into them: CIZI/0 comes
        // first, then the RCENY rows.
        EXPECT_TRUE((*opened)->setOrderColumns({u"report"_s, u"poradi"_s}));
        for (bool more = (*opened)->first(); more; more = (*opened)->next()) {
            const Record &r = (*opened)->row();
            out.push_back({r.text(u"report"_s),
                           int(r.integer(u"poradi"_s)),
                           r.text(u"ureport"_s),
                           r.text(u"upopis"_s),
                           r.logical(u"uhlavni"_s)});
        }
        return out;
    }

    // Opens the screen as a host does.
    void openScreen()
    {
        m_screen = new vx::fmreporty(*m_manager);
        ASSERT_TRUE(m_screen->load());
    }

    // The list as "report/position[*]" (marked with *).
    QStringList listed()
    {
        // Walks the screen's own cursor and leaves it past the last row, so a test must call goTo
        // before it acts on a row. A marked row reads "RPRIJ/1*".
        QStringList out;
        platform::Cursor *list = m_screen->urep();
        for (bool more = list->first(); more; more = list->next())
            out << list->row().text(u"report"_s) + u'/'
                       + QString::number(list->row().integer(u"poradi"_s))
                       + (list->row().text(u"smazat"_s).isEmpty() ? QString() : u"*"_s);
        return out;
    }

    // Makes the given row current, as the screen's actions work on the current row. The assertion
    // tells apart neither a failed search nor a missing row; both stop the test.
    void goTo(const QString &report, int poradi)
    {
        auto found
            = m_screen->urep()->locate(u"\"report\" = ? AND \"poradi\" = ?"_s, {report, poradi});
        ASSERT_TRUE(found && found.value()) << report.toStdString() << "/" << poradi;
    }

    // Holds the user layouts and the exported PDF, apart from the data folder with the standard
    // layout. Declared before the service object, it is removed after that object is gone.
    QTemporaryDir m_work;
    std::unique_ptr<vx::VxProc> m_vx;
    vx::fmreporty *m_screen = nullptr;
};

// Marks RPRIJ/1 and adds RVYDEJ/1 before saving, so one save covers a deletion, a renumbering and
// a new row.
TEST_F(FmReporty, SavesTheUnmarkedRowsPositionByPositionAndLeavesOtherReportsAlone)
{
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(listed(),
              (QStringList{u"RCENY/0"_s, u"RPRIJ/0"_s, u"RPRIJ/1"_s, u"RPRIJ/2"_s, u"RVYDEJ/0"_s}));
    ASSERT_NO_FATAL_FAILURE(goTo(u"RPRIJ"_s, 1));
    m_screen->smazat();
    ASSERT_NO_FATAL_FAILURE(goTo(u"RVYDEJ"_s, 0));
    m_screen->dalsi(); // an empty variant at position 1
    ASSERT_TRUE(m_screen->ulozit());
    // With RPRIJ/1 gone, the old RPRIJ/2 moves up to position 1 and keeps its name and main flag.
    // The rows at position 0 that the screen supplied are now stored with empty names, and CIZI is
    // untouched.
    EXPECT_EQ(stored(),
              (std::vector<Stored>{{u"CIZI"_s, 0, u"CIZI1"_s, u"Cizí"_s, false},
                                   {u"RCENY"_s, 0, {}, {}, false},
                                   {u"RPRIJ"_s, 0, {}, {}, false},
                                   {u"RPRIJ"_s, 1, u"PRIJB"_s, u"Varianta B"_s, true},
                                   {u"RVYDEJ"_s, 0, {}, {}, false},
                                   {u"RVYDEJ"_s, 1, {}, {}, false}}));
}

// A mark and a changed description are both pending when Escape closes the screen; neither may
// reach the table.
TEST_F(FmReporty, ClosingWithoutSavingWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openScreen());
    const std::vector<Stored> before = stored();
    ASSERT_NO_FATAL_FAILURE(goTo(u"RPRIJ"_s, 2));
    m_screen->smazat();
    m_screen->setUpopis(u"Jinak"_s);
    QTest::keyClick(m_screen, Qt::Key_Escape);
    EXPECT_EQ(stored(), before);
}

TEST_F(FmReporty, AVariantMadeFromTheStandardLayoutIsChangedAndPrintedAsTheMainOne)
{
    ASSERT_NO_FATAL_FAILURE(openScreen());
    ASSERT_NO_FATAL_FAILURE(goTo(u"RCENY"_s, 0));
    m_screen->kopie();
    m_screen->setUreport(u"žluť.kůň"_s);
    m_screen->setUpopis(u"Můj ceník"_s);
    m_screen->kopie();
    const QString userLayout = QDir(m_work.path()).filePath(u"ZLUTKUN.layout"_s);
    // The first kopie has no name to work with. The typed name then loses its accents and dot, and
    // the second kopie creates ZLUTKUN.layout in the work folder. The third finds that file and
    // refuses to overwrite it.
    EXPECT_EQ(m_messages.boxTexts(),
              (QStringList{u"Zadejte název uživatelské sestavy."_s,
                           u"Nepovolené znaky byly odstraněny !"_s,
                           u"Byla vytvořena sestava "_s + userLayout}));
    m_screen->kopie();
    EXPECT_EQ(m_messages.boxTexts().last(), u"Soubor již existuje."_s);

    // Takes the place of the interactive designer: it edits the layout file through LayoutEditor
    // and saves it, so oprava can run without a window waiting for a user.
    m_screen->openDesigner = [](const QString &path, const QString &name) {
        const platform::ReportData data;
        vx::LayoutEditor editor(path, name, data);
        editor.setText(editor.text().replace(u"CENÍK ZBOŽÍ"_s, u"MŮJ CENÍK"_s));
        EXPECT_TRUE(editor.save());
    };
    m_screen->oprava();
    m_screen->hlavni();
    ASSERT_TRUE(m_screen->ulozit());
    // Index 1 is RCENY/0, since CIZI/0 sorts before it. The variant was made on the existing row
    // at position 0, so no further row appears for it.
    EXPECT_EQ(stored()[1], (Stored{u"RCENY"_s, 0, u"ZLUTKUN"_s, u"Můj ceník"_s, true}));

    vx::PrintService print(*m_vx);
    // The print service must now choose the user's variant over the standard layout, because
    // hlavni marked it as the main one.
    EXPECT_EQ(print.mainLayout(u"RCENY"_s), u"ZLUTKUN"_s);
    const auto doc = print.render(print.mainLayout(u"RCENY"_s), {});
    ASSERT_TRUE(doc) << doc.error().text.toStdString();
    const QString pdf = QDir(m_work.path()).filePath(u"cenik.pdf"_s);
    // A return value of 0 means the export succeeded; the file's existence is checked separately.
    EXPECT_EQ(vx::PrintService::exportFile(doc.value(), pdf, u"PDF"_s, {}), 0);
    EXPECT_TRUE(QFile::exists(pdf));
    QFile text(userLayout);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(u"MŮJ CENÍK"_s));
}

struct NameCase
{
    const char *typed;
    const char *kept;
};

class FmReportyNames : public ::testing::TestWithParam<NameCase>
{};

TEST_P(FmReportyNames, KeepOnlyPlainCapitals)
{
    EXPECT_EQ(vx::fmreporty::cleanName(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().kept));
}

// Accents fall away in "žluť.kůň", but the Í of "víno" stays. Spaces and punctuation are dropped
// while digits are kept, so "a b*c(1);<2>" gives ABC12. The last case is cut to ten characters.
INSTANTIATE_TEST_SUITE_P(Cases,
                         FmReportyNames,
                         ::testing::Values(NameCase{"žluť.kůň", "ZLUTKUN"},
                                           NameCase{"víno", "VÍNO"},
                                           NameCase{"a b*c(1);<2>", "ABC12"},
                                           NameCase{"dlouhynazevsestavy", "DLOUHYNAZE"}));
