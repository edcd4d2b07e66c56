// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace lcdscreen {

// Where encoded bytes go, in pieces.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    void Write(std::string_view text) {
        Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
};

// Standard output, written at once with every failure reported (OutputError naming standard output).
class StdoutSink : public ByteSink {
public:
    void Write(std::span<const std::uint8_t> bytes) override;
    using ByteSink::Write;
};

// One output file. A regular file (or a new name) is written whole or not at all, through the whole-file
// writer (symbolic links written through, mode kept): nothing reaches it before Commit, and destroying the
// OutputFile uncommitted leaves it as it was. Standard output ("-") and an existing file that is not a
// regular file (a device, a FIFO, /dev/fd/N) are written straight through, as a stream is: a rename cannot
// replace them. Failures throw OutputError naming the file with the system's reason.
class OutputFile : public ByteSink {
public:
    explicit OutputFile(std::string path);
    OutputFile(OutputFile&&) noexcept;
    ~OutputFile() override;

    void Write(std::span<const std::uint8_t> bytes) override;
    using ByteSink::Write;
    void Commit();
    const std::string& Path() const { return path_; }

private:
    void Flush();
    struct File;
    struct Stream;
    std::string path_;
    std::unique_ptr<File> file_;     // a regular file
    std::unique_ptr<Stream> stream_; // otherwise: standard output or what the name opens
    std::string buffer_;
};

// A stream buffer onto standard output that keeps the system's reason for its first failed write, which a
// stream's state alone loses. After a failure it takes no more.
class StdoutBuffer : public std::streambuf {
public:
    StdoutBuffer();
    ~StdoutBuffer() override;
    // The errno value of the first failed write; 0 while every write went through.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    int Drain();
    std::vector<char> buffer_;
    int error_ = 0;
};

// Whether the output `path` ("-" for standard output) is a terminal.
bool IsTerminalOutput(const std::string& path);

// Writes all of `bytes` to the descriptor; the errno value of a failure, else 0.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size);

} // namespace lcdscreen
