#include "Text.h"

#include "Errors.h"
#include "tk/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lcdscreen {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string Shown(std::string_view text) {
    return "'" + tk::EscapeBytes(text) + "'";
}

std::string DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
            HexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
            continue;
        }
        // Show the backslash as typed and what follows it, as far as an \xHH would reach.
        const std::size_t rest = text.size() - i - 1;
        const std::size_t shown = rest == 0 ? 0 : text[i + 1] == 'x' ? std::min<std::size_t>(rest, 3) : 1;
        throw UsageError("invalid escape '\\" + tk::EscapeBytes(text.substr(i + 1, shown)) + "' at byte " +
                         std::to_string(i + 1) +
                         " of the text (write \\xHH for a byte, \\\\ for a backslash)");
    }
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view content) {
    std::vector<std::string> lines;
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
    const auto fail = [&](int error) {
        throw UsageError("cannot read " + Shown(path) + ": " + std::strerror(error));
    };
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        fail(errno);
    std::string content;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, n);
        if (n < sizeof buffer) {
            if (std::ferror(file.get()))
                fail(errno != 0 ? errno : EIO);
            break;
        }
    }
    return content;
}

} // namespace lcdscreen
