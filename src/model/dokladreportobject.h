// DokladReportObject: a document as a layout reads it under `in`: every header field of
// POHYB and the print properties that printing filled.
#pragma once

#include <platform/reportobject.h>

namespace model {

class Doklad;

class DokladReportObject : public platform::ReportObject
{
public:
    /// `doklad` must outlive the object.
    explicit DokladReportObject(const Doklad &doklad)
        : m_doklad(doklad)
    {}
    /// A print property (text) or a header field (typed); nullopt for any other name.
    std::optional<platform::ReportValue> property(QStringView name) const override;

private:
    const Doklad &m_doklad;
};

} // namespace model
