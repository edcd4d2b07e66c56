// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kelvor::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, what);
    std::abort();
}

// Reads the input as a sequence of small decisions; past its end every read gives 0.
class Decisions {
public:
    Decisions(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t Long() { return Word() | (static_cast<std::uint32_t>(Word()) << 16); }
    // Up to `limit` raw bytes, the count taken from the input.
    std::string_view Text(std::size_t limit) {
        const std::size_t n = std::min<std::size_t>(Byte() % (limit + 1), size_ - std::min(pos_, size_));
        const std::string_view text(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace kelvor::fuzz

// A property the code under test promises; a broken one is a finding just as a crash is.
#define FUZZ_EXPECT(condition)                                                                               \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::kelvor::fuzz::Fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)
