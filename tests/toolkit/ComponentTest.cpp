// SPDX-License-Identifier: MIT
#include "tk/Component.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records the removal notices it hears and, when it dies, appends its name to a shared log.
class Probe : public tk::TComponent {
public:
    Probe(tk::TComponent* owner, std::string name, std::vector<std::string>& log)
        : tk::TComponent(owner), log_(log) {
        SetName(std::move(name));
    }
    ~Probe() override { log_.push_back("~" + Name()); }
    void Notification(tk::TComponent& c, tk::TOperation op) override {
        tk::TComponent::Notification(c, op);
        if (op == tk::TOperation::opRemove)
            log_.push_back(Name() + " heard " + c.Name());
    }

private:
    std::vector<std::string>& log_;
};

TEST(Component, OwnerDestroysItsComponentsLastFirstWithoutAnnouncingEachToTheRest) {
    std::vector<std::string> log;
    {
        tk::TComponent form;
        form.SetName("form");
        form.Make<Probe>("a", log);
        form.Make<Probe>("b", log);
        form.Make<Probe>("c", log);
        EXPECT_EQ(form.ComponentCount(), 3);
        EXPECT_EQ(form.Components(1).Name(), "b");
        EXPECT_EQ(form.Components(1).Owner(), &form);
    }
    // The owner is going anyway: its components hear nothing of each other (free notices still go out).
    const std::vector<std::string> expected = {"~c", "~b", "~a"};
    EXPECT_EQ(log, expected);
}

TEST(Component, DestroyingOneComponentTellsItsSiblingsOnly) {
    std::vector<std::string> log;
    tk::TComponent form;
    auto& a = form.Make<Probe>("a", log);
    auto& b = form.Make<Probe>("b", log);
    auto& child = a.Make<Probe>("a.child", log);
    (void)child;
    form.DestroyComponent(b);
    // The base passes the notice down before the probe logs it.
    EXPECT_EQ(log, (std::vector<std::string>{"~b", "a.child heard b", "a heard b"}));
    EXPECT_EQ(form.ComponentCount(), 1);
    // Destroying something that is not ours does nothing.
    tk::TComponent stranger;
    form.DestroyComponent(stranger);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(Component, FreeNotificationReachesAcrossOwnersAndCanBeWithdrawn) {
    std::vector<std::string> log;
    tk::TComponent formA;
    tk::TComponent formB;
    auto& watcher = formA.Make<Probe>("watcher", log);
    auto& target = formB.Make<Probe>("target", log);
    auto& other = formB.Make<Probe>("other", log);
    watcher.FreeNotification(target);
    watcher.FreeNotification(other);
    watcher.RemoveFreeNotification(other);
    formB.DestroyComponent(target);
    formB.DestroyComponent(other);
    EXPECT_EQ(log,
              (std::vector<std::string>{"~target", "watcher heard target", "other heard target", "~other"}));
}

TEST(Component, AWatcherThatDiesFirstIsNotCalledLater) {
    std::vector<std::string> log;
    tk::TComponent formA;
    tk::TComponent formB;
    auto& target = formB.Make<Probe>("target", log);
    {
        Probe watcher(nullptr, "watcher", log);
        watcher.FreeNotification(target);
    }
    formB.DestroyComponent(target);
    EXPECT_EQ(log, (std::vector<std::string>{"~watcher", "target heard watcher", "~target"}));
}

TEST(Component, DesignStateIsInheritedFromTheOwnerAndPassedDown) {
    std::vector<std::string> log; // outlives the form, whose probe writes to it when it dies
    tk::TComponent form;
    form.SetDesigning(true);
    auto& a = form.Make<Probe>("a", log);
    EXPECT_TRUE(a.Designing());
    form.SetDesigning(false);
    EXPECT_FALSE(a.Designing());
}

} // namespace
