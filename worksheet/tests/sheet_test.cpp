// The worksheet as composed: the tasks are the trainers' for the same code, base and range;
// the pupils' page says what to do and has a numbered line for each task inside the
// page; the teacher's pages hold each task's solution and the working the trainers show.
#include "worksheet/sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/working.h"
#include "encode/working.h"
#include "lesson/lesson_draws.h"
#include "lesson/unterrichtscode.h"
#include "loesungsweg/working.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "testing/fixed_draw.h"

namespace tornavik::worksheet {
namespace {

using Window = testing::FixedDraw;

// tasks() takes code and base from the request, whereas LessonDraws is given neither, so the two
// globals are set to the same 4711 and 16. A LessonDraws made anew for each range lets the
// comparison begin at the first task. The direction in the request does not matter here, as
// tasks() does not read it.
TEST(Worksheet, TheTasksAreTheTrainersWithTheSameCode) {
    for (const int range : {1, 2, 3}) {
        const Request r{Direction::Decode, 16, range, 30, 4711};
        Window window;
        lesson::LessonDraws draws(window);
        Unterrichtscode = 4711;
        Zahlenbasis = 16;
        encode::Exercise e;
        encode::chooseRange(e, range);
        std::vector<std::int32_t> drawn;
        for (int k = 0; k < 30; ++k)
            drawn.push_back(draws.random(e.Untergrenze, e.Obergrenze));
        EXPECT_EQ(tasks(r), drawn);
    }
    // Puts the globals back, as later tests in the same program would otherwise run with this
    // lesson's code and base.
    Unterrichtscode = kKeinCode;
    Zahlenbasis = 2;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Binary with the largest range and the most tasks puts the most on the paper: two columns of 15
// tasks for the pupils, and up to 16 divisions for a single number in the solutions.
TEST(Worksheet, ThePupilsPageAndTheTeachersPages) {
    const Request r{Direction::Encode, 2, 3, 30, 123456};
    const rt::PrintDocument doc = compose(r);
    // Asserted rather than expected, because the pages are indexed below.
    ASSERT_GE(doc.pages.size(), 2u);
    const std::string pupils = rt::printedText({doc.title, {doc.pages[0]}});
    EXPECT_TRUE(has(pupils, "Arbeitsblatt Zahlensysteme\nSchreibe jede Zahl im Zweiersystem.\n"
                            "Basis 2   \xC2\xB7   Zahlen von 256 bis 65535   \xC2\xB7   "
                            "Unterrichtscode 123456\nName:  Datum:\n"))
        << pupils;
    const auto all = tasks(r);
    ASSERT_EQ(all.size(), 30u);
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_TRUE(has(pupils, std::to_string(k + 1) + ")  " + std::to_string(all[k]) + " ="))
            << k;
    }
    // Everything on the paper, and a line to write on beside every task.
    for (const rt::PrintPage& page : doc.pages) {
        for (const rt::PrintText& t : page.texts) {
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.y, rt::kA4Height - 40) << t.text;
            // size() counts UTF-8 bytes, so a character outside ASCII counts more than once and
            // the width comes out too large rather than too small. The factor 0.6 holds for a
            // fixed pitch, hence the check on Courier New alone.
            const double width = t.font.points * 0.6 * static_cast<double>(t.text.size());
            if (t.font.family == "Courier New") {
                EXPECT_LE(t.x + width, rt::kA4Width - 40) << t.text;
            }
        }
        for (const rt::PrintLine& l : page.lines)
            EXPECT_LE(std::max(l.x1, l.x2), rt::kA4Width - 40);
    }
    // Three lines belong to the head, for the name, the date and the rule below them; with one per
    // task that makes 33.
    EXPECT_EQ(doc.pages[0].lines.size(), 3u + all.size());

    std::string teacher;
    // The teacher's pages are joined before searching, since the page a solution falls on depends
    // on the length of the workings before it.
    for (std::size_t p = 1; p < doc.pages.size(); ++p)
        teacher += rt::printedText({doc.title, {doc.pages[p]}});
    EXPECT_TRUE(has(teacher, "L\xC3\xB6sungen\n")) << teacher;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const auto n = static_cast<std::uint64_t>(all[k]);
        EXPECT_TRUE(has(teacher, std::to_string(k + 1) + ")  " + std::to_string(n) + " = " +
                                     working::inBase(n, 2)));
        for (const working::Line& l : encode::divisionWorking(all[k], 2)) {
            if (l.table) {
                EXPECT_TRUE(has(teacher, rt::toUtf8(l.text))) << l.text;
            }
        }
    }
}

TEST(Worksheet, DecodingTasksAndTheirSums) {
    const Request r{Direction::Decode, 16, 2, 5, 7};
    const rt::PrintDocument doc = compose(r);
    const std::string all = rt::printedText(doc);
    EXPECT_TRUE(has(all, "Schreibe jede Zahl im Zehnersystem.")) << all;
    for (const std::int32_t n : tasks(r)) {
        const auto v = static_cast<std::uint64_t>(n);
        // After the equals sign comes a line end, or the two blanks that part texts of one row; a
        // solution has one blank and then the number, so it cannot pass for the task.
        EXPECT_TRUE(has(all, working::inBase(v, 16) + " =\n") || has(all, working::inBase(v, 16) + " =  "));
        EXPECT_TRUE(has(all, working::inBase(v, 16) + " = " + std::to_string(n)));
        for (const working::Line& l : decode::placeValueWorking(v, 16)) {
            if (l.text.starts_with("Summe: ")) {
                EXPECT_TRUE(has(all, rt::toUtf8(l.text))) << l.text;
            }
        }
    }
}

}  // namespace
}  // namespace tornavik::worksheet
