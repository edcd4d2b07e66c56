// SPDX-License-Identifier: MIT
#include "tk/Conversions.h"

#include "tk/Exception.h"

#include <limits>

namespace tk {

namespace {

// Converts text to 32-bit integers and integers to hexadecimal text, and scales integers with
// rounding. TryStrToInt does all the parsing and reports failure as an empty optional; StrToInt
// turns that into an exception and StrToIntDef into a default. The functions share no state.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t pos = 0;
    // Only leading spaces are skipped; a space after the sign or the digits makes the text
    // invalid.
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string_view rest = text.substr(pos);

    bool hex = false;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        rest.remove_prefix(2);
    }
    // Catches empty text, a lone sign and a bare prefix such as "$" or "0x".
    if (rest.empty()) {
        return std::nullopt;
    }

    if (hex) {
        std::uint32_t pattern = 0;
        int significant = 0;
        for (const char c : rest) {
            const int digit = HexDigitValue(c);
            if (digit < 0) {
                return std::nullopt;
            }
            // Leading zeros don't count towards the eight digits that fit 32 bits: "$0000000001"
            // is 1, but "$100000000" is refused.
            if (significant > 0 || digit != 0) {
                if (++significant > 8) {
                    return std::nullopt;
                }
            }
            pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
        }
        // Hexadecimal text gives a bit pattern, so "$FFFFFFFF" is -1, and negation wraps:
        // "-$FFFFFFFF" is 1.
        if (negative) {
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }

    // Accumulate the magnitude in 64 bits; anything past INT32_MAX + 1 can stop early.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : rest) {
        if (!IsDecimalDigit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked at each digit so that long input cannot overflow. The limit, 2147483648, must
        // pass here because "-2147483648" is valid; without the minus it is refused below.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    throw EConvertError(message);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t def) {
    return TryStrToInt(text).value_or(def);
}

// Computes number * numerator / denominator, rounded to nearest. The result -1 also stands for a
// zero denominator or a quotient outside 32 bits, so callers can't tell these from a true -1.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) {
        return -1;
    }
    // |product| <= 2^62 and |denominator| <= 2^31, so every step below stays inside int64.
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t divisor = denominator;
    std::int64_t quotient = product / divisor;
    const std::int64_t remainder = product % divisor;
    const std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    const std::int64_t absDivisor = divisor < 0 ? -divisor : divisor;
    // Halves round away from zero: 7 * 1 / 2 truncates to 3 with remainder 1 and becomes 4. The
    // direction comes from the operands' signs since the quotient may be 0, as in -1 * 1 / 2,
    // which gives -1.
    if (2 * absRemainder >= absDivisor) {
        quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    }
    if (quotient < std::numeric_limits<std::int32_t>::min() ||
        quotient > std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    return static_cast<std::int32_t>(quotient);
}

std::string IntToHex(std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Runs at least once, so 0 gives "0".
    do {
        out.insert(out.begin(), kDigits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    // The digits argument is a minimum width: 255 with 4 gives "00FF", while longer values are
    // never cut.
    if (digits > 0 && out.size() < static_cast<std::size_t>(digits)) {
        out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
    }
    return out;
}

} // namespace tk
