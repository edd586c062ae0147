// The list-print button "Opis": prints the report layout `vxSestava` over the current table
// from its first record, then returns to the record it stood on.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <functional>

namespace platform {
class DataSession;
struct ReportData;
} // namespace platform

namespace vx {

class VxOpis : public QPushButton
{
    Q_OBJECT

public:
    VxOpis(platform::DataSession *session,
           const QString &name = QStringLiteral("vx_opis1"),
           QWidget *parent = nullptr);
    QPointer<QWidget> vxObject; // focused after
    QString vxSestava;          // the layout's name

    /// The print routine (the framework's print by layout name unless replaced).
    std::function<void(const QString &layout, const platform::ReportData &data)> print;

    /// The button's action: an empty table is told; else the layout is printed with the form
    /// out of the way and the table back on its record.
    void opis();

private:
    platform::DataSession *m_session;
};

} // namespace vx
