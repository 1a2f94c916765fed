// The decoding working: its texts, the statistics after it was shown, and every task in
// every base read back from the lines themselves.
#include "decode/working.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numberbase/zahlenbasis.h"
#include "loesungsweg/loesungsweg.h"

namespace tornavik::decode {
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
        chooseRange(s, 1);
        NEUEZAHL(s, window);
    }
    void type(std::string_view digits, int base) {
        Zahlenbasis = base;
        s.Eingabezahl = digits;
        ZAHLPRUEFEN(s, window);
    }
    void answer(std::string_view decimal) {
        s.Antwort = decimal;
        AUSWERTEN(s, window);
    }
    int counted() const { return s.Richtig1 + s.Richtig2 + s.Richtig3; }

    Exercise s;
    NoWindow window;
};

const rt::Text<10> kRichtig{"Richtig"};

TEST(PlaceValueWorking, TheLinesAsTheBoardShowsThem) {
    EXPECT_EQ(placeValueWorking(13, 2),
              (Lines{"So wird 1 1 0 1 (Basis 2) als Dezimalzahl gelesen:",
                     "1 \xB7 2^3 = 1 \xB7 8 = 8", "1 \xB7 2^2 = 1 \xB7 4 = 4",
                     "0 \xB7 2^1 = 0 \xB7 2 = 0", "1 \xB7 2^0 = 1 \xB7 1 = 1", "Summe: 13"}));
    // Digits above 9 stand as their letter, their value beside it.
    EXPECT_EQ(
        placeValueWorking(0xC7, 16),
        (Lines{"So wird C 7 (Basis 16) als Dezimalzahl gelesen:", "C \xB7 16^1 = 12 \xB7 16 = 192",
               "7 \xB7 16^0 = 7 \xB7 1 = 7", "Summe: 199"}));
}

TEST_F(WorkingTest, TheTaskSetInTheBaseItWasSetIn) {
    draw(11, 12);
    Zahlenbasis = 3;  // another window changed the base since
    EXPECT_EQ(showWorking(s), placeValueWorking(11, 12));
    EXPECT_TRUE(s.workingShown);

    // A typed task, however large, is worked exactly; sixteen digits still fit.
    type("FFFFFFFFFFFFFFFF", 16);
    const Lines lines = showWorking(s);
    EXPECT_EQ(lines.size(), working::kLines);
    EXPECT_EQ(lines[1], "F \xB7 16^15 = 15 \xB7 1152921504606846976 = 17293822569102704640");
    EXPECT_EQ(lines.back(), "Summe: 18446744073709551615");
}

TEST_F(WorkingTest, WithoutATaskThirteenInTheCurrentBaseAsAnExample) {
    type("1G", 16);  // no task: an invalid character
    ASSERT_EQ(s.Aufgabenzahl, 0);
    Lines expected = placeValueWorking(13, 16);
    expected.insert(expected.begin(), "Es ist keine Aufgabe gestellt; ein Beispiel:");
    EXPECT_EQ(showWorking(s), expected);
    EXPECT_EQ(expected[1], "So wird D (Basis 16) als Dezimalzahl gelesen:");
    EXPECT_EQ(expected[2], "D \xB7 16^0 = 13 \xB7 1 = 13");
    EXPECT_FALSE(s.workingShown);
}

TEST_F(WorkingTest, ARightAnswerAfterTheWorkingCountsNowhereTheNextTaskCounts) {
    draw(13, 2);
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
    showWorking(s);
    answer("256");
    answer("256");
    EXPECT_EQ(s.Ergebnis, kRichtig);
    EXPECT_EQ(s.Insgesamt, 1);
    type("100", 16);
    answer("256");
    EXPECT_EQ(s.Insgesamt, 2);
    EXPECT_EQ(s.Richtig3, 1);
    EXPECT_EQ(s.Insgesamt, counted());
}

bool readNumber(std::string_view& s, std::uint64_t& value) {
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

// Every task in every base: the heading shows the digits as NEUEZAHL writes them, each
// line multiplies its digit's value by the power at its place, highest place first, and
// the products sum to the task; all within the window.
TEST(PlaceValueWorkingExhaustive, EveryTaskInEveryBaseSumsToTheTask) {
    int failures = 0;
    auto fail = [&](int base, int n, std::string_view what) {
        if (++failures <= 10) ADD_FAILURE() << "base " << base << ", task " << n << ": " << what;
    };
    NoWindow window;
    Exercise s;
    chooseRange(s, 3);
    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        const std::string headingEnd =
            " (Basis " + std::to_string(base) + ") als Dezimalzahl gelesen:";
        for (int n = 1; n <= 65535; ++n) {
            window.next = n;
            NEUEZAHL(s, window);
            std::string_view shown = s.Aufgabe.view();
            shown = shown.substr(shown.find_first_not_of(' '));
            shown = shown.substr(0, shown.find_last_not_of(' ') + 1);

            const Lines lines = placeValueWorking(static_cast<std::uint64_t>(n), base);
            const std::size_t digits = lines.size() - 2;
            if (lines.size() < 3 || lines.size() > working::kLines ||
                lines.front() != "So wird " + std::string(shown) + headingEnd) {
                fail(base, n, lines.front());
                continue;
            }
            std::uint64_t sum = 0;
            for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
                if (lines[k].size() > working::kLineWidth) fail(base, n, "too long: " + lines[k]);
                const std::size_t place = digits - k;
                std::uint64_t power = 1;
                for (std::size_t p = 0; p < place; ++p)
                    power *= static_cast<std::uint64_t>(base);
                std::string_view line = lines[k];
                const char letter = line.empty() ? '?' : line.front();
                line.remove_prefix(line.empty() ? 0 : 1);
                std::uint64_t b = 0, exponent = 0, value = 0, p = 0, product = 0;
                const bool parsed = skip(line, " \xB7 ") && readNumber(line, b) &&
                                    skip(line, "^") && readNumber(line, exponent) &&
                                    skip(line, " = ") && readNumber(line, value) &&
                                    skip(line, " \xB7 ") && readNumber(line, p) &&
                                    skip(line, " = ") && readNumber(line, product) && line.empty();
                const char expectedLetter = static_cast<char>(value > 9 ? value + 55 : value + '0');
                // The shown digits stand two apart, highest first.
                const char shownDigit = shown[2 * (k - 1)];
                if (!parsed || b != static_cast<std::uint64_t>(base) || exponent != place ||
                    value >= b || letter != expectedLetter || letter != shownDigit || p != power ||
                    product != value * p || (k == 1 && value == 0)) {
                    fail(base, n, lines[k]);
                    break;
                }
                sum += product;
            }
            if (sum != static_cast<std::uint64_t>(n) ||
                lines.back() != "Summe: " + std::to_string(n)) {
                fail(base, n, lines.back() + ", the lines sum to " + std::to_string(sum));
            }
        }
    }
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::decode
