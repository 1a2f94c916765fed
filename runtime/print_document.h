// A document to print, as the runtime hands it to a windowing system: A4 pages, each a
// list of texts and lines placed in points from the page's top-left corner, with fonts
// in points. The program composes a document once; each windowing system only puts it
// on its printer, and the headless one writes its texts (printedText) for tests.
//
// Plain data; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tornavik::rt {

inline constexpr double kA4Width = 595.28;  // points
inline constexpr double kA4Height = 841.89;

struct PrintFont {
    std::string_view family = "Arial";  // "Courier New" for columns that must align
    double points = 11;
    bool bold = false;
};

struct PrintText {
    double x = 0, y = 0;  // the left end of its baseline
    std::string text;     // UTF-8
    PrintFont font;
};

struct PrintLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;
};

struct PrintPage {
    std::vector<PrintText> texts;
    std::vector<PrintLine> lines;
};

struct PrintDocument {
    std::string title;  // UTF-8: the job's name in the printer's queue, the PDF's title
    std::vector<PrintPage> pages;
};

// How a print ended.
enum class PrintResult { Printed, Cancelled, Failed };

// The document's texts as a reader meets them: page by page, each page's texts from the
// top down and left to right, one line of text per baseline, a form feed between pages.
std::string printedText(const PrintDocument& document);

}  // namespace tornavik::rt
