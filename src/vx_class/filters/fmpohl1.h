// fmpohl1: the editor of one saved view: its shown fields and its sort fields.
#pragma once

#include "fmulozeny1.h"

namespace vx {

/// The chosen fields in display order and the sort fields in sort order, each at most 50,
/// picked from the candidate fields of the view's table. Only the save button writes POHLEDY
/// (and closes the screen); Esc and the close box write nothing.
class fmpohl1 : public FmUlozeny1
{
    Q_OBJECT

public:
    static constexpr int MaxEntries = 50;

    explicit fmpohl1(FormManager &manager, QWidget *parent = nullptr);

    /// Opens the view `args.id`; false (the screen is not created) without one.
    bool init(const FormArgs &args) override;

    QStringList vybrane() const { return m_vyber; }
    QStringList trideni() const { return m_tridit; }
    QListWidget *chosenList() const { return m_chosen; }
    QListWidget *sortList() const { return m_sort; }

    // What the user does.
    void pridejVyber();    // the selected candidate into the chosen list
    void odstranVyber();   // the selected chosen field out, unless it sorts
    void pridejTrideni();  // the selected chosen field into the sort list
    void odstranTrideni(); // the selected sort field out
    /// Moves the selected entry of `list` (the chosen or the sort list) one place.
    void posun(QListWidget *list, int delta);
    bool ulozit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(QStringList &target, QListWidget *list, const QString &path);
    void removeAt(QStringList &target, QListWidget *list);
    static void fill(QListWidget *list, const QStringList &entries, int selected);

    QListWidget *m_chosen = nullptr;
    QListWidget *m_sort = nullptr;
    QStringList m_vyber;
    QStringList m_tridit;
    qint64 m_id = 0;
};

} // namespace vx
