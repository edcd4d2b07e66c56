// SPDX-License-Identifier: MIT
#include "tk/StringList.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Checks that a string list calls OnChange once for a call that modifies it, and not at all for
// reads, for clearing an empty list or for calls that throw. The table test gives each row a fresh
// list of a and b, attaches a counting handler, runs the row's operation, then compares the count
// and the final lines. The later tests build their own lists to cover bad indexes and copying.
struct Case {
    const char* name;
    std::function<void(tk::TStringList&)> op;
    int changes;
    std::vector<std::string> after;
};

TEST(StringList, EachModifyingOperationNotifiesExactlyOnce) {
    const std::vector<Case> cases = {
        {"add", [](tk::TStringList& l) { l.Add("c"); }, 1, {"a", "b", "c"}},
        {"insert", [](tk::TStringList& l) { l.Insert(0, "z"); }, 1, {"z", "a", "b"}},
        {"insert at end", [](tk::TStringList& l) { l.Insert(2, "z"); }, 1, {"a", "b", "z"}},
        {"delete", [](tk::TStringList& l) { l.Delete(0); }, 1, {"b"}},
        {"put same text", [](tk::TStringList& l) { l.Put(1, "b"); }, 1, {"a", "b"}},
        {"clear", [](tk::TStringList& l) { l.Clear(); }, 1, {}},
        {"clear twice",
         [](tk::TStringList& l) {
             // The first Clear removes two lines and notifies. The second finds the list empty, so
             // the count stays at 1.
             l.Clear();
             l.Clear();
         },
         1,
         {}},
        {"assign same lines",
         [](tk::TStringList& l) {
             // Equal content still counts as a change: the expected count is 1 although the lines
             // stay a and b.
             l.Assign(tk::TStringList({"a", "b"}));
         },
         1,
         {"a", "b"}},
        {"assign itself", [](tk::TStringList& l) { l.Assign(l); }, 1, {"a", "b"}},
        {"read only",
         [](tk::TStringList& l) {
             (void)l.Count();
             (void)l[0];
         },
         0,
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        tk::TStringList list({"a", "b"});
        int changes = 0;
        list.OnChange = [&](tk::TStringList& sender) {
            EXPECT_EQ(&sender, &list);
            ++changes;
        };
        c.op(list);
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(list.Strings(), c.after) << c.name;
    }
}

TEST(StringList, ClearingAnEmptyListIsNoChange) {
    tk::TStringList list;
    int changes = 0;
    list.OnChange = [&](tk::TStringList&) {
        ++changes;
    };
    list.Clear();
    EXPECT_EQ(changes, 0);
}

TEST(StringList, BadIndexesThrowAndChangeNothing) {
    tk::TStringList list({"a"});
    int changes = 0;
    list.OnChange = [&](tk::TStringList&) {
        ++changes;
    };
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    EXPECT_THROW(list.Put(1, "x"), std::out_of_range);
    EXPECT_THROW(list.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW((void)list[1], std::out_of_range);
    tk::TStringList empty;
    EXPECT_THROW(empty.Delete(0), std::out_of_range);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.Strings(), std::vector<std::string>{"a"});
}

TEST(StringList, ACopyTakesTheLinesButNotTheHandler) {
    tk::TStringList list({"a"});
    int changes = 0;
    list.OnChange = [&](tk::TStringList&) {
        ++changes;
    };
    tk::TStringList copy(list);
    // Had the copy taken the handler, this Add would raise changes to 1.
    copy.Add("b");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
