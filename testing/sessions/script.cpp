/*
 * Collects script lines and models what an entry accepts and a control shows, so that sessions can
 * predict the window's texts without a window. Typed text passes typeInto(), then retype() records
 * it and updates the shown text, and bytesOf() gives the form that is stored.
 */
#include "testing/sessions/script.h"

#include "runtime/cp1252.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace tornavik::sessions {

void Script::add(std::string line) {
    // The echo has to come before the push, which moves the line away.
    if (echo_ != nullptr) *echo_ << line << '\n' << std::flush;
    lines_.push_back(std::move(line));
}

void Script::note(std::string_view text) {
    add("# " + std::string(text));
}

std::string Script::text() const {
    std::string out;
    for (const auto& line : lines_)
        out += line + '\n';
    return out;
}

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // A typed a"b is written as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string typeInto(const rt::ControlSpec& entry, std::string text, std::string_view typed) {
    const rt::EntryRules rules = rt::entryRules(entry);
    for (char32_t cp : rt::decodeUtf8(typed)) {
        // The rules judge the whole text with the new character at its end, so a character may be
        // accepted early and refused once the entry is full.
        if (auto accepted = rt::applyEntryRules(rules, text + rt::encodeUtf8(cp))) {
            text = std::move(*accepted);
        }
    }
    return text;
}

std::string shownNumber(std::string_view picture, long long value) {
    const auto pic = rt::Picture::parse(picture);
    // A picture that does not parse gives an empty text, not an error.
    if (!pic) return {};
    std::int32_t v = static_cast<std::int32_t>(value);
    // As an entry the learner types into shows it: a number without its padding.
    return rt::shownValue(*pic, rt::Var(v), true);
}

std::string shownText(std::string_view picture, std::string_view cp1252) {
    const auto pic = rt::Picture::parse(picture);
    if (!pic) return {};
    rt::Text<1000> t(cp1252);
    return rt::shownValue(*pic, rt::Var(t), true);
}

std::string bytesOf(const std::string& utf8) {
    return rt::fromUtf8(utf8).value_or(std::string());
}

bool retype(Script& script, int from, int f, std::string& shown, const std::string& text) {
    script.add("click " + std::to_string(from));
    script.add("click " + std::to_string(f));
    script.add("key Backspace");
    if (!text.empty()) script.add("type " + quoted(text));
    // Has to be computed before `shown` is overwritten. Clearing "12" is an edit and so is typing
    // "12" again; only empty to empty is none.
    const bool edited = !shown.empty() || !text.empty();
    shown = text;
    return edited;
}

}  // namespace tornavik::sessions
