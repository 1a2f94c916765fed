/*
 * Moves values between program variables and the text that controls show. A picture string is
 * parsed into a kind and a width; formatting lays a variable out in that width, and storing reads
 * an entry's text back, clamped or padded to fit the variable. Edits pass through one set of entry
 * rules: a whole text is accepted or refused, while an insertion is filtered character by
 * character and the result checked as a whole. Formatting counts Windows-1252 bytes, the edit
 * rules decoded characters.
 */
#include "runtime/picture.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "runtime/cp1252.h"
#include "runtime/text.h"

namespace tornavik::rt {

// Fills the whole field: in five bytes "AB" is stored with three blanks behind it, and a longer
// text is cut. There is no terminating zero.
void Var::setText(std::string_view s) const {
    if (kind_ != Kind::Text) return;
    auto* p = static_cast<char*>(ptr_);
    const std::size_t n = std::min(s.size(), size_);
    if (n > 0) std::memcpy(p, s.data(), n);  // an empty view may carry no storage at all
    std::memset(p + n, ' ', size_ - n);
}

std::int64_t Var::number() const {
    switch (kind_) {
        case Kind::Int32: return *static_cast<const std::int32_t*>(ptr_);
        case Kind::UInt16: return *static_cast<const std::uint16_t*>(ptr_);
        case Kind::UInt8: return *static_cast<const std::uint8_t*>(ptr_);
        default: return 0;
    }
}

namespace {
template <typename T>
T clampTo(std::int64_t v) {
    return static_cast<T>(std::clamp<std::int64_t>(v, std::numeric_limits<T>::min(),
                                                   std::numeric_limits<T>::max()));
}
}  // namespace

// Saturates instead of wrapping: into a UInt8, 300 stores 255 and -5 stores 0.
void Var::setNumber(std::int64_t v) const {
    switch (kind_) {
        case Kind::Int32: *static_cast<std::int32_t*>(ptr_) = clampTo<std::int32_t>(v); break;
        case Kind::UInt16: *static_cast<std::uint16_t*>(ptr_) = clampTo<std::uint16_t>(v); break;
        case Kind::UInt8: *static_cast<std::uint8_t*>(ptr_) = clampTo<std::uint8_t>(v); break;
        default: break;
    }
}

std::optional<Picture> Picture::parse(std::string_view spec) {
    if (spec.size() < 2) return std::nullopt;
    Picture pic;
    const char letter = spec.front();
    if (letter == 'N' || letter == 'n') {
        pic.kind = Kind::Number;
    } else if (letter == 's' || letter == 'S') {
        pic.kind = Kind::Text;
    } else {
        return std::nullopt;
    }
    // The size check above leaves at least one character here, which back() relies on.
    std::string_view rest = spec.substr(1);
    if (pic.kind == Kind::Number && rest.back() == '_') {
        pic.thousandsBlank = true;
        rest.remove_suffix(1);
    }
    int width = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), width);
    // The digits must run to the end, so "N5x" is refused, as are "N_", which has no digits left,
    // and "s5_", whose underscore is stripped only for numbers.
    if (ec != std::errc{} || end != rest.data() + rest.size() || width <= 0 || width > 4096)
        return std::nullopt;
    pic.width = width;
    return pic;
}

std::string formatNumber(long long value, int width, bool thousandsBlank) {
    const auto w = static_cast<std::size_t>(width);
    std::string digits = std::to_string(value);
    if (thousandsBlank) {
        const bool negative = value < 0;
        std::string plain = negative ? digits.substr(1) : digits;
        std::string grouped;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // A blank goes in wherever the digits still to come are a multiple of three: 1234567
            // gets one before the 2 and one before the 5, giving "1 234 567". The sign is kept out
            // of this count.
            if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ' ';
            grouped += plain[i];
        }
        if (negative) grouped.insert(0, 1, '-');
        // 12345 in five positions would need six as "12 345", so it stays "12345".
        if (grouped.size() <= w) digits = grouped;
    }
    if (digits.size() > w) return std::string(w, '#');
    return std::string(w - digits.size(), ' ') + digits;
}

std::string formatVar(const Picture& pic, const Var& var) {
    const auto w = static_cast<std::size_t>(pic.width);
    if (pic.numeric()) {
        if (var.isNumber()) return formatNumber(var.number(), pic.width, pic.thousandsBlank);
        // A text under a number picture shows as it stands, right-aligned.
        std::string_view t = var.text();
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (t.size() > w) return std::string(w, '#');
        return std::string(w - t.size(), ' ') + std::string(t);
    }
    std::string s = var.isNumber() ? std::to_string(var.number()) : std::string(var.text());
    // Pads or cuts to the width; a number too long for a text picture loses its last digits and
    // shows no "#".
    s.resize(w, ' ');
    return s;
}

std::string shownValue(const Picture& pic, const Var& var, bool typedInto) {
    // Converts only after formatting, since the width counts single-byte characters and UTF-8 may
    // need several bytes for one.
    const std::string shown = trimRight(toUtf8(formatVar(pic, var)));
    return pic.numeric() && typedInto ? trimBoth(shown) : shown;
}

void storeText(const Var& var, std::string_view text) {
    if (var.isNumber()) {
        std::int64_t value = 0;
        bool negative = false;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                // The cap keeps value * 10 from overflowing however many digits come, and still
                // lies beyond Int32, so setNumber clamps to the variable's own limit.
                value = std::min<std::int64_t>(value * 10 + (c - '0'), 1LL << 40);
            } else if (c == '-' && value == 0) {
                negative = true;
            }
        }
        var.setNumber(negative ? -value : value);
        return;
    }
    var.setText(text);
}

// All or nothing: one character that breaks a rule refuses the whole text. Upper-casing comes
// first, so the later checks see the character that would be stored.
std::optional<std::string> applyEntryRules(const EntryRules& rules, std::string_view utf8) {
    if (rules.readOnly) return std::nullopt;
    std::string out;
    std::size_t length = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp < 0x20 || cp == 0x7F) return std::nullopt;
        if (rules.upperCase) {
            if (cp >= 'a' && cp <= 'z') {
                cp -= 0x20;
            } else if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) {
                cp -= 0x20;  // Latin-1 letters; ÿ and ß have no upper case in the code set
            } else if (cp == 0x0161 || cp == 0x0153 || cp == 0x017E) {
                cp = (cp == 0x0161) ? 0x0160 : (cp == 0x0153) ? 0x0152 : 0x017D;
            }
        }
        if (rules.digitsOnly && !(cp >= '0' && cp <= '9')) return std::nullopt;
        if (!codePointToCp1252(cp)) return std::nullopt;
        out += encodeUtf8(cp);
        ++length;
    }
    // Counts characters, not UTF-8 bytes; a maxLength of 0 sets no limit.
    if (rules.maxLength > 0 && length > static_cast<std::size_t>(rules.maxLength))
        return std::nullopt;
    return out;
}

std::optional<EntryInsert> insertIntoEntry(const EntryRules& rules, std::string_view before,
                                           std::string_view inserted, std::string_view after) {
    if (rules.readOnly) return std::nullopt;
    const std::size_t kept = decodeUtf8(before).size() + decodeUtf8(after).size();
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (rules.maxLength > 0) {
        // The comparison keeps the unsigned subtraction from wrapping when the surrounding text
        // already fills the entry.
        room = kept < static_cast<std::size_t>(rules.maxLength)
                   ? static_cast<std::size_t>(rules.maxLength) - kept
                   : 0;
    }
    EntryRules one = rules;
    // Each character is tested alone, so the length is left to room. With digits only, a maxLength
    // of 5, "12" before and "4" after, room is 2: inserting "7x89" skips x, admits 7 and 8 and
    // stops at 9, leaving "12784" with the caret at 4.
    one.maxLength = 0;
    std::string admitted;
    std::size_t count = 0;
    bool dropped = false;
    for (char32_t cp : decodeUtf8(inserted)) {
        if (count == room) {
            dropped = true;
            break;
        }
        const std::string ch = encodeUtf8(cp);
        if (!applyEntryRules(one, ch)) {
            dropped = true;
            continue;
        }
        admitted += ch;
        ++count;
    }
    if (count == 0) return std::nullopt;
    std::string whole(before);
    whole += admitted;
    whole += after;
    // Upper-casing replaces one character with one, so the caret count holds for the returned text
    // as well.
    const auto text = applyEntryRules(rules, whole);
    if (!text) return std::nullopt;  // the text around it was never the entry's own
    return EntryInsert{*text, decodeUtf8(before).size() + count, dropped};
}

EntryEdit editIntoEntry(const EntryRules& rules, std::string_view last, std::string_view now) {
    const std::u32string was = decodeUtf8(last);
    const std::u32string is = decodeUtf8(now);
    std::size_t front = 0;
    while (front < is.size() && front < was.size() && is[front] == was[front])
        ++front;
    std::size_t back = 0;
    // The front part is excluded from both lengths so that the two matches can't overlap: from
    // "11" to "111", front is 2 and back 0, which leaves one "1" as inserted.
    while (back < is.size() - front && back < was.size() - front &&
           is[is.size() - 1 - back] == was[was.size() - 1 - back])
        ++back;
    const auto utf8 = [](std::u32string_view text) {
        std::string out;
        for (const char32_t cp : text)
            out += encodeUtf8(cp);
        return out;
    };
    const std::u32string_view all(is);
    return {insertIntoEntry(rules, utf8(all.substr(0, front)),
                            utf8(all.substr(front, is.size() - front - back)),
                            utf8(all.substr(is.size() - back))),
            front};
}

EntryRules entryRules(const ControlSpec& spec) {
    EntryRules rules;
    // Without a readable picture the entry has no length limit and isn't restricted to digits.
    if (const auto pic = Picture::parse(spec.picture)) {
        rules.maxLength = pic->width;
        rules.digitsOnly = pic->numeric();
    }
    rules.upperCase = spec.upperCase;
    rules.readOnly = spec.readOnly;
    return rules;
}

}  // namespace tornavik::rt
