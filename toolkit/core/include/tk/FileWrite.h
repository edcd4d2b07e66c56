// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// @file
/// Writing a file whole or not at all. The bytes go to a temporary file beside the target, which is synced
/// and renamed over the target; the directory is synced after the rename. A reader therefore sees the old
/// file or the new one, never a part, and a failed or abandoned write leaves the target as it was and no
/// temporary file behind. Not part of the installed library: programs link these units from the internal
/// static library kelvor_lcd_internal.
///
/// - A symbolic link is written through: the file it leads to is replaced, the link stays.
/// - The mode (and, where the writer may set it, the owner) of a replaced file is kept; a new file gets the
///   mode the umask gives.
/// - An existing file that the writer may not write is refused, as an in-place write would be.
/// - Two cases are written in place instead (the whole new content over the old, then truncated and
///   synced), because a rename would break what the user set up: a file with more than one hard link (a
///   rename would cut the links), and a file in a directory that refuses new files while the file itself
///   is writable (a rename is impossible there). Those writes are whole unless the system fails in the
///   middle of them.
/// - Temporary files are named `.<name>.<pid>-<random>.tmp` and locked while they are written. A writer
///   that died leaves its file behind; every later write to the same target removes such files once their
///   process is gone and their lock is free, never one that a running writer holds.

namespace tk {

/// A write that failed: the path as the caller gave it and the system's reason (its `errno` text).
class EFileWriteError : public Exception {
public:
    /// A failure the system reported with `error` (an `errno` value).
    EFileWriteError(std::string path, int error);
    /// A failure with a reason of our own (`ErrorCode()` is 0).
    EFileWriteError(std::string path, std::string reason);

    /// The path as the caller gave it.
    const std::string& Path() const noexcept { return *path_; }
    /// Why the write failed, such as "Permission denied" or "No space left on device".
    const std::string& Reason() const noexcept { return *reason_; }
    /// The `errno` value of the failure; 0 when the reason is our own.
    int ErrorCode() const noexcept { return error_; }

private:
    std::shared_ptr<const std::string> path_;
    std::shared_ptr<const std::string> reason_;
    int error_;
};

/// One write of a whole file: created with the target's path, filled with `Write`, put in place by
/// `Commit`. Destroying it without a successful `Commit` discards everything written and leaves the target
/// untouched. Every failure throws `EFileWriteError`; after one, the writer takes no more bytes.
class TFileWriter {
public:
    /// Largest content a write in place holds in memory until `Commit` (the largest picture the display
    /// control paints fits); more is refused with EFBIG.
    static constexpr std::size_t kMaxInPlaceSize = 256u << 20;

    /// Prepares the write of `path`: resolves symbolic links, checks the target and creates the temporary
    /// file (or opens the target for a write in place). Removes stale temporary files of the same target.
    explicit TFileWriter(std::string path);
    TFileWriter(TFileWriter&&) noexcept;
    TFileWriter& operator=(TFileWriter&&) noexcept;
    ~TFileWriter();

    /// Appends `bytes` to the new content.
    void Write(std::string_view bytes);
    /// Appends `bytes` to the new content.
    void Write(std::span<const std::uint8_t> bytes);
    /// Puts the new content in place and makes it durable. After it returns, the writer is done.
    void Commit();
    /// Abandons the write now (as the destructor would); the target stays as it was.
    void Discard() noexcept;

    /// The path as the caller gave it.
    const std::string& Path() const noexcept;
    /// The file the write replaces: the path itself or the file its symbolic links lead to.
    const std::string& Target() const noexcept;
    /// Whether this write goes in place rather than through a temporary file and a rename.
    bool InPlace() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Writes `content` as the whole new content of `path` through a `TFileWriter`.
void WriteFileWhole(const std::string& path, std::string_view content);

/// The file a write of `path` replaces: `path` itself, or the file its symbolic links lead to.
/// Throws `EFileWriteError` when a link leads nowhere.
std::string ResolveWriteTarget(const std::string& path);

/// Removes the temporary files that writers of `path` left when they died, sparing those of running
/// writers. Returns how many it removed; failures only mean fewer removals.
std::size_t RemoveStaleTemporaryFiles(const std::string& path) noexcept;

} // namespace tk
