// Pictures: the format in which a control shows its variable and reads an entry back.
//
//   N<n>   a whole number in n positions, right-aligned; too wide shows n "#"
//   N<n>_  the same with a blank as thousands separator, dropped when it would not fit
//   s<n>   a text of n characters (S<n> alike); a number shows as its decimal text
//
// Formatting and parsing work on Windows-1252 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/layout.h"
#include "runtime/variable.h"

namespace tornavik::rt {

struct Picture {
    enum class Kind { Number, Text };
    Kind kind = Kind::Text;
    int width = 0;
    bool thousandsBlank = false;

    static std::optional<Picture> parse(std::string_view spec);
    bool numeric() const { return kind == Kind::Number; }
};

// What the variable looks like in the picture: exactly `width` characters.
std::string formatVar(const Picture& pic, const Var& var);

// A whole number in n positions, right-aligned, or n "#" when it does not fit.
std::string formatNumber(long long value, int width, bool thousandsBlank);

// What a control shows of a variable in the picture, as UTF-8. A number keeps the blanks
// its picture pads it with, so that it stands right-aligned in its positions ("    2" in
// five); only an entry the learner types into (`typedInto`) starts from the digits alone,
// so that the whole length of its picture is left for typing. A text shows without its
// trailing blanks.
std::string shownValue(const Picture& pic, const Var& var, bool typedInto);

// Stores an entry's text into its variable: a number ignores blanks and reads its digits
// (blank reads 0, a value too large is clamped); a text is assigned as it stands.
void storeText(const Var& var, std::string_view cp1252);

// The editing rules of an entry, the same for every windowing system.
struct EntryRules {
    int maxLength = 0;
    bool digitsOnly = false;
    bool upperCase = false;
    bool readOnly = false;
};

// Decides on a text the learner's edit would leave in the entry (UTF-8). Returns the
// text the entry then holds (upper-cased where the entry says so), or nothing when the
// edit is refused: too long, a non-digit in a number, a character Windows-1252 cannot
// hold, or any edit of a read-only entry.
std::optional<std::string> applyEntryRules(const EntryRules& rules, std::string_view utf8);

// What the entry holds after the learner inserts `inserted` (UTF-8) between `before` and
// `after`, as a paste does: every character the rules admit goes in, in order, while the
// picture has room, and the rest are dropped. `caret` counts the characters before the
// end of what went in. Nothing when no character goes in, or the entry is read-only.
struct EntryInsert {
    std::string text;
    std::size_t caret = 0;
    bool dropped = false;  // some characters did not go in
};
std::optional<EntryInsert> insertIntoEntry(const EntryRules& rules, std::string_view before,
                                           std::string_view inserted, std::string_view after);

// What an edit did to an entry whose rules refuse what the edit now holds (a paste, a
// character typed past the picture), read from `now` beside `last`, the text last admitted
// (both UTF-8): it inserted what stands between what it left of the old text in front and
// behind, and that goes in as insertIntoEntry says. `front` counts the characters it left
// in front, where the caret goes back to when nothing goes in. Every windowing system's
// edit calls this.
struct EntryEdit {
    std::optional<EntryInsert> inserted;
    std::size_t front = 0;
};
EntryEdit editIntoEntry(const EntryRules& rules, std::string_view last, std::string_view now);

// The rules of an entry as its layout gives them.
EntryRules entryRules(const ControlSpec& spec);

}  // namespace tornavik::rt
