// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <functional>
#include <string>
#include <vector>

namespace tk {

/// An ordered list of lines of 8-bit characters. OnChange fires once after each modifying operation: each
/// add, put, insert or delete, the clearing of a non-empty list, and a whole assignment. A bad index throws
/// std::out_of_range and changes nothing.
class KELVOR_LCD_EXPORT TStringList {
public:
    /// An empty list.
    TStringList() = default;
    /// A list of `lines`.
    explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    /// A copy takes the lines, never the change handler.
    TStringList(const TStringList& other) : lines_(other.lines_) {}
    TStringList& operator=(const TStringList&) = delete;

    /// The number of lines.
    int Count() const { return static_cast<int>(lines_.size()); }
    /// Whether there are no lines.
    bool Empty() const { return lines_.empty(); }
    /// The line at `index`.
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    /// The line at `index`.
    const std::string& Get(int index) const { return (*this)[index]; }
    /// All lines.
    const std::vector<std::string>& Strings() const { return lines_; }

    /// Appends `line` and returns its index.
    int Add(std::string line);
    /// Inserts `line` before `index` (Count() appends).
    void Insert(int index, std::string line);
    /// Removes the line at `index`.
    void Delete(int index);
    /// Replaces the line at `index`.
    void Put(int index, std::string line);
    /// Removes every line; notifies only when there were lines.
    void Clear();
    /// Takes the lines of `source`; always notifies.
    void Assign(const TStringList& source);
    /// Takes `lines`; always notifies.
    void Assign(std::vector<std::string> lines);

    /// The change handler, called with the list after each change.
    std::function<void(TStringList& Sender)> OnChange;

private:
    void Changed();
    std::vector<std::string> lines_;
};

} // namespace tk
