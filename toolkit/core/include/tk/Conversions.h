// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

/// The toolkit's text-to-integer. Accepted: optional leading blanks (character 32 only), an optional `+` or
/// `-`, then either decimal digits or a hexadecimal number marked by `$`, `0x`, `0X`, `x` or `X`; the sign
/// stands before the mark ("-$10" is -16, "$-1" fails). Decimal must lie in the int32 range. Hexadecimal
/// takes up to 8 significant digits (leading zeros are free) as a 32-bit pattern: "$FFFFFFFF" is -1, and a
/// sign negates the pattern modulo 2^32 ("-$80000000" is INT32_MIN). Anything else fails, a trailing blank
/// too. Failure throws EConvertError "'<text>' is not a valid integer value", the text quoted byte for byte.
KELVOR_LCD_EXPORT std::int32_t StrToInt(std::string_view text);
/// StrToInt without the error: nullopt for a text that is no integer.
KELVOR_LCD_EXPORT std::optional<std::int32_t> TryStrToInt(std::string_view text);
/// StrToInt with `def` for a text that is no integer.
KELVOR_LCD_EXPORT std::int32_t StrToIntDef(std::string_view text, std::int32_t def);

/// number * numerator / denominator with the exact 64-bit product, rounded to nearest, halves away from
/// zero. A zero denominator or a result outside int32 gives -1.
KELVOR_LCD_EXPORT std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

/// Upper-case hexadecimal with at least `digits` digits, padded with leading zeros: IntToHex(11, 2) == "0B".
KELVOR_LCD_EXPORT std::string IntToHex(std::uint32_t value, int digits);

} // namespace tk
