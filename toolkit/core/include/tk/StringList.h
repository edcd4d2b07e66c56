#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {

// An ordered list of lines of 8-bit characters. OnChange fires once after each modifying operation: each add,
// put, insert or delete, the clearing of a non-empty list, and a whole assignment.
class TStringList {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // A copy takes the lines, never the change handler.
    TStringList(const TStringList& other) : lines_(other.lines_) {}
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::string& Get(int index) const { return (*this)[index]; }
    const std::vector<std::string>& Strings() const { return lines_; }

    int Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Put(int index, std::string line);
    void Clear();
    void Assign(const TStringList& source);
    void Assign(std::vector<std::string> lines);

    std::function<void(TStringList& Sender)> OnChange;

private:
    void Changed();
    std::vector<std::string> lines_;
};

} // namespace tk
