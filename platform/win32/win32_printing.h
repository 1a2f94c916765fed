// Puts a document the runtime composed onto paper with the system's own printing: the
// print dialog (any printer, "Microsoft Print to PDF" among them), then the printer's
// device context page by page; or, for the programs that drive the windowing system,
// into an enhanced metafile per page without asking. GUI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/print_document.h"

namespace tornavik::win32 {

// Prints `document` to the printer chosen in the print dialog over `owner`, or, when
// `file` is given, into the metafiles FILE-1.emf, FILE-2.emf, ... without a dialog.
rt::PrintResult printDocument(const rt::PrintDocument& document, HWND owner,
                              const std::string& file);

}  // namespace tornavik::win32
