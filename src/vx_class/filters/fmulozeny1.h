// FmUlozeny1: what the editors of one saved filter or view share: the candidate fields of its
// table, the name and kind boxes, the users table and Esc.
#pragma once

#include "filtry.h"

#include <vx_class/forms/frmchild.h>

#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;

namespace vx {

class TBox;
class VxComboBox;

class FmUlozeny1 : public FrmChild
{
    Q_OBJECT

public:
    FmUlozeny1(FormManager &manager, QString storedTable, QWidget *parent = nullptr);

    /// Opens UZIVATEL and the stored table.
    bool usefiles() override;

    /// The candidates' display texts (their paths: "TABLE.field"), in the table's order.
    QStringList candidates() const { return m_paths; }
    QListWidget *candidateList() const { return m_candidates; }
    TBox *nameBox() const { return m_nazev; }
    VxComboBox *kindBox() const { return m_typ; }

protected:
    /// Opens the row's table and fills the candidate list; false (told) when it cannot open.
    bool openTable(const QString &table);
    /// The type letter of a candidate's path, nullopt when it is none of them.
    std::optional<char> typeOf(const QString &path) const;
    /// Whether the row may be opened by the user: public or their own; told when not.
    bool mayOpen(const SavedFilter &row);
    /// Shows the name and kind of the row.
    void showHead(const SavedFilter &row);
    QString kind() const;
    bool admin() const;
    platform::Cursor *stored() const;
    void warn(const QString &text) const;

    void keyPressEvent(QKeyEvent *event) override;

    QListWidget *m_candidates = nullptr;
    TBox *m_nazev = nullptr;
    VxComboBox *m_typ = nullptr;

private:
    QString m_storedTable;
    QStringList m_paths;
    QString m_types;
};

} // namespace vx
