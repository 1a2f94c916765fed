// The encoding working: its texts, the statistics after it was shown, and every task in
// every base read back from the lines themselves.
#include "encode/working.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "loesungsweg/layout.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"
#include "testing/fixed_draw.h"

namespace tornavik::encode {
namespace {

using working::Line;
using working::Working;

// Draws 1 unless told otherwise.
struct NoWindow : testing::FixedDraw {
    NoWindow() : FixedDraw(1) {}
};

// Both members are built anew for each test, so the counters in `s` and its task never carry over
// from one test to the next.
class WorkingTest : public ::testing::Test {
  protected:
    // Zahlenbasis is a global and outlives the fixture; without the reset the next test would
    // start in whatever base the last one left.
    void TearDown() override { Zahlenbasis = 2; }

    // The base is set before NEUEZAHL, because a task keeps the base it was set in. The number
    // goes in through the window's draw, so it has to lie within the limits 1 to 15.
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
    // Tests hold this sum against Insgesamt, so an answer that reaches one count but not the other
    // shows up.
    int counted() const { return s.Richtig1 + s.Richtig2 + s.Richtig3; }

    Exercise s;
    NoWindow window;
};

// Sets the `table` mark that division rows carry. The heading, the result and the check are
// written without it, and the exhaustive test tells rows from text by it.
Line row(std::string text) {
    return {std::move(text), true};
}

TEST(DivisionWorking, TheLinesAsTheBoardShowsThem) {
    // 13 leaves the remainders 1, 0, 1, 1, which read upward give 1101. In the check line \xB7
    // needs the blank after it: a hex escape takes in every hex digit that follows, so a digit
    // directly behind it would become part of the character.
    EXPECT_EQ(divisionWorking(13, 2),
              (Working{{"So wird 13 in das Zweiersystem umgerechnet (Divisionsrestverfahren):"},
                       row("13 : 2 = 6 Rest 1"),
                       row(" 6 : 2 = 3 Rest 0"),
                       row(" 3 : 2 = 1 Rest 1"),
                       row(" 1 : 2 = 0 Rest 1"),
                       {"Die Reste von unten nach oben gelesen: 13 = 1101 (Basis 2)"},
                       {"Probe: 1 \xB7 8 + 1 \xB7 4 + 0 \xB7 2 + 1 \xB7 1 = 13"}}));
    // Above base 10 each remainder stands with its digit; a system without a name of its
    // own is named by its base.
    EXPECT_EQ(
        divisionWorking(3002, 16),
        (Working{{"So wird 3002 in das Sechzehnersystem umgerechnet (Divisionsrestverfahren):"},
                 row("3002 : 16 = 187 Rest 10 (Ziffer A)"),
                 row(" 187 : 16 =  11 Rest 11 (Ziffer B)"),
                 row("  11 : 16 =   0 Rest 11 (Ziffer B)"),
                 {"Die Ziffern von unten nach oben gelesen: 3002 = BBA (Basis 16)"},
                 {"Probe: 11 \xB7 256 + 11 \xB7 16 + 10 \xB7 1 = 3002"}}));
    EXPECT_EQ(divisionWorking(100, 7)[0].text,
              "So wird 100 in das System zur Basis 7 umgerechnet (Divisionsrestverfahren):");
    // 100 = 14 * 7 + 2, so the first row sets the columns: three places for the number divided,
    // two for the quotient. The last row fills both up with blanks.
    EXPECT_EQ(divisionWorking(100, 7)[3].text, "  2 : 7 =  0 Rest 2");
}

TEST(DivisionWorking, ALongCheckContinuesOnTheNextLines) {
    const Working w = divisionWorking(65535, 2);
    // 65535 is sixteen ones in base 2, so there are 16 rows between the heading and the result,
    // and the check takes three lines: 1 + 16 + 1 + 3 = 21. It is asserted, not expected, because
    // the indices below go up to 20.
    ASSERT_EQ(w.size(), 21U);
    EXPECT_EQ(w[1].text, "65535 : 2 = 32767 Rest 1");
    EXPECT_EQ(w[16].text, "    1 : 2 =     0 Rest 1");
    EXPECT_EQ(w[17].text,
              "Die Reste von unten nach oben gelesen: 65535 = 1111111111111111 (Basis 2)");
    // The check breaks between terms, and the plus sign moves to the start of the next line,
    // behind six blanks. The exhaustive test joins the lines again by exactly this prefix.
    EXPECT_EQ(w[18].text,
              "Probe: 1 \xB7 32768 + 1 \xB7 16384 + 1 \xB7 8192 + 1 \xB7 4096 + 1 \xB7 2048");
    EXPECT_EQ(w[19].text,
              "      + 1 \xB7 1024 + 1 \xB7 512 + 1 \xB7 256 + 1 \xB7 128 + 1 \xB7 64 + 1 \xB7 32");
    EXPECT_EQ(w[20].text, "      + 1 \xB7 16 + 1 \xB7 8 + 1 \xB7 4 + 1 \xB7 2 + 1 \xB7 1 = 65535");
}

TEST_F(WorkingTest, ThePendingTaskInTheBaseItWasSetInSaysItNoLongerCounts) {
    draw(12, 13);
    Zahlenbasis = 2;  // another window changed the base since
    // Has to come out in base 13, the task's own. Taken from the global instead, the same 12 would
    // be worked out in base 2.
    const Working lines = showWorking(s);
    Working expected = divisionWorking(12, 13);
    expected.insert(expected.begin(),
                    {"Diese Aufgabe z\xE4hlt jetzt nicht mehr in der Statistik."});
    EXPECT_EQ(lines, expected);
    // The notice in front moves everything down by one: index 1 is the heading and index 2 the
    // first division.
    EXPECT_EQ(lines[2].text, "12 : 13 = 0 Rest 12 (Ziffer C)");
    // This mark is what keeps later answers to the task out of the statistics.
    EXPECT_TRUE(s.workingShown);
}

TEST_F(WorkingTest, WithoutATaskAnExampleWithThreeDigitsAndInBasesAbove10ALetter) {
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const Working lines = showWorking(s);
        ASSERT_GE(lines.size(), 5U);
        EXPECT_EQ(lines[0].text, "Es ist keine Aufgabe gestellt; ein Beispiel:");
        // The result line ends "= DIGITS (Basis b)".
        const std::string& result = lines[lines.size() - 2].text;
        // The result is the last line but one, which holds as long as the example's check fits on
        // a single line.
        const std::string tail = " (Basis " + std::to_string(base) + ")";
        ASSERT_TRUE(result.ends_with(tail)) << result;
        // The last " = " is the one before the digits; adding 3 steps over it. The length then
        // leaves out the tail, so "... 13 = 1101 (Basis 2)" yields 1101.
        const std::size_t from = result.rfind(" = ") + 3;
        const std::string digits = result.substr(from, result.size() - tail.size() - from);
        EXPECT_GE(digits.size(), 3U) << result;
        // Compares two truth values, so it checks both ways: a letter has to appear above base 10
        // and must not appear up to base 10.
        EXPECT_EQ(digits.find_first_of("ABCDEF") != std::string::npos, base > 10) << result;
    }
    // Sixteen bases' worth of examples were shown, but with no task pending there is nothing to
    // mark.
    EXPECT_FALSE(s.workingShown);
    Zahlenbasis = 16;
    EXPECT_EQ(showWorking(s)[1].text,
              "So wird 510 in das Sechzehnersystem umgerechnet (Divisionsrestverfahren):");
    Zahlenbasis = 2;
    EXPECT_EQ(showWorking(s)[1].text,
              "So wird 13 in das Zweiersystem umgerechnet (Divisionsrestverfahren):");

    // After a right answer the task is used up: the example again, nothing marked.
    draw(5, 2);
    answer("101");
    ASSERT_FALSE(s.taskPending());
    EXPECT_EQ(showWorking(s).front().text, "Es ist keine Aufgabe gestellt; ein Beispiel:");
}

TEST_F(WorkingTest, ARightAnswerAfterTheWorkingCountsNowhereTheNextTaskCounts) {
    draw(13, 2);
    showWorking(s);
    // 1110 is 14, a wrong answer. It leaves the task pending, so the right answer after it is
    // still judged, and neither of the two may be counted.
    answer("1110");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Wrong));
    answer("1101");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Right));
    // Erfolg still reports the success; only the statistics leave it out.
    EXPECT_EQ(s.Erfolg, 1);
    EXPECT_FALSE(s.taskPending());
    EXPECT_EQ(s.Insgesamt, 0);
    EXPECT_EQ(counted(), 0);

    // The mark belongs to the task and not to its number, so NEUEZAHL has to clear it even when
    // the draw repeats 13.
    draw(13, 2);  // the same number again, but a new task
    answer("1101");
    EXPECT_EQ(s.Insgesamt, 1);
    EXPECT_EQ(s.Richtig1, 1);

    // A typed task, shown, then typed again: the second one counts.
    s.Dezimalzahl = "300";
    ZAHLPRUEFEN(s, window);
    showWorking(s);
    // 300 = 256 + 32 + 8 + 4. Insgesamt stays at the 1 the drawn task left there.
    answer("100101100");
    EXPECT_EQ(s.Insgesamt, 1);
    s.Dezimalzahl = "300";
    ZAHLPRUEFEN(s, window);
    answer("100101100");
    EXPECT_EQ(s.Insgesamt, 2);
    // The typed 300 is counted under Richtig3, while the drawn 13 went to Richtig1; together they
    // make up Insgesamt.
    EXPECT_EQ(s.Richtig3, 1);
    EXPECT_EQ(s.Insgesamt, counted());
}

TEST_F(WorkingTest, ARefusedTypedNumberKeepsTheShownTaskUncounted) {
    draw(9, 2);
    showWorking(s);
    s.Dezimalzahl = "70000";
    ZAHLPRUEFEN(s, window);  // out of range: the task stays, and so does its mark
    // 1001 is 9, so a right result also proves that the refused 70000 did not replace the task.
    answer("1001");
    EXPECT_EQ(s.Ergebnis, rt::Text<10>(text::Right));
    EXPECT_EQ(s.Insgesamt, 0);
}

// Reads a whole number at the front of `s`, after any blanks, and moves past it.
bool readNumber(std::string_view& s, long& value) {
    // std::from_chars does not skip blanks by itself, and right-aligned columns put them in front
    // of shorter numbers.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    // Stops at the first character that is no digit, and `end` points there. On failure `value`
    // keeps what it had, which is why callers start theirs at 0.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{}) return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// Whether `text` is the parts one after another; compares without building the text.
bool isConcat(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (const std::string_view p : parts) {
        if (!text.starts_with(p)) return false;
        text.remove_prefix(p.size());
    }
    // Text left over after the last part counts as a mismatch, so a line with something added at
    // its end fails too.
    return text.empty();
}

// A whole number's decimal digits, held without allocating.
struct Digits {
    explicit Digits(std::uint64_t value)
        : size(static_cast<std::size_t>(
              std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr -
              buffer.data())) {}
    // The view points into this object's own buffer, so the object has to outlive every use of it.
    operator std::string_view() const { return {buffer.data(), size}; }
    // Has to stay declared before `size`: members are initialised in this order, and the digits
    // are written while `size` is initialised. The other way round, the {} here would wipe them.
    // Twenty places hold the largest 64-bit value.
    std::array<char, 20> buffer{};
    std::size_t size;
};

// On a mismatch `s` stays as it was, so a chain of reads joined by && stops at the first part that
// does not fit.
bool skip(std::string_view& s, std::string_view literal) {
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

// 10 + 55 is 65, the code of 'A', and 15 gives 'F'. Meant for digits from 0 to 15.
char letterOf(long digit) {
    return static_cast<char>(digit > 9 ? digit + 55 : digit + '0');
}

// Every task in every base, read back from the lines themselves: each division recombines
// (quotient times base plus remainder gives the number divided), divides the previous
// quotient and stands in the same columns as the others, the last ends at 0; the
// remainders read upward are the digits UMWANDELN expects; the check multiplies exactly
// those digits by their place values and sums to the task; and all of it fits the window.
TEST(DivisionWorkingExhaustive, EveryTaskInEveryBaseRecombinesAndChecks) {
    int failures = 0;
    auto fail = [&](int base, int n, std::string_view what) {
        // Counts every failure but prints only the first ten, since one broken rule could fail in
        // nearly a million cases.
        if (++failures <= 10) ADD_FAILURE() << "base " << base << ", task " << n << ": " << what;
    };
    Exercise s;
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const std::string heading =
            " in " + working::systemName(base) + " umgerechnet (Divisionsrestverfahren):";
        const std::string readUp =
            std::string(base > 10 ? "Die Ziffern" : "Die Reste") + " von unten nach oben gelesen: ";
        const std::string inBase = " (Basis " + std::to_string(base) + ")";
        for (int n = 1; n <= 65535; ++n) {
            const Working lines = divisionWorking(n, base);
            // Four lines are the least: heading, one division, result and check, as when n is
            // smaller than the base. Fewer would make the indices below invalid, hence the
            // `continue`.
            if (lines.size() < 4 || lines.size() > working::kMaxLines ||
                working::textHeight(lines) > working::loesungswindow::kMostTextH) {
                fail(base, n, "has " + std::to_string(lines.size()) + " lines");
                continue;
            }
            const Digits task(static_cast<std::uint64_t>(n));
            if (!isConcat(lines.front().text, {"So wird ", task, heading}) || lines.front().table)
                fail(base, n, lines.front().text);
            for (const Line& l : lines) {
                if (l.text.size() > working::kLineWidth) fail(base, n, "too long: " + l.text);
            }
            long dividend = n;
            std::string remainders;
            bool ended = false;
            // Declared outside the loop because its final value is needed: it is the index of the
            // first line after the table, where the result should stand.
            std::size_t k = 1;
            for (; k < lines.size() && lines[k].table; ++k) {
                std::string_view line = lines[k].text;
                long a = 0, b = 0, q = 0, r = 0;
                const bool parsed = readNumber(line, a) && skip(line, " : ") &&
                                    readNumber(line, b) && skip(line, " = ") &&
                                    readNumber(line, q) && skip(line, " Rest ") &&
                                    readNumber(line, r);
                const std::string digit =
                    base > 10 ? std::string(" (Ziffer ") + letterOf(r) + ")" : std::string();
                // Right-aligned columns: every row as long as the first, its signs under
                // the first row's.
                const std::string& first = lines[1].text;
                const std::string& mine = lines[k].text;
                // With r from 0 to b - 1, only one pair of q and r satisfies q * b + r = a, so the
                // row is proved right without dividing here. `ended` catches a row that follows a
                // quotient of 0.
                if (!parsed || line != digit || ended || a != dividend || b != base ||
                    q * b + r != a || r < 0 || r >= b || mine.size() != first.size() ||
                    mine.find(':') != first.find(':') || mine.find('=') != first.find('=') ||
                    mine.find('R') != first.find('R')) {
                    fail(base, n, mine);
                    break;
                }
                // Inserting at the front reads the rows upward: for 13 in base 2 it grows from 1
                // to 01, 101 and 1101.
                remainders.insert(remainders.begin(), letterOf(r));
                dividend = q;
                ended = q == 0;
            }
            if (!ended) {
                fail(base, n, "does not divide down to 0");
                continue;
            }
            s.Zahl = n;
            UMWANDELN(s);
            // Loesung holds 16 places filled with zeros in front. Its end is compared with the
            // remainders, and the condition below demands that everything before them is zero.
            // 65535 in base 2 takes all 16, so the subtraction cannot go below 0.
            const std::string_view expected = s.Loesung.view().substr(16 - remainders.size());
            if (k >= lines.size() ||
                !isConcat(lines[k].text, {readUp, task, " = ", remainders, inBase}) ||
                remainders != expected ||
                s.Loesung.view().substr(0, 16 - remainders.size()).find_first_not_of('0') !=
                    std::string_view::npos) {
                fail(base, n, lines[k].text + " against " + std::string(s.Loesung.view()));
                continue;
            }
            // The check, its continued lines joined.
            std::string check;
            // An empty `check` means the first line, which must open with "Probe: "; later ones
            // need the continuation prefix. A line that fits neither turns `check` into "?", which
            // the reading below rejects and reports.
            for (++k; k < lines.size(); ++k) {
                std::string_view l = lines[k].text;
                if (lines[k].table ||
                    (check.empty() ? !skip(l, "Probe: ") : !skip(l, "      + "))) {
                    check = "?";
                    break;
                }
                if (!check.empty()) check += " + ";
                check += l;
            }
            std::string_view terms = check;
            long sum = 0;
            // Becomes the place value of the front digit, base to the power of the digit count
            // less one: 8 for 1101. The loop below divides it down to 1.
            long place = 1;
            for (std::size_t p = 1; p < remainders.size(); ++p)
                place *= base;
            bool holds = true;
            for (std::size_t p = 0; p < remainders.size() && holds; ++p) {
                long d = 0, v = 0;
                holds = (p == 0 || skip(terms, " + ")) && readNumber(terms, d) &&
                        skip(terms, " \xB7 ") && readNumber(terms, v) &&
                        letterOf(d) == remainders[p] && v == place;
                sum += d * v;
                place /= base;
            }
            long total = 0;
            // The sum is worked out here from the terms as well as read from the line, so a right
            // total behind wrong terms fails, and so does a wrong total behind right ones.
            if (!holds || !skip(terms, " = ") || !readNumber(terms, total) || !terms.empty() ||
                total != n || sum != n) {
                fail(base, n, "Probe: " + check);
            }
        }
    }
    // A plain TEST has no TearDown, so the global base is put back by hand.
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::encode
