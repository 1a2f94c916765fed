/*
 * Checks fixed-width texts, the conversion between single-byte text and UTF-8, the pictures that
 * lay out a variable for display, and the rules for what an entry accepts. A Var ties a picture or
 * an entry to the caller's variable: formatVar reads through it and storeText writes back through
 * it. For entries, insertIntoEntry is given the old text already split around the pasted part,
 * while editIntoEntry works out that split by comparing the old and new text. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "runtime/cp1252.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace tornavik::rt {
namespace {

TEST(Text, AssignPadsAndCuts) {
    Text<5> t = "ab";
    EXPECT_EQ(t.view(), "ab   ");
    t = "abcdefg";
    EXPECT_EQ(t.view(), "abcde");
    Text<3> small;
    small = t;
    EXPECT_EQ(small.view(), "abc");
}

TEST(Text, AlignRightMovesTextWithoutTrailingBlanks) {
    // The text is held as " 4 2" plus two padding blanks. Only those two move to the front; the
    // leading blank and the one between the digits stay.
    Text<6> t = " 4 2";
    t.alignRight();
    EXPECT_EQ(t.view(), "   4 2");
    Text<3> full = "abc";
    full.alignRight();
    EXPECT_EQ(full.view(), "abc");
    Text<3> blank;
    blank.alignRight();
    EXPECT_TRUE(blank.isBlank());
}

TEST(Text, ComparesByCodeAndIgnoresTrailingBlanksOnlyWhenAsked) {
    EXPECT_NE(Text<2>("a"), Text<2>("A"));
    EXPECT_EQ(Text<2>("a"), Text<2>("a "));
    EXPECT_TRUE(Text<4>("0").equalsIgnoringTrailingBlanks("0"));
    EXPECT_TRUE(Text<1>(" ").equalsIgnoringTrailingBlanks(""));
    EXPECT_FALSE(Text<4>(" 0").equalsIgnoringTrailingBlanks("0"));
}

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 0x100; ++b) {
        const std::string one(1, static_cast<char>(b));
        const auto back = fromUtf8(toUtf8(one));
        // U+FFFD marks a byte with no character in the code page, and converting it back must fail
        // rather than yield some other byte.
        if (cp1252ToCodePoint(static_cast<unsigned char>(b)) == U'\uFFFD') {
            EXPECT_FALSE(back) << b;
        } else {
            ASSERT_TRUE(back) << b;
            EXPECT_EQ(*back, one);
        }
    }
    EXPECT_EQ(toUtf8("\xDC\x80"), "Ü€");
    EXPECT_FALSE(fromUtf8("Ω"));
    EXPECT_FALSE(fromUtf8("\xC3"));  // cut-off sequence
}

TEST(Picture, FormatsNumbersAndTexts) {
    // The width is a hard limit: 123 in two places shows "##", and a minus sign takes a place too.
    // With "N5_", 1234 is grouped because "1 234" fills exactly five places; 65535 would need six,
    // so it loses the separator, not a digit.
    struct Case {
        const char* picture;
        std::int32_t value;
        const char* shown;
    } cases[] = {
        {"N2", 2, " 2"},       {"N2", 123, "##"},      {"N3", 0, "  0"},
        {"N5_", 13, "   13"},  {"N5_", 1234, "1 234"}, {"N5_", 65535, "65535"},
        {"s2", 16, "16"},      {"N3", -5, " -5"},
    };
    for (const auto& c : cases) {
        auto value = c.value;
        EXPECT_EQ(formatVar(*Picture::parse(c.picture), Var(value)), c.shown) << c.picture;
    }
    Text<60> message = "Division durch Null !";
    // The picture's width wins over the variable's: of 60 characters, 27 are shown, the 21 of the
    // message and six blanks.
    EXPECT_EQ(formatVar(*Picture::parse("s27"), Var(message)), "Division durch Null !      ");
    EXPECT_FALSE(Picture::parse("x3"));
    EXPECT_FALSE(Picture::parse("N"));
    EXPECT_FALSE(Picture::parse("s0"));
}

TEST(Picture, StoresEntryTextIntoItsVariable) {
    std::int32_t base = 7;
    storeText(Var(base), "17");
    EXPECT_EQ(base, 17);
    storeText(Var(base), "");
    EXPECT_EQ(base, 0);
    std::uint8_t small = 0;
    // Keeping only the low eight bits of 99999 would give 159, a plausible but wrong number.
    storeText(Var(small), "99999");
    EXPECT_EQ(small, 255);  // clamped, never wrapped
    Text<16> answer;
    storeText(Var(answer), " 42");
    EXPECT_EQ(answer.view(), " 42             ");
}

TEST(Picture, EntryRulesBoundWhatTheLearnerCanType) {
    // The values are the maximum length in characters, digits only, upper-casing and read-only.
    // Text that breaks a rule is refused whole here, so "167" is not cut to "16".
    const EntryRules number{2, true, false, false};
    EXPECT_EQ(applyEntryRules(number, "16"), "16");
    EXPECT_FALSE(applyEntryRules(number, "167"));
    EXPECT_FALSE(applyEntryRules(number, "1a"));
    const EntryRules upper{16, false, true, false};
    EXPECT_EQ(applyEntryRules(upper, "ffä"), "FFÄ");
    EXPECT_FALSE(applyEntryRules(upper, "Ω"));
    EXPECT_FALSE(applyEntryRules(upper, "a\tb"));
    EXPECT_FALSE(applyEntryRules(EntryRules{5, false, false, true}, "1"));
}

TEST(Picture, APasteKeepsWhatTheEntryAdmitsAndDropsTheRest) {
    struct Case {
        EntryRules rules;
        const char* before;
        const char* pasted;
        const char* after;
        std::optional<std::string> text;
        std::size_t caret;
        bool dropped;
    };
    const EntryRules answer{16, false, true, false};
    const EntryRules base{2, true, false, false};
    // The caret counts characters: "12A€" puts it at 4 although the text has six bytes.
    const Case cases[] = {
        {answer, "", "10101010101010101", "", "1010101010101010", 16, true},  // one too many
        {answer, "AB", "cd", "EF", "ABCDEF", 4, false},                       // in the middle
        {answer, "", "1Ω2\ta€", "", "12A€", 4, true},   // no Ω, no tab; upper case
        {base, "", "x1y6z", "", "16", 2, true},         // digits only
        {base, "1", "234", "", "12", 2, true},          // room for one
        {base, "12", "3", "", std::nullopt, 0, false},  // full: nothing goes in
        {base, "", "ab", "", std::nullopt, 0, false},   // nothing admitted
        {EntryRules{5, false, false, true}, "", "1", "", std::nullopt, 0, false},  // read-only
    };
    for (const auto& c : cases) {
        const auto got = insertIntoEntry(c.rules, c.before, c.pasted, c.after);
        // Both sides must agree on having a result before either is dereferenced below.
        ASSERT_EQ(got.has_value(), c.text.has_value()) << c.pasted;
        if (!got) continue;
        EXPECT_EQ(got->text, *c.text) << c.pasted;
        EXPECT_EQ(got->caret, c.caret) << c.pasted;
        EXPECT_EQ(got->dropped, c.dropped) << c.pasted;
    }
}

// What an edit inserted is read from what it left of the old text in front and behind,
// characters, not bytes: "ä" is two bytes in UTF-8.
TEST(Picture, AnEditInsertsWhatItLeftBetweenTheOldTextsEnds) {
    struct Case {
        const char* last;
        const char* now;
        std::optional<std::string> text;
        std::size_t front;
    };
    const EntryRules answer{6, false, true, false};
    const Case cases[] = {
        {"AB", "AcdB", "ACDB", 1},         // typed or pasted in the middle, upper-cased
        {"ä1", "äx2y1", "ÄX2Y1", 1},       // "x2y" after the ä, in front of the 1
        {"ABCDEF", "ABCDEFG", std::nullopt, 6},  // full: nothing goes in, the caret after F
        {"AB", "A\tB", std::nullopt, 1},   // nothing admitted
    };
    for (const auto& c : cases) {
        const EntryEdit got = editIntoEntry(answer, c.last, c.now);
        // The front count is checked even for a refused edit, since it still says where the caret
        // belongs.
        EXPECT_EQ(got.front, c.front) << c.now;
        ASSERT_EQ(got.inserted.has_value(), c.text.has_value()) << c.now;
        if (got.inserted) {
            EXPECT_EQ(got.inserted->text, *c.text) << c.now;
        }
    }
}

}  // namespace
}  // namespace tornavik::rt
