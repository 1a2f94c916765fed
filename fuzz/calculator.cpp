// The calculator engine over arbitrary sequences of the window's buttons.
//
// Input: one operation per byte, as the buttons are labelled: "0".."9", "/" (DIV), "*",
// "-", "+", "%" (MOD), "^" (y^x), "=", "C", "M", "R" (MR); "p" and a hex digit presses that
// power's button; "b" and the next two bytes type a base into an encoding window's base
// entry. Other bytes are skipped.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "calculator/layouts.h"
#include "fuzz/support.h"
#include "numberbase/zahlenbasis.h"
#include "testing/sessions/calculator_session.h"

namespace {

using namespace tornavik;
using calculator::Engine;

// Serves twice: to recognise an operator button in after(), and to accept its symbol as a display
// text in always(). "=" is left out because after() treats it separately.
constexpr std::string_view kOperators = "/*-+%^";

// The key a byte of the input presses, by the calculator's own table of keys.
int fieldOf(char op) {
    // The help key is passed over, so its symbol in the input presses nothing. A result of 0 means
    // that the byte belongs to no key, and the main loop then skips it.
    for (const calculator::Key& k : calculator::kKeys) {
        if (k.op != calculator::Operation::Help && k.symbol == op) return k.field;
    }
    return 0;
}

// The result of `a op b` for operands from 0 up, or the error code, as the calculator
// is to compute it.
std::int64_t expectedResult(char op, std::int64_t a, std::int64_t b) {
    switch (op) {
        case '/':
            return b == 0 ? calculator::kDivisionDurchNull : a / b;
        case '%':
            return b == 0 ? calculator::kDivisionDurchNull : a % b;
        case '*':
            return a * b > 65535 ? calculator::kBereichsueberschreitung : a * b;
        case '+':
            return a + b > 65535 ? calculator::kBereichsueberschreitung : a + b;
        case '-':
            return a - b < 0 ? calculator::kNegativesErgebnis : a - b;
        case '^': {
            // An exponent above 16 is an error even for the bases 0 and 1, whose powers stay
            // small. Otherwise the limit is 65536, one more than for * and +: 2^16 passes, 2 *
            // 32768 does not. Testing inside the loop stops the product early, so 300^16 ends at
            // 90000. An exponent of 0 gives 1.
            if (b > 16) return calculator::kBereichsueberschreitung;
            std::int64_t p = 1;
            for (std::int64_t k = 0; k < b; ++k) {
                p *= a;
                if (p > 65536) return calculator::kBereichsueberschreitung;
            }
            return p;
        }
        default:
            // Reached from after() when "=" is pressed with no operator pending, since the pending
            // character is then a blank.
            return calculator::kFehlerhafteEingabe;
    }
}

// Accepts a number as the display writes it: one to sixteen digits without a leading zero, so "0"
// passes and "07" does not.
bool isNumberText(std::string_view t) {
    if (t.empty() || t.size() > 16) return false;
    if (t.size() > 1 && t[0] == '0') return false;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Compares the engine with a model of what the last button should have done. always() holds after
// whatever input; after() needs a copy of the engine taken before the press; powers() depends on
// the base and has to be called again when that changes. The session is held by reference and must
// outlive the checker.
class Checker {
  public:
    explicit Checker(const sessions::CalculatorSession& s) : s_(s) {}

    [[noreturn]] void fail(const std::string& what) const { fuzz::fail(what, s_.script(), true); }

    void always() const {
        const Engine& r = s_.engine();
        bool known = r.Meldung.isBlank();
        for (const auto& text : r.Fehlertext)
            known = known || r.Meldung == text;
        if (!known)
            fail("the message line holds none of the four texts: \"" + r.Meldung.str() + "\"");
        // The write position may stand one place past the end, as it does when the tape is full.
        if (r.Schreibstelle > r.Rechenweg.size() + 1) fail("Schreibstelle beyond the tape");
        const std::string_view shown = r.Anzeige.trimmed();
        // A recalled value is exempt: M stores a display of "0" as blank text, so MR can bring
        // back a display that is neither number, symbol nor ERROR.
        if (!r.Abgerufen && !isNumberText(shown) && shown != "ERROR" &&
            !(shown.size() == 1 && kOperators.find(shown[0]) != std::string_view::npos)) {
            fail("the display shows \"" + std::string(shown) +
                 "\", neither a number, a symbol nor ERROR");
        }
    }

    // After a button, with the engine as it was before.
    void after(char op, const Engine& before) const {
        const Engine& r = s_.engine();
        if (op >= '0' && op <= '9') {
            if (before.Abgerufen) {
                if (!(r.Anzeige == before.Anzeige)) fail("a digit changed a recalled value");
                return;
            }
            // After "=" a digit begins a new number; otherwise it is appended, so 12 followed by 3
            // gives 12 * 10 + 3 = 123.
            const std::int64_t old =
                before.NachGleich ? 0 : calculator::textValue(before.Anzeige.view());
            std::string expected = std::to_string(old * 10 + (op - '0'));
            // The display has sixteen places, so of seventeen digits the last one is dropped and
            // the display stays as it was.
            expected.resize(std::min<std::size_t>(expected.size(), 16));
            if (r.Anzeige.trimmed() != expected)
                fail("the digit " + std::string(1, op) + " gave another display");
            if (before.NachGleich && !r.Rechenweg.isBlank()) fail("a digit after = left the tape");
            return;
        }
        if (kOperators.find(op) != std::string_view::npos || op == '=') {
            // Read from the state before the press, because the new operator replaces it. In 5 + 3
            // * the press of "*" computes the pending 5 + 3. "=" computes even with nothing
            // pending.
            const char pending = before.Rechenzeichen.at(1);
            const bool computes = op == '=' || pending != ' ';
            if (computes) {
                const std::int64_t a = before.Wert1;
                const std::int64_t b = calculator::operandValue(before.Anzeige.view());
                // expectedResult() covers operands from 0 up, so a negative one leaves the result
                // uncompared.
                if (a >= 0 && b >= 0 && r.Resultat != expectedResult(pending, a, b)) {
                    fail(std::to_string(a) + " " + std::string(1, pending) + " " +
                         std::to_string(b) + " gave " + std::to_string(r.Resultat));
                }
            }
            if (op == '=') {
                if (!r.Rechenzeichen.isBlank() || !r.NachGleich) fail("= left an operator pending");
                // A negative result is an error code that selects its text: -1 takes
                // Fehlertext[0], -4 takes Fehlertext[3]. The test for less than -4 stands before
                // the lookup so that the index stays within 0..3.
                if (r.Resultat >= 0) {
                    if (r.Anzeige.trimmed() != std::to_string(r.Resultat) || !r.Meldung.isBlank()) {
                        fail("= shows another value than its result");
                    }
                } else if (r.Resultat < -4 || r.Anzeige.trimmed() != "ERROR" ||
                           !(r.Meldung ==
                             r.Fehlertext[static_cast<std::size_t>(-r.Resultat - 1)])) {
                    fail("an error of = shows otherwise than ERROR with its text");
                }
            } else if (r.Anzeige.trimmed() != std::string_view(&op, 1) ||
                       r.Rechenzeichen.at(1) != op || r.Abgerufen) {
                fail("an operator shows otherwise than its symbol, pending");
            }
            return;
        }
        switch (op) {
            case 'C':
                if (r.Anzeige.trimmed() != "0" || !r.Meldung.isBlank() || !r.Rechenweg.isBlank() ||
                    r.Schreibstelle != 0 || !r.Rechenzeichen.isBlank() ||
                    !(r.Speicher == before.Speicher)) {
                    fail("C does not start afresh, or changes the memory");
                }
                break;
            case 'M':
                if (!(r.Speicher == (before.Anzeige.equalsIgnoringTrailingBlanks("0")
                                         ? rt::Text<16>()
                                         : before.Anzeige))) {
                    fail("M stores another text than the display");
                }
                break;
            case 'R':
                if (!(r.Anzeige == r.Speicher) || !r.Abgerufen)
                    fail("MR shows another text than the memory");
                break;
            default:
                break;
        }
    }

    void powers() const {
        const auto& p = s_.powers();
        std::int64_t power = 1;
        bool beyond = false;
        for (std::size_t k = 0; k < p.size(); ++k) {
            // Once a power passes 65535 this one and those after it must be blank. In base 2 the
            // last number shown is 32768 at k = 15. The product is no longer multiplied from there
            // on, so it cannot overflow in a long table.
            beyond = beyond || power > 65535;
            const std::string expected = beyond ? "" : std::to_string(power);
            if (p[k].trimmed() != expected)
                fail("power " + std::to_string(k) + " of the base is shown as \"" + p[k].str() +
                     "\"");
            if (!beyond) power *= tornavik::Zahlenbasis;
        }
    }

  private:
    const sessions::CalculatorSession& s_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    sessions::CalculatorSession s(1, fuzz::scriptEcho());
    const Checker check(s);
    check.always();
    check.powers();
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char op = input[i];
        // Copied before the press, since after() needs the old display, operands and memory.
        const Engine before = s.engine();
        if (op == 'p' && i + 1 < input.size()) {
            const char k = input[++i];
            int digit = 0;
            // A character that is no hex digit leaves digit at 0, so the press is then that of
            // power 0.
            std::from_chars(&k, &k + 1, digit, 16);
            s.pressPower(digit);
        } else if (op == 'b') {
            // Near the end of the input substr() yields fewer than two characters, possibly none.
            // i may then pass the end, which the loop condition tolerates.
            s.enterBase(input.substr(i + 1, 2));
            i += 2;
            check.powers();
        } else if (const int field = fieldOf(op); field != 0) {
            s.press(field);
            check.after(op, before);
        }
        check.always();
    }
    // The base is a global that outlives the session; without this reset the next input in the
    // same process would start from the base this one left.
    tornavik::Zahlenbasis = 2;
    return 0;
}
