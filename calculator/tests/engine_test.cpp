// The calculator engine driven by key sequences, as the window's buttons drive it.
#include "calculator/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace tornavik::calculator {
namespace {

constexpr const char* kDivNull = "Division durch Null !";
constexpr const char* kBereich =
    "Bereichs\xFC"
    "berschreitung !";
constexpr const char* kNegativ = "Negatives Ergebnis !";
constexpr const char* kFehler = "Fehlerhafte Eingabe !";

// Presses the keys written in `keys`, separated by blanks: a number types its digits one
// by one; DIV, MOD, y^x, +, -, * are operators; "=", "C", "M", "MR" their buttons; P<text>
// is a power button that recalls <text>. Returns what the last M said about its label.
bool press(Engine& r, const std::string& keys) {
    bool labelShown = false;
    std::istringstream in(keys);
    std::string k;
    while (in >> k) {
        if (k == "=") {
            r.GLEICH();
        } else if (k == "C") {
            r.LOESCHEN();
        } else if (k == "M") {
            labelShown = r.SPEICHERN();
        } else if (k == "MR") {
            r.ABRUFEN();
        } else if (k == "DIV") {
            r.RECHENZEICHEN('/');
        } else if (k == "MOD") {
            r.RECHENZEICHEN('%');
        } else if (k == "y^x") {
            r.RECHENZEICHEN('^');
        } else if (k == "+" || k == "-" || k == "*") {
            r.RECHENZEICHEN(k[0]);
        } else if (k[0] == 'P') {
            r.UEBERNEHMEN(k.substr(1));
        } else if (k.find_first_not_of("0123456789") == std::string::npos) {
            for (char c : k)
                r.ZIFFER(c - '0');
        } else {
            ADD_FAILURE() << "unknown key " << k;
        }
    }
    return labelShown;
}

struct Case {
    const char* keys;
    const char* anzeige;
    const char* meldung;
    const char* rechenweg;  // without its trailing blanks
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.keys << '"';
}

class KeySequence : public testing::TestWithParam<Case> {};

TEST_P(KeySequence, ShowsDisplayMessageAndTape) {
    const Case& c = GetParam();
    Engine r;
    r.LOESCHEN();
    press(r, c.keys);
    EXPECT_EQ(r.Anzeige.trimmed(), c.anzeige);
    EXPECT_EQ(r.Meldung.trimmed(), c.meldung);
    EXPECT_EQ(r.Rechenweg.trimmed(), c.rechenweg);
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, KeySequence,
    testing::Values(Case{"7 DIV 3 =", "2", "", "7 /  3 ="}, Case{"7 MOD 3 =", "1", "", "7 %  3 ="},
                    Case{"2 + 3 * 4 =", "20", "", "2 +  3 *  4 ="},
                    Case{"9 - 4 - 5 =", "0", "", "9 -  4 -  5 ="},
                    Case{"65535 + 0 =", "65535", "", "65535 +  0 ="},
                    Case{"255 * 257 =", "65535", "", "255 *  257 ="},
                    Case{"256 y^x 2 =", "65536", "", "256 ^  2 ="},
                    Case{"2 y^x 16 =", "65536", "", "2 ^  16 ="},
                    Case{"1 y^x 16 =", "1", "", "1 ^  16 ="},
                    Case{"0 y^x 0 =", "1", "", "0 ^  0 ="},
                    Case{"3 y^x 10 =", "59049", "", "3 ^  10 ="},
                    Case{"5 - 5 =", "0", "", "5 -  5 ="},
                    // Entries are not limited to 65 535; only + * and y^x test the range.
                    Case{"100000 DIV 1 =", "100000", "", "100000 /  1 ="},
                    Case{"2147483647 MOD 100000 =", "83647", "", "2147483647 %  100000 ="}));

INSTANTIATE_TEST_SUITE_P(
    Errors, KeySequence,
    testing::Values(Case{"65535 + 1 =", "ERROR", kBereich, "65535 +  1 ="},
                    Case{"256 * 256 =", "ERROR", kBereich, "256 *  256 ="},
                    Case{"2 y^x 17 =", "ERROR", kBereich, "2 ^  17 ="},
                    // The exponent limit comes first, though 1 to any power is 1.
                    Case{"1 y^x 17 =", "ERROR", kBereich, "1 ^  17 ="},
                    Case{"3 y^x 11 =", "ERROR", kBereich, "3 ^  11 ="},
                    Case{"5 - 7 =", "ERROR", kNegativ, "5 -  7 ="},
                    Case{"5 DIV 0 =", "ERROR", kDivNull, "5 /  0 ="},
                    Case{"5 MOD 0 =", "ERROR", kDivNull, "5 %  0 ="},
                    Case{"5 =", "ERROR", kFehler, "5 ="},
                    // A second = appends the result right after the first one.
                    Case{"3 + 4 = =", "ERROR", kFehler, "3 +  4 =7 ="},
                    // An operator's symbol has the value 0 as an operand.
                    Case{"5 + =", "5", "", "5 +  + ="},
                    Case{"5 + * 2 =", "10", "", "5 +  + *  2 ="},
                    Case{"5 DIV =", "ERROR", kDivNull, "5 /  / ="},
                    // While chaining, an error shows with the new operator pending...
                    Case{"5 - 7 +", "+", kNegativ, "5 -  7 +"},
                    // ...and the calculation goes on with 0.
                    Case{"5 - 7 + 3 =", "3", "", "5 -  7 +  3 ="},
                    Case{"65535 + 1 * 4 =", "0", "", "65535 +  1 *  4 ="},
                    // After an error reached with =, a digit starts afresh...
                    Case{"5 - 7 = 3", "3", "", ""},
                    // ...and an operator goes on with the value of "ERROR", 0.
                    Case{"5 - 7 = + 2 =", "2", "", "ERROR +  2 ="}));

INSTANTIATE_TEST_SUITE_P(
    Entry, KeySequence,
    testing::Values(Case{"0 5", "5", "", ""}, Case{"0 0 7", "7", "", ""},
                    // A 17th digit is lost.
                    Case{"12345678901234567", "1234567890123456", "", ""},
                    // The operator's symbol is replaced by the first digit.
                    Case{"12 + 3", "3", "", "12 +"}, Case{"3 + 4 = 5", "5", "", ""},
                    Case{"3 + 4 = + 1 =", "8", "", "7 +  1 ="},
                    Case{"1234567890123456 DIV", "/", "", "1234567890123456 /"},
                    Case{"12 + 3 C", "0", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Recall, KeySequence,
    testing::Values(
        // C leaves the memory alone.
        Case{"3 M C 5 + MR =", "8", "", "5 +  3 ="},
        // Digits are ignored while a recalled value is shown.
        Case{"3 M C MR 4", "3", "", ""}, Case{"P256 3", "256", "", ""},
        Case{"P256 3 + 3 =", "259", "", "256 +  3 ="},
        Case{"3 + 4 = P16 + 1 =", "17", "", "16 +  1 ="},
        // A recall without an operator pending blanks the tape but keeps its position.
        Case{"3 + 4 = P16", "16", "", ""},
        Case{"3 M C 12 + 4 = MR =", "ERROR", kFehler, "         3 ="},
        Case{"5 * P16 P256 =", "1280", "", "5 *  256 ="},
        // M with the display "0" empties the memory; recalling it shows blanks.
        Case{"M MR =", "ERROR", kFehler, "  ="},
        Case{"5 - 7 = M C MR + 1 =", "1", "", "ERROR +  1 ="}));

// Entries above 2 147 483 647 become negative or wrap as 32-bit operands; whatever they
// give must be a number or one of the four errors, and nothing may overflow.
INSTANTIATE_TEST_SUITE_P(
    WideOperands, KeySequence,
    testing::Values(
        Case{"2147483647 DIV 1 =", "2147483647", "", "2147483647 /  1 ="},
        Case{"2147483647 + 0 =", "ERROR", kBereich, "2147483647 +  0 ="},
        Case{"2147483648 + 1 =", "ERROR", kNegativ, "2147483648 +  1 ="},
        // -5 + 4 would be -1, the code of a division by zero.
        Case{"4294967291 + 4 =", "ERROR", kNegativ, "4294967291 +  4 ="},
        Case{"4294967296 + 5 =", "5", "", "4294967296 +  5 ="},
        Case{"2147483648 * 2 =", "ERROR", kNegativ, "2147483648 *  2 ="},
        Case{"2147483648 DIV 4294967295 =", "ERROR", kBereich, "2147483648 /  4294967295 ="},
        Case{"2147483648 MOD 4294967295 =", "0", "", "2147483648 %  4294967295 ="},
        Case{"7 MOD 4294967293 =", "ERROR", kNegativ, "7 %  4294967293 ="},
        Case{"2147483647 - 4294967295 =", "ERROR", kBereich, "2147483647 -  4294967295 ="},
        Case{"4294967294 y^x 3 =", "ERROR", kNegativ, "4294967294 ^  3 ="},
        Case{"4294967294 y^x 2 =", "4", "", "4294967294 ^  2 ="},
        Case{"2147483648 y^x 3 =", "ERROR", kNegativ, "2147483648 ^  3 ="},
        Case{"2 y^x 4294967295 =", "ERROR", kBereich, "2 ^  4294967295 ="},
        Case{"9999999999999999 * 9999999999999999 =", "ERROR", kBereich,
             "9999999999999999 *  9999999999999999 ="}));

TEST(Engine, StartsWithZeroAndNothingPending) {
    Engine r;
    EXPECT_EQ(r.Anzeige.trimmed(), "0");
    EXPECT_TRUE(r.Rechenweg.isBlank());
    EXPECT_TRUE(r.Speicher.isBlank());
    EXPECT_TRUE(r.Rechenzeichen.isBlank());
    EXPECT_EQ(r.Fehlertext[1].trimmed(), kBereich);
    // = with nothing pending is an input error.
    r.GLEICH();
    EXPECT_EQ(r.Meldung.trimmed(), kFehler);
    EXPECT_EQ(r.Resultat, kFehlerhafteEingabe);
}

TEST(Engine, ErrorLeavesItsCodeInResultat) {
    Engine r;
    press(r, "5 DIV 0 =");
    EXPECT_EQ(r.Resultat, kDivisionDurchNull);
    press(r, "5 - 7 +");
    EXPECT_EQ(r.Resultat, kNegativesErgebnis);
    EXPECT_EQ(r.Wert1, 0);
}

struct MemoryCase {
    const char* keys;
    bool labelShown;
    const char* speicher;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << '"' << c.keys << '"';
}

class Memory : public testing::TestWithParam<MemoryCase> {};

TEST_P(Memory, StoresTheDisplayUnlessItIsZero) {
    const MemoryCase& c = GetParam();
    Engine r;
    press(r, c.keys);
    EXPECT_EQ(press(r, "M"), c.labelShown);
    EXPECT_EQ(r.Speicher.trimmed(), c.speicher);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Memory,
    testing::Values(MemoryCase{"", false, ""}, MemoryCase{"42", true, "42"},
                    MemoryCase{"42 M C", false, ""}, MemoryCase{"5 +", true, "+"},
                    MemoryCase{"5 - 7 =", true, "ERROR"},
                    // The empty memory recalled is not "0": M stores its blanks.
                    MemoryCase{"MR", true, ""}, MemoryCase{"5 - 5 =", false, ""}));

TEST(Engine, MemorySurvivesEverythingButM) {
    Engine r;
    press(r, "77 M C 1 + 2 = 5 - 9 = MR");
    EXPECT_EQ(r.Speicher.trimmed(), "77");
    EXPECT_EQ(r.Anzeige.trimmed(), "77");
}

// The tape holds 255 characters; a longer calculation keeps its first 255, goes on
// computing, and its write position never wraps round to the start.
TEST(Engine, FullTapeKeepsItsFirst255Characters) {
    std::string pattern;
    while (pattern.size() < 255)
        pattern += "1 *  ";
    pattern.resize(255);

    Engine r;
    for (int i = 0; i < 20000; ++i)
        press(r, "1 *");
    EXPECT_EQ(r.Rechenweg.view(), pattern);
    EXPECT_LE(r.Schreibstelle, 256);
    press(r, "3 =");
    EXPECT_EQ(r.Anzeige.trimmed(), "3");
    EXPECT_EQ(r.Rechenweg.view(), pattern);

    Engine s;
    for (int i = 0; i < 200; ++i)
        press(s, "1 +");
    press(s, "1 =");
    EXPECT_EQ(s.Anzeige.trimmed(), "201");
    EXPECT_EQ(s.Rechenweg.view().substr(0, 10), "1 +  1 +  ");
}

TEST(Engine, TapeEndingExactlyAtItsLastCharacter) {
    // 51 times "1 +  " fills 255 characters; the 16-digit entry after it is dropped whole.
    Engine r;
    for (int i = 0; i < 50; ++i)
        press(r, "1 +");
    press(r, "1");
    EXPECT_EQ(r.Schreibstelle, 250);
    press(r, "+ 1234567890123456 =");
    EXPECT_EQ(r.Rechenweg.at(251), '1');
    EXPECT_EQ(r.Rechenweg.at(253), '+');
    EXPECT_EQ(r.Rechenweg.at(255), ' ');
    EXPECT_EQ(r.Meldung.trimmed(), kBereich);
}

struct ValueCase {
    const char* text;
    std::int64_t value;
    std::int32_t operand;
};

TEST(TextValue, ReadsLeadingDigitsAndReducesOperandsTo32Bits) {
    const ValueCase cases[] = {
        {"0", 0, 0},
        {"  12abc", 12, 12},
        {"-5", -5, -5},
        {"ERROR", 0, 0},
        {"+", 0, 0},
        {"", 0, 0},
        {"    ", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483648, std::numeric_limits<std::int32_t>::min()},
        {"4294967295", 4294967295, -1},
        {"4294967296", 4294967296, 0},
        {"9999999999999999", 9999999999999999, static_cast<std::int32_t>(0x6FC0FFFF)},
        {"-4294967297", -4294967297, -1},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(textValue(c.text), c.value) << c.text;
        EXPECT_EQ(operandValue(c.text), c.operand) << c.text;
    }
    // A long run of digits must not overflow, whatever it reads as.
    EXPECT_EQ(operandValue(std::string(300, '9')), operandValue(std::string(300, '9')));
}

struct PowersCase {
    std::int32_t basis;
    std::size_t shown;
};

TEST(Powers, ColumnHoldsThePowersUpTo65535) {
    // base, number of powers shown
    const PowersCase cases[] = {{2, 16},  {3, 11},  {4, 8},     {5, 7},     {6, 7},
                                {7, 6},   {8, 6},   {9, 6},     {10, 5},    {11, 5},
                                {12, 5},  {13, 5},  {14, 5},    {15, 5},    {16, 4},
                                {256, 2}, {300, 2}, {65535, 2}, {65536, 1}, {1000000, 1}};
    for (const PowersCase& c : cases) {
        const auto potenzen = powersOf(c.basis);
        std::int64_t p = 1;
        for (std::size_t k = 0; k < c.shown; ++k, p *= c.basis) {
            EXPECT_EQ(potenzen[k].trimmed(), std::to_string(p)) << c.basis << "^" << k;
        }
        for (std::size_t k = c.shown; k < potenzen.size(); ++k) {
            EXPECT_TRUE(potenzen[k].isBlank()) << c.basis << "^" << k;
        }
    }
}

TEST(Powers, DegenerateBasesNeverOverflow) {
    EXPECT_EQ(powersOf(1)[15].trimmed(), "1");
    EXPECT_EQ(powersOf(0)[0].trimmed(), "1");
    EXPECT_EQ(powersOf(0)[15].trimmed(), "0");
    const auto negative = powersOf(-2);
    EXPECT_EQ(negative[1].trimmed(), "-2");
    EXPECT_EQ(negative[15].trimmed(), "-32768");
    // Odd powers of a large negative base stay negative and are not cut off by the test.
    const auto huge = powersOf(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(huge[1].trimmed(), "-21474");
    EXPECT_TRUE(huge[2].isBlank());
}

}  // namespace
}  // namespace tornavik::calculator
