// A growing byte buffer with the integer layouts our file formats need: Windows formats are
// little-endian throughout, PNG is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tornavik::resources {

class ByteWriter {
  public:
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<std::byte>(v)); }
    void le16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void le32(std::uint32_t v) {
        le16(static_cast<std::uint16_t>(v));
        le16(static_cast<std::uint16_t>(v >> 16));
    }
    void be32(std::uint32_t v) {
        u8(static_cast<std::uint8_t>(v >> 24));
        u8(static_cast<std::uint8_t>(v >> 16));
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void s16(std::int16_t v) { le16(static_cast<std::uint16_t>(v)); }
    void text(std::string_view s) {
        for (char c : s)
            u8(static_cast<std::uint8_t>(c));
    }
    void append(const std::vector<std::byte>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }

    // Overwrites four bytes already written, for sizes known only at the end.
    void patchLe32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.at(at + i) = static_cast<std::byte>(v >> (8 * i));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::byte>& bytes() const { return bytes_; }
    std::vector<std::byte> take() { return std::move(bytes_); }

  private:
    std::vector<std::byte> bytes_;
};

}  // namespace tornavik::resources
