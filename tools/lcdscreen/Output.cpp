// SPDX-License-Identifier: MIT
#include "Output.h"

#include "Errors.h"
#include "Text.h"
#include "tk/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <optional>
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
