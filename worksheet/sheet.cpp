/*
 * Turns a request into a printable document by working out where each text and line goes on the
 * page. The request is first brought into range, then the tasks are drawn from its code, and the
 * same list feeds the pupils' page and the solutions, so the numbering agrees on both. Strings are
 * built in CP1252 and become UTF-8 as they are put on a page. Running positions are local to the
 * functions, so no state is kept here between calls.
 */
#include "worksheet/sheet.h"

#include <algorithm>
#include <string>

#include "decode/working.h"
#include "encode/exercise.h"
#include "encode/working.h"
#include "lesson/task_sequence.h"
#include "loesungsweg/working.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"

namespace tornavik::worksheet {

namespace {

constexpr double kLeft = 56;
constexpr double kRight = rt::kA4Width - 56;
constexpr double kBottom = rt::kA4Height - 56;
constexpr rt::PrintFont kTitle{"Arial", 18, true};
constexpr rt::PrintFont kHeading{"Arial", 15, true};
constexpr rt::PrintFont kBody{"Arial", 11, false};
constexpr rt::PrintFont kNumber{"Arial", 11, true};
constexpr rt::PrintFont kTask{"Courier New", 11, false};
constexpr rt::PrintFont kSolution{"Courier New", 9, true};
constexpr rt::PrintFont kWorking{"Courier New", 8, false};
// A fixed-pitch character is six tenths of its size wide.
constexpr double charWidth(const rt::PrintFont& f) {
    return f.points * 0.6;
}

// Values out of range are pulled to the nearest limit rather than refused: 45 tasks become 30,
// range 0 becomes 1. Clamped values pass a second time unchanged, so tasks() can repeat this after
// compose().
Request usable(Request r) {
    r.base = usableBase(r.base);
    r.range = std::clamp(r.range, 1, 3);
    r.count = std::clamp(r.count, 1, kMostTasks);
    r.code = std::clamp(r.code, 0, 999999);
    return r;
}

struct Bounds {
    std::int32_t low, high;
};
Bounds boundsOf(int range) {
    encode::Exercise e;  // the trainers' own table of ranges
    encode::chooseRange(e, range);
    return {e.Untergrenze, e.Obergrenze};
}

std::string utf8(std::string_view cp1252) {
    return rt::toUtf8(cp1252);
}

// Takes CP1252 only: a string already in UTF-8 would be converted twice and its umlauts spoiled.
void text(rt::PrintPage& page, double x, double y, std::string_view cp1252, rt::PrintFont f) {
    page.texts.push_back({x, y, utf8(cp1252), f});
}

// What the sheet is about, on every page under its heading.
std::string about(const Request& r) {
    const Bounds b = boundsOf(r.range);
    return "Basis " + std::to_string(r.base) + "   \xB7   Zahlen von " + std::to_string(b.low) +
           " bis " + std::to_string(b.high) + "   \xB7   Unterrichtscode " + std::to_string(r.code);
}

std::string taskText(const Request& r, std::int32_t n) {
    if (r.direction == Direction::Encode) return std::to_string(n) + " =";
    return working::inBase(static_cast<std::uint64_t>(n), r.base) + " =";
}

std::string solutionText(const Request& r, std::int32_t n) {
    const auto v = static_cast<std::uint64_t>(n);
    if (r.direction == Direction::Encode) return std::to_string(n) + " = " + working::inBase(v, r.base);
    return working::inBase(v, r.base) + " = " + std::to_string(n);
}

// The working the trainers show, in short: the divisions and the digits read from them, or
// the products summed up; without the sentences around them.
std::vector<std::string> shortWorking(const Request& r, std::int32_t n) {
    std::vector<std::string> out;
    if (r.direction == Direction::Encode) {
        for (const working::Line& l : encode::divisionWorking(n, r.base)) {
            if (l.table) out.push_back(l.text);
        }
        return out;
    }
    // The lines wanted are known only by how they begin, so both prefixes must match what
    // placeValueWorking writes, blanks included; a changed wording there would leave the sum off
    // the sheet without an error.
    for (const working::Line& l : decode::placeValueWorking(static_cast<std::uint64_t>(n), r.base)) {
        if (l.text.starts_with("Summe: ") || l.text.starts_with("      + ")) out.push_back(l.text);
    }
    return out;
}

rt::PrintPage pupilsPage(const Request& r, const std::vector<std::int32_t>& all) {
    rt::PrintPage page;
    text(page, kLeft, 80, "Arbeitsblatt Zahlensysteme", kTitle);
    const std::string what = r.direction == Direction::Encode
                                 ? "Schreibe jede Zahl " + working::inSystem(r.base) + "."
                                 : "Schreibe jede Zahl im Zehnersystem.";
    text(page, kLeft, 108, what, kBody);
    text(page, kLeft, 126, about(r), kBody);
    text(page, kLeft, 162, "Name:", kBody);
    page.lines.push_back({kLeft + 38, 164, 330, 164});
    text(page, 350, 162, "Datum:", kBody);
    page.lines.push_back({392, 164, kRight, 164});
    page.lines.push_back({kLeft, 182, kRight, 182, 1});

    // Two columns from 16 tasks on; the rows share the page's height, at most 40 points.
    const int columns = all.size() > 15 ? 2 : 1;
    // Rounds up, so the left column takes the odd task: 17 tasks give (17 + 1) / 2 = 9 rows, nine
    // on the left and eight on the right. With at most 30 tasks there are never more than 15 rows.
    const int rows = static_cast<int>((all.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    const double top = 220;
    const double step = std::min(40.0, (kBottom - top) / rows);
    const double columnWidth = (kRight - kLeft) / columns;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Fills downwards first: with 9 rows, k = 10 lands in column 1, row 1, as task 11.
        const int column = static_cast<int>(k) / rows;
        const int row = static_cast<int>(k) % rows;
        const double x = kLeft + column * columnWidth;
        const double y = top + row * step;
        text(page, x, y, std::to_string(k + 1) + ")", kNumber);
        const std::string task = taskText(r, all[k]);
        text(page, x + 26, y, task, kTask);
        // Leaves one blank after the task: "65535 =" has 7 characters, so the line starts 8 * 6.6
        // = 52.8 points after the text does. This counting works because kTask has a fixed pitch.
        const double from = x + 26 + static_cast<double>(task.size() + 1) * charWidth(kTask);
        page.lines.push_back({from, y + 2, x + columnWidth - 16, y + 2});
    }
    return page;
}

// The teacher's pages: as many as the workings take, in columns.
std::vector<rt::PrintPage> solutionPages(const Request& r, const std::vector<std::int32_t>& all) {
    std::vector<rt::PrintPage> pages;
    const int columns = r.direction == Direction::Encode ? 2 : 1;
    const double columnWidth = (kRight - kLeft) / columns;
    const double top = 150;
    const double lineStep = 10;
    double y = 0;
    int column = columns;  // full: the first task opens a page
    for (std::size_t k = 0; k < all.size(); ++k) {
        const std::vector<std::string> lines = shortWorking(r, all[k]);
        // One line for the solution, then the working and a gap of 8: eight lines of working take
        // 10 * 9 + 8 = 98 points. Measuring before placing keeps a task's lines together in one
        // column.
        const double height = lineStep * static_cast<double>(lines.size() + 1) + 8;
        if (column == columns || y + height > kBottom) {
            // Moves on one column, or to a new page when none is left. With two columns, 0 becomes
            // 1 on the same page, and the next step to 2 opens another; a single column opens a
            // page each time. The starting value is past the end at once, so the first task gets
            // its page, and y its first real value.
            if (++column >= columns || pages.empty()) {
                pages.emplace_back();
                rt::PrintPage& page = pages.back();
                text(page, kLeft, 80, pages.size() == 1 ? "L\xF6sungen" : "L\xF6sungen (Fortsetzung)",
                     kHeading);
                text(page, kLeft, 104, about(r), kBody);
                page.lines.push_back({kLeft, 120, kRight, 120, 1});
                column = 0;
            }
            y = top;
        }
        // Fetched again for each task, since emplace_back can move the pages and leave an older
        // reference dangling.
        rt::PrintPage& page = pages.back();
        const double x = kLeft + column * columnWidth;
        text(page, x, y, std::to_string(k + 1) + ")  " + solutionText(r, all[k]), kSolution);
        y += lineStep;
        for (const std::string& l : lines) {
            text(page, x + 16, y, l, kWorking);
            y += lineStep;
        }
        y += 8;
    }
    return pages;
}

}  // namespace

// A task is drawn by its index, and the count has no part in it, so asking for 20 instead of 10
// keeps the first ten.
std::vector<std::int32_t> tasks(const Request& request) {
    const Request r = usable(request);
    const Bounds b = boundsOf(r.range);
    std::vector<std::int32_t> out;
    for (int k = 0; k < r.count; ++k)
        out.push_back(lesson::lessonTask(r.code, r.base, b.low, b.high, static_cast<std::uint32_t>(k)));
    return out;
}

// Brings the request into range before anything is written, so the printed base, range and code
// are those the tasks were drawn with.
rt::PrintDocument compose(const Request& request) {
    const Request r = usable(request);
    const std::vector<std::int32_t> all = tasks(r);
    rt::PrintDocument doc;
    doc.title = utf8("Arbeitsblatt Zahlensysteme, Unterrichtscode " + std::to_string(r.code));
    doc.pages.push_back(pupilsPage(r, all));
    for (rt::PrintPage& p : solutionPages(r, all))
        doc.pages.push_back(std::move(p));
    return doc;
}

}  // namespace tornavik::worksheet
