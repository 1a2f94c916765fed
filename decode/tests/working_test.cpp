// The decoding working: its texts, the statistics after it was shown, and every task in
// every base read back from the lines themselves.
#include "decode/working.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "loesungsweg/layout.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"
#include "testing/fixed_draw.h"

namespace tornavik::decode {
namespace {

using working::Line;
using working::Working;

// Draws 1 unless told otherwise.
struct NoWindow : testing::FixedDraw {
    NoWindow() : FixedDraw(1) {}
};

// gtest builds a new fixture object for each test, so the exercise, its counters and the window
// start fresh every time. The base does not: Zahlenbasis is a global.
class WorkingTest : public ::testing::Test {
  protected:
    // Without this the next test would start in whatever base the last one left behind.
    void TearDown() override { Zahlenbasis = 2; }

    // Base and next number have to be in place before NEUEZAHL runs, because the task is made from
    // both. Each call sets a new task, even when the number is the same as before.
    void draw(int number, int base) {
        Zahlenbasis = base;
        window.next = number;
        chooseRange(s, 1);
        NEUEZAHL(s, window);
    }
    // The other way to a task: the digits are checked in the base set just before. If they hold an
    // invalid character, Aufgabenzahl is 0 afterwards and there is no task.
    void type(std::string_view digits, int base) {
        Zahlenbasis = base;
        s.Eingabezahl = digits;
        ZAHLPRUEFEN(s, window);
    }
    void answer(std::string_view decimal) {
        s.Antwort = decimal;
        AUSWERTEN(s, window);
    }
    // The sum of the three counters, to hold against Insgesamt. The two agree in the test below
    // because each answer that counts there is a right one.
    int counted() const { return s.Richtig1 + s.Richtig2 + s.Richtig3; }

    Exercise s;
    NoWindow window;
};

const rt::Text<10> kRichtig{"Richtig"};

Line row(std::string text) {
    return {std::move(text), true};
}

TEST(PlaceValueWorking, TheLinesAsTheBoardShowsThem) {
    // Whole lines are compared, so the table flag has to match as well as the text. In the second
    // case 12 * 16 = 192 makes the columns three characters wide, which is why 16 and 7 are
    // padded.
    EXPECT_EQ(placeValueWorking(13, 2),
              (Working{{"So wird 1101 (Basis 2) in das Zehnersystem umgerechnet:"},
                       {"Stellenwerttafel (Ziffer \xB7 Stellenwert = Produkt):"},
                       row("Stellenwert 8  4  2  1"),
                       row("Ziffer      1  1  0  1"),
                       row("Produkt     8  4  0  1"),
                       {"Summe: 8 + 4 + 0 + 1 = 13"},
                       {"1101 (Basis 2) = 13"}}));
    // Above base 10 a row gives each digit's value; the columns take the widest number.
    EXPECT_EQ(placeValueWorking(0xC7, 16),
              (Working{{"So wird C7 (Basis 16) in das Zehnersystem umgerechnet:"},
                       {"Stellenwerttafel (Ziffernwert \xB7 Stellenwert = Produkt):"},
                       row("Stellenwert  16    1"),
                       row("Ziffer        C    7"),
                       row("Ziffernwert  12    7"),
                       row("Produkt     192    7"),
                       {"Summe: 192 + 7 = 199"},
                       {"C7 (Basis 16) = 199"}}));
}

TEST(PlaceValueWorking, SixteenPlacesInTwoBlocksAndTheSumContinued) {
    // The widest number, 32768, takes five characters and the gap two, so sixteen columns do not
    // fit one row and are split eight and eight. The twelve lines are two headings, three rows, a
    // blank, three rows, two lines of sum and the result.
    const Working w = placeValueWorking(65535, 2);
    ASSERT_EQ(w.size(), 12U);
    EXPECT_EQ(w[2].text, "Stellenwert 32768  16384   8192   4096   2048   1024    512    256");
    EXPECT_EQ(w[3].text, "Ziffer          1      1      1      1      1      1      1      1");
    // The blank between the blocks carries the table flag too; the exhaustive test below relies on
    // that to walk over both blocks in one loop.
    EXPECT_EQ(w[5], row(""));
    EXPECT_EQ(w[6].text, "Stellenwert   128     64     32     16      8      4      2      1");
    EXPECT_EQ(w[9].text, "Summe: 32768 + 16384 + 8192 + 4096 + 2048 + 1024 + 512 + 256 + 128");
    EXPECT_EQ(w[10].text, "      + 64 + 32 + 16 + 8 + 4 + 2 + 1 = 65535");
    EXPECT_EQ(w[11].text, "1111111111111111 (Basis 2) = 65535");
}

TEST_F(WorkingTest, TheTaskSetInTheBaseItWasSetInSaysItNoLongerCounts) {
    draw(11, 12);
    Zahlenbasis = 3;  // another window changed the base since
    // The expected working is in base 12, where 11 is the single digit B. In base 3 it would be
    // 102, so a working that took the current base instead of the task's own would fail here.
    Working expected = placeValueWorking(11, 12);
    expected.insert(expected.begin(),
                    {"Diese Aufgabe z\xE4hlt jetzt nicht mehr in der Statistik."});
    EXPECT_EQ(showWorking(s), expected);
    EXPECT_TRUE(s.workingShown);

    // The largest typed task an answer can match is worked; one above it is not, and the
    // window says why.
    type("99999", 10);
    EXPECT_EQ(showWorking(s).back().text, "99999 (Basis 10) = 99999");
    EXPECT_TRUE(s.workingShown);
    // One just above the limit, and the largest value 64 bits can hold.
    for (const char* digits : {"100000", "FFFFFFFFFFFFFFFF"}) {
        type(digits, digits[0] == 'F' ? 16 : 10);
        const std::string task =
            std::string(digits) + (digits[0] == 'F' ? " (Basis 16)" : " (Basis 10)");
        // The literals are split after \xDF and \xF6 because a hex escape swallows every hex digit
        // that follows it, and the next letters, e and c, are hex digits.
        EXPECT_EQ(
            texts(showWorking(s)),
            (std::vector<std::string>{"Auf diese Aufgabe passt keine Antwort:",
                                      task + " ist gr\xF6\xDF"
                                             "er als 99999, die Antwort hat aber",
                                      "h\xF6"
                                      "chstens f\xFCnf Ziffern. Gib eine kleinere Zahl ein."}));
        // The flag was true after 99999, so this also shows that typing a new task clears it and
        // that the refusal does not set it again.
        EXPECT_FALSE(s.workingShown);
    }
}

TEST_F(WorkingTest, WithoutATaskAnExampleWithThreeDigitsAndInBasesAbove10ALetter) {
    // G would be worth 16, which is no digit in base 16.
    type("1G", 16);  // no task: an invalid character
    ASSERT_EQ(s.Aufgabenzahl, 0);
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const Working lines = showWorking(s);
        ASSERT_GE(lines.size(), 3U);
        EXPECT_EQ(lines[0].text, "Es ist keine Aufgabe gestellt; ein Beispiel:");
        // The result line starts "DIGITS (Basis b) =".
        const std::string& result = lines.back().text;
        const std::string digits = result.substr(0, result.find(' '));
        EXPECT_TRUE(result.starts_with(digits + " (Basis " + std::to_string(base) + ") = "))
            << result;
        EXPECT_GE(digits.size(), 3U) << result;
        // Both directions are checked: a letter must appear above base 10 and must not appear up
        // to base 10.
        EXPECT_EQ(digits.find_first_of("ABCDEF") != std::string::npos, base > 10) << result;
    }
    Zahlenbasis = 16;
    // 1FE is 1 * 256 + 15 * 16 + 14 = 510.
    EXPECT_EQ(showWorking(s)[1].text, "So wird 1FE (Basis 16) in das Zehnersystem umgerechnet:");
    // An example belongs to no task, so showing it must not take anything out of the statistics.
    EXPECT_FALSE(s.workingShown);
}

TEST_F(WorkingTest, ARightAnswerAfterTheWorkingCountsNowhereTheNextTaskCounts) {
    draw(13, 2);
    // From here on the task is out of the statistics: neither the wrong 12 nor the right 13 moves
    // a counter, though 13 is still judged right.
    showWorking(s);
    answer("12");
    answer("13");
    EXPECT_EQ(s.Ergebnis, kRichtig);
    EXPECT_EQ(s.Erfolg, 1);
    EXPECT_EQ(s.Insgesamt, 0);
    EXPECT_EQ(counted(), 0);

    draw(13, 2);  // the same number again, but a new task
    answer("13");
    EXPECT_EQ(s.Insgesamt, 1);

    // Typed mode keeps its task after a right answer; once shown, it never counts again.
    type("100", 16);
    // 100 in base 16 is 256. Insgesamt stays at the 1 from the drawn task however often 256 is
    // answered.
    showWorking(s);
    answer("256");
    answer("256");
    EXPECT_EQ(s.Ergebnis, kRichtig);
    EXPECT_EQ(s.Insgesamt, 1);
    // Typing the same digits again makes a new task, so this answer counts.
    type("100", 16);
    answer("256");
    EXPECT_EQ(s.Insgesamt, 2);
    EXPECT_EQ(s.Richtig3, 1);
    EXPECT_EQ(s.Insgesamt, counted());
}

// Takes a number off the front of `s`. Returns false when no digit follows the blanks or the
// number does not fit 64 bits; `value` is then unchanged, but the blanks are already gone.
bool readNumber(std::string_view& s, std::uint64_t& value) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    // from_chars does not skip leading blanks itself, hence the loop above.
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
    // Text left over after the last part is a mismatch as well.
    return text.empty();
}

// A whole number's decimal digits, held without allocating.
struct Digits {
    // `size` is computed by writing into `buffer`, so `buffer` must stay declared before it.
    // Members are initialised in the order of declaration; the other way round, the {} would wipe
    // the digits just written.
    explicit Digits(std::uint64_t value)
        : size(static_cast<std::size_t>(
              std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr -
              buffer.data())) {}
    // The view points into this object, so a temporary Digits may only be used within the
    // expression that creates it.
    operator std::string_view() const { return {buffer.data(), size}; }
    // Twenty characters hold the largest 64-bit value; no terminating zero is written.
    std::array<char, 20> buffer{};
    std::size_t size;
};

// Removes `literal` from the front of `s`, or leaves `s` as it was when it does not start with it.
bool skip(std::string_view& s, std::string_view literal) {
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

// The cells of a table row after its label, each right-aligned in `width` characters
// (the width of the row's first cell) and two blanks apart.
bool cells(std::string_view row, std::string_view label, std::vector<std::string_view>& out) {
    if (!skip(row, label)) return false;
    // The first cell ends at the first blank after its digits, and its left padding belongs to it.
    // In " 16    1" the digits start at 1 and the blank is at 3, so the width is 3 and the second
    // cell starts at 5.
    const std::size_t width = row.find_first_not_of(' ') == std::string_view::npos
                                  ? 0
                                  : row.find(' ', row.find_first_not_of(' '));
    // A row with a single column has no blank after its cell; the rest of the row is then the
    // cell.
    const std::size_t firstWidth = width == std::string_view::npos ? row.size() : width;
    for (std::size_t at = 0; at < row.size(); at += firstWidth + 2) {
        std::string_view cell = row.substr(at, firstWidth);
        // A cell that is cut short, ends in a blank or is not followed by two blanks breaks the
        // alignment. Cells read before that stay in `out`.
        if (cell.size() != firstWidth || cell.back() == ' ' ||
            (at + firstWidth < row.size() && row.substr(at + firstWidth, 2) != "  "))
            return false;
        // The cell does not end in a blank, so there is a character to find. The cells are added
        // to `out`, which lets a second block continue the first.
        out.push_back(cell.substr(cell.find_first_not_of(' ')));
    }
    return true;
}

// Every task in every base, read back from the lines themselves: the heading shows the
// digits NEUEZAHL writes; the table gives each place its value, a power of the base from
// 1 upward, each digit (and above base 10 its value) under it and their product under
// that, in columns of one width; the written-out sum adds exactly those products to the
// task; and all of it fits the window.
TEST(PlaceValueWorkingExhaustive, EveryTaskInEveryBaseSumsToTheTask) {
    int failures = 0;
    auto fail = [&](int base, int n, std::string_view what) {
        // All failures are counted but only ten are printed, as one fault could show up in
        // hundreds of thousands of tasks.
        if (++failures <= 10) ADD_FAILURE() << "base " << base << ", task " << n << ": " << what;
    };
    NoWindow window;
    Exercise s;
    chooseRange(s, 3);
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const bool letters = base > 10;
        const std::string inBase = " (Basis " + std::to_string(base) + ")";
        std::string shown;
        for (int n = 1; n <= 65535; ++n) {
            window.next = n;
            NEUEZAHL(s, window);
            shown.clear();
            // Blanks in the task's text are dropped, so that character d of `shown` belongs to
            // column d of the table.
            for (const char c : s.Aufgabe.view())
                if (c != ' ') shown += c;

            const Working lines = placeValueWorking(static_cast<std::uint64_t>(n), base);
            // Seven is the least: two headings, three rows, one line of sum and the result.
            if (lines.size() < 7 || lines.size() > working::kMaxLines ||
                working::textHeight(lines) > working::loesungswindow::kMostTextH ||
                !isConcat(lines[0].text,
                          {"So wird ", shown, inBase, " in das Zehnersystem umgerechnet:"}) ||
                !isConcat(lines.back().text,
                          {shown, inBase, " = ", Digits(static_cast<std::uint64_t>(n))})) {
                fail(base, n, lines.front().text + " ... " + lines.back().text);
                continue;
            }
            std::vector<std::string_view> places, digits, values, products;
            std::size_t k = 2;
            bool parsed = true;
            for (; k < lines.size() && lines[k].table && parsed; ++k) {
                const std::string& l = lines[k].text;
                if (l.size() > working::kTableChars) parsed = false;
                if (l.empty()) continue;  // between two blocks
                // Moves on to the next row of the block. Past the end of the table it gives "?",
                // which matches no label, so the block fails to parse.
                const auto next = [&]() -> std::string_view {
                    return ++k < lines.size() && lines[k].table ? std::string_view(lines[k].text)
                                                                : "?";
                };
                // The order of the terms is the order of the rows, since each next() advances `k`.
                // Up to base 10 the value row is skipped without a call, so `k` stays in step.
                parsed = parsed && cells(l, "Stellenwert ", places) &&
                         cells(next(), "Ziffer      ", digits) &&
                         (!letters || cells(next(), "Ziffernwert ", values)) &&
                         cells(next(), "Produkt     ", products) &&
                         lines[k].text.size() == l.size();
            }
            // The columns are indexed by the task's digits below, so the counts must agree first.
            if (!parsed || digits.size() != shown.size() || places.size() != shown.size() ||
                products.size() != shown.size() || (letters && values.size() != shown.size())) {
                fail(base, n, "table: " + lines[k - 1].text);
                continue;
            }
            std::uint64_t place = 1;
            std::vector<std::string> terms;
            // From the right, because the last place is worth 1 and each one to its left is the
            // base times more.
            for (std::size_t d = shown.size(); d-- > 0;) {
                const char c = shown[d];
                // 'A' is 65, so 65 - 55 = 10, and 'C' gives 12.
                const std::uint64_t value = static_cast<std::uint64_t>(c > '9' ? c - 55 : c - '0');
                if (digits[d] != std::string_view(&shown[d], 1) ||
                    places[d] != std::string_view(Digits(place)) ||
                    products[d] != std::string_view(Digits(value * place)) ||
                    (letters && values[d] != std::string_view(Digits(value)))) {
                    fail(base, n, "column " + std::to_string(d));
                    break;
                }
                place *= static_cast<std::uint64_t>(base);
            }
            // The sum, its continued lines joined, adds the products to the task.
            std::string sum;
            // `k` stands on the first line after the table; the last line is the result and is
            // left out.
            for (; k + 1 < lines.size(); ++k) {
                std::string_view l = lines[k].text;
                if (lines[k].table || (sum.empty() ? !skip(l, "Summe: ") : !skip(l, "      + ")) ||
                    l.size() > working::kLineWidth) {
                    // No number can be read from "?", so the check below reports the task.
                    sum = "?";
                    break;
                }
                // Puts back the plus sign that skip() took off with the indent, so the joined text
                // reads as one sum.
                if (!sum.empty()) sum += " + ";
                sum += l;
            }
            std::string_view rest = sum;
            std::uint64_t total = 0, stated = 0;
            bool holds = true;
            for (std::size_t d = 0; d < products.size() && holds; ++d) {
                std::uint64_t p = 0;
                // Each term must equal the product in the same column. For 13 in base 2 the terms
                // 8, 4, 0 and 1 add up to 13, which must also be the number after the equals sign.
                holds = (d == 0 || skip(rest, " + ")) && readNumber(rest, p) &&
                        std::string_view(Digits(p)) == products[d];
                total += p;
            }
            if (!holds || !skip(rest, " = ") || !readNumber(rest, stated) || !rest.empty() ||
                stated != static_cast<std::uint64_t>(n) || total != stated) {
                fail(base, n, "Summe: " + sum);
            }
        }
    }
    // This test has no fixture to put the global base back.
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::decode
