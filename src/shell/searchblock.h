// SearchBlock: the base of the item and partner blocks: fields that each search through a
// picture button beside them.
#pragma once

#include <QWidget>

#include <vector>

class QLineEdit;

namespace platform {
class DataSession;
}

namespace shell {

class SearchButton;

class SearchBlock : public QWidget
{
    Q_OBJECT

public:
    /// Searches by `field` (one of the names the block gave addSearch).
    virtual void hledej(const QString &field) = 0;

    /// The search buttons are usable (the holding screen turns them off for a read-only view).
    void setSearchEnabled(bool enabled);
    SearchButton *button(const QString &field) const;
    /// The box searched by `field`; nullptr for a name the block did not add.
    QLineEdit *box(const QString &field) const;

protected:
    SearchBlock(platform::DataSession &session, const QString &name, QWidget *parent);

    /// Adds the button `name` searching `box` by `field`. With `toButton`, leaving the box
    /// with a value moves the focus to the button; a number box counts as empty while 0.
    SearchButton *addSearch(const QString &field,
                            QLineEdit *box,
                            const QString &name,
                            const QString &toolTip,
                            bool toButton = true,
                            bool number = false);
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// A focus loss that only lends the focus to a window or menu for a while.
    static bool lentAway(QEvent *event);

    platform::DataSession &m_session;

private:
    struct Search
    {
        QString field;
        QLineEdit *box;
        SearchButton *button;
        bool toButton;
    };
    std::vector<Search> m_searches;
};

} // namespace shell
