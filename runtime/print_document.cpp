/*
 * Renders a print document as plain text: each page's texts are sorted by position through
 * pointers, then joined into lines.
 */
#include "runtime/print_document.h"

#include <algorithm>
#include <cmath>

namespace tornavik::rt {

std::string printedText(const PrintDocument& document) {
    std::string out;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        // The form feed stands between pages only: two pages holding A and B give "A\n\fB\n". An
        // empty page still adds its newline.
        if (p > 0) out += '\f';
        std::vector<const PrintText*> texts;
        for (const PrintText& t : document.pages[p].texts)
            texts.push_back(&t);
        // Texts within half a point share a baseline.
        std::stable_sort(texts.begin(), texts.end(), [](const PrintText* a, const PrintText* b) {
            if (std::abs(a->y - b->y) > 0.5) return a->y < b->y;
            return a->x < b->x;
        });
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const bool sameLine = k > 0 && std::abs(texts[k]->y - texts[k - 1]->y) <= 0.5;
            if (k > 0) out += sameLine ? "  " : "\n";
            out += texts[k]->text;
        }
        out += '\n';
    }
    return out;
}

}  // namespace tornavik::rt
