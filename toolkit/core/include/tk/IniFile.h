// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Not part of the installed library: the clock and the tool link these units from the internal static
/// library kelvor_lcd_internal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tk {

/// The whole text of an INI file in memory. Reads and writes follow the private-profile rules:
/// - section and key names match without regard to (ASCII) case; a rewrite keeps the spelling in the file;
/// - blanks (space, tab) around names and values are dropped on read; `[ General ]` names `General`;
/// - one matching pair of double or single quotes around a whole value is removed on read;
/// - a line whose first non-blank character is `;` is a comment; `;` after a value belongs to the value;
/// - a line without `=` is no key; of duplicate keys the first is read and rewritten; of duplicate sections
///   only the first is searched; keys above the first section belong to no section;
/// - a changed key is rewritten where it stands, a new key goes after the last key of its section, a new
///   section goes at the end of the text; every other line is kept as it was.
/// The text is kept verbatim apart from line ends: LF and CRLF are read, LF is written.
class IniDocument {
public:
    /// An empty document.
    IniDocument() = default;
    /// The document of a file's bytes (its line ends made LF).
    static IniDocument Parse(std::string_view text);

    /// The value as the rules read it; nullopt when the section or key is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    /// Read, or `def` when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    /// A value of more than two characters starting with 0x/0X is read as `$` hexadecimal, then StrToInt;
    /// the default when the key is missing or the text is no integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    /// ReadInteger with default 1 or 0, compared with 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    /// Sets the key. Throws std::invalid_argument for names or a value the file cannot hold as one line:
    /// empty names, a line break anywhere, `]` in a section name, `=` in a key, or a key that would read as
    /// a section or comment line.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    /// The text as a file would hold it.
    const std::string& Text() const { return text_; }

private:
    std::string text_; // empty, or lines each ending in LF
};

/// One INI-file object per access, as the toolkit's INI object: every call opens the file afresh.
///
/// Reads never throw: a missing, unreadable or non-regular file reads as having no keys. A file is read a
/// block at a time and only as far as the key's section reaches, so a large file costs neither memory nor
/// time beyond what the rules need.
///
/// Writes read the current file under an advisory lock on its directory, change one key and write the file
/// anew whole or not at all through `TFileWriter` (temporary file, sync, rename; in place where a rename
/// cannot keep what the user set up), keeping its mode, its links and every other line. A refused write
/// throws EIniFileException "Unable to write to <path>" carrying the system's reason, and leaves the old
/// file and no temporary file behind.
class TIniFile {
public:
    /// Longest line a read holds in memory. A longer line is judged by its start: it is still a section or
    /// key line, but a value that does not fit reads as missing. A write copies every line whole.
    static constexpr std::size_t kMaxLineLength = 16u << 20;

    /// The INI file at `path`; nothing is opened yet.
    explicit TIniFile(std::string path) : path_(std::move(path)) {}
    /// The path as given.
    const std::string& FileName() const { return path_; }

    /// The value of `key` in `section`, unquoted; `def` when the file, section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    /// The value read as IniDocument::ReadInteger does; `def` when missing or no integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    /// ReadInteger with default 1 or 0, compared with 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    /// Sets `key` in `section` to `value`, creating the file, section or key as needed.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    /// WriteString of the decimal text of `value`.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    /// WriteString of "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);

    /// Removes the temporary files that writers of this file left when they died, sparing those of running
    /// writers (see RemoveStaleTemporaryFiles in FileWrite.h). Never throws.
    void RemoveStaleTemporaryFiles() const noexcept;

private:
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string path_;
};

} // namespace tk
