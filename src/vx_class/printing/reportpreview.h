// ReportPreview: the maximised preview window of a paginated report, all of its pages.
#pragma once

#include <platform/reportdocument.h>

#include <QDialog>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace vx {

class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    /// Shows `doc` (copied) under the title "Náhled tiskové sestavy - " + `name`.
    ReportPreview(const platform::ReportDocument &doc,
                  const QString &name,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    /// The number of pages the preview shows.
    int pageCount() const;

private:
    platform::ReportDocument m_doc;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view = nullptr;
};

} // namespace vx
