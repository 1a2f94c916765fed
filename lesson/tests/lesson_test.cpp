// The lesson code's tasks: the same for the same code, base and range and other for
// another, every number of a range once per run through it, the first tasks pinned so
// that a change of arithmetic (or of system) shows; the window's draws, which start
// again with a new code, base or range and fall back to the window's own without code;
// and what the teacher may type.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "lesson/code_entry.h"
#include "lesson/lesson_draws.h"
#include "lesson/task_sequence.h"
#include "lesson/unterrichtscode.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::lesson {
namespace {

std::vector<int> firstTasks(int code, int base, int low, int high, int n) {
    std::vector<int> tasks;
    for (int k = 0; k < n; ++k)
        tasks.push_back(lessonTask(code, base, low, high, static_cast<std::uint32_t>(k)));
    return tasks;
}

TEST(LessonTask, EachRunThroughARangeHasEveryNumberOnce) {
    struct Range {
        int low, high;
    };
    for (const Range r : {Range{1, 15}, Range{16, 255}, Range{256, 65535}}) {
        for (const int code : {0, 4711, 999999}) {
            const int count = r.high - r.low + 1;
            for (int run = 0; run < 2; ++run) {
                std::vector<bool> seen(static_cast<std::size_t>(count), false);
                for (int k = 0; k < count; ++k) {
                    const int t =
                        lessonTask(code, 16, r.low, r.high, static_cast<std::uint32_t>(run * count + k));
                    ASSERT_GE(t, r.low);
                    ASSERT_LE(t, r.high);
                    EXPECT_FALSE(seen[static_cast<std::size_t>(t - r.low)]) << t << " twice";
                    seen[static_cast<std::size_t>(t - r.low)] = true;
                }
            }
        }
    }
}

TEST(LessonTask, CodeBaseAndRangeEachGiveAnotherSequence) {
    const auto a = firstTasks(4711, 2, 16, 255, 10);
    EXPECT_EQ(a, firstTasks(4711, 2, 16, 255, 10));
    EXPECT_NE(a, firstTasks(4712, 2, 16, 255, 10));
    EXPECT_NE(a, firstTasks(4711, 3, 16, 255, 10));
    EXPECT_NE(firstTasks(4711, 2, 1, 15, 10), firstTasks(4711, 2, 1, 14, 10));
    // A second run through a range is in another order than the first.
    const auto two = firstTasks(4711, 2, 1, 15, 30);
    EXPECT_NE(std::vector<int>(two.begin(), two.begin() + 15),
              std::vector<int>(two.begin() + 15, two.end()));
}

// What every PC computes, Linux and Windows alike: the Windows build runs this test too.
TEST(LessonTask, TheFirstTasksAreFixed) {
    EXPECT_EQ(firstTasks(4711, 2, 1, 15, 8), (std::vector<int>{15, 7, 14, 12, 2, 4, 11, 13}));
    EXPECT_EQ(firstTasks(123456, 16, 256, 65535, 4), (std::vector<int>{31096, 794, 48078, 1621}));
}

struct Window : rt::RoutineContext {
    int drawnByWindow = 0;
    void redisplay(int) override {}
    void focus(int) override {}
    int random(int low, int) override {
        ++drawnByWindow;
        return low;
    }
};

class LessonDrawsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Unterrichtscode = kKeinCode;
        Zahlenbasis = 2;
    }
    Window window;
    LessonDraws draws{window};
};

TEST_F(LessonDrawsTest, WithoutACodeTheWindowDraws) {
    EXPECT_EQ(draws.random(1, 15), 1);
    EXPECT_EQ(window.drawnByWindow, 1);
    EXPECT_EQ(draws.title("Codieren"), "Codieren");
    EXPECT_FALSE(draws.codeChanged());
}

TEST_F(LessonDrawsTest, WithACodeTheSequenceStartsAgainForEachCodeBaseAndRange) {
    Unterrichtscode = 4711;
    Zahlenbasis = 2;
    EXPECT_TRUE(draws.codeChanged());
    const auto tasks = firstTasks(4711, 2, 1, 15, 3);
    EXPECT_EQ(draws.random(1, 15), tasks[0]);
    EXPECT_FALSE(draws.codeChanged());
    EXPECT_EQ(draws.random(1, 15), tasks[1]);
    EXPECT_EQ(draws.title("Codieren"), "Codieren \x96 Unterrichtscode 4711, Aufgabe 2");
    EXPECT_EQ(window.drawnByWindow, 0);

    Zahlenbasis = 16;  // another base: its own sequence from the start
    EXPECT_EQ(draws.random(1, 15), firstTasks(4711, 16, 1, 15, 1)[0]);
    EXPECT_EQ(draws.title("Decodieren"), "Decodieren \x96 Unterrichtscode 4711, Aufgabe 1");
    EXPECT_EQ(draws.random(16, 255), firstTasks(4711, 16, 16, 255, 1)[0]);
    Zahlenbasis = 2;
    EXPECT_EQ(draws.random(1, 15), tasks[0]);  // back again: from the first task

    Unterrichtscode = kKeinCode;
    EXPECT_TRUE(draws.codeChanged());
    EXPECT_EQ(draws.random(1, 15), 1);
    EXPECT_EQ(window.drawnByWindow, 1);
    EXPECT_EQ(draws.title("Codieren"), "Codieren");
}

TEST(CodeEntry, WhatTheTeacherMayType) {
    struct Case {
        const char* typed;
        std::optional<std::int32_t> code;
        bool error;
    };
    const Case cases[] = {
        {"4711", 4711, false}, {" 007 ", 7, false},  {"0", 0, false},
        {"999999", 999999, false}, {"", {}, false}, {"      ", {}, false},
        {"12a", {}, true},     {"-5", {}, true},     {"12 34", {}, true},
    };
    for (const Case& c : cases) {
        const CodeEntry e = readCode(c.typed);
        EXPECT_EQ(e.code, c.code) << c.typed;
        EXPECT_EQ(!e.error.empty(), c.error) << c.typed;
    }
    EXPECT_EQ(codeStatus(kKeinCode), "Kein Code: Jeder PC bekommt andere Aufgaben.");
    EXPECT_EQ(codeStatus(0), "Es gilt der Code 0.");
}

}  // namespace
}  // namespace tornavik::lesson
