#include "tk/IniFile.h"

#include "tk/Conversions.h"
#include "tk/Exception.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tk {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Text rules

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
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
            if (EqualNoCase(line.name, section)) {
                at.sectionFound = true;
                at.insertAt = end + 1;
                inSection = true;
            }
        } else if (line.kind == LineKind::Key && inSection) {
            at.insertAt = end + 1;
            if (EqualNoCase(line.name, key)) {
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

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close went well (it can report a late write error).
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// The whole content of a regular file of at most `limit` bytes; nullopt for anything else.
std::optional<std::string> ReadRegularFile(int fd, struct stat& info, std::size_t limit) {
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uintmax_t>(info.st_size) > limit) {
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit) { // grew while we read it
            return std::nullopt;
        }
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A temporary file in the target's directory, removed again unless it was renamed into place.
class TempFile {
public:
    TempFile(int dirFd, std::string_view baseName) : dirFd_(dirFd) {
        // Named after the target (shortened to stay below NAME_MAX) so a leftover after a crash is
        // recognisable.
        const std::string stem = "." + std::string(baseName.substr(0, 200)) + ".";
        static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = stem;
            for (int i = 0; i < 8; ++i) {
                name += kChars[pick(random)];
            }
            // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
            const int fd = ::openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.Reset(fd);
                name_ = std::move(name);
                return;
            }
            if (errno != EEXIST) {
                return;
            }
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        fd_.Close();
        if (!name_.empty()) {
            ::unlinkat(dirFd_, name_.c_str(), 0);
        }
    }

    bool Valid() const { return fd_.Valid(); }
    int Fd() const { return fd_.Get(); }
    bool Close() { return fd_.Close(); }
    bool RenameTo(std::string_view baseName) {
        if (::renameat(dirFd_, name_.c_str(), dirFd_, std::string(baseName).c_str()) != 0) {
            return false;
        }
        name_.clear();
        return true;
    }

private:
    int dirFd_;
    UniqueFd fd_;
    std::string name_;
};

[[noreturn]] void Refuse(const std::string& path) {
    throw EIniFileException("Unable to write to " + path);
}

// Reads the file, applies `change` and puts the result in place atomically, all under the directory lock.
template <typename Change> void ReplaceFile(const std::string& path, Change&& change) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    // Write through a symbolic link rather than replace the link with a plain file.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = fs::canonical(target, error);
        if (error) {
            Refuse(path);
        }
    }
    const std::string baseName = target.filename().string();
    if (baseName.empty() || baseName == "." || baseName == "..") {
        Refuse(path);
    }
    const fs::path parent = target.parent_path();
    const std::string dirName = parent.empty() ? std::string(".") : parent.string();

    const UniqueFd dir(::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        Refuse(path); // a missing directory is not created
    }
    // Serialises read-modify-write cycles of all our writers in this directory, so none loses another's
    // key. Where the file system offers no locks (some network mounts) the write still goes ahead: the
    // rename keeps the file whole, only a simultaneous change of another key could be lost.
    while (::flock(dir.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    IniDocument document;
    struct stat existing {};
    bool exists = false;
    {
        const UniqueFd old(::openat(dir.Get(), baseName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (old.Valid()) {
            // Replacing the file by rename needs only the directory's permission; a file the user made
            // read-only stays as it is, as an in-place write would.
            if (::faccessat(dir.Get(), baseName.c_str(), W_OK, AT_EACCESS) != 0) {
                Refuse(path);
            }
            // A file we cannot read whole is refused, never replaced by a file holding only the new key.
            const auto content = ReadRegularFile(old.Get(), existing, TIniFile::kMaxFileSize);
            if (!content) {
                Refuse(path);
            }
            document = IniDocument::Parse(*content);
            exists = true;
        } else if (errno != ENOENT) {
            Refuse(path);
        }
    }

    change(document); // a name or value the file cannot hold throws, and the caller refuses the write

    TempFile temp(dir.Get(), baseName);
    if (!temp.Valid() || !WriteAll(temp.Fd(), document.Text())) {
        Refuse(path);
    }
    if (exists) {
        if (::fchmod(temp.Fd(), existing.st_mode & 07777) != 0) {
            Refuse(path);
        }
        // Keep a foreign owner where we may (only a privileged writer can); failing that is no refusal.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            if (::fchown(temp.Fd(), existing.st_uid, existing.st_gid) != 0) {
                errno = 0;
            }
        }
    }
    if (::fsync(temp.Fd()) != 0 || !temp.Close() || !temp.RenameTo(baseName)) {
        Refuse(path);
    }
    // Make the rename itself durable; the new file is already in place, so a failure here changes nothing.
    ::fsync(dir.Get());
}

template <typename Change> void UpdateFile(const std::string& path, Change&& change) {
    try {
        ReplaceFile(path, std::forward<Change>(change));
    } catch (const EIniFileException&) {
        throw;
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
    struct stat info {};
    const auto content = ReadRegularFile(fd.Get(), info, kMaxFileSize);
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
