// The mistake a wrong encoding answer shows: each of the list by a table of answers made
// on purpose, the words a learner reads, and over every task and base that a right
// answer never gets one and a mistake made on purpose gets its own name, or that of one
// before it in the precedence that explains the answer just as well.
#include "encode/mistake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "encode/working.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"
#include "testing/made_mistakes.h"
#include "testing/fixed_draw.h"

namespace tornavik::encode {
namespace {

struct Made {
    int number;
    int base;
    const char* answer;
    Mistake mistake;
};

TEST(EncodeMistake, EachMistakeMadeOnPurposeIsNamed) {
    const Made cases[] = {
        // 13 = 1101, 11 = 1011, 255 = FF, 200 = C8, 6 = 110.
        {11, 2, "1101", Mistake::Reversed},
        {12, 2, "0011", Mistake::Reversed},  // 1100 turned round, its zeros typed too
        {200, 16, "12" "8", Mistake::LetterAsNumber},
        {255, 16, "1515", Mistake::LetterAsNumber},
        {255, 16, "F15", Mistake::LetterAsNumber},
        {12, 16, "12", Mistake::LetterAsNumber},  // also the decimal number: the letter says more
        {13, 2, "13", Mistake::DecimalTyped},
        {255, 8, "255", Mistake::DecimalTyped},
        {13, 2, "101", Mistake::FrontDigitLost},
        {9, 2, "1", Mistake::FrontDigitLost},  // 1001 without its 1 is 001
        {13, 2, "110", Mistake::BackDigitLost},
        {200, 16, "C", Mistake::BackDigitLost},
        {13, 2, "1001", Mistake::OneDigitWrong},
        {255, 16, "FE", Mistake::OneDigitWrong},
        {255, 8, "FF", Mistake::OtherBase},
        {255, 16, "377", Mistake::OtherBase},
        {13, 2, "111", Mistake::OtherBase},  // 13 in base 3
        {5, 2, "121", Mistake::NotADigit},
        {255, 16, "FG", Mistake::NotADigit},
        {13, 2, "-1101", Mistake::NotADigit},
        {13, 2, "1A01", Mistake::NotADigit},
    };
    for (const Made& c : cases) {
        const auto named = recogniseMistake(c.number, c.base, c.answer);
        ASSERT_TRUE(named) << c.number << " in base " << c.base << ": " << c.answer;
        EXPECT_EQ(named->mistake, c.mistake) << c.number << " in base " << c.base << ": " << c.answer
                                             << ": " << named->sentence;
    }
}

TEST(EncodeMistake, RightAnswersBlanksInsideAndUnexplainedAnswersGetNone) {
    const Made cases[] = {
        {13, 2, "1101", {}},  {13, 2, "0001101", {}}, {255, 16, "FF", {}}, {255, 16, "  FF  ", {}},
        {13, 2, "11 01", {}}, {13, 2, "", {}},        {13, 2, "100000", {}}, {255, 16, "AB", {}},
    };
    for (const Made& c : cases)
        EXPECT_FALSE(recogniseMistake(c.number, c.base, c.answer)) << c.answer;
    EXPECT_EQ(answerLines(13, 2, "100000"), (working::Working{{"Deine Antwort war 100000."}}));
}

TEST(EncodeMistake, TheSentencesALearnerReads) {
    const auto said = [](int n, int b, const char* a) {
        return working::texts(answerLines(n, b, a));
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(said(11, 2, "1101"),
              (Lines{"Deine Antwort 1101 hat die richtigen Ziffern, aber in umgekehrter",
                     "Reihenfolge: Die Reste werden von unten nach oben gelesen."}));
    EXPECT_EQ(said(5, 2, "121"),
              (Lines{"Deine Antwort 121 enth\xE4lt die Ziffer 2. Die gibt es im",
                     "Zweiersystem nicht: Dort gibt es nur die Ziffern 0 und 1."}));
    EXPECT_EQ(said(13, 2, "-1101")[0],
              "Deine Antwort -1101 enth\xE4lt das Zeichen \x84-\x93. Das gibt es im");
    EXPECT_EQ(said(255, 16, "1515"),
              (Lines{"Deine Antwort 1515 schreibt den Rest 15 mit zwei Ziffern. Im",
                     "Sechzehnersystem ist jeder Rest eine einzige Ziffer: F\xFCr 15",
                     "schreibt man F."}));
    EXPECT_EQ(said(13, 2, "1001"),
              (Lines{"Deine Antwort 1001 hat eine falsche Ziffer: die 3. von rechts. Sie",
                     "ist der Rest der 3. Division; rechne sie noch einmal nach."}));
    EXPECT_EQ(said(13, 2, "101")[0],
              "Deine Antwort 101 hat eine Ziffer zu wenig: Vorne fehlt die 1.");
    EXPECT_EQ(said(255, 8, "FF"),
              (Lines{"Deine Antwort FF ist die Zahl 255 im Sechzehnersystem. Gesucht ist",
                     "sie aber im Achtersystem: Teile immer durch 8."}));
    EXPECT_EQ(said(13, 2, "13"),
              (Lines{"Deine Antwort 13 ist die Aufgabe selbst, im Zehnersystem. Gesucht",
                     "ist die Zahl im Zweiersystem: Teile sie immer wieder durch 2."}));
}

// The working after a wrong answer opens with what it shows; a new task, a right or a
// blank answer after it leave it out again.
TEST(EncodeMistake, TheWorkingOpensWithTheLastWrongAnswer) {
    testing::FixedDraw window(11);
    Exercise s;
    Zahlenbasis = 2;
    s.Untergrenze = 1;
    s.Obergrenze = 15;
    NEUEZAHL(s, window);
    s.Antwort = "1101";
    AUSWERTEN(s);
    ASSERT_EQ(s.Ergebnis.view().substr(0, 6), "Falsch");
    const auto lines = working::texts(showWorking(s));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Deine Antwort 1101 hat die richtigen Ziffern, aber in umgekehrter");
    EXPECT_EQ(lines[2], working::kNotCounted);

    s.Antwort = " ";
    AUSWERTEN(s);
    EXPECT_EQ(working::texts(showWorking(s))[0], working::kNotCounted);
    s.Antwort = "1101";
    AUSWERTEN(s);
    NEUEZAHL(s, window);
    EXPECT_EQ(working::texts(showWorking(s))[0], working::kNotCounted);
}

// Every mistake of the list made on purpose, built here from its own description.
std::multimap<Mistake, std::string> madeOnPurpose(int n, int b) {
    std::multimap<Mistake, std::string> made;
    const std::string e = working::digitsOf(static_cast<std::uint64_t>(n), b);
    const auto stripped = [](std::string s) {
        s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
        return s;
    };
    std::string all, first;
    bool expanded = false;  // in `first`, only the first letter is written as its number
    for (const char d : e) {
        const int v = digitValue(d);
        const std::string asNumber = v >= 10 ? std::to_string(v) : std::string(1, d);
        first += v >= 10 && !expanded ? asNumber : std::string(1, d);
        expanded = expanded || v >= 10;
        all += asNumber;
    }
    if (first != e) made.insert({Mistake::LetterAsNumber, first});
    if (all != e) made.insert({Mistake::LetterAsNumber, all});
    if (b != 10) made.insert({Mistake::DecimalTyped, std::to_string(n)});
    const std::string turned(e.rbegin(), e.rend());
    if (turned != e) {
        made.insert({Mistake::Reversed, turned});
        made.insert({Mistake::Reversed, stripped(turned)});
    }
    if (e.size() >= 2) {
        made.insert({Mistake::FrontDigitLost, e.substr(1)});
        made.insert({Mistake::BackDigitLost, e.substr(0, e.size() - 1)});
    }
    for (std::size_t p = 0; p < e.size(); ++p) {
        for (int d = p == 0 ? 1 : 0; d < b; ++d) {  // a leading 0 makes a shorter number
            std::string wrong = e;
            wrong[p] = digitChar(static_cast<unsigned>(d));
            if (wrong != e) made.insert({Mistake::OneDigitWrong, wrong});
        }
    }
    for (int other = 2; other <= 16; ++other) {
        const std::string there = working::digitsOf(static_cast<std::uint64_t>(n), other);
        if (other != b && other != 10 && there.size() >= 2) made.insert({Mistake::OtherBase, there});
    }
    std::string bad = e;
    bad.back() = digitChar(static_cast<unsigned>(b));
    made.insert({Mistake::NotADigit, bad});
    if (e.size() < 16) made.insert({Mistake::NotADigit, e + "."});  // the entry holds 16
    return made;
}

// Whether `a` is among the answers made as `m`; leading zeros do not count.
bool madeAs(const std::multimap<Mistake, std::string>& made, Mistake m, const std::string& a) {
    const auto digits = [](std::string_view s) {
        return s.substr(std::min(s.find_first_not_of('0'), s.size()));
    };
    const auto [from, to] = made.equal_range(m);
    return std::any_of(from, to, [&](const auto& entry) { return digits(entry.second) == digits(a); });
}

TEST(EncodeMistakeExhaustive, RightAnswersNeverAndMadeMistakesAlwaysGetANameOfTheirOwn) {
    int failures = 0;
    const auto fail = [&](int n, int b, const std::string& what) {
        if (++failures <= 10) ADD_FAILURE() << n << " in base " << b << ": " << what;
    };
    Exercise s;
    for (int b = 2; b <= 16; ++b) {
        Zahlenbasis = b;
        for (int n = 1; n <= 65535; ++n) {
            s.Zahl = n;
            UMWANDELN(s);
            const std::string e = working::digitsOf(static_cast<std::uint64_t>(n), b);
            for (const std::string& right : {e, "0" + e}) {
                if (recogniseMistake(n, b, right)) fail(n, b, "right answer " + right + " named");
            }
            // The made mistakes for every task up to 1023 and a spread of larger ones.
            if (n >= 1024 && n % 97 != 0) continue;
            const auto made = madeOnPurpose(n, b);
            const std::size_t working = divisionWorking(n, b).size() + 1;  // and "not counted"
            for (const auto& [mistake, answer] : made) {
                s.Zahl = n;  // pending again
                UMWANDELN(s);
                s.Antwort = answer;
                AUSWERTEN(s);
                for (const std::string& what : testing::judgeMadeMistake(
                         mistake, answer, s.Erfolg == 1, recogniseMistake(n, b, answer),
                         [&](Mistake m, const std::string& a) { return madeAs(made, m, a); },
                         [&] { return answerLines(n, b, answer); }, working))
                    fail(n, b, what);
            }
        }
    }
    Zahlenbasis = 2;
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::encode
