// SPDX-License-Identifier: MIT
#include "Output.h"

#include "Errors.h"
#include "Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// A temporary file beside the target, renamed over it on commit.
struct OutputFile::File {
    std::string Path;
    std::string Temp;
    int Fd = -1;

    [[noreturn]] void Fail(int error) const {
        throw OutputError("cannot write " + Shown(Path) + ": " + std::strerror(error));
    }

    explicit File(std::string path) : Path(std::move(path)) {
        const std::size_t slash = Path.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
        Temp = dir + "." + Path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
        Fd = ::mkstemp(Temp.data());
        if (Fd < 0)
            Fail(errno);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(Fd, 0666 & ~mask);
    }
    ~File() {
        if (Fd >= 0) {
            ::close(Fd);
            ::unlink(Temp.c_str());
        }
    }
    void Write(const std::uint8_t* bytes, std::size_t size) {
        if (const int error = WriteAll(Fd, bytes, size))
            Fail(error);
    }
    void Commit() {
        const int fd = Fd;
        Fd = -1;
        if (::close(fd) != 0 || ::rename(Temp.c_str(), Path.c_str()) != 0) {
            const int error = errno;
            ::unlink(Temp.c_str());
            Fail(error);
        }
    }
};

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_ != "-")
        file_ = std::make_unique<File>(path_);
    buffer_.reserve(kBufferBytes);
}

OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

void OutputFile::Flush() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer_.data());
    if (file_)
        file_->Write(bytes, buffer_.size());
    else if (const int error = WriteAll(1, bytes, buffer_.size()))
        CannotWriteStdout(error);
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
}

} // namespace lcdscreen
