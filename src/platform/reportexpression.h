// ReportExpression: a parsed layout expression. It reads only what its scope offers (fields,
// variables, objects) and calls only the built-in formatting functions: it cannot write,
// open files, run programs or reach the database.
#pragma once

#include "reportvalue.h"
#include "result.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class ReportScope;

class ReportExpression
{
public:
    struct Node;

    ReportExpression() = default; // the empty expression, evaluates to Null
    /// Parses `text`; the error tells where and what is wrong, in Czech.
    static Result<ReportExpression> parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    const QString &text() const { return m_text; }
    /// The names the expression reads, upper-case, qualified ones as "ALIAS.NAME".
    QStringList names() const;
    /// Evaluates against `scope`; an unknown name, a wrong type or a division by zero is an
    /// error whose text names the expression.
    Result<ReportValue> evaluate(const ReportScope &scope) const;

    /// Names of the built-in functions, lower-case.
    static QStringList functionNames();

private:
    std::shared_ptr<const Node> m_root;
    QString m_text;
};

} // namespace platform
