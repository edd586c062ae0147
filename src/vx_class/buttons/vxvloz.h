// The insert-or-find bar: "Vlož / Hledej" opens the key box; leaving it with a key finds the
// record of that key, or, after a question, inserts a new one through the edit form.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QPushButton;

namespace platform {
class DataSession;
class Record;
} // namespace platform

namespace vx {

class MaskBox;

class VxVloz : public QWidget
{
    Q_OBJECT

public:
    VxVloz(platform::DataSession *session,
           const QString &name = QStringLiteral("vx_vloz1"),
           QWidget *parent = nullptr);
    QString vxKlic;             // the key field
    QPointer<QWidget> vxObject; // focused after
    QString vxAlias;            // the table locked for the insert; empty: current
    QVariant vxMaska;           // the key box's mask: text, or a number of its digits
    QString vxText;             // the question before inserting
    QVariant vxHodnota;         // the key box's first value
    /// The edit form of a new record: shown modally over the variables (one per field, the key
    /// already filled in); returns nVolba, 1 to append the record.
    std::function<int(platform::Record &variables)> vxForm;

    QPushButton *button() const { return m_button; }
    MaskBox *ncislo() const { return m_key; }

    /// The button: the key box takes vxHodnota and vxMaska, is enabled and gets the focus.
    void otevri();
    /// Leaving the key box: finds or inserts the typed key, then disables the box.
    void klicOpusten();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::DataSession *m_session;
    QPushButton *m_button;
    MaskBox *m_key;
    bool m_leaving = false;
};

} // namespace vx
