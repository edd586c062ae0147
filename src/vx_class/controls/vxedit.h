// The note box: a multi-line edit box with the label "Poznámka".
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace vx {

class VxEdit : public QWidget
{
    Q_OBJECT

public:
    explicit VxEdit(const QString &name = QStringLiteral("vx_edit1"), QWidget *parent = nullptr);
    QPlainTextEdit *box() const { return m_box; }

private:
    QPlainTextEdit *m_box;
};

} // namespace vx
