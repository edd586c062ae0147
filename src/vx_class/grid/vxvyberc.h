// The code-and-name picker: a code box, the name that belongs to the code, and a list of the
// lookup table that opens when the code is not known.
#pragma once

#include <QWidget>

namespace platform {
class Cursor;
}

namespace vx {

class TBox;
class VxGrid;

class VxVyberc : public QWidget
{
    Q_OBJECT

public:
    explicit VxVyberc(const QString &name, QWidget *parent = nullptr);

    /// The lookup table (ordered by its code) and its code and name fields.
    void setLookup(platform::Cursor *alias, const QString &cfield, const QString &nfield);
    bool cpovolnuly = false; // an empty code is allowed and means no choice
    int expup = 0;           // pixels the picker grows up while its list is open
    int expdn = 100;         // and down

    TBox *cis() const { return m_code; }
    TBox *naz() const { return m_name; }
    VxGrid *tbl() const { return m_list; }
    bool isOpen() const { return m_open; }

    /// Opens (true) or closes the list; closing shows the name of the code.
    void rejstrik(bool open = false);
    /// Shows the name of the code (empty when the lookup lacks it).
    void nazev();
    /// What leaving the code box does: an empty code closes the list (looked up unless
    /// cpovolnuly), a code the lookup lacks opens the list on the nearest following code.
    void leaveCode();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick();

    TBox *m_code;
    TBox *m_name;
    VxGrid *m_list;
    platform::Cursor *m_alias = nullptr;
    QString m_cfield;
    QString m_nfield;
    bool m_open = false;
    bool m_closing = false;
    std::int64_t m_remembered = 0;
    QRect m_closedGeometry;
};

} // namespace vx
