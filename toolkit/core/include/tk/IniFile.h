#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tk {

// The whole text of an INI file. Reads and writes follow the private-profile rules:
// - section and key names match without regard to (ASCII) case; a rewrite keeps the spelling in the file;
// - blanks (space, tab) around names and values are dropped on read; `[ General ]` names `General`;
// - one matching pair of double or single quotes around a whole value is removed on read;
// - a line whose first non-blank character is `;` is a comment; `;` after a value belongs to the value;
// - a line without `=` is no key; of duplicate keys the first is read and rewritten; of duplicate sections
//   only the first is searched; keys above the first section belong to no section;
// - a changed key is rewritten where it stands, a new key goes after the last key of its section, a new
//   section goes at the end of the text; every other line is kept as it was.
// The text is kept verbatim apart from line ends: LF and CRLF are read, LF is written.
class IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);

    // The value as the rules read it; nullopt when the section or key is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A value of more than two characters starting with 0x/0X is read as `$` hexadecimal, then StrToInt;
    // the default when the key is missing or the text is no integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    // ReadInteger with default 1 or 0, compared with 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Sets the key. Throws std::invalid_argument for names or a value the file cannot hold as one line:
    // empty names, a line break anywhere, `]` in a section name, `=` in a key, or a key that would read as
    // a section or comment line.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    std::string text_; // empty, or lines each ending in LF
};

// One INI-file object per access, as the toolkit's INI object: every call opens the file afresh.
// Reads never throw: a missing, unreadable, non-regular or oversized file reads as having no keys.
// Writes read the current file under an advisory lock on its directory, change one key and replace the
// file atomically (temporary file beside it, fsync, rename), keeping its mode. A refused write throws
// EIniFileException "Unable to write to <path>" and leaves the old file and no temporary file behind.
class TIniFile {
public:
    // Files larger than this are not read; a write to one is refused rather than cut short.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    explicit TIniFile(std::string path) : path_(std::move(path)) {}
    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // "1" / "0"

private:
    IniDocument Load() const;
    std::string path_;
};

} // namespace tk
