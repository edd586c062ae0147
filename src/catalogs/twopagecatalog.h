// TwoPageCatalog: the shape of the small catalog screens: page 1 lists the rows of one table,
// page 2 edits a copy of the current row that only the save button writes back; new, delete,
// print, previous and next, and the read-only rule of the screen's right.
#pragma once

#include <platform/record.h>
#include <platform/reportdata.h>
#include <shell/listgrid.h>
#include <vx_class/forms/frmchild.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {
class Aktualizace;
class VxPgfm;
} // namespace shell

namespace catalogs {

class TwoPageCatalog : public vx::FrmChild
{
    Q_OBJECT

public:
    enum class BoxKind {
        Text,    // at most the field's width
        Upper,   // the same, turned to upper case
        Number,  // a whole number of the mask
        Account, // an account number of the mask's digits, shown with leading zeros
        Money,   // a currency value of the mask (four decimals stored)
        Check,   // a check box, outside the tab order
        Choice,  // a drop-down list of `choices`, written into the row when chosen
        Path     // read-only; a double click chooses a program file
    };
    struct Box
    {
        Box(QString label,
            QString field,
            BoxKind kind = BoxKind::Text,
            QString mask = {},
            QStringList choices = {})
            : label(std::move(label))
            , field(std::move(field))
            , kind(kind)
            , mask(std::move(mask))
            , choices(std::move(choices))
        {}
        QString label;
        QString field;
        BoxKind kind = BoxKind::Text;
        QString mask; // Number and Money
        QStringList choices;
    };
    /// What one catalog adds to the shape.
    struct Member
    {
        QString name;  // registry name and object name
        QString table; // the edited table, opened under its own name
        QStringList otherTables;
        int right = 0;
        QString layout; // empty: the print button stays disabled
        QString page1Caption;
        QString page2Caption;
        std::vector<shell::ListGrid::Column> columns;
        std::vector<Box> boxes; // in the order they are filled and saved
        int focusBox = 0;       // the box that gets the focus when page 2 is shown
        bool stamps = true;     // the table has record stamps
        bool idBox = true;      // page 2 shows the row's id
        bool listKeys = true;   // Enter and double click show page 2, Del deletes
        bool newStaysOnList = false;
        QStringList inPlace;   // list columns (fields) changed in place, without stamps
        QStringList upperCase; // of those, the ones turned to upper case
        QString orderTag;      // set when the screen opens
        std::function<void(platform::DataSession &, platform::Record &)> placeholder;
        /// The refusal of a delete (empty: allowed).
        std::function<QString(platform::DataSession &, const platform::Record &)> guard;
        std::function<QString(const platform::Record &)> question;
    };

    TwoPageCatalog(vx::FormManager &manager, Member member);
    ~TwoPageCatalog() override;

    bool usefiles() override;
    bool init(const vx::FormArgs &args) override;
    /// Shows page 2 with the current row.
    void vyber() override;

    void showList();
    void showDetail();
    /// Writes the boxes into the current row, then page 1.
    void save();
    void previous();
    void next();
    void newRecord();
    void deleteRecord();
    void print();

    bool isReadOnly() const { return m_readOnly; }
    platform::Cursor *table() const;
    const Member &member() const { return m_member; }
    int currentPage() const;

    shell::ListGrid *grid() const { return m_grid; }
    QWidget *box(const QString &field) const;
    QPushButton *newButton() const { return m_new; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    /// Page 2's layout, where a member adds its notes.
    QWidget *detailPage() const;
    /// A list column: the header sorts by `tag` when one is given; `fieldtype` is what the
    /// right-click search compares (C text, N number).
    static shell::ListGrid::Column column(const QString &field,
                                          const QString &caption,
                                          int width,
                                          const QString &tag = {},
                                          const QString &mask = {},
                                          char fieldtype = 'C');
    /// The first column of the first row of `sql` as a number; 0 without a row.
    static std::int64_t
    scalar(platform::DataSession &session, const QString &sql, const QVariantList &values = {});

    /// The print service; tests replace it.
    std::function<void(const QString &, const platform::ReportData &)> printer;
    /// The program file chooser of a path box: the chosen path, empty when cancelled.
    std::function<QString(QWidget *)> choosePath;

protected:
    /// The member's steps after its tables are open (an order, a first row); false stops.
    virtual bool prepareTables() { return true; }
    /// The member's check before the save writes anything.
    virtual bool checkSave() { return true; }
    /// The value of a box after the user leaves it (FMMENY keeps ratios positive).
    virtual void boxLeft(const QString &field) { (void)field; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// The list's columns, which a member may still adjust before init binds them.
    std::vector<shell::ListGrid::Column> &listColumns() { return m_member.columns; }
    static void stop(const QString &text);

private:
    void buildDetail();
    void loadBoxes();
    bool readBoxes(platform::Record &row);
    void applyReadOnly();
    void step(bool forward);
    bool writeCell(int column, const platform::Record &shown, const QString &text);

    Member m_member;
    bool m_readOnly = false;
    shell::VxPgfm *m_pages;
    shell::ListGrid *m_grid;
    QLabel *m_hint;
    shell::Aktualizace *m_stamps = nullptr;
    QWidget *m_idBox = nullptr;
    std::map<QString, QWidget *> m_boxes;
    QPushButton *m_new;
    QPushButton *m_delete;
    QPushButton *m_print;
    QPushButton *m_save;
    QPushButton *m_previous;
    QPushButton *m_next;
    bool m_loading = false;
};

} // namespace catalogs
