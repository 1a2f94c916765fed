// Fixed-length texts, Windows-1252 and pictures over arbitrary input.
//
// Input: one selector byte, a picture (up to the first newline), then a text. The
// selector's value modulo 8 picks the variable the picture shows: 'h' int32, 'a' uint16,
// 'b' uint8, 'c' Text<2>, 'd' Text<5>, 'e' Text<16>, 'f' Text<40>, 'g' Text<255>; an
// upper-case letter makes the entry upper-case what is typed, bit 7 makes it read-only.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace {

using namespace tornavik;
using fuzz::fail;

// The five codes Windows-1252 leaves undefined.
bool undefinedByte(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Reads the same bytes two ways, first as Windows-1252 and then as UTF-8, so one input tests both
// directions of the conversion.
void checkCodeSet(std::string_view text) {
    // Bytes to UTF-8 and back: every defined byte survives, an undefined one cannot.
    bool defined = true;
    for (char c : text)
        defined = defined && !undefinedByte(static_cast<unsigned char>(c));
    const auto back = rt::fromUtf8(rt::toUtf8(text));
    // `back` is an optional, so a refused conversion differs from the text too and fails here. An
    // empty text counts as defined and must come back as an empty string, not as a refusal.
    if (defined && back != std::string(text)) fail("fromUtf8(toUtf8(x)) != x for defined bytes");
    // One undefined byte among many good ones must make the whole conversion fail, not just drop
    // that byte.
    if (!defined && back) fail("an undefined Windows-1252 byte came back from UTF-8");

    // UTF-8 to bytes and back: what the code set takes, it gives back unchanged.
    if (const auto bytes = rt::fromUtf8(text)) {
        if (rt::toUtf8(*bytes) != text) fail("toUtf8(fromUtf8(u)) != u");
        // A Windows-1252 character is one byte and takes one to three in UTF-8, so the result can
        // only shrink or stay as long: the euro sign goes from three bytes to one.
        if (bytes->size() > text.size()) fail("fromUtf8 made more bytes than it was given");
    }

    // Decoding gives code points only, each encoding back to itself.
    for (char32_t cp : rt::decodeUtf8(text)) {
        // The range D800 to DFFF is reserved for UTF-16 surrogates, which are no characters of
        // their own. The text may be malformed UTF-8, and the decoder must still not yield one.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail("decodeUtf8 gave no code point");
        const auto again = rt::decodeUtf8(rt::encodeUtf8(cp));
        if (again.size() != 1 || again[0] != cp) fail("encodeUtf8 does not decode back");
        // A code point outside the code set gives no byte and is passed over; one that has a byte
        // must be what that byte maps back to.
        if (const auto b = rt::codePointToCp1252(cp); b && rt::cp1252ToCodePoint(*b) != cp) {
            fail("codePointToCp1252 and cp1252ToCodePoint disagree");
        }
    }
}

template <std::size_t N>
void checkFixedText(std::string_view text) {
    const rt::Text<N> t(text);
    std::string_view expected = text.substr(0, std::min(text.size(), N));
    // The cut comes before the stripping, because cutting can expose new trailing blanks: with N =
    // 5, "abcd  x" is cut to "abcd " and ends as "abcd". Stripping first would leave a blank that
    // trimmed() does not return.
    while (!expected.empty() && expected.back() == ' ')
        expected.remove_suffix(1);
    if (t.view().size() != N) fail("a Text<N> does not hold N bytes");
    if (t.trimmed() != expected)
        fail("a Text<N> does not hold the text it was given, padded or cut");
    if (t.isBlank() != expected.empty()) fail("isBlank disagrees with the text");
    if (!t.equalsIgnoringTrailingBlanks(std::string(expected) + "  "))
        fail("trailing blanks compared");

    rt::Text<N> right = t;
    right.alignRight();
    // Cannot wrap below zero, since `expected` was cut to N bytes. For N = 5 and "ab" it is 3, so
    // the text must be three blanks and then "ab"; for a blank text it is N and the tail compared
    // is empty.
    const std::size_t left = N - expected.size();
    if (right.view().substr(left) != expected ||
        right.view().substr(0, left).find_first_not_of(' ') != std::string_view::npos) {
        fail("alignRight did not move the text to the right end");
    }
    rt::Text<N> twice = right;
    twice.alignRight();
    if (!(twice == right)) fail("alignRight of a right-aligned text changed it");
}

// Takes the first eight bytes as the number and the ninth as the width, so a text shorter than
// nine bytes is not tested here.
void checkNumberFormat(std::string_view text, bool thousandsBlank) {
    if (text.size() < 9) return;
    long long value = 0;
    std::memcpy(&value, text.data(), sizeof value);
    // The cast keeps the remainder from being negative where char is signed. The width lies in 1
    // to 40: byte 255 gives 1 + 15 = 16.
    const int width = 1 + static_cast<unsigned char>(text[8]) % 40;
    const std::string shown = rt::formatNumber(value, width, thousandsBlank);
    if (static_cast<int>(shown.size()) != width) fail("formatNumber is not as wide as asked");
    // A field full of # says the number does not fit. That is measured by its plain digits and
    // sign, without thousands blanks, so 1234 in width 4 must still be shown when blanks are asked
    // for.
    if (shown == std::string(static_cast<std::size_t>(width), '#')) {
        if (std::to_string(value).size() <= static_cast<std::size_t>(width))
            fail("a number that fits shows as #");
        return;
    }
    // Removes both the padding and the thousands blanks, so that "  1 234" compares as "1234"; any
    // other separator would count as a wrong number.
    std::string digits;
    for (char c : shown) {
        if (c != ' ') digits += c;
    }
    if (digits != std::to_string(value)) fail("formatNumber shows another number");
}

// `spec` must be the non-empty text that `pic` was parsed from, because its first and last
// characters are read here.
void checkPicture(std::string_view spec, const rt::Picture& pic) {
    if (pic.width < 1 || pic.width > 4096) fail("a picture's width outside 1..4096");
    const bool numberLetter = spec.front() == 'N' || spec.front() == 'n';
    if (pic.numeric() != numberLetter) fail("a picture's kind is not its letter's");
    if (pic.thousandsBlank && (!pic.numeric() || spec.back() != '_'))
        fail("a thousands blank not asked for");
    // Rebuilds the shortest spelling from the parsed fields, such as "N12_" or "s5", which must
    // parse to the same picture whatever form the input had.
    const std::string canonical = std::string(pic.numeric() ? "N" : "s") +
                                  std::to_string(pic.width) + (pic.thousandsBlank ? "_" : "");
    const auto again = rt::Picture::parse(canonical);
    if (!again || again->kind != pic.kind || again->width != pic.width ||
        again->thousandsBlank != pic.thousandsBlank) {
        fail("a picture spelt canonically parses otherwise");
    }
}

void checkEntryRules(const rt::EntryRules& rules, std::string_view typed) {
    const auto kept = rt::applyEntryRules(rules, typed);
    // No value means the rules refused the edit, which is allowed for any input; the checks below
    // concern what was let through.
    if (!kept) return;
    if (rules.readOnly) fail("a read-only entry took an edit");
    const auto bytes = rt::fromUtf8(*kept);
    if (!bytes) fail("an entry holds what Windows-1252 cannot");
    // The length counts Windows-1252 bytes, not UTF-8 ones, so "ä" takes one place although `kept`
    // holds two bytes for it. A maxLength of 0 sets no limit here.
    if (rules.maxLength > 0 && bytes->size() > static_cast<std::size_t>(rules.maxLength)) {
        fail("an entry holds more than its picture admits");
    }
    for (char c : *bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) fail("an entry holds a control character");
        if (rules.digitsOnly && (c < '0' || c > '9')) fail("a number entry holds a non-digit");
        if (rules.upperCase && c >= 'a' && c <= 'z')
            fail("an upper-case entry holds a lower-case letter");
    }
    // Applying the rules again must change nothing. A refusal the second time fails as well, since
    // an empty optional differs from `kept`.
    if (rt::applyEntryRules(rules, *kept) != kept)
        fail("an entry's rules change what they let through");
}

// A paste of `pasted` into an entry that holds what `typed` left in it.
void checkPaste(const rt::EntryRules& rules, std::string_view held, std::string_view pasted) {
    const auto pastedInto = rt::insertIntoEntry(rules, held, pasted, "");
    if (!pastedInto) return;
    checkEntryRules(rules, pastedInto->text);
    // checkEntryRules returns quietly when the rules refuse a text, so a refusal of the pasted
    // result has to be caught here.
    if (rt::applyEntryRules(rules, pastedInto->text) != pastedInto->text)
        fail("a paste leaves a text the entry's rules refuse");
    if (pastedInto->text.substr(0, held.size()) != rt::applyEntryRules(rules, held))
        fail("a paste changes the text before it");
}

// The largest value a variable holds; 0 for a text.
long long largest(const rt::Var& var) {
    switch (var.kind()) {
        case rt::Var::Kind::Int32:
            return std::numeric_limits<std::int32_t>::max();
        case rt::Var::Kind::UInt16:
            return std::numeric_limits<std::uint16_t>::max();
        case rt::Var::Kind::UInt8:
            return std::numeric_limits<std::uint8_t>::max();
        default:
            return 0;
    }
}

// Call checkEntryRules with the same rules and text first: it establishes that what the rules keep
// converts to Windows-1252, which the unchecked dereference below relies on.
void checkVariable(const rt::Picture& pic, const rt::Var& var, const rt::EntryRules& rules,
                   std::string_view typed) {
    const auto width = static_cast<std::size_t>(pic.width);
    if (rt::formatVar(pic, var).size() != width) fail("formatVar is not as wide as the picture");

    // Whatever bytes are stored, the variable still shows in the picture's width.
    rt::storeText(var, typed);
    const std::string shown = rt::formatVar(pic, var);
    if (shown.size() != width) fail("formatVar after storeText is not as wide as the picture");
    if (!var.isNumber()) {
        std::string expected(typed.substr(0, std::min(typed.size(), var.size())));
        expected.resize(var.size(), ' ');
        if (var.text() != expected) fail("storeText into a text is not the text, padded or cut");
    }

    // A number the entry admits, stored and shown again, fits and reads back the same.
    const auto kept = rt::applyEntryRules(rules, typed);
    if (!kept || !var.isNumber() || !pic.numeric() || rules.readOnly) return;
    const std::string bytes = *rt::fromUtf8(*kept);
    rt::storeText(var, bytes);
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Digits too large for the variable must stop at its maximum: for a uint8, "300" gives 255.
    // Digits that overflow even unsigned long long set `ec` and end the same way, and an empty
    // entry stores 0.
    const long long expected =
        bytes.empty() ? 0
        : ec == std::errc{} && value < static_cast<unsigned long long>(largest(var))
            ? static_cast<long long>(value)
            : largest(var);
    (void)end;
    if (var.number() != expected) fail("storeText of admitted digits stored another number");
    // The entry admits at most as many digits as the picture is wide, and capping at the maximum
    // adds none, so the number must fit.
    const std::string formatted = rt::formatVar(pic, var);
    if (formatted.find('#') != std::string::npos)
        fail("a stored number does not fit its own picture");
    std::string digits;
    for (char c : formatted) {
        if (c != ' ') digits += c;
    }
    if (digits != std::to_string(var.number())) fail("the shown number is not the stored one");
    const std::int64_t before = var.number();
    // Storing has to skip the padding and thousands blanks that formatVar put in, so that "1 234"
    // reads back as 1234.
    rt::storeText(var, formatted);
    if (var.number() != before) fail("storing what a number shows changes it");
}

struct Variables {
    std::int32_t i = 0;
    std::uint16_t w = 0;
    std::uint8_t b = 0;
    rt::Text<2> t2;
    rt::Text<5> t5;
    rt::Text<16> t16;
    rt::Text<40> t40;
    rt::Text<255> t255;

    // Expects the selector modulo 8. 'a' is 0x61 and gives 1, the uint16; 'h' is 0x68 and gives 0,
    // which falls to the default, the int32.
    rt::Var pick(int k) {
        switch (k) {
            case 1:
                return w;
            case 2:
                return b;
            case 3:
                return t2;
            case 4:
                return t5;
            case 5:
                return t16;
            case 6:
                return t40;
            case 7:
                return t255;
            default:
                return i;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0) return 0;
    const auto selector = static_cast<unsigned char>(data[0]);
    const std::string_view input = fuzz::asText(data + 1, size - 1);
    const auto newline = input.find('\n');
    // Without a newline this takes the whole input as the picture, and the text is empty.
    const std::string_view spec = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    // These checks need no picture, so they run before it is parsed and also cover inputs whose
    // picture is refused.
    checkCodeSet(text);
    checkFixedText<1>(text);
    checkFixedText<5>(text);
    checkFixedText<16>(text);
    checkFixedText<255>(text);
    checkNumberFormat(text, (selector & 1) != 0);

    const auto pic = rt::Picture::parse(spec);
    if (!pic) return 0;
    checkPicture(spec, *pic);

    rt::ControlSpec entry{.kind = rt::ControlKind::Entry, .picture = spec};
    // Bit 0x20 is what separates the cases of an ASCII letter: 'E' (0x45) lacks it and turns
    // upper-casing on, 'e' (0x65) has it. Both pick the same variable, as the low three bits
    // agree.
    entry.upperCase = (selector & 0x20) == 0;
    entry.readOnly = (selector & 0x80) != 0;
    const rt::EntryRules rules = rt::entryRules(entry);
    if (rules.maxLength != pic->width || rules.digitsOnly != pic->numeric())
        fail("entry rules not the picture's");
    checkEntryRules(rules, text);
    // The same input split in two: what the entry holds, and a paste into it.
    const std::string_view held = text.substr(0, text.size() / 2);
    // The paste is tried only if the rules keep the first half, and it starts from the kept form,
    // as checkPaste expects. "12345" becomes "12" held and "345" pasted.
    if (const auto heldKept = rt::applyEntryRules(rules, held))
        checkPaste(rules, *heldKept, text.substr(held.size()));

    // The runtime stores an entry's text from the string it keeps it in, never from a view
    // without storage.
    const std::string typed(text);
    // Made anew for each input, so that nothing stored by one run can affect the next and a
    // failing input fails again on its own.
    Variables vars;
    checkVariable(*pic, vars.pick(selector % 8), rules, typed);
    return 0;
}
