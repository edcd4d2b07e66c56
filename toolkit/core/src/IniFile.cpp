// SPDX-License-Identifier: MIT
#include "tk/IniFile.h"

#include "UniqueFd.h"
#include "tk/AsciiText.h"
#include "tk/Conversions.h"
#include "tk/Exception.h"
#include "tk/FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tk {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Text rules

// Names and values lose the spaces and tabs around them; other control bytes belong to them.
std::string_view Trim(std::string_view s) {
    return TrimSpacesAndTabs(s);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

enum class LineKind { Other, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed, quotes still on
};

LineInfo Classify(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return {};
    }
    if (trimmed.front() == '[') {
        const std::string_view inner = trimmed.substr(1);
        return {LineKind::Section, Trim(inner.substr(0, inner.find(']'))), {}};
    }
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = Trim(trimmed.substr(0, equals));
    if (name.empty()) {
        return {};
    }
    return {LineKind::Key, name, Trim(trimmed.substr(equals + 1))};
}

// One line as the rules see it: without its LF and the CRs before it.
struct Line {
    std::string_view text;
    std::size_t index = 0; // counted from 0
    std::size_t begin = 0; // where the line starts in a document's text
    // A file line too long to hold is cut to its start. It still counts as a key line when an `=` follows
    // the cut, but its value cannot be read.
    bool cut = false;
    bool equalsAfterCut = false;
};

LineInfo ClassifyLine(const Line& line) {
    LineInfo info = Classify(line.text);
    if (line.cut && info.kind == LineKind::Other && line.equalsAfterCut) {
        const std::string_view trimmed = Trim(line.text);
        if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '[') {
            info = {LineKind::Key, trimmed, {}};
        }
    }
    return info;
}

// Where a key stands, or where it would go.
struct Location {
    bool sectionFound = false;
    std::size_t insertIndex = 0;  // the line just past the section line or the section's last key line
    std::size_t insertOffset = 0; // where that line starts in a document's text
    bool keyFound = false;
    std::size_t keyIndex = 0;
    std::size_t keyOffset = 0;
    std::string keyName;              // as the file spells it
    std::optional<std::string> value; // the key's value, quotes still on; nullopt when it was cut
};

// Reads lines from `next(Line&)` until the key is found or its section is over. The same rules serve the
// document in memory and a file read in blocks.
template <typename NextLine> Location Find(NextLine&& next, std::string_view section, std::string_view key) {
    Location at;
    bool inSection = false;
    for (Line line; next(line);) {
        const LineInfo info = ClassifyLine(line);
        if (info.kind == LineKind::Section) {
            if (inSection) {
                break; // only the first section of that name counts
            }
            if (EqualsNoCase(info.name, section)) {
                at.sectionFound = true;
                inSection = true;
                at.insertIndex = line.index + 1;
                at.insertOffset = line.begin + line.text.size() + 1;
            }
        } else if (info.kind == LineKind::Key && inSection) {
            at.insertIndex = line.index + 1;
            at.insertOffset = line.begin + line.text.size() + 1;
            if (EqualsNoCase(info.name, key)) {
                at.keyFound = true;
                at.keyIndex = line.index;
                at.keyOffset = line.begin;
                at.keyName = std::string(info.name);
                if (!line.cut) {
                    at.value = std::string(info.value);
                }
                break;
            }
        }
    }
    return at;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Throws std::invalid_argument for names or a value one line cannot hold.
void CheckStorable(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos) {
        throw std::invalid_argument("INI section name cannot be stored");
    }
    if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';') {
        throw std::invalid_argument("INI key name cannot be stored");
    }
    if (HasLineBreak(value)) {
        throw std::invalid_argument("INI value cannot be stored");
    }
}

// What a write changes: at line `index`, the new text goes in, in place of that line when it replaces it.
struct Edit {
    std::size_t index = 0;
    std::size_t offset = 0;
    bool replacesLine = false;
    bool atEnd = false; // a new section after everything else
    std::string text;   // whole lines, each ending in LF
};

Edit PlanWrite(const Location& at, std::string_view section, std::string_view key, std::string_view value) {
    Edit edit;
    if (at.keyFound) {
        edit = {at.keyIndex, at.keyOffset, true, false, at.keyName}; // the spelling already in the file
    } else if (at.sectionFound) {
        edit = {at.insertIndex, at.insertOffset, false, false, std::string(key)};
    } else {
        edit.atEnd = true;
        edit.text = "[" + std::string(section) + "]\n" + std::string(key);
    }
    edit.text += '=';
    edit.text += value;
    edit.text += '\n';
    return edit;
}

// The lines of a document's text, which ends in LF or is empty.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool operator()(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t end = text_.find('\n', pos_);
        line = {text_.substr(pos_, end - pos_), index_++, pos_};
        pos_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t index_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// File access

constexpr std::size_t kBlockSize = 64 * 1024;

// Reads whole blocks, retrying interrupted reads; false with errno set on failure.
bool ReadBlock(int fd, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// The lines of a file, read a block at a time, so that a large file costs no more memory than its longest
// line (at most TIniFile::kMaxLineLength). Spaces and tabs that start a line are dropped: no rule sees them.
class FileLines {
public:
    explicit FileLines(int fd) : fd_(fd), buffer_(kBlockSize, '\0') {}

    bool operator()(Line& out) {
        line_.clear();
        bool cut = false;
        bool equalsAfterCut = false;
        bool any = false;
        bool leading = true;
        for (;;) {
            if (pos_ == size_) {
                if (eof_ || !Fill()) {
                    break;
                }
                continue;
            }
            any = true;
            const char c = buffer_[pos_++];
            if (c == '\n') {
                return Emit(out, cut, equalsAfterCut);
            }
            if (leading && IsSpaceOrTab(c)) {
                continue;
            }
            leading = false;
            if (line_.size() < TIniFile::kMaxLineLength) {
                line_ += c;
            } else {
                cut = true;
                equalsAfterCut = equalsAfterCut || c == '=';
            }
        }
        return any && Emit(out, cut, equalsAfterCut);
    }

    // 0, or the errno of a failed read; lines after a failure are not given.
    int Error() const { return error_; }

private:
    bool Fill() {
        std::size_t got = 0;
        if (!ReadBlock(fd_, buffer_.data(), buffer_.size(), got)) {
            error_ = errno;
            eof_ = true;
            return false;
        }
        pos_ = 0;
        size_ = got;
        eof_ = got == 0;
        return !eof_;
    }

    bool Emit(Line& out, bool cut, bool equalsAfterCut) {
        if (!cut) {
            while (!line_.empty() && line_.back() == '\r') {
                line_.pop_back(); // the CRs of a CRLF (or CRCRLF) line end
            }
        }
        out = {line_, index_++, 0, cut, equalsAfterCut};
        return true;
    }

    int fd_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::string line_;
    std::size_t index_ = 0;
};

// Copies a file into `writer` as the document would hold it (the CRs that end a line dropped, LF after the
// last line) with `edit` applied, a block at a time.
class EditedCopy {
public:
    EditedCopy(TFileWriter& writer, const Edit& edit) : writer_(writer), edit_(edit) {}

    // False with errno set when the file cannot be read.
    bool Run(int fd) {
        std::string buffer(kBlockSize, '\0');
        bool lineStart = true;
        bool skipping = false;
        std::size_t crs = 0;
        for (;;) {
            std::size_t got = 0;
            if (!ReadBlock(fd, buffer.data(), buffer.size(), got)) {
                return false;
            }
            if (got == 0) {
                break;
            }
            const std::string_view block(buffer.data(), got);
            for (std::size_t i = 0; i < got;) {
                if (lineStart) {
                    lineStart = false;
                    if (!edited_ && !edit_.atEnd && index_ == edit_.index) {
                        Put(edit_.text);
                        edited_ = true;
                        skipping = edit_.replacesLine;
                    }
                }
                if (skipping) {
                    i = std::min(block.find('\n', i), got);
                    if (i == got) {
                        break;
                    }
                }
                const char c = block[i];
                if (c == '\n') {
                    crs = 0;
                    if (!skipping) {
                        Put("\n");
                    }
                    skipping = false;
                    lineStart = true;
                    ++index_;
                    ++i;
                } else if (c == '\r') {
                    ++crs;
                    ++i;
                } else {
                    for (; crs > 0; --crs) {
                        Put("\r");
                    }
                    const std::size_t end = std::min(block.find_first_of("\r\n", i), got);
                    Put(block.substr(i, end - i));
                    i = end;
                }
            }
        }
        if (any_ && last_ != '\n') {
            Put("\n");
        }
        if (!edited_) {
            Put(edit_.text);
        }
        Flush();
        return true;
    }

private:
    void Put(std::string_view text) {
        if (text.empty()) {
            return;
        }
        out_ += text;
        any_ = true;
        last_ = text.back();
        if (out_.size() >= kBlockSize) {
            Flush();
        }
    }
    void Flush() {
        writer_.Write(out_);
        out_.clear();
    }

    TFileWriter& writer_;
    const Edit& edit_;
    std::string out_;
    std::size_t index_ = 0;
    bool edited_ = false;
    bool any_ = false;
    char last_ = '\n';
};

[[noreturn]] void Refuse(const std::string& path, std::string reason = {}) {
    throw EIniFileException("Unable to write to " + path, std::move(reason));
}

[[noreturn]] void RefuseWithErrno(const std::string& path, int error) {
    Refuse(path, std::strerror(error));
}

// Opens a regular file for reading. Otherwise an invalid descriptor, with `why` saying what is there
// instead; `why` stays empty when there is no file at all.
UniqueFd OpenForReading(const std::string& path, std::string& why) {
    // O_NONBLOCK: a FIFO at the path must not stall the reader; it is no regular file and is not read.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.Valid() && ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
        return fd;
    }
    if (fd.Valid()) {
        why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else if (errno != ENOENT) {
        why = std::strerror(errno);
    }
    return UniqueFd();
}

// Finds the key in the file and writes the file anew with the change, all under the directory lock.
void WriteKey(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    CheckStorable(section, key, value); // the caller refuses the write

    // The lock belongs to the directory of the file that is replaced, so that writers through a link and
    // writers of the file itself exclude each other.
    const std::string target = ResolveWriteTarget(path);
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const std::string dirName = parent.empty() ? std::string(".") : parent.string();
    const UniqueFd dir(::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        RefuseWithErrno(path, errno); // a missing directory is not created
    }
    // Serialises read-modify-write cycles of all our writers in this directory, so none loses another's
    // key. Where the file system offers no locks (some network mounts) the write still goes ahead: the
    // file stays whole, only a simultaneous change of another key could be lost.
    while (::flock(dir.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    // A file we cannot read whole is refused, never replaced by a file holding only the new key.
    std::string why;
    const UniqueFd old = OpenForReading(target, why);
    if (!why.empty()) {
        Refuse(path, why);
    }
    Edit edit;
    if (old.Valid()) {
        FileLines lines(old.Get());
        edit = PlanWrite(Find(lines, section, key), section, key, value);
        if (lines.Error() != 0) {
            RefuseWithErrno(path, lines.Error());
        }
        if (::lseek(old.Get(), 0, SEEK_SET) != 0) {
            RefuseWithErrno(path, errno);
        }
    } else {
        edit = PlanWrite(Location{}, section, key, value);
    }

    TFileWriter writer(target);
    if (old.Valid()) {
        // A large file is copied a block at a time: every other line survives the change.
        if (!EditedCopy(writer, edit).Run(old.Get())) {
            RefuseWithErrno(path, errno);
        }
    } else {
        writer.Write(edit.text);
    }
    writer.Commit();
}

// The toolkit's reads of a value that may be missing.
std::string ReadValueString(const std::optional<std::string>& value, std::string_view def) {
    return value ? *value : std::string(def);
}

std::int32_t ReadValueInteger(const std::optional<std::string>& value, std::int32_t def) {
    if (!value) {
        return def;
    }
    if (value->size() > 2 && (*value)[0] == '0' && ((*value)[1] == 'x' || (*value)[1] == 'X')) {
        return StrToIntDef("$" + value->substr(2), def);
    }
    return StrToIntDef(*value, def);
}

} // namespace

// -------------------------------------------------------------------------------------------------------------
// IniDocument

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    std::string& out = document.text_;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // A run of CRs that ends the line is part of its line end.
            std::size_t j = i;
            while (j < text.size() && text[j] == '\r') {
                ++j;
            }
            if (j == text.size() || text[j] == '\n') {
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    return document;
}

std::optional<std::string> IniDocument::Read(std::string_view section, std::string_view key) const {
    Location at = Find(TextLines(text_), Trim(section), Trim(key));
    if (!at.value) {
        return std::nullopt;
    }
    return std::string(Unquote(*at.value));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    return ReadValueString(Read(section, key), def);
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t def) const {
    return ReadValueInteger(Read(section, key), def);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    CheckStorable(section, key, value);
    const Edit edit = PlanWrite(Find(TextLines(text_), section, key), section, key, value);
    if (edit.atEnd) {
        text_ += edit.text;
        return;
    }
    if (edit.replacesLine) {
        text_.erase(edit.offset, text_.find('\n', edit.offset) + 1 - edit.offset);
    }
    text_.insert(edit.offset, edit.text);
}

// -------------------------------------------------------------------------------------------------------------
// TIniFile

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
    std::string ignored;
    const UniqueFd fd = OpenForReading(path_, ignored);
    if (!fd.Valid()) {
        return std::nullopt;
    }
    FileLines lines(fd.Get());
    const Location at = Find(lines, Trim(section), Trim(key));
    if (!at.value) {
        return std::nullopt;
    }
    return std::string(Unquote(*at.value));
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    return ReadValueString(Read(section, key), def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    return ReadValueInteger(Read(section, key), def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    try {
        WriteKey(path_, section, key, value);
    } catch (const EIniFileException&) {
        throw;
    } catch (const EFileWriteError& e) {
        Refuse(path_, e.Reason());
    } catch (const std::exception&) { // unstorable name or value, out of memory, no randomness, ...
        Refuse(path_);
    }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::RemoveStaleTemporaryFiles() const noexcept {
    tk::RemoveStaleTemporaryFiles(path_);
}

} // namespace tk
