// Puts a document the runtime composed onto paper through Qt's print support: the
// system's print dialog (a printer, or a PDF file), or, for the programs that drive the
// windowing system, straight into a PDF file without asking. GUI thread only.
#pragma once

#include <QString>

#include "runtime/print_document.h"

class QWidget;

namespace tornavik::qt {

// Prints `document` to the printer the person chooses in the print dialog over `parent`,
// or, when `pdfFile` is given, into that PDF file without a dialog.
rt::PrintResult printDocument(const rt::PrintDocument& document, QWidget* parent,
                              const QString& pdfFile);

}  // namespace tornavik::qt
