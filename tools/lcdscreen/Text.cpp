// SPDX-License-Identifier: MIT
#include "Text.h"

#include "Errors.h"
#include "lcd/CodePage.h"
#include "tk/Messages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace lcdscreen {

namespace {

// Turns text from arguments and input files into byte strings and lines, and makes text fit for
// one-line messages. DecodeText walks its input with one index: escapes become single bytes
// through HexValue, which gives -1 for a character that is no digit, and with utf8 set the other
// characters go through NextUtf8, which moves that same index, and on to a Windows-1252 code.
// ReadInputFile returns raw bytes, which SplitTextLines can cut into lines. Input that is refused
// ends in a UsageError, and the byte positions in its text count from 1.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Pads to four digits and uses more when needed: 0x41 gives U+0041, 0x1F600 gives U+1F600. Even
// eight digits fit the buffer with prefix and terminator.
std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// One UTF-8 character at text[i]; advances i past it. Throws UsageError for bytes that are no UTF-8.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Reports the lead byte and its place even when a later byte is the wrong one; i has not moved
    // by then. The declared return type lets the checks below write return bad().
    const auto bad = [&]() -> char32_t {
        char byte[8];
        std::snprintf(byte, sizeof byte, "\\x%02x", lead);
        throw UsageError(std::string("the byte ") + byte + " at byte " + std::to_string(i + 1) +
                         " of the text starts no UTF-8 character");
    };
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    // C0 and C1 could only start overlong two-byte forms, and leads past F4 only code points above
    // U+10FFFF, so they end in bad() like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return bad();
    }
    // The last continuation byte sits at i + extra, so this has to come before the loop reads it.
    if (i + static_cast<std::size_t>(extra) >= text.size())
        return bad();
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return bad();
        // Six more bits per byte: E2 82 AC goes from 0x2 over 0x82 to 0x20AC, the euro sign.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return bad();
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

[[noreturn]] void CannotRead(const std::string& path, int error) {
    throw UsageError("cannot read " + Shown(path) + ": " + std::strerror(error));
}

} // namespace

std::string Shown(std::string_view text) {
    return "'" + tk::EscapeBytes(text) + "'";
}

std::string CutMessage(std::string_view escaped) {
    if (escaped.size() <= kMaxShownMessageBytes)
        return std::string(escaped);
    // Whole escapes only: "\\\\" is two bytes, "\\xhh" four, anything else one.
    std::size_t cut = 0;
    // The text is longer than the limit and cut never passes the limit, so escaped[cut] stays in
    // range and the loop ends. With cut at 4094, an \xhh would reach 4098, so the cut stays at
    // 4094.
    for (;;) {
        const std::size_t step = escaped[cut] != '\\'                                  ? 1
                                 : cut + 1 < escaped.size() && escaped[cut + 1] == 'x' ? 4
                                                                                       : 2;
        if (cut + step > kMaxShownMessageBytes)
            break;
        cut += step;
    }
    return std::string(escaped.substr(0, cut)) + "...[cut: " + std::to_string(escaped.size()) +
           " bytes in all]";
}

std::string DecodeText(std::string_view text, bool utf8) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            if (!utf8) {
                out += text[i++];
                continue;
            }
            // Kept because NextUtf8 moves i, and the message quotes the character's own bytes.
            const std::size_t at = i;
            const char32_t c = NextUtf8(text, i);
            const auto code = lcd::Windows1252Code(c);
            if (!code)
                throw UsageError("the character " + CodePointName(c) + " " + Shown(text.substr(at, i - at)) +
                                 " at byte " + std::to_string(at + 1) +
                                 " of the text has no code in Windows-1252");
            out += static_cast<char>(*code);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            i += 2;
            continue;
        }
        // The byte goes out as it is even with utf8 set, so \x80 names a code directly, without
        // the Windows-1252 mapping.
        if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
            HexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 4;
            continue;
        }
        // Show the backslash as typed and what follows it, as far as an \xHH would reach.
        const std::size_t rest = text.size() - i - 1;
        // For \x4 at the end of the text both characters are shown, for \q only the q, and for a
        // final lone backslash nothing more.
        const std::size_t shown = rest == 0 ? 0 : text[i + 1] == 'x' ? std::min<std::size_t>(rest, 3) : 1;
        throw UsageError("invalid escape '\\" + tk::EscapeBytes(text.substr(i + 1, shown)) + "' at byte " +
                         std::to_string(i + 1) +
                         " of the text (write \\xHH for a byte, \\\\ for a backslash)");
    }
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view content) {
    std::vector<std::string> lines;
    // Empty content gives no lines, and a final LF opens no further one: "a\n" is one line, "\n"
    // one empty line.
    while (!content.empty()) {
        const std::size_t lf = content.find('\n');
        std::string_view line = content.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (lf == std::string_view::npos)
            break;
        content.remove_prefix(lf + 1);
    }
    return lines;
}

std::string ReadInputFile(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        CannotRead(path, errno);
    // Closes the descriptor on return and on every throw below; standard input was not opened here
    // and stays open.
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own)
                ::close(fd);
        }
    } closer{fd, !standardInput};
    const std::string shown = standardInput ? std::string("standard input") : Shown(path);

    std::string content;
    std::size_t size = 0;
    for (;;) {
        // One byte past the limit tells a file that is exactly at it from a larger one.
        if (content.size() < size + 65536)
            content.resize(std::min(std::max(content.size() * 2, size + 65536), kMaxInputBytes + 1));
        const std::size_t room = content.size() - size;
        // Room runs out only once kMaxInputBytes + 1 bytes are in, which the check after the loop
        // refuses.
        if (room == 0)
            break;
        const ssize_t n = ::read(fd, content.data() + size, room);
        if (n < 0) {
            // A signal came before any data was read, which is no failure of the file.
            if (errno == EINTR)
                continue;
            CannotRead(path, errno);
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    if (size > kMaxInputBytes)
        throw UsageError((standardInput ? shown : "the input file " + shown) + " holds more than " +
                         std::to_string(kMaxInputBytes >> 20) + " MiB");
    // Drops the part of the buffer that no read has filled.
    content.resize(size);
    return content;
}

} // namespace lcdscreen
