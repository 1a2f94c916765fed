// The encoding exercise's routines over tables of cases, and every task in every base.
#include "encode/exercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <string>
#include <vector>

#include "encode/fields.h"
#include "encode/working.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/picture.h"

namespace tornavik::encode {
namespace {

// Records what the routines do to the window, and hands out the numbers a test draws.
class FakeWindow : public rt::RoutineContext {
  public:
    std::vector<std::string> calls;
    std::deque<int> draws;

    void redisplay(int f) override { calls.push_back("redisplay " + std::to_string(f)); }
    void focus(int f) override { calls.push_back("focus " + std::to_string(f)); }
    int random(int low, int high) override {
        calls.push_back("random " + std::to_string(low) + ".." + std::to_string(high));
        const int n = draws.empty() ? low : draws.front();
        if (!draws.empty()) draws.pop_front();
        return n;
    }
};

// The base is shared by every window; each test sets its own and leaves 2 behind.
class EncodeTest : public ::testing::Test {
  protected:
    void TearDown() override { Zahlenbasis = 2; }

    // A pending task `number` in `base`, set as a typed number would set it.
    void setTask(int number, int base, std::uint16_t bereich) {
        Zahlenbasis = base;
        s.Zahl = number;
        s.Bereich = bereich;
        UMWANDELN(s);
    }

    Exercise s;
    FakeWindow window;
};

std::string withLeadingZeros(std::string_view digits) {
    return std::string(16 - digits.size(), '0') + std::string(digits);
}

TEST_F(EncodeTest, StartsWithoutATask) {
    EXPECT_EQ(s.Loesung.view(), " 000000000000000");
    EXPECT_FALSE(s.taskPending());
    EXPECT_TRUE(s.Antwort.isBlank());
    EXPECT_EQ(s.Insgesamt + s.Richtig1 + s.Richtig2 + s.Richtig3, 0);
}

struct Conversion {
    int base;
    int number;
    std::string_view digits;
};

class UmwandelnTest : public EncodeTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(UmwandelnTest, WritesSixteenDigitsAndUsesUpZahl) {
    const Conversion& c = GetParam();
    Zahlenbasis = c.base;
    s.Zahl = c.number;
    UMWANDELN(s);
    EXPECT_EQ(s.Loesung.view(), withLeadingZeros(c.digits));
    EXPECT_EQ(s.Zahl, 0);
    EXPECT_EQ(s.Stelle, 16 - c.digits.size());
}

INSTANTIATE_TEST_SUITE_P(PerBase, UmwandelnTest,
                         ::testing::Values(Conversion{2, 10, "1010"}, Conversion{2, 1, "1"},
                                           Conversion{2, 65535, "1111111111111111"},
                                           Conversion{3, 65535, "10022220020"},
                                           Conversion{7, 48, "66"}, Conversion{8, 4096, "10000"},
                                           Conversion{10, 65535, "65535"},
                                           Conversion{12, 143, "BB"}, Conversion{16, 255, "FF"},
                                           Conversion{16, 43981, "ABCD"},
                                           Conversion{16, 65535, "FFFF"}));

// The window keeps the base within 2..16; a base outside it must still not divide by zero,
// loop for ever or write past the text, so it converts as in base 2.
TEST_F(EncodeTest, UmwandelnTreatsABaseOutsideTwoToSixteenAsTwo) {
    for (int base : {0, 1, 17, 99, -3}) {
        Zahlenbasis = base;
        s.Zahl = 10;
        UMWANDELN(s);
        EXPECT_EQ(s.Loesung.view(), "0000000000001010") << "base " << base;
        EXPECT_EQ(s.Zahl, 0);
    }
}

struct TypedNumber {
    std::string_view typed;
    std::string_view normalised;  // Dezimalzahl afterwards
    std::string_view meldung;     // blank: the number is taken
    std::uint16_t bereich;        // of the new task, when taken
    std::vector<std::string> calls;
};

class ZahlpruefenTest : public EncodeTest, public ::testing::WithParamInterface<TypedNumber> {};

TEST_P(ZahlpruefenTest, NormalisesChecksAndSetsTheTask) {
    const TypedNumber& c = GetParam();
    setTask(7, 2, kRange1);  // a pending task that a refused number must leave alone
    const rt::Text<16> pending = s.Loesung;
    s.Dezimalzahl = c.typed;

    ZAHLPRUEFEN(s, window);

    EXPECT_EQ(s.Dezimalzahl.view(), c.normalised);
    EXPECT_EQ(s.Meldung.trimmed(), c.meldung);
    EXPECT_EQ(window.calls, c.calls);
    if (c.meldung.empty()) {
        EXPECT_EQ(s.Bereich, c.bereich);
        const int number = std::stoi(std::string(c.normalised));
        char buf[17];
        const auto end = std::to_chars(buf, buf + sizeof buf, number, 2).ptr;
        EXPECT_EQ(s.Loesung.view(), withLeadingZeros({buf, end}));
    } else {
        EXPECT_EQ(s.Loesung, pending);
        EXPECT_EQ(s.Bereich, kRange1);
    }
}

const std::vector<std::string> kRefused = {"focus 12"};
const std::vector<std::string> kTaken = {"focus 13"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ZahlpruefenTest,
    ::testing::Values(
        // Blank: five zeros, and the message is shown at once.
        TypedNumber{"", "00000", text::EmptyNumber, 0, {"redisplay 11", "focus 12"}},
        TypedNumber{"     ", "00000", text::EmptyNumber, 0, {"redisplay 11", "focus 12"}},
        // Blanks on either side do not matter, leading zeros neither.
        TypedNumber{" 42", "00042", "", kRange2, kTaken},
        TypedNumber{"42", "00042", "", kRange2, kTaken},
        TypedNumber{"00042", "00042", "", kRange2, kTaken},
        // Anything but digits between the first and the last character.
        TypedNumber{"4 2", "004 2", text::BadNumber, 0, kRefused},
        TypedNumber{"4a", "0004a", text::BadNumber, 0, kRefused},
        TypedNumber{"-5", "000-5", text::BadNumber, 0, kRefused},
        TypedNumber{"1\xFC", "0001\xFC", text::BadNumber, 0, kRefused},
        // Out of 1..65535.
        TypedNumber{"0", "00000", text::OutOfRange, 0, kRefused},
        TypedNumber{"00000", "00000", text::OutOfRange, 0, kRefused},
        TypedNumber{"65536", "65536", text::OutOfRange, 0, kRefused},
        TypedNumber{"99999", "99999", text::OutOfRange, 0, kRefused},
        // The range follows the value.
        TypedNumber{"1", "00001", "", kRange1, kTaken},
        TypedNumber{"15", "00015", "", kRange1, kTaken},
        TypedNumber{"16", "00016", "", kRange2, kTaken},
        TypedNumber{"255", "00255", "", kRange2, kTaken},
        TypedNumber{"256", "00256", "", kRange3, kTaken},
        TypedNumber{"65535", "65535", "", kRange3, kTaken}));

struct Answer {
    int base;
    int task;
    std::string_view antwort;
    std::string_view ergebnis;
    std::string_view compared;  // Vergleich afterwards; empty where it is not written
};

class AuswertenTest : public EncodeTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(AuswertenTest, ComparesTheNormalisedAnswer) {
    const Answer& c = GetParam();
    setTask(c.task, c.base, kRange2);
    const rt::Text<16> expected = s.Loesung;
    s.Antwort = c.antwort;

    AUSWERTEN(s);

    EXPECT_EQ(s.Ergebnis.trimmed(), c.ergebnis);
    if (!c.compared.empty()) {
        EXPECT_EQ(s.Vergleich.view(), c.compared);
    }
    const bool right = c.ergebnis == text::Right;
    EXPECT_EQ(s.Erfolg, right ? 1 : 0);
    EXPECT_EQ(s.Insgesamt, right ? 1 : 0);
    EXPECT_EQ(s.Richtig2, right ? 1 : 0);
    // A right answer uses the task up; any other leaves it for another try.
    EXPECT_EQ(s.taskPending(), !right);
    EXPECT_EQ(s.Loesung.view().substr(1), expected.view().substr(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuswertenTest,
    ::testing::Values(Answer{16, 255, "FF", text::Right, "00000000000000FF"},
                      Answer{16, 255, "0FF", text::Right, ""},
                      Answer{16, 255, "00000000000000FF", text::Right, ""},
                      Answer{16, 255, "   FF           ", text::Right, ""},
                      // Only what lies right of the last blank counts.
                      Answer{16, 255, "F F", text::Wrong, "000000000000000F"},
                      Answer{2, 1, "1 01", text::Right, "0000000000000001"},
                      // Exact codes: the entry upper-cases, the comparison does not.
                      Answer{16, 255, "ff", text::Wrong, ""},
                      Answer{16, 255, "FE", text::Wrong, ""},
                      // Not a digit of the base: simply wrong.
                      Answer{2, 2, "2", text::Wrong, ""}, Answer{2, 1, "1", text::Right, ""},
                      Answer{2, 1, "0001", text::Right, ""},
                      Answer{2, 1, "", text::BlankAnswer, ""},
                      Answer{10, 65535, "               ", text::BlankAnswer, ""}));

TEST_F(EncodeTest, AuswertenRightAlignsTheAnswerInPlace) {
    setTask(255, 16, kRange2);
    s.Antwort = "FF";
    AUSWERTEN(s);
    EXPECT_EQ(s.Antwort.view(), "              FF");
}

TEST_F(EncodeTest, WithoutATaskNothingIsCounted) {
    s.Antwort = "1";
    AUSWERTEN(s);
    EXPECT_EQ(s.Ergebnis.trimmed(), text::NoTask);
    EXPECT_EQ(s.Erfolg, 0);
    EXPECT_EQ(s.Insgesamt, 0);
}

TEST_F(EncodeTest, ASecondEvaluationOfARightAnswerFindsNoTask) {
    setTask(10, 2, kRange1);
    s.Antwort = "1010";
    AUSWERTEN(s);
    ASSERT_EQ(s.Ergebnis.trimmed(), text::Right);
    AUSWERTEN(s);
    EXPECT_EQ(s.Ergebnis.trimmed(), text::NoTask);
    EXPECT_EQ(s.Erfolg, 0);
    EXPECT_EQ(s.Insgesamt, 1);
    EXPECT_EQ(s.Richtig1, 1);
}

struct Counted {
    std::uint16_t bereich;
    int range;  // 1..3: which counter grows
};

class CounterTest : public EncodeTest, public ::testing::WithParamInterface<Counted> {};

TEST_P(CounterTest, ARightAnswerCountsInItsRangeAndTheTotal) {
    setTask(5, 10, GetParam().bereich);
    s.Antwort = "5";
    AUSWERTEN(s);
    const int range = GetParam().range;
    EXPECT_EQ(s.Richtig1, range == 1 ? 1 : 0);
    EXPECT_EQ(s.Richtig2, range == 2 ? 1 : 0);
    EXPECT_EQ(s.Richtig3, range == 3 ? 1 : 0);
    EXPECT_EQ(s.Insgesamt, 1);
}

INSTANTIATE_TEST_SUITE_P(Ranges, CounterTest,
                         ::testing::Values(Counted{kRange1, 1}, Counted{kRange2, 2},
                                           Counted{kRange3, 3}, Counted{0, 3}, Counted{16, 3}));

TEST_F(EncodeTest, TypedNumbersCountInTheRangeOfTheirValue) {
    Zahlenbasis = 10;
    for (std::string_view typed : {"15", "16", "255", "256"}) {
        s.Dezimalzahl = typed;
        ZAHLPRUEFEN(s, window);
        s.Antwort = typed;
        AUSWERTEN(s);
        ASSERT_EQ(s.Ergebnis.trimmed(), text::Right) << typed;
    }
    EXPECT_EQ(s.Richtig1, 1);
    EXPECT_EQ(s.Richtig2, 2);
    EXPECT_EQ(s.Richtig3, 1);
    EXPECT_EQ(s.Insgesamt, 4);
}

TEST_F(EncodeTest, ARefusedNumberKeepsThePendingTaskAndItsRange) {
    Zahlenbasis = 16;
    s.Dezimalzahl = "200";
    ZAHLPRUEFEN(s, window);
    s.Dezimalzahl = "70000";
    ZAHLPRUEFEN(s, window);
    ASSERT_EQ(s.Meldung.trimmed(), text::OutOfRange);
    s.Antwort = "C8";
    AUSWERTEN(s);
    EXPECT_EQ(s.Ergebnis.trimmed(), text::Right);
    EXPECT_EQ(s.Richtig2, 1);
    EXPECT_EQ(s.Insgesamt, 1);
}

// The window judges nothing while the number entry holds a number it refused: the task
// behind it is pending still, but no longer the one on the screen.
TEST_F(EncodeTest, NoVerdictWhileTheNumberEntryHoldsARefusedNumber) {
    for (std::string_view refused : {"99999", "0", "4a", ""}) {
        SCOPED_TRACE(std::string(refused));
        Exercise t;
        t.Zufall = 0;
        t.Dezimalzahl = "5";
        handler::numberEntered(t, window);
        ASSERT_TRUE(t.taskOnScreen());
        t.Dezimalzahl = refused;
        handler::numberEntered(t, window);
        const std::string message(t.Meldung.trimmed());
        ASSERT_FALSE(message.empty());
        EXPECT_TRUE(t.taskPending());
        EXPECT_FALSE(t.taskOnScreen());
        t.Antwort = "101";
        window.calls.clear();
        handler::answerChecked(t, window);
        EXPECT_TRUE(t.Ergebnis.isBlank());
        EXPECT_EQ(t.Insgesamt, 0);
        EXPECT_EQ(t.Richtig1, 0);
        EXPECT_EQ(t.Meldung.trimmed(), message);
        EXPECT_EQ(window.calls, std::vector<std::string>{"focus 12"});
        // F1 works the example then, not the hidden task.
        const working::Working shown = showWorking(t);
        EXPECT_FALSE(t.workingShown);
        Exercise none;
        EXPECT_EQ(shown, showWorking(none));
        // A number that is taken sets its task, which is judged again.
        t.Dezimalzahl = "5";
        handler::numberEntered(t, window);
        handler::answerChecked(t, window);
        EXPECT_EQ(t.Ergebnis.trimmed(), text::Right);
        EXPECT_EQ(t.Richtig1, 1);
    }
}

// A change of base leaves the pending task as it was set.
TEST_F(EncodeTest, ThePendingTaskKeepsTheBaseItWasSetIn) {
    setTask(10, 2, kRange1);
    Zahlenbasis = 16;
    s.Antwort = "A";
    AUSWERTEN(s);
    EXPECT_EQ(s.Ergebnis.trimmed(), text::Wrong);
    s.Antwort = "1010";
    AUSWERTEN(s);
    EXPECT_EQ(s.Ergebnis.trimmed(), text::Right);
}

TEST_F(EncodeTest, NeuezahlDrawsFromTheRangeAndShowsTheNumber) {
    Zahlenbasis = 16;
    s.Untergrenze = 16;
    s.Obergrenze = 255;
    s.Antwort = "1";
    s.Ergebnis = text::Wrong;
    s.Meldung = text::BadNumber;
    window.draws = {200};

    NEUEZAHL(s, window);

    EXPECT_EQ(window.calls, (std::vector<std::string>{"random 16..255", "redisplay 10"}));
    EXPECT_EQ(s.Zufallszahl, 200);
    EXPECT_EQ(s.Bereich, 255);
    EXPECT_EQ(s.Loesung.view(), "00000000000000C8");
    EXPECT_EQ(s.Zahl, 0);
    // What the learner sees of the last task stays.
    EXPECT_EQ(s.Antwort.trimmed(), "1");
    EXPECT_EQ(s.Ergebnis.trimmed(), text::Wrong);
    EXPECT_EQ(s.Meldung.trimmed(), text::BadNumber);
}

// The answer entry upper-cases what is typed, so digits above 9 may be typed in either
// case; the exhaustive check below then works with upper-case letters.
TEST(EncodeEntry, TypedLetterDigitsArriveInUpperCase) {
    const rt::EntryRules answerEntry{.maxLength = 16, .upperCase = true};
    EXPECT_EQ(rt::applyEntryRules(answerEntry, "0123456789abcdef"), "0123456789ABCDEF");
    EXPECT_EQ(rt::applyEntryRules(answerEntry, "aBcDeF"), "ABCDEF");
}

// Every task in every base: the expected digits are those of an independent conversion,
// the evaluation takes them and refuses a wrong answer. To stay quick, each task is
// answered once wrongly and once rightly; the tasks take turns over the number of
// leading zeros (none up to all sixteen positions) and over three kinds of mistake:
// another number's digits, one digit too many, a character that is no digit of the base.
// n's digits in base, as upper-case letters; returns their count.
std::size_t digitsOf(int n, int base, char* out) {
    const char* end = std::to_chars(out, out + 16, n, base).ptr;
    for (char* c = out; c != end; ++c) {
        if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
    }
    return static_cast<std::size_t>(end - out);
}

TEST(EncodeExhaustive, EveryTaskInEveryBase) {
    int failures = 0;
    auto fail = [&](int base, int n, std::string_view what) {
        if (++failures <= 10) ADD_FAILURE() << "base " << base << ", task " << n << ": " << what;
    };
    const rt::Text<10> right{text::Right};
    const rt::Text<10> wrong{text::Wrong};

    for (int base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        Exercise s;
        std::size_t length = 0;
        int firstOfLength = 1;
        for (int n = 1; n <= 65535; ++n) {
            char digits[16];
            const std::size_t digitCount = digitsOf(n, base, digits);
            if (digitCount != length) {
                length = digitCount;
                firstOfLength = n;
            }
            const std::string_view expected(digits, length);

            s.Zahl = n;
            UMWANDELN(s);
            const std::string_view task = s.Loesung.view();
            if (task.substr(16 - length) != expected ||
                task.substr(0, 16 - length).find_first_not_of('0') != std::string_view::npos) {
                fail(base, n, task);
            }

            std::string answer;
            const int mistake = length == 16 && n % 3 == 1 ? 0 : n % 3;  // no room for more
            switch (mistake) {
                case 0: {  // the next task's digits
                    char next[16];
                    answer.assign(next, digitsOf(n % 65535 + 1, base, next));
                    break;
                }
                case 1:  // a digit too many
                    answer = "1";
                    answer += expected;
                    break;
                default:  // the last digit one beyond the base's digits
                    answer = expected;
                    answer.back() = base < 10 ? static_cast<char>('0' + base)
                                              : static_cast<char>('A' + base - 10);
                    break;
            }
            s.Antwort = std::string_view(answer);
            AUSWERTEN(s);
            if (s.Erfolg != 0 || s.Ergebnis != wrong || !s.taskPending()) {
                fail(base, n, "takes " + answer);
            }

            const std::size_t zeros = static_cast<std::size_t>(n - firstOfLength) % (17 - length);
            const rt::Text<16> pending = s.Loesung;
            const std::string_view rightAnswer = pending.view().substr(16 - length - zeros);
            s.Antwort = rightAnswer;
            AUSWERTEN(s);
            if (s.Erfolg != 1 || s.Ergebnis != right || s.taskPending()) {
                fail(base, n, "refuses " + std::string(rightAnswer));
            }
        }
    }
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::encode
