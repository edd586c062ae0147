// FmUlozene: the list of the saved filters or views of one table that the user may see.
#pragma once

#include "filtry.h"

#include <vx_class/forms/frmchild.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class Cursor;
}

namespace vx {

class VxComboBox;
class VxGrid;

/// A table box over the database's tables and a list of the table's saved rows (public ones
/// and the user's own) with the buttons to open, add, refresh, delete and copy them. The
/// storage's rules decide who deletes; new rows and copies are the user's private ones.
class FmUlozene : public FrmChild
{
    Q_OBJECT

public:
    /// The texts of one kind of saved row.
    struct Texts
    {
        QString storedTable; // FILTRY or POHLEDY
        QString listAlias;   // the list's cursor
        QString nameColumn;
        QString editor; // the registry's name of the editor
        QString newQuestion, newTitle, deleteQuestion, copyQuestion, warningTitle;
        QString openTip, newTip, refreshTip, deleteTip, copyTip;
    };

    /// The storage's work over the stored table's cursor.
    struct Store
    {
        std::function<std::vector<SavedFilter>(
            platform::Cursor &, const QString &table, qint64 user)>
            visible;
        std::function<platform::Result<std::int64_t>(
            platform::Cursor &, const QString &table, qint64 user)>
            create;
        std::function<platform::Result<std::int64_t>(platform::Cursor &, qint64 id, qint64 user)>
            copy;
        std::function<platform::Result<void>(platform::Cursor &, qint64 id, qint64 user)> remove;
    };

    FmUlozene(FormManager &manager, Texts texts, Store store, QWidget *parent = nullptr);

    /// Opens UZIVATEL and the stored table, fills the table box and builds the list.
    bool usefiles() override;

    /// Opens a screen of the registry: its name, the title part and the id.
    std::function<void(const QString &name, const QString &caption, qint64 id)> openScreen;

    /// The tables offered ("description (NAME)"), sorted by name; choosing one rebuilds.
    QStringList tables() const;
    bool setTable(const QString &name);
    QString tabulka() const;
    /// Rebuilds the list, standing on `id` when it is listed (else on the first row).
    void rebuild(qint64 id = 0);
    qint64 currentId() const;
    platform::Cursor *list() const;

    // The buttons.
    void otevrit();
    void novy();
    void aktualizovat();
    void odstranit();
    void kopie();

protected:
    platform::Cursor *stored() const;

    /// Every activation takes the current names and kinds.
    void refreshControls() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString description() const;
    bool ask(const QString &question, const QString &title);

    Texts m_texts;
    Store m_store;
    VxComboBox *m_tables = nullptr;
    VxGrid *m_grid = nullptr;
};

} // namespace vx
