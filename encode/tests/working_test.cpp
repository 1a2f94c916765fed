// The encoding working: its texts, the statistics after it was shown, and every task in
// every base read back from the lines themselves.
#include "encode/working.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "numberbase/zahlenbasis.h"
#include "loesungsweg/loesungsweg.h"

namespace tornavik::encode {
namespace {

using Lines = std::vector<std::string>;

class NoWindow : public rt::RoutineContext {
  public:
    int next = 1;
    void redisplay(int) override {}
    void focus(int) override {}
    int random(int, int) override { return next; }
};

class WorkingTest : public ::testing::Test {
  protected:
    void TearDown() override { Zahlenbasis = 2; }

    void draw(int number, int base) {
        Zahlenbasis = base;
        window.next = number;
        s.Untergrenze = 1;
        s.Obergrenze = 15;
        NEUEZAHL(s, window);
    }
    void answer(std::string_view digits) {
        s.Antwort = digits;
        AUSWERTEN(s);
    }
    int counted() const { return s.Richtig1 + s.Richtig2 + s.Richtig3; }

    Exercise s;
    NoWindow window;
};

TEST(DivisionWorking, TheLinesAsTheBoardShowsThem) {
    EXPECT_EQ(divisionWorking(13, 2),
              (Lines{"So wird 13 in die Basis 2 \xFC"
                     "bersetzt:",
                     "13 : 2 = 6  Rest 1", "6 : 2 = 3  Rest 0", "3 : 2 = 1  Rest 1",
                     "1 : 2 = 0  Rest 1", "Die Reste von unten nach oben gelesen: 1101"}));
    // Remainders above 9 stand with their letter.
    EXPECT_EQ(divisionWorking(3002, 16),
              (Lines{"So wird 3002 in die Basis 16 \xFC"
                     "bersetzt:",
                     "3002 : 16 = 187  Rest 10 = A", "187 : 16 = 11  Rest 11 = B",
                     "11 : 16 = 0  Rest 11 = B", "Die Reste von unten nach oben gelesen: BBA"}));
    EXPECT_EQ(divisionWorking(7, 8).size(), 3U);
}

TEST_F(WorkingTest, ThePendingTaskInTheBaseItWasSetIn) {
    draw(12, 13);
    Zahlenbasis = 2;  // another window changed the base since
    const Lines lines = showWorking(s);
    EXPECT_EQ(lines, divisionWorking(12, 13));
    EXPECT_EQ(lines[1], "12 : 13 = 0  Rest 12 = C");
    EXPECT_TRUE(s.workingShown);
}

TEST_F(WorkingTest, WithoutATaskThirteenInTheCurrentBaseAsAnExample) {
    Zahlenbasis = 16;
    Lines expected = divisionWorking(13, 16);
    expected.insert(expected.begin(), "Es ist keine Aufgabe gestellt; ein Beispiel:");
    EXPECT_EQ(showWorking(s), expected);
    EXPECT_EQ(expected[2], "13 : 16 = 0  Rest 13 = D");
    EXPECT_FALSE(s.workingShown);

    // After a right answer the task is used up: the example again, nothing marked.
    draw(5, 2);
    answer("101");
    ASSERT_FALSE(s.taskPending());
    EXPECT_EQ(showWorking(s).front(), "Es ist keine Aufgabe gestellt; ein Beispiel:");
}

TEST_F(WorkingTest, ARightAnswerAfterTheWorkingCountsNowhereTheNextTaskCounts) {
    draw(13, 2);
    showWorking(s);
    answer("1110");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Wrong));
    answer("1101");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Right));
    EXPECT_EQ(s.Erfolg, 1);
    EXPECT_FALSE(s.taskPending());
    EXPECT_EQ(s.Insgesamt, 0);
    EXPECT_EQ(counted(), 0);

    draw(13, 2);  // the same number again, but a new task
    answer("1101");
    EXPECT_EQ(s.Insgesamt, 1);
    EXPECT_EQ(s.Richtig1, 1);

    // A typed task, shown, then typed again: the second one counts.
    s.Dezimalzahl = "300";
    ZAHLPRUEFEN(s, window);
    showWorking(s);
    answer("100101100");
    EXPECT_EQ(s.Insgesamt, 1);
    s.Dezimalzahl = "300";
    ZAHLPRUEFEN(s, window);
    answer("100101100");
    EXPECT_EQ(s.Insgesamt, 2);
    EXPECT_EQ(s.Richtig3, 1);
    EXPECT_EQ(s.Insgesamt, counted());
}

TEST_F(WorkingTest, ARefusedTypedNumberKeepsTheShownTaskUncounted) {
    draw(9, 2);
    showWorking(s);
    s.Dezimalzahl = "70000";
    ZAHLPRUEFEN(s, window);  // out of range: the task stays, and so does its mark
    answer("1001");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Right));
    EXPECT_EQ(s.Insgesamt, 0);
}

// Reads a whole number at the front of `s` and moves past it.
bool readNumber(std::string_view& s, long& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{}) return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

bool skip(std::string_view& s, std::string_view literal) {
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

char letterOf(long digit) {
    return static_cast<char>(digit > 9 ? digit + 55 : digit + '0');
}

// Every task in every base: each division recombines (quotient times base plus remainder
// gives the number divided), each divides the previous quotient, the last ends at 0, and
// the remainders read upward are the digits UMWANDELN expects; all within the window.
TEST(DivisionWorkingExhaustive, EveryTaskInEveryBaseRecombines) {
    int failures = 0;
    auto fail = [&](int base, int n, std::string_view what) {
        if (++failures <= 10) ADD_FAILURE() << "base " << base << ", task " << n << ": " << what;
    };
    Exercise s;
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const std::string headingEnd = " in die Basis " + std::to_string(base) +
                                       " \xFC"
                                       "bersetzt:";
        for (int n = 1; n <= 65535; ++n) {
            const Lines lines = divisionWorking(n, base);
            if (lines.size() < 3 || lines.size() > working::kLines) {
                fail(base, n, "has " + std::to_string(lines.size()) + " lines");
                continue;
            }
            if (lines.front() != "So wird " + std::to_string(n) + headingEnd) {
                fail(base, n, lines.front());
            }
            long dividend = n;
            std::string remainders;
            bool ended = false;
            for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
                if (lines[k].size() > working::kLineWidth) fail(base, n, "too long: " + lines[k]);
                std::string_view line = lines[k];
                long a = 0, b = 0, q = 0, r = 0;
                const bool parsed = readNumber(line, a) && skip(line, " : ") &&
                                    readNumber(line, b) && skip(line, " = ") &&
                                    readNumber(line, q) && skip(line, "  Rest ") &&
                                    readNumber(line, r);
                const std::string letter = r > 9 ? std::string(" = ") + letterOf(r) : std::string();
                if (!parsed || line != letter || ended || a != dividend || b != base ||
                    q * b + r != a || r < 0 || r >= b) {
                    fail(base, n, lines[k]);
                    break;
                }
                remainders.insert(remainders.begin(), letterOf(r));
                dividend = q;
                ended = q == 0;
            }
            if (!ended) fail(base, n, "does not divide down to 0");
            s.Zahl = n;
            UMWANDELN(s);
            const std::string_view expected = s.Loesung.view().substr(16 - remainders.size());
            if (lines.back() != "Die Reste von unten nach oben gelesen: " + remainders ||
                remainders != expected ||
                s.Loesung.view().substr(0, 16 - remainders.size()).find_first_not_of('0') !=
                    std::string_view::npos) {
                fail(base, n, lines.back() + " against " + std::string(s.Loesung.view()));
            }
        }
    }
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::encode
