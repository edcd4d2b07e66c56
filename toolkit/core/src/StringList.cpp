// SPDX-License-Identifier: MIT
#include "tk/StringList.h"

#include <stdexcept>

namespace tk {

namespace {
// `limit` is the largest valid index plus one (Insert may name one past the end).
void CheckIndex(int index, std::size_t limit) {
    // With 3 lines, Delete and Put accept 0 to 2; Insert passes a limit of 4 and so also accepts
    // 3, which appends.
    if (index < 0 || static_cast<std::size_t>(index) >= limit)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
} // namespace

// Called after the lines are altered, so the handler sees the new contents.
void TStringList::Changed() {
    if (OnChange)
        OnChange(*this);
}

int TStringList::Add(std::string line) {
    lines_.push_back(std::move(line));
    Changed();
    return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
    CheckIndex(index, lines_.size() + 1);
    lines_.insert(lines_.begin() + index, std::move(line));
    Changed();
}

void TStringList::Delete(int index) {
    // Checked before anything is touched: a bad index leaves the list as it was and sends no
    // notification.
    CheckIndex(index, lines_.size());
    lines_.erase(lines_.begin() + index);
    Changed();
}

void TStringList::Put(int index, std::string line) {
    CheckIndex(index, lines_.size());
    lines_[static_cast<std::size_t>(index)] = std::move(line);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list changes nothing, so no notification is sent.
    if (lines_.empty())
        return;
    lines_.clear();
    Changed();
}

void TStringList::Assign(const TStringList& source) {
    if (&source != this)
        lines_ = source.lines_;
    // Notifies even when a list is assigned to itself and the copy is skipped.
    Changed();
}

void TStringList::Assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    Changed();
}

} // namespace tk
