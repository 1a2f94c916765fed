/*
 * Turns a composed document into printer output in one pass: the printer is set up, its target is
 * fixed by file name or dialog, and only then does a painter open it and draw page by page.
 * Positions and line widths are in points and are scaled by hand to device pixels, while font
 * sizes stay in points.
 */
#include "platform/qt/qt_printing.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt/dialog_units.h"

namespace tornavik::qt {

rt::PrintResult printDocument(const rt::PrintDocument& document, QWidget* parent,
                              const QString& pdfFile) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The document places everything from the paper's corner.
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(document.title));
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Arbeitsblatt drucken"));
        if (dialog.exec() != QDialog::Accepted) return rt::PrintResult::Cancelled;
    }
    // Declared after the printer, so an early return destroys the painter first, while its device
    // still exists.
    QPainter painter;
    if (!painter.begin(&printer)) return rt::PrintResult::Failed;
    // Points to the printer's pixels.
    const double scale = printer.resolution() / 72.0;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        // begin() has already opened the first page, so a document without pages still yields one
        // blank sheet.
        if (p > 0 && !printer.newPage()) return rt::PrintResult::Failed;
        const rt::PrintPage& page = document.pages[p];
        for (const rt::PrintLine& l : page.lines) {
            painter.setPen(QPen(Qt::black, l.width * scale));
            // At 600 dots per inch the scale is 8.33, so x1 = 72 lands on pixel 600.
            painter.drawLine(QPointF(l.x1 * scale, l.y1 * scale), QPointF(l.x2 * scale, l.y2 * scale));
        }
        painter.setPen(Qt::black);
        for (const rt::PrintText& t : page.texts) {
            // The installed stand-in for the family, at the document's size in points.
            QFont font = substituteFont({.family = t.font.family,
                                         .points = 10,
                                         .weight = t.font.bold ? 700 : 400},
                                        QFont());
            // Not multiplied by the scale: Qt converts point sizes by the printer's resolution
            // itself.
            font.setPointSizeF(t.font.points);
            painter.setFont(font);
            // The point is the left end of the text's baseline, not its top corner.
            painter.drawText(QPointF(t.x * scale, t.y * scale), QString::fromStdString(t.text));
        }
    }
    return painter.end() ? rt::PrintResult::Printed : rt::PrintResult::Failed;
}

}  // namespace tornavik::qt
