// The encoding trainer's routines over arbitrary entry texts and bases, called as the
// window's handlers call them.
//
// Input: one action per line, its letter first, the rest of the line its text:
//   s<n>   seed of the program's random generator (first line only; default 1)
//   r<k>   range choice k        z   switch random/typed mode
//   b<t>   t typed as the base   n<t>  t typed as the number (typed mode)
//   a<t>   t typed as the answer ?     the right answer
//   B<n>   Zahlenbasis := n      N<t>  Dezimalzahl := the bytes t   A<t>  Antwort := the bytes t
// The upper-case actions put into the variables what no entry would let through.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "encode/exercise.h"
#include "fuzz/support.h"
#include "numberbase/zahlenbasis.h"
#include "testing/sessions/encode_session.h"

namespace {

using namespace tornavik;
using encode::Exercise;
using Routine = sessions::EncodeSession::Routine;
namespace text = encode::text;

// The base UMWANDELN works in: the shared one, or 2 where that is none.
int effectiveBase() {
    return tornavik::usableBase(Zahlenbasis);
}

// A task's sixteen expected digits, converted independently of the routines.
rt::Text<16> expectedDigits(std::int32_t task) {
    // Large enough for a positive 32-bit number in base 2, which takes at most 31 digits.
    // to_chars() writes no terminating zero, so the string below is built from the end pointer.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, task, effectiveBase());
    std::string digits(buffer, end);
    for (char& c : digits) {
        // to_chars() writes the digits above 9 in lower case, the solution holds them in upper
        // case.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Pads with zeros on the left to sixteen places: 13 in base 2 becomes 0000000000001101. The
    // minimum keeps the unsigned subtraction from wrapping when there are more than sixteen
    // digits.
    return rt::Text<16>(std::string(16 - std::min<std::size_t>(digits.size(), 16), '0') + digits);
}

template <std::size_t N>
std::string trimmedLeft(const rt::Text<N>& t) {
    std::string s(t.trimmed());
    // For a text of zeros alone the search finds nothing and returns npos; the minimum turns that
    // into the full length, and the result is empty. "0013" gives "13".
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    return s;
}

// Checks each routine against its own conversion of the task. Both routines that set a task also
// go through unchanged(), since neither may touch the answer, the verdict or the total. The
// session is only pointed to, not owned.
class Checker {
  public:
    void attach(const sessions::EncodeSession* s) { s_ = s; }

    [[noreturn]] void fail(const std::string& what) const {
        if (s_ == nullptr) fuzz::fail(what);
        fuzz::fail(what, s_->script(), s_->reachable());
    }

    void always(const Exercise& s) const {
        // A right answer has to raise the total and one range counter together; if either were
        // missed, this sum would show it after the routine.
        if (s.Insgesamt != s.Richtig1 + s.Richtig2 + s.Richtig3)
            fail("Insgesamt is not the sum of the counters");
        const bool verdict = s.Ergebnis.isBlank() || s.Ergebnis == text::NoTask ||
                             s.Ergebnis == text::BlankAnswer || s.Ergebnis == text::Right ||
                             s.Ergebnis == text::Wrong;
        if (!verdict) fail("the verdict is \"" + s.Ergebnis.str() + "\"");
        const bool message = s.Meldung.isBlank() || s.Meldung == text::EmptyNumber ||
                             s.Meldung == text::BadNumber || s.Meldung == text::OutOfRange;
        if (!message) fail("the message is \"" + s.Meldung.str() + "\"");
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
        if (after.Zufallszahl < before.Untergrenze || after.Zufallszahl > before.Obergrenze) {
            fail("the task " + std::to_string(after.Zufallszahl) + " lies outside its range");
        }
        if (after.Bereich != before.Obergrenze) fail("a drawn task's range is not the chosen one");
        if (!(after.Loesung == expectedDigits(after.Zufallszahl))) {
            fail("the digits of " + std::to_string(after.Zufallszahl) + " are \"" +
                 after.Loesung.str() + "\"");
        }
        unchanged(before, after);
    }

    void numberChecked(const Exercise& before, const Exercise& after) const {
        rt::Text<5> typed = before.Dezimalzahl;
        typed.alignRight();
        // After the loop pos is the place of the first typed character, or 6 for an empty entry.
        // "42" is aligned to places 4 and 5, becomes 00042 and leaves pos at 4. Only leading
        // blanks turn into zeros; the blank inside "4 2" stays and makes the entry a bad number.
        std::size_t pos = 1;
        for (; pos <= 5 && typed.at(pos) == ' '; ++pos)
            typed.at(pos) = '0';
        if (!(after.Dezimalzahl == typed)) fail("the typed number is not normalised as typed");
        std::int32_t value = 0;
        bool digits = true;
        for (std::size_t k = pos; k <= 5; ++k) {
            const char c = typed.at(k);
            digits = digits && c >= '0' && c <= '9';
            // With a character that is no digit this value is meaningless, but the choice of the
            // message below tests digits before it looks at value.
            value = value * 10 + (c - '0');
        }
        // The order matters: an empty entry also has the value 0 and would otherwise be reported
        // as out of range. A typed "0" leaves pos at 5 and does get OutOfRange, as does 65536,
        // while 65535 passes.
        const std::string_view message = pos == 6                      ? text::EmptyNumber
                                         : !digits                     ? text::BadNumber
                                         : value == 0 || value > 65535 ? text::OutOfRange
                                                                       : std::string_view();
        if (!(after.Meldung == rt::Text<40>(message))) {
            fail("the typed number \"" + before.Dezimalzahl.str() + "\" gave the message \"" +
                 after.Meldung.str() + "\"");
        }
        if (!message.empty()) {
            // A refused entry must leave the earlier task's digits in place.
            if (!(after.Loesung == before.Loesung))
                fail("an invalid typed number changed the task");
        } else {
            if (!(after.Loesung == expectedDigits(value)))
                fail("the digits of a typed number are wrong");
            // Any code but those of ranges 1 and 2 counts as range 3.
            if ((value < 16) != (after.Bereich == encode::kRange1) ||
                (value >= 16 && value < 256) != (after.Bereich == encode::kRange2)) {
                fail("the typed number " + std::to_string(value) + " was put in the wrong range");
            }
        }
        unchanged(before, after);
    }

    void answerChecked(const Exercise& before, const Exercise& after) const {
        // Taken modulo 65536, so a total that fell by one shows as 65535 and fails the tests for 0
        // and for 1 alike.
        const std::uint16_t counters =
            static_cast<std::uint16_t>(after.Insgesamt - before.Insgesamt);
        if (!before.taskPending()) {
            if (!(after.Ergebnis == text::NoTask) || counters != 0)
                fail("an answer without a task counted");
            return;
        }
        rt::Text<16> answer = before.Antwort;
        answer.alignRight();
        const std::string_view view = answer.view();
        // What follows the last blank is the answer: "10 11" is compared as "11". A full sixteen
        // characters have no blank and are compared whole; an empty answer has its last blank at
        // the very end, which leaves nothing. The views point into the local answer, which
        // therefore has to stay unchanged while they are in use.
        const auto blank = view.find_last_of(' ');
        const std::string_view compared =
            blank == std::string_view::npos ? view : view.substr(blank + 1);
        if (compared.empty()) {
            if (!(after.Ergebnis == text::BlankAnswer) || counters != 0)
                fail("a blank answer was judged");
            return;
        }
        std::string answerDigits(compared);
        // Leading zeros are dropped on both sides, so "1101" and "0001101" both answer 13 in base
        // 2. The rest is compared as text, which makes a lower-case digit wrong.
        answerDigits.erase(0, std::min(answerDigits.find_first_not_of('0'), answerDigits.size()));
        const bool right = answerDigits == trimmedLeft(before.Loesung);
        if (right != (after.Ergebnis == text::Right) || right != (after.Erfolg == 1)) {
            fail("the answer \"" + before.Antwort.str() + "\" to \"" + before.Loesung.str() +
                 "\" was judged " + after.Ergebnis.str());
        }
        if (right) {
            const auto counted = [&](std::uint16_t b, std::uint16_t a) { return a - b; };
            const int r1 = counted(before.Richtig1, after.Richtig1);
            const int r2 = counted(before.Richtig2, after.Richtig2);
            const int r3 = counted(before.Richtig3, after.Richtig3);
            // Each is 0 or 1. The third counter is expected to take what remains, so a range code
            // that is neither of the first two counts there: 1 - 0 - 0 = 1.
            const int expected1 = before.Bereich == encode::kRange1;
            const int expected2 = before.Bereich == encode::kRange2;
            if (counters != 1 || r1 != expected1 || r2 != expected2 ||
                r3 != 1 - expected1 - expected2) {
                fail("a right answer was counted in the wrong range");
            }
            // A right answer uses up its task. The same answer given again then falls under the
            // case without a task above and cannot count twice.
            if (after.taskPending()) fail("a right answer left its task pending");
        } else if (!(after.Ergebnis == text::Wrong) || counters != 0 ||
                   !(after.Loesung == before.Loesung)) {
            fail("a wrong answer was not \"Falsch\", counted, or used up its task");
        }
    }

    // What a routine that sets a task leaves alone.
    void unchanged(const Exercise& before, const Exercise& after) const {
        // Setting a task must not erase the verdict on the previous answer or the answer itself.
        if (after.Insgesamt != before.Insgesamt || !(after.Ergebnis == before.Ergebnis) ||
            !(after.Antwort == before.Antwort)) {
            fail("setting a task changed the answer, the verdict or the counters");
        }
    }

    const sessions::EncodeSession* s_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // Made anew for each input, so fail() finds no pointer to an earlier input's session.
    Checker check;
    fuzz::runTrainerActions<sessions::EncodeSession>(fuzz::asText(data, size), check);
    return 0;
}
