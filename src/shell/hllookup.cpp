// HlLookup: the modal lookup of a block: a list grid over a cursor of offered rows, choose and
// cancel buttons, and the chosen row's id as its result.
#include "hllookup.h"

#include <platform/cursor.h>
#include <platform/query.h>
#include <vx_class/buttons/buttons.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/core/vxproc.h>

#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

// Builds an empty form. The derived constructor is expected to call offer(), which needs the grid
// made here. Without a VxProc instance the form gets no application form.
HlLookup::HlLookup(platform::DataSession &session,
                   const QString &name,
                   const QString &caption,
                   const QString &chooseTip,
                   QWidget *parent)
    : vx::FrmModal(session,
                   vx::VxProc::instance() ? vx::VxProc::instance()->frm_app : nullptr,
                   parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(100, 100);
    m_body = new QVBoxLayout(this);
    m_grid = new ListGrid(this);
    m_grid->setObjectName(u"Vx_grid1"_s);
    m_body->addWidget(m_grid, 1);
    m_buttons = new vx::Buttons(u"Buttons1"_s, this);
    chooseButton()->setIcon(vx::CmdButton::picture(u"document-save"_s, QStyle::SP_DialogSaveButton));
    chooseButton()->setToolTip(chooseTip);
    m_cancel = new vx::CmdButton(u"Cmdbutton2"_s,
                                 u"dialog-cancel"_s,
                                 QStyle::SP_DialogCancelButton,
                                 u"Konec bez výběru"_s,
                                 m_buttons);
    m_buttons->addButton(m_cancel);
    vx::CmdButton::pressOnEscape(m_cancel);
    m_body->addWidget(m_buttons);
    connect(chooseButton(), &QPushButton::clicked, this, &HlLookup::vyber);
    // The result is cleared before closing, so a cancelled lookup reports 0.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_result = 0;
        reject();
    });
    connect(m_grid, &ListGrid::chosen, this, &HlLookup::vyber);
}

// The session holds the cursor under its alias, so it is closed by that name. When offer() never
// made one, there is nothing to close.
HlLookup::~HlLookup()
{
    if (m_cursor)
        session().close(m_alias);
}

vx::CmdButton *HlLookup::chooseButton() const
{
    return m_buttons->saveButton();
}

// Every lookup column has the same search cell and is read-only. `tag` should name a tag given to
// offer(), or be empty for a column without an order, as the amounts in HlCenik are.
ListGrid::Column HlLookup::column(const QString &field,
                                  const QString &caption,
                                  int width,
                                  const QString &tag,
                                  char searchType)
{
    ListGrid::Column column;
    column.field = field;
    column.caption = caption;
    column.width = width;
    column.tag = tag;
    column.readOnly = true;
    column.cell = vx::GridColumn::Cell::SearchBoxV;
    column.fieldtype = searchType;
    return column;
}

platform::TagDef HlLookup::tag(const QString &name, const QString &field)
{
    platform::TagDef tag;
    tag.name = name;
    tag.columns = {field};
    return tag;
}

std::optional<QVariantList> HlLookup::firstRow(platform::DataSession &session,
                                               const QString &sql,
                                               const QVariantList &values)
{
    platform::Query query = session.query(sql);
    if (!query.exec(values).ok())
        return std::nullopt;
    auto row = query.next();
    if (!row.ok() || !row.value())
        return std::nullopt;
    // The values are copied out because the query ends with this function.
    QVariantList columns;
    for (int column = 0; column < query.columnCount(); ++column)
        columns << query.value(column);
    return columns;
}

QString HlLookup::unknownId(qint64 id)
{
    return u"ID: "_s + QString::number(id) + u" ???"_s;
}

// Both the typed text and the stored text must go through here to be comparable: " škoda " becomes
// "ŠKODA".
QString HlLookup::typed(const QString &value)
{
    return QLocale(QLocale::Czech).toUpper(value.trimmed());
}

// Runs inside the derived constructor, so the outcome is known before the window is shown. No row
// gives the result 0, a single row gives its id at once, and with more the user has to choose: the
// caller checks created() and shows the window only then.
void HlLookup::offer(const QString &alias,
                     const std::vector<platform::FieldDef> &fields,
                     const std::vector<platform::TagDef> &tags,
                     const Fill &fill,
                     const QString &order,
                     std::vector<ListGrid::Column> columns)
{
    // Remembered so that the caller's alias can be selected again once the cursor is filled.
    const QString previous = session().currentAlias();
    auto made = session().createTemp(alias, fields, tags);
    if (!made.ok())
        return; // nothing offered: the result stays 0
    m_cursor = made.value();
    m_alias = alias;
    fill(*m_cursor);
    // Only whether none, one or more qualified matters here.
    if (m_cursor->first()) {
        // The first id is taken for the moment. With one row, say id 7, next() fails and 7 stays
        // the result; with five rows m_rows becomes 2 and the result goes back to 0 until vyber()
        // sets it.
        m_result = m_cursor->row().integer(u"id"_s);
        m_rows = m_cursor->next() ? 2 : 1;
        if (m_rows > 1)
            m_result = 0;
    }
    session().select(previous);
    if (!created())
        return;
    (void)m_cursor->setOrder(order, platform::Collation::Czech);
    // The check for a second row moved the cursor and the order has changed since, so it is put on
    // the first row of the new order before the grid takes it.
    m_cursor->first();
    m_grid->setSource(session(), *m_cursor, std::move(columns));
}

void HlLookup::showEvent(QShowEvent *event)
{
    vx::FrmModal::showEvent(event);
    m_grid->setFocus(Qt::OtherFocusReason);
}

// Reached from the choose button and from the grid's own choice. Without a current row it does
// nothing and the window stays open.
void HlLookup::vyber()
{
    platform::Cursor *cursor = m_grid->source();
    if (!cursor || cursor->eof())
        return;
    m_result = cursor->row().integer(u"id"_s);
    accept();
}

} // namespace shell
