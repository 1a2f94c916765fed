// A reference to a program variable that a control shows: a fixed-length text or a
// whole number of one of the widths the procedures use.
//
// Controls are bound to variables for a window's lifetime; the runtime reads and writes
// them only on the thread that holds the program lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/text.h"

namespace tornavik::rt {

class Var {
public:
    enum class Kind { None, Text, Int32, UInt16, UInt8 };

    Var() = default;
    template <std::size_t N>
    Var(Text<N>& t) : kind_(Kind::Text), ptr_(t.data()), size_(N) {}  // NOLINT: binding
    Var(std::int32_t& v) : kind_(Kind::Int32), ptr_(&v), size_(sizeof v) {}  // NOLINT
    Var(std::uint16_t& v) : kind_(Kind::UInt16), ptr_(&v), size_(sizeof v) {}  // NOLINT
    Var(std::uint8_t& v) : kind_(Kind::UInt8), ptr_(&v), size_(sizeof v) {}  // NOLINT

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ != Kind::None && kind_ != Kind::Text; }
    std::size_t size() const { return size_; }
    // The variable's bytes, for noticing a change without formatting it.
    const void* address() const { return ptr_; }

    std::string_view text() const { return {static_cast<const char*>(ptr_), size_}; }
    void setText(std::string_view s) const;  // pads or cuts

    std::int64_t number() const;
    // Stores v, clamped to the variable's range.
    void setNumber(std::int64_t v) const;

private:
    Kind kind_ = Kind::None;
    void* ptr_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tornavik::rt
