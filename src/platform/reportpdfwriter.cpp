/*
 * Writes the chosen pages to a PDF that replaces the target only on commit. The range is checked
 * before the file is opened, so a bad one touches nothing on disk. The pages are then drawn into
 * the save file, and the commit comes last.
 */
#include "reportpdfwriter.h"

#include "reportpainter.h"
#include "savefile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace platform {

Result<void> ReportPdfWriter::write(const ReportDocument &doc,
                                    const QString &path,
                                    const ReportPageRange &range,
                                    const ReportProgress &progress)
{
    const auto pages = range.sequence(doc.pageCount());
    if (!pages)
        return pages.error();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    {
        // The enclosing block ends the writer's life before the commit, so it cannot write to the
        // file afterwards.
        QPdfWriter writer(&file);
        const QSizeF portrait(std::min(doc.pageSize.width(), doc.pageSize.height()),
                              std::max(doc.pageSize.width(), doc.pageSize.height()));
        writer.setPageLayout(
            QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                        doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
        // Layout and resolution are set before the painter begins, since that starts the first
        // page. At 1200 dots per inch, 210 mm are about 9921 dots.
        writer.setResolution(1200);
        writer.setTitle(doc.title.isEmpty() ? doc.name : doc.title);
        writer.setCreator(u"TAVRO-win"_s);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return makeError(ErrorCode::Storage, u"Soubor %1 nelze zapsat."_s.arg(path));
        }
        ReportPainter::paintPages(painter, writer, doc, pages.value(), progress);
        painter.end();
    }
    if (!commitSaveFile(file))
        return makeError(ErrorCode::Storage,
                         u"Soubor %1 nelze zapsat: %2."_s.arg(path, file.errorString()));
    return {};
}

} // namespace platform
