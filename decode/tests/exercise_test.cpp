/*
 * Checks the decoding routines without a window: a test fills an Exercise, runs NEUEZAHL,
 * ZAHLPRUEFEN or AUSWERTEN with a context that records their requests, and compares the fields and
 * the recorded calls. The base reaches the routines through the global Zahlenbasis, so it has to
 * be set before the call. Tables cover the edge cases, one long loop sends each task from 1 to
 * 65535 through display and typed entry in bases 2 to 16, and a last test checks the numbering and
 * nesting of the window's controls.
 */
#include "decode/exercise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decode/codewindow.h"
#include "numberbase/zahlenbasis.h"
#include "testing/fixed_draw.h"

namespace tornavik::decode {
namespace {

// Both messages are Windows-1252 bytes, \xFC being the u umlaut. This one is expected when no
// digit could be read at all, the next when a character is no digit of the base.
constexpr std::string_view kUngueltigeEingabe = "Ung\xFCltige Eingabe !";
constexpr std::string_view kUngueltigesZeichen = "ung\xFCltiges Zeichen !";
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Records what the routines ask of their window; random() hands out `next`.
class RecordingContext : public rt::RoutineContext {
  public:
    void redisplay(int field) override { redisplayed.push_back(field); }
    void focus(int field) override { focused.push_back(field); }
    // Records the bounds but does not hold next to them, so a test can hand out task 13 while the
    // range is 256 to 65535.
    int random(int low, int high) override {
        draws.emplace_back(low, high);
        return next;
    }

    int next = 0;
    std::vector<int> redisplayed;
    std::vector<int> focused;
    std::vector<std::pair<int, int>> draws;
};

// Every test sets the shared base it needs and leaves it at 2 again.
class DecodeTest : public ::testing::Test {
  protected:
    // Runs after a failed test as well, so a base left behind cannot reach the next test in the
    // same process.
    void TearDown() override { Zahlenbasis = 2; }

    RecordingContext ctx;
    Exercise s;
};

// Aufgabe as it must look: the spaced digits ending at position 32, blanks elsewhere.
std::string taskDisplay(std::string_view spaced) {
    // The text is 34 characters long: digits up to position 32, then two blanks. 1 1 0 1 takes 7
    // characters and gets 25 blanks in front. The spaced text may not exceed 32 characters, or the
    // unsigned subtraction wraps; 16 binary digits take 31.
    return std::string(32 - spaced.size(), ' ') + std::string(spaced) + "  ";
}

// ---- NEUEZAHL --------------------------------------------------------------------------

struct DrawCase {
    std::int32_t base;
    int task;
    std::string_view spaced;
};

TEST_F(DecodeTest, NeueZahlWritesTheDigitsTwoPositionsApartEndingAt32) {
    const DrawCase cases[] = {
        {2, 13, "1 1 0 1"},
        {2, 1, "1"},
        {2, 65535, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
        {2, 32768, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {3, 8, "2 2"},
        {8, 7, "7"},
        {10, 4096, "4 0 9 6"},
        {12, 143, "B B"},
        {16, 255, "F F"},
        {16, 256, "1 0 0"},
        {16, 43981, "A B C D"},
        {16, 65535, "F F F F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.base << ", task " << c.task);
        Exercise e;
        e.Aufgabe = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";  // an earlier display must go
        e.Untergrenze = 256;
        e.Obergrenze = 65535;
        RecordingContext rc;
        rc.next = c.task;
        Zahlenbasis = c.base;

        NEUEZAHL(e, rc);

        EXPECT_EQ(e.Aufgabe.view(), taskDisplay(c.spaced));
        EXPECT_EQ(e.Aufgabenzahl, c.task);
        // Bereich comes from the upper bound, not from the number drawn: even task 13 is filed
        // under 65535 here.
        EXPECT_EQ(e.Bereich, 65535);
        EXPECT_EQ(e.Zahl, 0);
        EXPECT_EQ(rc.draws, (std::vector<std::pair<int, int>>{{256, 65535}}));
        EXPECT_EQ(rc.redisplayed, std::vector<int>{kTaskDisplayField});
        EXPECT_TRUE(rc.focused.empty());
    }
}

// A new task replaces the display and Bereich only as far as this test looks; the old answer,
// verdict, message and counters stay until something else clears them.
TEST_F(DecodeTest, NeueZahlTakesTheRangeFromTheBoundsAndLeavesTheRestAlone) {
    chooseRange(s, 2);
    s.Antwort = "77";
    s.Ergebnis = "Falsch";
    s.Meldung = "alt";
    s.Richtig1 = 3;
    s.Insgesamt = 3;
    Zahlenbasis = 16;
    ctx.next = 16;

    NEUEZAHL(s, ctx);

    EXPECT_EQ(ctx.draws, (std::vector<std::pair<int, int>>{{16, 255}}));
    EXPECT_EQ(s.Bereich, 255);
    EXPECT_EQ(s.Aufgabe.view(), taskDisplay("1 0"));
    EXPECT_EQ(s.Antwort.trimmed(), "77");
    EXPECT_EQ(s.Ergebnis.trimmed(), "Falsch");
    EXPECT_EQ(s.Meldung.trimmed(), "alt");
    EXPECT_EQ(s.Richtig1, 3);
    EXPECT_EQ(s.Insgesamt, 3);
}

TEST_F(DecodeTest, ChoicesSetTheBoundsOfTheirRangeAndOthersChangeNothing) {
    const struct {
        int choice;
        std::uint16_t low, high;
    } cases[] = {{1, 1, 15}, {2, 16, 255}, {3, 256, 65535}, {0, 7, 9}, {4, 7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Exercise e;
        // 7 and 9 are the bounds of no range, so a choice that changes nothing shows. The three
        // ranges join without a gap: 15 to 16 and 255 to 256.
        e.Untergrenze = 7;
        e.Obergrenze = 9;
        chooseRange(e, c.choice);
        EXPECT_EQ(e.Untergrenze, c.low);
        EXPECT_EQ(e.Obergrenze, c.high);
    }
}

// A base the window would never let through must neither hang nor write past the
// display, nor leave a task drawn in it.
TEST_F(DecodeTest, RoutinesChangeNothingWithABaseOutside2To16) {
    // 1 and 17 are the nearest bases outside the limits. Dividing by 0 is undefined, and dividing
    // by 1 never makes a number smaller, so a digit loop would not end.
    for (const std::int32_t base : {-2, 0, 1, 17, 99}) {
        SCOPED_TRACE(base);
        Exercise e;
        e.Untergrenze = 1;
        e.Obergrenze = 15;
        e.Eingabezahl = "11";
        RecordingContext rc;
        rc.next = 13;
        Zahlenbasis = base;

        NEUEZAHL(e, rc);
        ZAHLPRUEFEN(e, rc);

        EXPECT_EQ(e.Aufgabenzahl, 0);
        EXPECT_TRUE(e.Aufgabe.isBlank());
        EXPECT_EQ(e.Eingabezahl.trimmed(), "11");
        EXPECT_TRUE(e.Meldung.isBlank());
        EXPECT_TRUE(rc.draws.empty());
        EXPECT_TRUE(rc.redisplayed.empty());
    }
}

// ---- ZAHLPRUEFEN -----------------------------------------------------------------------

constexpr std::uint16_t kKept = 99;  // Bereich before the check, to see whether it is set

struct TypedCase {
    std::int32_t base;
    std::string_view typed;
    std::string_view meldung;
    std::int32_t task;
    std::uint16_t bereich;
};

// The rows follow from reading right to left until a character below "0". If that leaves no digit,
// as in "F-", the entry is invalid and Bereich stays as it was; "-5" has its digit by then and
// gives 5. A character from "0" upwards that is no digit of the base gives the other message, task
// 0 and Bereich 15. A typed 0 brings no message, yet 0 also means that no task is set.
TEST_F(DecodeTest, ZahlPruefenMakesTheTypedNumberTheTaskOrSaysWhyNot) {
    const TypedCase cases[] = {
        {16, "FF", "", 255, 255},
        {16, "ff", kUngueltigesZeichen, 0, 15},  // the entry upper-cases; the routine does not
        {16, "FG", kUngueltigesZeichen, 0, 15},
        {16, "F G", kUngueltigesZeichen, 0, 15},  // only the G is read
        {16, "G F", "", 15, 15},                  // only the F is read
        {16, "F-", kUngueltigeEingabe, 0, kKept},
        {16, "", kUngueltigeEingabe, 0, kKept},
        {10, "12.", kUngueltigeEingabe, 0, kKept},
        {10, "12 34", "", 34, 255},
        {10, "-5", "", 5, 15},  // a sign ends the number like a blank
        {10, "+12", "", 12, 15},
        {10, "1A", kUngueltigesZeichen, 0, 15},
        {2, "102", kUngueltigesZeichen, 0, 15},
        {2, "1111111111111111", "", 65535, 256},
        {10, "0", "", 0, 15},
        {10, "000", "", 0, 15},
        {10, "15", "", 15, 15},
        {10, "16", "", 16, 255},
        {10, "255", "", 255, 255},
        {10, "256", "", 256, 256},
        {16, "Z", kUngueltigesZeichen, 0, 15},
        // The codes between "9" and "A" are no digits, whatever the base.
        {16, "9:", kUngueltigesZeichen, 0, 15},
        {16, "@1", kUngueltigesZeichen, 0, 15},
        {16, "1?", kUngueltigesZeichen, 0, 15},
        {16, "\xDC", kUngueltigesZeichen, 0, 15},  // letters beyond ASCII lie above "9"
        // Exact values: 2^32 would wrap to 0 in 32 bits, 2^64 - 1 needs all 64.
        {16, "100000000", "", kInt32Max, 256},
        {16, "FFFFFFFFFFFFFFFF", "", kInt32Max, 256},
        {16, "10000", "", 65536, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.base << ", typed \"" << c.typed << '"');
        Exercise e;
        e.Bereich = kKept;
        // An earlier task must not survive a failed check, or the next answer would be judged
        // against it.
        e.Aufgabenzahl = 4711;  // an earlier task
        e.Eingabezahl = c.typed;
        RecordingContext rc;
        Zahlenbasis = c.base;

        ZAHLPRUEFEN(e, rc);

        EXPECT_EQ(e.Meldung.trimmed(), c.meldung);
        // Values beyond 32 signed bits are held at the largest one instead of wrapping: 100000000
        // in base 16 is 4294967296 and becomes 2147483647.
        EXPECT_EQ(e.Aufgabenzahl, c.task);
        // Typed tasks from 256 up get Bereich 256, where a task drawn from range 3 gets 65535;
        // AUSWERTEN counts both in Richtig3.
        EXPECT_EQ(e.Bereich, c.bereich);
        EXPECT_TRUE(rc.redisplayed.empty());
        EXPECT_TRUE(rc.focused.empty());
    }
}

TEST_F(DecodeTest, ZahlPruefenRightAlignsTheTypedNumberAndKeepsItsForm) {
    Zahlenbasis = 16;
    s.Eingabezahl = "  a F  ";
    s.Aufgabe = "unchanged";

    ZAHLPRUEFEN(s, ctx);

    // Only the outer blanks move: the three characters a F end up behind 13 blanks, with the inner
    // blank and the small letter kept. The a is no error because reading stops at the blank, which
    // leaves F, 15.
    EXPECT_EQ(s.Eingabezahl.view(), "             a F");
    EXPECT_EQ(s.Aufgabenzahl, 15);
    EXPECT_EQ(s.Aufgabe.trimmed(), "unchanged");
}

// The 2 and the 1 are read before the A is met, so a working value of 12 has already built up and
// has to be dropped.
TEST_F(DecodeTest, AnInvalidCharacterLeavesNoWorkingValue) {
    Zahlenbasis = 10;
    s.Eingabezahl = "7A12";

    ZAHLPRUEFEN(s, ctx);

    EXPECT_EQ(s.Zahl, 0);
    EXPECT_EQ(s.Aufgabenzahl, 0);
}

// ---- AUSWERTEN -------------------------------------------------------------------------

enum class Counter { None, R1, R2, R3 };

struct AnswerCase {
    std::int32_t task;
    std::uint16_t bereich;
    std::string_view answer;
    bool right;
    // Antwortwert stops at 65535, but the verdict uses the full value: 65536 is right for task
    // 65536 although 65535 is stored. From 100000 on, above kLargestAnswer, even an equal answer
    // is wrong.
    std::uint16_t antwortwert;
    Counter counter;
};

TEST_F(DecodeTest, AuswertenReadsTheAnswerAsDecimalAndCountsItsRange) {
    const AnswerCase cases[] = {
        {13, 15, "13", true, 13, Counter::R1},
        {255, 255, "255", true, 255, Counter::R2},
        {255, 255, "0255", true, 255, Counter::R2},
        {255, 255, "-255", true, 255, Counter::R2},  // non-digits count as 0
        {255, 255, "2 55", false, 55, Counter::None},
        {255, 255, "256", false, 256, Counter::None},
        {105, 65535, "1x5", true, 105, Counter::R3},
        {13, 15, "", false, 0, Counter::None},
        {13, 15, "   13   ", true, 13, Counter::R1},
        {1, 15, "0000000000000001", true, 1, Counter::R1},
        {65535, 65535, "65535", true, 65535, Counter::R3},
        {256, 256, "256", true, 256, Counter::R3},  // a typed task of range 3
        // Full values: 65552 and 65536 would meet 16 and 0 in 16 bits.
        {16, 255, "65552", false, 65535, Counter::None},
        {65536, 256, "65536", true, 65535, Counter::R3},
        {99999, 256, "99999", true, 65535, Counter::R3},
        // Beyond five answer characters no answer is right, not even a longer one.
        {100000, 256, "100000", false, 65535, Counter::None},
        {kInt32Max, 256, "2147483647", false, 65535, Counter::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "task " << c.task << ", answer \"" << c.answer << '"');
        Exercise e;
        e.Aufgabenzahl = c.task;
        e.Bereich = c.bereich;
        e.Antwort = c.answer;
        // Starts at the opposite of the expected verdict, so the check below fails if AUSWERTEN
        // does not write Erfolg.
        e.Erfolg = c.right ? 0 : 1;
        RecordingContext rc;

        AUSWERTEN(e, rc);

        EXPECT_EQ(e.Ergebnis.trimmed(), c.right ? "Richtig" : "Falsch");
        EXPECT_EQ(e.Erfolg, c.right ? 1 : 0);
        EXPECT_EQ(e.Antwortwert, c.antwortwert);
        EXPECT_EQ(e.Richtig1, c.counter == Counter::R1 ? 1 : 0);
        EXPECT_EQ(e.Richtig2, c.counter == Counter::R2 ? 1 : 0);
        EXPECT_EQ(e.Richtig3, c.counter == Counter::R3 ? 1 : 0);
        EXPECT_EQ(e.Insgesamt, c.right ? 1 : 0);
        EXPECT_EQ(e.Aufgabenzahl, c.task);  // the task stays set
        EXPECT_TRUE(rc.focused.empty());
    }
}

TEST_F(DecodeTest, AuswertenRightAlignsTheAnswer) {
    s.Aufgabenzahl = 5;
    s.Antwort = "5  ";
    AUSWERTEN(s, ctx);
    EXPECT_EQ(s.Antwort.view(), "               5");
}

// The counter is chosen by Bereich alone: task 7 counts in range 3 when Bereich is 256. The cases
// share one Exercise, so the counts pile up and each case compares before with after.
TEST_F(DecodeTest, CountersFollowTheRangeOfTheTask) {
    const struct {
        std::uint16_t bereich;
        Counter counter;
    } cases[] = {{15, Counter::R1},    {255, Counter::R2}, {256, Counter::R3},
                 {65535, Counter::R3}, {16, Counter::R3},  {0, Counter::R3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bereich);
        s.Aufgabenzahl = 7;
        s.Bereich = c.bereich;
        s.Antwort = "7";
        const auto before = std::vector<int>{s.Richtig1, s.Richtig2, s.Richtig3};

        AUSWERTEN(s, ctx);

        const auto after = std::vector<int>{s.Richtig1, s.Richtig2, s.Richtig3};
        for (int i = 0; i < 3; ++i) {
            // Relies on the order of Counter, where R1, R2 and R3 have the values 1, 2 and 3.
            const bool counted = static_cast<int>(c.counter) == i + 1;
            EXPECT_EQ(after[i] - before[i], counted ? 1 : 0) << "counter " << i + 1;
        }
        EXPECT_EQ(s.Insgesamt, s.Richtig1 + s.Richtig2 + s.Richtig3);
    }
}

// Nothing marks a task as answered, so each further evaluation of a right answer adds one to both
// counters.
TEST_F(DecodeTest, TheSameRightAnswerCountsAgainWhileTheTaskStays) {
    s.Aufgabenzahl = 200;
    s.Bereich = 255;
    for (int i = 0; i < 3; ++i) {
        s.Antwort = "200";
        AUSWERTEN(s, ctx);
    }
    EXPECT_EQ(s.Richtig2, 3);
    EXPECT_EQ(s.Insgesamt, 3);
}

TEST_F(DecodeTest, WithoutATaskAuswertenOnlyMovesTheFocusToTheTypedNumber) {
    // Runs with both earlier verdicts, because answerChecked goes by Erfolg afterwards and needs
    // the old value kept.
    for (const std::uint8_t erfolg : {0, 1}) {
        Exercise e;
        e.Erfolg = erfolg;
        e.Ergebnis = "Richtig";
        e.Richtig1 = 2;
        e.Insgesamt = 2;
        e.Antwort = "13  ";
        RecordingContext rc;

        AUSWERTEN(e, rc);

        EXPECT_EQ(rc.focused, std::vector<int>{kTypedNumberField});
        EXPECT_EQ(e.Erfolg, erfolg);
        EXPECT_EQ(e.Ergebnis.trimmed(), "Richtig");
        EXPECT_EQ(e.Richtig1, 2);
        EXPECT_EQ(e.Insgesamt, 2);
        EXPECT_EQ(e.Antwort.trimmed(), "13");  // not even right-aligned
    }
}

TEST_F(DecodeTest, AfterAnInvalidTypedNumberAnEvaluationChangesNothing) {
    Zahlenbasis = 16;
    s.Aufgabenzahl = 255;
    s.Ergebnis = "Falsch";
    s.Eingabezahl = "FG";
    ZAHLPRUEFEN(s, ctx);
    // FG has set the task to 0, and this answer is 0 too. A plain comparison would call it right
    // and count it; the missing task has to be noticed first.
    s.Antwort = "0";

    AUSWERTEN(s, ctx);

    EXPECT_EQ(s.Ergebnis.trimmed(), "Falsch");
    EXPECT_EQ(s.Insgesamt, 0);
    EXPECT_EQ(ctx.focused, std::vector<int>{kTypedNumberField});
}

// ---- every task in every base ----------------------------------------------------------

using testing::FixedDraw;

// For every task and base: the spaced digits read back to the task, and ZAHLPRUEFEN on
// those digits gives the task back in its range.
TEST_F(DecodeTest, EveryTaskInEveryBaseReadsBackAndChecksBack) {
    FixedDraw draw;
    // Both exercises are reused for all tasks, so digits left over from a longer number before
    // would show up in a shorter one.
    Exercise shown;
    shown.Untergrenze = 1;
    shown.Obergrenze = 65535;
    Exercise typed;
    for (std::int32_t base = 2; base <= 16; ++base) {
        Zahlenbasis = base;
        for (int task = 1; task <= 65535; ++task) {
            draw.next = task;
            NEUEZAHL(shown, draw);

            // Blanks in the odd positions and up to the first digit, digits from there on.
            const char* shownBytes = shown.Aufgabe.data();  // read fast, from index 0
            // Digits stand only in the even positions 2 to 32, which makes 16 at most; 65535 in
            // base 2 fills them all.
            char digits[16];
            std::size_t count = 0;
            std::int64_t readBack = 0;
            bool wellFormed = shownBytes[32] == ' ' && shownBytes[33] == ' ';
            for (std::size_t pos = 1; pos <= 32 && wellFormed; ++pos) {
                const char c = shownBytes[pos - 1];
                if (pos % 2 == 1 || (c == ' ' && count == 0)) {
                    wellFormed = c == ' ';
                    continue;
                }
                // 99 is above every base, so a blank after the first digit or a character between
                // "9" and "A" ends the loop as malformed.
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' ? c - 'A' + 10 : 99;
                wellFormed = digit < base;
                readBack = readBack * base + digit;
                digits[count++] = c;
            }
            // Stops at the first failure; the loops cover 15 times 65535 tasks, and one fault
            // could otherwise report nearly a million times.
            if (!wellFormed || readBack != task) {
                ADD_FAILURE() << "base " << base << ", task " << task << ": Aufgabe \""
                              << shown.Aufgabe.view() << '"';
                return;
            }

            // Passes the digits without the blanks of the display, since a blank ends a typed
            // number: 1 1 0 1 would be read as 1. The length is given because the array has no
            // terminating zero.
            typed.Eingabezahl.assign({digits, count});
            ZAHLPRUEFEN(typed, draw);
            // The limits of the typed ranges: 15 gives 15, 16 and 255 give 255, and from 256 on it
            // is 256.
            const std::uint16_t bereich = task < 16 ? 15 : task < 256 ? 255 : 256;
            if (typed.Aufgabenzahl != task || typed.Bereich != bereich) {
                ADD_FAILURE() << "base " << base << ", typed " << typed.Eingabezahl.view()
                              << ": task " << typed.Aufgabenzahl << ", Bereich " << typed.Bereich;
                return;
            }
        }
    }
    // ZAHLPRUEFEN never blanks Meldung, so a message from any of the checks stays here.
    EXPECT_TRUE(typed.Meldung.isBlank()) << typed.Meldung.view();
}

// ---- the window's layout ---------------------------------------------------------------

TEST(CodeWindowLayout, FieldsCountUpAndTwelveControlsTakeTheVariables) {
    int bound = 0;
    int field = 0;
    for (const auto& c : kCodierenToDezControls) {
        // Field numbers must run from 1 without a gap, because the lookup of a parent below takes
        // field n from index n - 1.
        EXPECT_EQ(c.field, ++field);
        bound += c.bound ? 1 : 0;
        // A parent of 0 means that the control lies in no container. Any other parent must be an
        // option or a group with a lower number, so that it comes before its children in creation
        // order.
        if (c.parent != 0) {
            const auto& container = kCodierenToDezControls[static_cast<std::size_t>(c.parent - 1)];
            EXPECT_TRUE(container.kind == rt::ControlKind::Option ||
                        container.kind == rt::ControlKind::Group)
                << "field " << c.field;
            EXPECT_LT(c.parent, c.field);
        }
    }
    EXPECT_EQ(bound, 12);  // CODIERENTODEZ binds twelve variables
}

}  // namespace
}  // namespace tornavik::decode
