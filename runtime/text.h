// Fixed-length texts of single-byte Windows-1252 characters, as the trainers keep them.
//
// A Text<N> always holds exactly N bytes, padded with blanks and without terminator;
// positions are numbered from 1 as the routines that use them count. Assigning a
// shorter text pads it, a longer one is cut. Comparison is by character code, so
// "a" and "A" differ. Conversion to and from UTF-8 happens only at the screen's edge
// (see cp1252.h); program code works on the bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tornavik::rt {

// `s` without its trailing blanks: what a text field shows of a padded text.
inline std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// `s` without the blanks on either side: a number without its picture's padding, and how
// the scripts compare what a control shows.
inline std::string trimBoth(std::string s) {
    s = trimRight(std::move(s));
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    return s;
}

template <std::size_t N>
class Text {
    static_assert(N > 0);

public:
    static constexpr std::size_t size() { return N; }

    constexpr Text() { bytes_.fill(' '); }
    // Takes Windows-1252 bytes; program texts with umlauts are written as "\xDC" etc.
    constexpr Text(std::string_view s) { assign(s); }  // NOLINT: implicit like an assignment
    constexpr Text(const char* s) { assign(s); }       // NOLINT

    constexpr Text& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    constexpr Text& operator=(const char* s) {
        assign(s);
        return *this;
    }
    template <std::size_t M>
    constexpr Text& operator=(const Text<M>& other) {
        assign(other.view());
        return *this;
    }

    constexpr void assign(std::string_view s) {
        const std::size_t n = std::min(s.size(), N);
        std::copy_n(s.begin(), n, bytes_.begin());
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), ' ');
    }
    constexpr void blank() { bytes_.fill(' '); }

    // Position 1 is the first character, as the routines number them.
    constexpr char& at(std::size_t pos) { return bytes_[pos - 1]; }
    constexpr char at(std::size_t pos) const { return bytes_[pos - 1]; }

    // Moves the text without its trailing blanks to the right end, blanks on the left.
    constexpr void alignRight() {
        const std::size_t len = trimmedLength();
        if (len == N) return;
        std::copy_backward(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(len),
                           bytes_.end());
        std::fill(bytes_.begin(), bytes_.end() - static_cast<std::ptrdiff_t>(len), ' ');
    }

    // Length without trailing blanks.
    constexpr std::size_t trimmedLength() const {
        std::size_t len = N;
        while (len > 0 && bytes_[len - 1] == ' ') --len;
        return len;
    }
    constexpr bool isBlank() const { return trimmedLength() == 0; }

    constexpr std::string_view view() const { return {bytes_.data(), N}; }
    constexpr std::string_view trimmed() const { return {bytes_.data(), trimmedLength()}; }
    std::string str() const { return std::string(view()); }

    constexpr const char* data() const { return bytes_.data(); }
    constexpr char* data() { return bytes_.data(); }

    // Exact comparison of all N characters by code.
    constexpr bool operator==(const Text&) const = default;

    // Comparison that ignores trailing blanks, as the calculator compares: "0" equals "0   ".
    constexpr bool equalsIgnoringTrailingBlanks(std::string_view s) const {
        std::size_t len = s.size();
        while (len > 0 && s[len - 1] == ' ') --len;
        return trimmed() == s.substr(0, len);
    }

private:
    std::array<char, N> bytes_{};
};

}  // namespace tornavik::rt
