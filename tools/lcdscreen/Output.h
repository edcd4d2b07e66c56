// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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

// One output file written whole or not at all: FILE through the whole-file writer (symbolic links written
// through, mode kept), or standard output for "-". Nothing reaches FILE before Commit; destroying it
// uncommitted leaves FILE as it was. Failures throw OutputError naming the file.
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
    std::string path_;
    std::unique_ptr<File> file_; // null for standard output
    std::string buffer_;
};

// Writes all of `bytes` to the descriptor; the errno value of a failure, else 0.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size);

} // namespace lcdscreen
