/*
 * Shows the program's news, newest first, from a sorted temporary copy of the source table. open()
 * reads every source row into memory, sorts the rows, writes them to the copy and only then builds
 * the form over it. Moving in the list fires rowChanged, which makes showDetail() read the long
 * text from the cursor's current row. The form keeps references to the session and to the copy's
 * cursor, so both must outlive its use of them; the destructor closes both tables.
 */
#include "fmzmeny.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/record.h>
#include <platform/tabledef.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/grid/vxgrid.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

namespace {
const QString Source = u"NOVINKY"_s;
const QString Copy = u"POM_ZMENY"_s;
} // namespace

const platform::TableDef &fmzmeny::novinky()
{
    // Static, because the schema registry is handed its address in open() and the definition must
    // not go away after the call.
    static const platform::TableDef def{
        u"NOVINKY"_s,
        {{u"DATUM"_s, 'D', 8, 0}, {u"POPIS"_s, 'C', 100, 0}, {u"DETAIL"_s, 'M', 4, 0}},
        {},
        false,
        true,
        u"Novinky a změny v programu"_s};
    return def;
}

std::unique_ptr<fmzmeny> fmzmeny::open(QWidget *parent)
{
    platform::SchemaRegistry::add(&novinky());
    VxProc &service = vx();
    if (!service.use(Source, Source))
        return nullptr;
    platform::DataSession *session = service.sessions().current();
    platform::Cursor *source = session->cursor(Source);
    std::vector<platform::Record> rows;
    for (bool more = source->first(); more; more = source->next())
        rows.push_back(source->row());
    // Newest date first; the sort is stable, so entries of one day keep the order they have in the
    // source table.
    std::stable_sort(
        rows.begin(), rows.end(), [](const platform::Record &a, const platform::Record &b) {
            return a.date(u"DATUM"_s) > b.date(u"DATUM"_s);
        });
    session->close(Copy); // one left open is closed first
    auto copy = session->createTemp(Copy, novinky().fields);
    if (!copy)
        return nullptr;
    // Values are carried over raw, field by field by name, so other columns of the source row do
    // not matter.
    for (const platform::Record &row : rows) {
        platform::Record entry = copy.value()->blank();
        for (const char16_t *field : {u"DATUM", u"POPIS", u"DETAIL"})
            entry.setRaw(QString::fromUtf16(field), row.raw(QString::fromUtf16(field)));
        if (!copy.value()->insert(entry))
            return nullptr;
    }
    // Puts the cursor back on the newest entry after the inserts, so the form opens on it.
    copy.value()->first();
    // The constructor is private, which is why std::make_unique cannot be used here.
    return std::unique_ptr<fmzmeny>(new fmzmeny(*session, *copy.value(), parent));
}

fmzmeny::fmzmeny(platform::DataSession &session, platform::Cursor &entries, QWidget *parent)
    : VxForm(u"fmzmeny"_s, parent, u"Novinky a změny v programu"_s)
    , m_session(session)
    , m_entries(entries)
{
    auto *layout = new QHBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"splitter"_s);
    m_splitter->setHandleWidth(3);
    m_splitter->setOpaqueResize(false); // the line moves; the panes follow on release
    layout->addWidget(m_splitter);
    m_list = new VxGrid(u"grdZmeny"_s, m_splitter);
    GridColumn date;
    date.header = u"DATUM"_s;
    date.field = u"DATUM"_s;
    date.width = 60;
    GridColumn text;
    text.header = u"POPIS"_s;
    text.field = u"POPIS"_s;
    m_list->setSource(&m_entries, {date, text});
    m_list->setColumnWidth(0, 60);
    m_detail = new QPlainTextEdit(m_splitter);
    m_detail->setObjectName(u"DETAIL"_s);
    m_detail->setReadOnly(true);
    connect(m_list, &VxGrid::rowChanged, this, [this] { showDetail(); });
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Slightly smaller than the usable screen: an area of 1920 x 1040 gives a form of 1910 x
        // 1000.
        setFixedSize(area.width() - 10, area.height() - 40);
    }
    m_list->followCursor();
    // Fills the text for the starting row directly, without waiting for a rowChanged signal.
    showDetail();
}

fmzmeny::~fmzmeny()
{
    // The grid must let go of the cursor before the copy is closed, as the child widgets are
    // destroyed only after this body has run.
    m_list->setSource(nullptr, {});
    m_session.close(Copy);
    m_session.close(Source);
}

QString fmzmeny::detail() const
{
    return m_detail->toPlainText();
}

void fmzmeny::showDetail()
{
    // With no current row, as in an empty table, the pane is cleared.
    m_detail->setPlainText(m_entries.eof() ? QString() : m_entries.row().text(u"DETAIL"_s));
}

} // namespace vx
