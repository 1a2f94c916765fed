// The mistake a wrong decoding answer shows: each of the list by a table of answers made
// on purpose, the words a learner reads, and over every task and base that a right
// answer never gets one and a mistake made on purpose gets its own name, or that of one
// before it in the precedence that explains the answer just as well.
#include "decode/mistake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "decode/working.h"
#include "loesungsweg/loesungsweg.h"
#include "numberbase/zahlenbasis.h"
#include "testing/made_mistakes.h"
#include "testing/fixed_draw.h"

namespace tornavik::decode {
namespace {

struct Made {
    std::uint64_t value;
    int base;
    const char* answer;
    Mistake mistake;
};

TEST(DecodeMistake, EachMistakeMadeOnPurposeIsNamed) {
    const Made cases[] = {
        // 13 = 1101, 11 = 1011, 187 = BB, 255 = FF, 4 = 100.
        {13, 2, "1101", Mistake::DigitsTyped},
        {13, 2, "001101", Mistake::DigitsTyped},
        {255, 16, "ff", Mistake::DigitsTyped},
        {187, 16, "204", Mistake::LetterValue},  // B taken as 12 in both places
        {187, 16, "188", Mistake::LetterValue},  // the last B as 12
        {26, 16, "17", Mistake::LetterValue},    // 1A with A as 1
        {13, 2, "3", Mistake::DigitsAdded},
        {255, 16, "30", Mistake::DigitsAdded},
        {4, 2, "1", Mistake::DigitsAdded},  // wrong end gives 1 too; adding up comes first
        {13, 2, "11", Mistake::PlacesReversed},
        {14, 8, "49", Mistake::PlacesReversed},  // 16 read from the wrong end: 1 + 6 * 8
    };
    for (const Made& c : cases) {
        const auto named = recogniseMistake(c.value, c.base, c.answer);
        ASSERT_TRUE(named) << c.value << " in base " << c.base << ": " << c.answer;
        EXPECT_EQ(named->mistake, c.mistake) << c.value << " in base " << c.base << ": "
                                             << c.answer << ": " << named->sentence;
    }
}

TEST(DecodeMistake, RightAnswersBlanksInsideAndUnexplainedAnswersGetNone) {
    const Made cases[] = {
        {13, 2, "13", {}},     {13, 2, "013", {}}, {255, 16, "-255", {}}, {13, 2, " 13 ", {}},
        {13, 2, "1 101", {}},  {13, 2, "", {}},    {13, 2, "14", {}},     {13, 2, "1x01", {}},
    };
    for (const Made& c : cases)
        EXPECT_FALSE(recogniseMistake(c.value, c.base, c.answer)) << c.answer;
    EXPECT_EQ(answerLines(13, 2, "14"), (working::Working{{"Deine Antwort war 14."}}));
}

TEST(DecodeMistake, TheSentencesALearnerReads) {
    const auto said = [](std::uint64_t n, int b, const char* a) {
        return working::texts(answerLines(n, b, a));
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(said(13, 2, "3"),
              (Lines{"Deine Antwort 3 ist die Summe der Ziffern: 1 + 1 + 0 + 1 = 3. Jede",
                     "Ziffer muss aber erst mit ihrem Stellenwert malgenommen werden."}));
    EXPECT_EQ(said(13, 2, "11"),
              (Lines{"Deine Antwort 11 nimmt die Stellenwerte von der falschen Seite:",
                     "Die Ziffer ganz rechts z\xE4hlt 1, nach links wird der Stellenwert",
                     "immer gr\xF6\xDF"
                     "er."}));
    EXPECT_EQ(said(187, 16, "204"),
              (Lines{"Deine Antwort 204 rechnet B als 12. B hat aber den Wert 11:",
                     "A = 10, B = 11, C = 12, D = 13, E = 14, F = 15."}));
    EXPECT_EQ(said(13, 2, "1101")[0],
              "Deine Antwort 1101 sind die Ziffern der Aufgabe, so wie sie");
}

// The working after a wrong answer opens with what it shows, until a new task is set.
TEST(DecodeMistake, TheWorkingOpensWithTheLastWrongAnswer) {
    testing::FixedDraw window(13);
    Exercise s;
    Zahlenbasis = 2;
    s.Untergrenze = 1;
    s.Obergrenze = 15;
    NEUEZAHL(s, window);
    s.Antwort = "3";
    AUSWERTEN(s, window);
    ASSERT_EQ(s.Erfolg, 0);
    const auto lines = working::texts(showWorking(s));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Deine Antwort 3 ist die Summe der Ziffern: 1 + 1 + 0 + 1 = 3. Jede");
    EXPECT_EQ(lines[2], working::kNotCounted);
    NEUEZAHL(s, window);
    EXPECT_EQ(working::texts(showWorking(s))[0], working::kNotCounted);
}

// Every mistake of the list made on purpose, built here from its own description.
std::multimap<Mistake, std::string> madeOnPurpose(std::uint64_t n, int b) {
    std::multimap<Mistake, std::string> made;
    const std::string d = working::digitsOf(n, b);
    std::vector<std::uint64_t> v;
    for (const char c : d)
        v.push_back(static_cast<std::uint64_t>(digitValue(c)));
    const auto bb = static_cast<std::uint64_t>(b);
    if (b != 10 && d.size() <= 5) made.insert({Mistake::DigitsTyped, d});
    // Each letter one too high and one too low, wherever it stands.
    for (std::uint64_t letter = 10; letter < bb; ++letter) {
        std::uint64_t weight = 0, place = 1;
        for (auto k = v.rbegin(); k != v.rend(); ++k, place *= bb) {
            if (*k == letter) weight += place;
        }
        if (weight == 0) continue;
        made.insert({Mistake::LetterValue, std::to_string(n + weight)});
        made.insert({Mistake::LetterValue, std::to_string(n - weight)});
    }
    std::uint64_t sum = 0, turned = 0;
    for (const std::uint64_t k : v)
        sum += k;
    for (auto k = v.rbegin(); k != v.rend(); ++k)
        turned = turned * bb + *k;
    if (v.size() >= 2) made.insert({Mistake::DigitsAdded, std::to_string(sum)});
    if (turned != n) made.insert({Mistake::PlacesReversed, std::to_string(turned)});
    return made;
}

bool madeAs(const std::multimap<Mistake, std::string>& made, Mistake m, const std::string& a) {
    const auto [from, to] = made.equal_range(m);
    return std::any_of(from, to, [&](const auto& entry) { return entry.second == a; });
}

TEST(DecodeMistakeExhaustive, RightAnswersNeverAndMadeMistakesAlwaysGetANameOfTheirOwn) {
    testing::FixedDraw window(1);
    int failures = 0;
    const auto fail = [&](std::uint64_t n, int b, const std::string& what) {
        if (++failures <= 10) ADD_FAILURE() << n << " in base " << b << ": " << what;
    };
    Exercise s;
    for (int b = 2; b <= 16; ++b) {
        for (std::uint64_t n = 1; n <= 65535; ++n) {
            s.Aufgabenzahl = static_cast<std::int32_t>(n);
            // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "0" + a string.
            std::string leadingZero = "0";
            leadingZero += std::to_string(n);
            for (const std::string& right : {std::to_string(n), leadingZero}) {
                if (recogniseMistake(n, b, right)) fail(n, b, "right answer " + right + " named");
            }
            if (n >= 1024 && n % 97 != 0) continue;
            const auto made = madeOnPurpose(n, b);
            const std::size_t working = placeValueWorking(n, b).size() + 1;  // and "not counted"
            for (const auto& [mistake, answer] : made) {
                s.Antwort = answer;
                AUSWERTEN(s, window);
                for (const std::string& what : testing::judgeMadeMistake(
                         mistake, answer, s.Erfolg == 1, recogniseMistake(n, b, answer),
                         [&](Mistake m, const std::string& a) { return madeAs(made, m, a); },
                         [&] { return answerLines(n, b, answer); }, working))
                    fail(n, b, what);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tornavik::decode
