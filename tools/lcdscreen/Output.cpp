// SPDX-License-Identifier: MIT
#include "Output.h"

#include "Errors.h"
#include "Text.h"
#include "tk/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lcdscreen {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

[[noreturn]] void CannotWriteStdout(int error) {
    throw OutputError(std::string("cannot write to standard output: ") + std::strerror(error));
}

} // namespace

int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void StdoutSink::Write(std::span<const std::uint8_t> bytes) {
    if (const int error = WriteAll(1, bytes.data(), bytes.size()))
        CannotWriteStdout(error);
}

// The whole-file writer, with its failures as the tool reports them.
struct OutputFile::File {
    std::optional<tk::TFileWriter> Writer;
    std::string Path;

    template <class Action> void Do(Action action) {
        try {
            action();
        } catch (const tk::EFileWriteError& e) {
            Writer.reset();
            throw OutputError("cannot write " + Shown(Path) + ": " + e.Reason());
        }
    }
    explicit File(std::string path) : Path(std::move(path)) {
        Do([&] { Writer.emplace(Path); });
    }
    void Write(const std::uint8_t* bytes, std::size_t size) {
        Do([&] { Writer->Write(std::span(bytes, size)); });
    }
    void Commit() {
        Do([&] { Writer->Commit(); });
    }
};

// Standard output, or a name that opens something other than a regular file, written as it comes.
struct OutputFile::Stream {
    int Fd = 1;
    bool Own = false;
    std::string Name; // as failures name it

    Stream() : Name("standard output") {}
    Stream(int fd, const std::string& path) : Fd(fd), Own(true), Name(Shown(path)) {}
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        if (Own)
            ::close(Fd);
    }
    void Write(const std::uint8_t* bytes, std::size_t size) const {
        if (const int error = WriteAll(Fd, bytes, size))
            throw OutputError("cannot write " + (Own ? Name : "to " + Name) + ": " + std::strerror(error));
    }
    void Close() {
        if (Own) {
            Own = false;
            if (::close(Fd) != 0 && errno != EINTR)
                throw OutputError("cannot write " + Name + ": " + std::strerror(errno));
        }
    }
};

namespace {

// Whether `path` names something that exists and is neither a regular file nor a directory (which the
// whole-file writer reports as such).
bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_ == "-") {
        stream_ = std::make_unique<Stream>();
    } else if (IsSpecialFile(path_)) {
        // No O_CREAT: it exists, and a name that vanished since is no reason to make a file of it.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            throw OutputError("cannot write " + Shown(path_) + ": " + std::strerror(errno));
        stream_ = std::make_unique<Stream>(fd, path_);
    } else {
        file_ = std::make_unique<File>(path_);
    }
    buffer_.reserve(kBufferBytes);
}

OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

void OutputFile::Flush() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer_.data());
    if (file_)
        file_->Write(bytes, buffer_.size());
    else
        stream_->Write(bytes, buffer_.size());
    buffer_.clear();
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (buffer_.size() + bytes.size() > kBufferBytes)
        Flush();
    if (bytes.size() >= kBufferBytes) {
        buffer_.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        Flush();
        return;
    }
    buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void OutputFile::Commit() {
    Flush();
    if (file_)
        file_->Commit();
    else
        stream_->Close();
}

StdoutBuffer::StdoutBuffer() : buffer_(kBufferBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StdoutBuffer::~StdoutBuffer() {
    Drain();
}

int StdoutBuffer::Drain() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (error_ == 0 && size > 0)
        error_ = WriteAll(1, reinterpret_cast<const std::uint8_t*>(pbase()), size);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0 ? 0 : -1;
}

StdoutBuffer::int_type StdoutBuffer::overflow(int_type c) {
    if (Drain() != 0)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StdoutBuffer::sync() {
    return Drain();
}

bool IsTerminalOutput(const std::string& path) {
    if (path == "-")
        return ::isatty(1) == 1;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    // Only an open descriptor tells a terminal from another character device. O_NONBLOCK: a device that
    // would make us wait is no terminal we could be asked about.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

} // namespace lcdscreen
