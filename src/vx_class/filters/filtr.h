// filtr: the filter builder: a condition on a table's rows put together from rows, saved under
// a name in the table filtr, loaded, run and handed to the caller.
#pragma once

#include "filtrcondition.h"

#include <vx_class/forms/vxform.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace platform {
class Cursor;
struct TableDef;
} // namespace platform

namespace vx {

class TBox;

/// A column that conditions may test: its caption, its field (qualified by the table's
/// alias) and optionally an input mask of the value boxes.
struct FiltrSloupec
{
    QString popis;
    QString pole;
    QString maska;
};

class filtr : public VxForm
{
    Q_OBJECT

public:
    /// The saved conditions' table "filtr": ozn C(10), naz C(100), polozka M, hodnota M.
    static const platform::TableDef &table();

    /// Opens the builder for `cursor`'s table: opens (or, on Yes, creates with its built-in row)
    /// the table filtr in the cursor's session; nullptr when the user does not want it created
    /// or it does not open. `base` is the caller's own condition, `tag` its mark (10
    /// characters are stored), `caption` the window caption before "Verze 1.08".
    static std::unique_ptr<filtr> open(platform::Cursor &cursor,
                                       const std::optional<FiltrWhere> &base,
                                       const QString &tag,
                                       const QString &caption,
                                       std::vector<FiltrSloupec> columns,
                                       QWidget *parent = nullptr);
    ~filtr() override;

    /// After the form closed: the filter to apply (the base AND the condition run; the table's
    /// former filter when left through the close box), nullopt when nothing was run.
    const std::optional<FiltrWhere> &result() const { return m_result; }
    /// Applies result() as the cursor's filter; false (nothing changes) when there is none.
    bool apply();
    /// The name of the condition run.
    QString nazev_f;

    /// The name dialog of "Uložit jako": offers the proposed name for editing; false when the
    /// user cancels. Replaceable (tests); by default the dialog naz_filtru.
    std::function<bool(QString &name)> naz_filtru;

    // What the buttons do, callable by a host or a test as the user would.
    void vlozitZa(bool ask = true);
    void smazatRadek();
    void smazatVse();
    void upravitFiltr();
    bool ulozitFiltr();
    bool ulozitJako();
    void smazatFiltr();
    void spustitFiltr();
    void spustit();

    const std::vector<FiltrRow> &rows() const { return m_rows; }
    int cis_filtru() const { return m_cisFiltru; }
    bool editovano() const { return m_editovano; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    filtr(platform::Cursor &cursor, QWidget *parent);
    void fillSaved(std::int64_t select = 0);
    void showRows(int select);
    void loadRow(int index);
    void resetValues(FiltrRow &row, char type);
    char typeOf(const QString &pole) const;
    const FiltrSloupec *columnOf(const QString &pole) const;
    void columnChosen(int index);
    void operatorChosen(const QString &op);
    void valueLeft(int which);
    void joinChosen(const QString &join);
    void markEdited();
    bool saveInto(std::int64_t rowid);
    QString proposedName() const;
    bool finish(const std::optional<FiltrWhere> &where, const QString &name);
    int ask(const QString &text, int type = 36);
    void tell(const QString &text, int type, const QString &title);
    platform::Cursor *savedCursor() const;
    /// The saved conditions' cursor on the row chosen in the list; nullptr when none is.
    platform::Cursor *chosenRow() const;
    /// Asks `question` when the condition is edited and saves it on Yes; false when that failed.
    bool saveEditedFirst(const QString &question);
    /// The filter of `rows`, its unknown operators and refusal told; nullopt when refused.
    std::optional<FiltrWhere> conditionOf(const std::vector<FiltrRow> &rows);
    std::int64_t savedRowid() const;

    platform::Cursor &m_cursor;
    std::optional<FiltrWhere> m_base;
    QString m_tag;
    std::vector<FiltrSloupec> m_columns;
    std::vector<FiltrRow> m_rows;
    int m_current = -1;
    int m_cisFiltru = 0;
    QString m_naz;
    bool m_editovano = false;
    bool m_loading = false;
    std::optional<FiltrWhere> m_result;

    QListWidget *m_saved = nullptr;
    QTableWidget *m_rowList = nullptr;
    QComboBox *m_join = nullptr;
    QComboBox *m_column = nullptr;
    QComboBox *m_operator = nullptr;
    TBox *m_value1 = nullptr;
    TBox *m_value2 = nullptr;
    TBox *m_name = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace vx
