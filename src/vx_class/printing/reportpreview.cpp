/*
 * Shows a paginated report in a print preview window with buttons for paging and zooming. The
 * constructor prepares a PDF printer from its own copy of the document, builds the button row and
 * hands the printer to the preview widget. The widget asks for its pages through paintRequested,
 * and the handler paints the whole document at once. Paging then moves only the widget's current
 * page, and the page label is rewritten after each move.
 */
#include "reportpreview.h"

#include <platform/reportpainter.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

ReportPreview::ReportPreview(const platform::ReportDocument &doc,
                             const QString &name,
                             QWidget *parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(u"ReportPreview"_s);
    setWindowTitle(u"Náhled tiskové sestavy - "_s + name);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // A PDF device paints the same pages with or without printers installed.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    platform::ReportPainter::setUpPrinter(*m_printer, m_doc);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Buttons join the row in the order of the calls, so the label and the stretch added between
    // them shape it: Konec ends up at the far end.
    const auto button
        = [this, bar](const QString &objectName, const QString &text, const QString &tip) {
              auto *b = new QPushButton(text, this);
              b->setObjectName(objectName);
              b->setToolTip(tip);
              bar->addWidget(b);
              return b;
          };
    auto *first = button(u"cmdPrvni"_s, u"|<"_s, u"První stránka"_s);
    auto *previous = button(u"cmdPredchozi"_s, u"<"_s, u"Předchozí stránka"_s);
    auto *next = button(u"cmdDalsi"_s, u">"_s, u"Další stránka"_s);
    auto *last = button(u"cmdPosledni"_s, u">|"_s, u"Poslední stránka"_s);
    auto *zoomIn = button(u"cmdZvetsit"_s, u"+"_s, u"Zvětšit"_s);
    auto *zoomOut = button(u"cmdZmensit"_s, u"-"_s, u"Zmenšit"_s);
    auto *fitWidth = button(u"cmdSirka"_s, u"Na šířku"_s, u"Přizpůsobit šířce okna"_s);
    auto *fitPage = button(u"cmdStrana"_s, u"Celá strana"_s, u"Zobrazit celou stránku"_s);
    auto *pageLabel = new QLabel(this);
    pageLabel->setObjectName(u"lblStrana"_s);
    bar->addWidget(pageLabel);
    bar->addStretch();
    auto *close = button(u"cmdKonec"_s, u"Konec"_s, u"Zavřít náhled"_s);
    layout->addLayout(bar);

    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(u"nahled"_s);
    layout->addWidget(m_view, 1);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        QPainter painter;
        if (!painter.begin(printer))
            return;
        // ReportPainter gets page indexes from 0, so a document of three pages gives 0, 1, 2,
        // while the widget's current page counts from 1.
        QList<int> pages;
        for (int i = 0; i < m_doc.pageCount(); ++i)
            pages.append(i);
        platform::ReportPainter::paintPages(painter, *printer, m_doc, pages);
        painter.end();
    });
    const auto showPage = [this, pageLabel] {
        pageLabel->setText(u"Strana %1 z %2"_s.arg(m_view->currentPage()).arg(m_view->pageCount()));
    };
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, showPage);
    connect(first, &QPushButton::clicked, this, [this, showPage] {
        m_view->setCurrentPage(1);
        showPage();
    });
    connect(previous, &QPushButton::clicked, this, [this, showPage] {
        // On page 1 this asks for page 0; the widget ignores numbers outside 1 to pageCount(), so
        // neither this handler nor the next-page one checks the limit.
        m_view->setCurrentPage(m_view->currentPage() - 1);
        showPage();
    });
    connect(next, &QPushButton::clicked, this, [this, showPage] {
        m_view->setCurrentPage(m_view->currentPage() + 1);
        showPage();
    });
    connect(last, &QPushButton::clicked, this, [this, showPage] {
        m_view->setCurrentPage(m_view->pageCount());
        showPage();
    });
    // The lambdas drop the bool carried by clicked, which a direct connection would pass on as the
    // zoom factor.
    connect(zoomIn, &QPushButton::clicked, m_view, [this] { m_view->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_view, [this] { m_view->zoomOut(); });
    connect(fitWidth, &QPushButton::clicked, m_view, &QPrintPreviewWidget::fitToWidth);
    connect(fitPage, &QPushButton::clicked, m_view, &QPrintPreviewWidget::fitInView);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Runs the paint handler at once, so it has to follow the connections; only then is the page
    // count known for the label.
    m_view->updatePreview();
    showPage();
}

// Defined here because deleting the QPrinter needs its full type, which the header only
// forward-declares.
ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const
{
    return m_view->pageCount();
}

} // namespace vx
