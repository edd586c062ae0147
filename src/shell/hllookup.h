// HlLookup: the modal lookup of a block: a list grid over a cursor of offered rows, choose and
// cancel buttons, and the chosen row's id as its result.
#pragma once

#include "listgrid.h"

#include <vx_class/forms/frmmodal.h>

#include <QString>

#include <functional>
#include <optional>

#include <vector>

class QVBoxLayout;

namespace vx {
class Buttons;
class CmdButton;
} // namespace vx

namespace shell {

class HlLookup : public vx::FrmModal
{
    Q_OBJECT

public:
    ~HlLookup() override; // drops the cursor of the offered rows

    /// True when more than one row qualified and the lookup is to be shown.
    bool created() const { return m_rows > 1; }
    /// The chosen row's id; the only row's id when exactly one qualified; 0 otherwise.
    qint64 result() const { return m_result; }

    ListGrid *grid() const { return m_grid; }
    vx::CmdButton *chooseButton() const;
    vx::CmdButton *cancelButton() const { return m_cancel; }

    /// Chooses the grid's current row and closes.
    void vyber();

    /// A read-only column of a lookup: Enter or a double click chooses, a right click searches.
    static ListGrid::Column column(const QString &field,
                                   const QString &caption,
                                   int width,
                                   const QString &tag = {},
                                   char searchType = 'C');
    /// A TEMP cursor's tag `name` on `field`.
    static platform::TagDef tag(const QString &name, const QString &field);

    /// The first row `sql` gives for `values` in `session`; nullopt when none or it fails.
    static std::optional<QVariantList> firstRow(platform::DataSession &session,
                                                const QString &sql,
                                                const QVariantList &values);
    /// What a block shows for an id its table no longer holds.
    static QString unknownId(qint64 id);

    /// A typed search text as the lookups compare it: trimmed, in Czech capitals.
    static QString typed(const QString &value);

protected:
    /// A form `name` captioned `caption` whose choose button says `chooseTip`.
    HlLookup(platform::DataSession &session,
             const QString &name,
             const QString &caption,
             const QString &chooseTip,
             QWidget *parent);

    /// Inserts the offered rows into the cursor it is given.
    using Fill = std::function<void(platform::Cursor &)>;
    /// Makes the TEMP cursor `alias` of `fields` (the first is `id`) and `tags`, fills it,
    /// orders it by the tag `order` and shows it in the grid when more than one row
    /// qualified. The result is set for one row or none.
    void offer(const QString &alias,
               const std::vector<platform::FieldDef> &fields,
               const std::vector<platform::TagDef> &tags,
               const Fill &fill,
               const QString &order,
               std::vector<ListGrid::Column> columns);
    QVBoxLayout *body() const { return m_body; }
    void showEvent(QShowEvent *event) override; // the grid takes the focus

private:
    QVBoxLayout *m_body;
    ListGrid *m_grid;
    vx::Buttons *m_buttons;
    vx::CmdButton *m_cancel;
    platform::Cursor *m_cursor = nullptr;
    QString m_alias;
    int m_rows = 0; // 0, 1 or 2 for more
    qint64 m_result = 0;
};

} // namespace shell
