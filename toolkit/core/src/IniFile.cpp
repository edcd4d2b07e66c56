#include "tk/IniFile.h"

#include "UniqueFd.h"
#include "tk/AsciiText.h"
#include "tk/Conversions.h"
#include "tk/Exception.h"
#include "tk/FileWrite.h"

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

// Where a key stands, or where it would go.
struct Location {
    bool sectionFound = false;
    std::size_t insertAt = 0; // just past the section line or the section's last key line
    bool keyFound = false;
    std::size_t keyBegin = 0; // the key's line, without its LF
    std::size_t keyEnd = 0;
    LineInfo keyLine;
};

Location Find(std::string_view text, std::string_view section, std::string_view key) {
    Location at;
    bool inSection = false;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin); // every line ends in LF
        const LineInfo line = Classify(text.substr(begin, end - begin));
        if (line.kind == LineKind::Section) {
            if (inSection) {
                break; // only the first section of that name counts
            }
            if (EqualsNoCase(line.name, section)) {
                at.sectionFound = true;
                at.insertAt = end + 1;
                inSection = true;
            }
        } else if (line.kind == LineKind::Key && inSection) {
            at.insertAt = end + 1;
            if (EqualsNoCase(line.name, key)) {
                at.keyFound = true;
                at.keyBegin = begin;
                at.keyEnd = end;
                at.keyLine = line;
                break;
            }
        }
        begin = end + 1;
    }
    return at;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------------------
// File access

// The whole content of a regular file of at most `limit` bytes; nullopt for anything else, with errno set.
std::optional<std::string> ReadRegularFile(int fd, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode) || info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit) { // grew while we read it
            errno = EFBIG;
            return std::nullopt;
        }
    }
}

[[noreturn]] void Refuse(const std::string& path, std::string reason = {}) {
    throw EIniFileException("Unable to write to " + path, std::move(reason));
}

[[noreturn]] void RefuseWithErrno(const std::string& path) {
    Refuse(path, std::strerror(errno));
}

// Reads the file, applies `change` and writes the result whole, all under the directory lock.
template <typename Change> void ReplaceFile(const std::string& path, Change&& change) {
    // The lock belongs to the directory of the file that is replaced, so that writers through a link and
    // writers of the file itself exclude each other.
    const std::string target = ResolveWriteTarget(path);
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const std::string dirName = parent.empty() ? std::string(".") : parent.string();
    const UniqueFd dir(::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid())
        RefuseWithErrno(path); // a missing directory is not created
    // Serialises read-modify-write cycles of all our writers in this directory, so none loses another's
    // key. Where the file system offers no locks (some network mounts) the write still goes ahead: the
    // file stays whole, only a simultaneous change of another key could be lost.
    while (::flock(dir.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    IniDocument document;
    {
        const UniqueFd old(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (old.Valid()) {
            // A file we cannot read whole is refused, never replaced by a file holding only the new key.
            const auto content = ReadRegularFile(old.Get(), TIniFile::kMaxFileSize);
            if (!content)
                RefuseWithErrno(path);
            document = IniDocument::Parse(*content);
        } else if (errno != ENOENT) {
            RefuseWithErrno(path);
        }
    }

    change(document); // a name or value the file cannot hold throws, and the caller refuses the write

    TFileWriter writer(target);
    writer.Write(document.Text());
    writer.Commit();
}

template <typename Change> void UpdateFile(const std::string& path, Change&& change) {
    try {
        ReplaceFile(path, std::forward<Change>(change));
    } catch (const EIniFileException&) {
        throw;
    } catch (const EFileWriteError& e) {
        Refuse(path, e.Reason());
    } catch (const std::exception&) { // unstorable name or value, out of memory, no randomness, ...
        Refuse(path);
    }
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
    const Location at = Find(text_, Trim(section), Trim(key));
    if (!at.keyFound) {
        return std::nullopt;
    }
    return std::string(Unquote(at.keyLine.value));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    if (auto value = Read(section, key)) {
        return std::move(*value);
    }
    return std::string(def);
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t def) const {
    const auto value = Read(section, key);
    if (!value) {
        return def;
    }
    if (value->size() > 2 && (*value)[0] == '0' && ((*value)[1] == 'x' || (*value)[1] == 'X')) {
        return StrToIntDef("$" + value->substr(2), def);
    }
    return StrToIntDef(*value, def);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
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

    const Location at = Find(text_, section, key);
    if (at.keyFound) {
        std::string line(at.keyLine.name); // the spelling already in the file
        line += '=';
        line += value;
        text_.replace(at.keyBegin, at.keyEnd - at.keyBegin, line);
        return;
    }
    std::string line(key);
    line += '=';
    line += value;
    line += '\n';
    if (at.sectionFound) {
        text_.insert(at.insertAt, line);
        return;
    }
    text_ += '[';
    text_ += section;
    text_ += "]\n";
    text_ += line;
}

// -------------------------------------------------------------------------------------------------------------
// TIniFile

IniDocument TIniFile::Load() const {
    // O_NONBLOCK: a FIFO at the path must not stall the reader; it is no regular file and reads as empty.
    const UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return {};
    }
    const auto content = ReadRegularFile(fd.Get(), kMaxFileSize);
    return content ? IniDocument::Parse(*content) : IniDocument{};
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    return Load().ReadString(section, key, def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    return Load().ReadInteger(section, key, def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return Load().ReadBool(section, key, def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    UpdateFile(path_, [&](IniDocument& document) { document.Write(section, key, value); });
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace tk
