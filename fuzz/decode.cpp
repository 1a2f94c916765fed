// The decoding trainer's routines over arbitrary entry texts and bases, called as the
// window's handlers call them.
//
// Input: one action per line, as for the encoding fuzzer:
//   s<n>   seed (first line only)   r<k>  range choice k   z  switch random/typed mode
//   b<t>   t typed as the base      n<t>  t typed as the number (typed mode)
//   a<t>   t typed as the answer    ?     the right answer
//   B<n>   Zahlenbasis := n         N<t>  Eingabezahl := the bytes t   A<t>  Antwort := the bytes t
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "decode/exercise.h"
#include "fuzz/support.h"
#include "numberbase/zahlenbasis.h"
#include "testing/sessions/decode_session.h"

namespace {

using namespace tornavik;
using decode::Exercise;
using Routine = sessions::DecodeSession::Routine;

// \xFC is the single byte for "ü" in Latin-1. The comparisons go byte by byte, so a UTF-8 spelling
// with two bytes would not match.
constexpr std::string_view kUngueltigeEingabe = "Ung\xFCltige Eingabe !";
constexpr std::string_view kUngueltigesZeichen = "ung\xFCltiges Zeichen !";
constexpr std::string_view kRichtig = "Richtig";
constexpr std::string_view kFalsch = "Falsch";

bool baseInRange() {
    return tornavik::baseInRange(Zahlenbasis);
}

// The first two ranges are named by their largest value, the third by 256: 15 gives 15, 16 gives
// 255, and 256 and all above give 256.
std::uint16_t rangeOf(std::uint64_t value) {
    return value < 16 ? 15 : value < 256 ? 255 : 256;
}

// Compares the exercise before and after a routine with an independent computation of the outcome.
// routine() picks the check that belongs to the routine and then runs always() on the new state.
class Checker {
  public:
    void attach(const sessions::DecodeSession* s) { s_ = s; }

    [[noreturn]] void fail(const std::string& what) const {
        // The report without a session must not return, or the next line would dereference the
        // null pointer.
        if (s_ == nullptr) fuzz::fail(what);
        fuzz::fail(what, s_->script(), s_->reachable());
    }

    void always(const Exercise& s) const {
        if (s.Insgesamt != s.Richtig1 + s.Richtig2 + s.Richtig3)
            fail("Insgesamt is not the sum of the counters");
        if (!s.Ergebnis.isBlank() && !(s.Ergebnis == kRichtig) && !(s.Ergebnis == kFalsch)) {
            fail("the verdict is \"" + s.Ergebnis.str() + "\"");
        }
        if (!s.Meldung.isBlank() && !(s.Meldung == kUngueltigeEingabe) &&
            !(s.Meldung == kUngueltigesZeichen)) {
            fail("the message is \"" + s.Meldung.str() + "\"");
        }
    }

    void routine(Routine r, const Exercise& before, const Exercise& after) const {
        switch (r) {
            case Routine::NEUEZAHL:
                drawn(before, after);
                break;
            case Routine::ZAHLPRUEFEN:
                numberChecked(before, after);
                break;
            case Routine::AUSWERTEN:
                answerChecked(before, after);
                break;
        }
        always(after);
    }

  private:
    void drawn(const Exercise& before, const Exercise& after) const {
        // With a base outside the valid range the routine has to leave the task as it was; the
        // checks below would have no meaning then.
        if (!baseInRange()) {
            if (!(after.Aufgabe == before.Aufgabe) || after.Aufgabenzahl != before.Aufgabenzahl) {
                fail("a task was drawn with the base " + std::to_string(Zahlenbasis));
            }
            return;
        }
        if (after.Aufgabenzahl < before.Untergrenze || after.Aufgabenzahl > before.Obergrenze) {
            fail("the task " + std::to_string(after.Aufgabenzahl) + " lies outside its range");
        }
        // answerChecked() later picks the counter from Bereich, so a wrong range here would credit
        // a right answer to the wrong one.
        if (after.Bereich != before.Obergrenze) fail("a drawn task's range is not the chosen one");
        // The digits stand in the even positions from 32 leftwards, nothing else anywhere.
        std::uint64_t value = 0;
        std::uint64_t power = 1;
        bool ended = false;
        // Reads from the right, where the lowest digit stands. 13 in base 2 has 1, 0, 1, 1 at the
        // positions 32, 30, 28, 26, which add up to 1 + 0 + 4 + 8. A blank in a digit place ends
        // the number, and anything but blanks after it fails; a blank between two digits does not
        // end it.
        for (std::size_t pos = 34; pos >= 1; --pos) {
            const char c = after.Aufgabe.at(pos);
            const bool digitPlace = pos % 2 == 0 && pos <= 32;
            if (!digitPlace || ended || c == ' ') {
                if (c != ' ') fail("the task display has \"" + after.Aufgabe.str() + "\"");
                ended = ended || digitPlace;
                continue;
            }
            // "A" has the code 65, so subtracting 55 gives 10. The codes between "9" and "A" would
            // come out as 3 to 9 and pass for digits, hence their separate test below.
            const int digit = c <= '9' ? c - '0' : c - 55;
            if (digit < 0 || digit >= Zahlenbasis || (c > '9' && c < 'A'))
                fail("the task display has a non-digit");
            value += static_cast<std::uint64_t>(digit) * power;
            power *= static_cast<std::uint64_t>(Zahlenbasis);
        }
        if (value != static_cast<std::uint64_t>(after.Aufgabenzahl)) {
            fail("the task display \"" + after.Aufgabe.str() + "\" is not " +
                 std::to_string(after.Aufgabenzahl));
        }
        if (!(after.Antwort == before.Antwort) || !(after.Ergebnis == before.Ergebnis) ||
            after.Insgesamt != before.Insgesamt) {
            fail("drawing a task changed the answer, the verdict or the counters");
        }
    }

    void numberChecked(const Exercise& before, const Exercise& after) const {
        if (!baseInRange()) {
            if (after.Aufgabenzahl != before.Aufgabenzahl || !(after.Meldung == before.Meldung)) {
                fail("a typed number was checked with the base " + std::to_string(Zahlenbasis));
            }
            return;
        }
        // The routine aligns the entry itself, so the expectation is aligned the same way before
        // anything is compared or read.
        rt::Text<16> typed = before.Eingabezahl;
        typed.alignRight();
        if (!(after.Eingabezahl == typed)) fail("the typed number was not right-aligned");
        // An empty entry ends in a blank, which lies below "0", and so is refused here. The cast
        // keeps codes above 127 from counting as negative where char is signed; they belong to the
        // invalid characters further down.
        if (static_cast<unsigned char>(typed.at(16)) < '0') {
            if (!(after.Meldung == kUngueltigeEingabe) || after.Aufgabenzahl != 0 ||
                after.Bereich != before.Bereich) {
                fail("the typed number \"" + typed.str() +
                     "\" was not refused as an invalid input");
            }
            return;
        }
        // The run of characters from the right end that are not below "0".
        std::uint64_t value = 0;
        std::uint64_t power = 1;
        bool valid = true;
        bool between = false;  // a code between "9" and "A", which the routine may take either way
        // A character below "0" ends the number without an error: "1 01" is read as 01. pos is
        // tested first, so position 0 is not accessed.
        for (std::size_t pos = 16; pos >= 1 && static_cast<unsigned char>(typed.at(pos)) >= '0';
             --pos) {
            const unsigned code = static_cast<unsigned char>(typed.at(pos));
            between = between || (code > '9' && code < 'A');
            // Lower-case letters are not digits: "a" gives 97 - 55 = 42, which is beyond every
            // base up to 16.
            const unsigned digit = code <= '9' ? code - '0' : code - 55;
            if (digit >= static_cast<unsigned>(Zahlenbasis)) {
                valid = false;
                break;
            }
            // Sixteen digits in base 16 just fill 64 bits. The power wraps to 0 after the
            // sixteenth, when no digit is left to use it.
            value += digit * power;
            power *= static_cast<std::uint64_t>(Zahlenbasis);
        }
        if (between) return;
        if (!valid) {
            if (!(after.Meldung == kUngueltigesZeichen) || after.Aufgabenzahl != 0) {
                fail("the typed number \"" + typed.str() + "\" was not refused for its character");
            }
            return;
        }
        if (!after.Meldung.isBlank())
            fail("the valid typed number \"" + typed.str() + "\" gave a message");
        if (after.Bereich != rangeOf(value))
            fail("the typed number " + std::to_string(value) + " is in the wrong range");
        // A value that does not fit the task's 32 bits has no exact expectation. The task need
        // only exceed kLargestAnswer, which makes answerChecked() expect "Falsch" for whatever is
        // typed.
        const bool fits =
            value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        if (fits ? after.Aufgabenzahl != static_cast<std::int64_t>(value)
                 : after.Aufgabenzahl <= decode::kLargestAnswer) {
            fail("the typed number \"" + typed.str() + "\" became the task " +
                 std::to_string(after.Aufgabenzahl));
        }
    }

    void answerChecked(const Exercise& before, const Exercise& after) const {
        const int counted = after.Insgesamt - before.Insgesamt;
        // A task number of 0 stands for no task, as a refused entry leaves it.
        if (before.Aufgabenzahl == 0) {
            if (!(after.Ergebnis == before.Ergebnis) || after.Erfolg != before.Erfolg ||
                counted != 0) {
                fail("an answer without a task was judged");
            }
            return;
        }
        rt::Text<16> answer = before.Antwort;
        answer.alignRight();
        // Digits by their value, any other character as 0, up to the first blank from the right.
        std::uint64_t value = 0;
        std::uint64_t power = 1;
        // A character that is no digit adds nothing but still takes up a place: "1x3" counts as
        // 103, not 13. A blank ends the number, so "4 2" counts as 2.
        for (std::size_t pos = 16; pos >= 1 && answer.at(pos) != ' '; --pos) {
            const char c = answer.at(pos);
            if (c >= '0' && c <= '9') value += static_cast<std::uint64_t>(c - '0') * power;
            power *= 10;
        }
        const bool right = before.Aufgabenzahl <= decode::kLargestAnswer &&
                           value == static_cast<std::uint64_t>(before.Aufgabenzahl);
        if (!(after.Ergebnis == (right ? kRichtig : kFalsch)) || after.Erfolg != (right ? 1 : 0)) {
            fail("the answer \"" + before.Antwort.str() + "\" to " +
                 std::to_string(before.Aufgabenzahl) + " was judged " + after.Ergebnis.str());
        }
        const int r1 = after.Richtig1 - before.Richtig1;
        const int r2 = after.Richtig2 - before.Richtig2;
        const int r3 = after.Richtig3 - before.Richtig3;
        const int in1 = right && before.Bereich == 15;
        const int in2 = right && before.Bereich == 255;
        // The third range takes every code other than 15 and 255, so a right answer is expected in
        // exactly one counter.
        const int in3 = right && !in1 && !in2;
        if (counted != (right ? 1 : 0) || r1 != in1 || r2 != in2 || r3 != in3) {
            fail("an answer was counted in the wrong range");
        }
        // The task stays even after a right answer, so the same answer given again is judged and
        // counted again.
        if (after.Aufgabenzahl != before.Aufgabenzahl) fail("judging an answer changed the task");
    }

    const sessions::DecodeSession* s_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // A new checker for each input starts without a session, so no pointer to an earlier one is
    // left in it.
    Checker check;
    fuzz::runTrainerActions<sessions::DecodeSession>(fuzz::asText(data, size), check);
    return 0;
}
