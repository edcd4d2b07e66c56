// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tk {

/// What a Notification reports about a component.
enum class TOperation { opInsert, opRemove };

/// The component base: an owner that destroys what it owns, a name, a design-state flag, and the removal
/// notification. When a component goes away, its owner and every component of that owner hear of it through
/// Notification; links across owners register with FreeNotification to hear of it too.
class KELVOR_LCD_EXPORT TComponent {
public:
    /// A component owned by `owner` (which then destroys it), or by nobody. Make() is the usual way to
    /// create an owned one.
    explicit TComponent(TComponent* owner = nullptr);
    /// Tells the components linked through FreeNotification that it is going, destroys the owned components
    /// (the last made first), and tells its owner, which passes the notice to the rest of its components.
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    /// The owner, or nullptr.
    TComponent* Owner() const { return owner_; }
    /// The component's name (as a form description gives it).
    const std::string& Name() const { return name_; }
    /// Sets the name.
    void SetName(std::string name) { name_ = std::move(name); }

    /// Design state: the component is being edited in a form designer. A new component takes its owner's.
    bool Designing() const { return designing_; }
    /// Sets the design state of this component and of every component it owns.
    void SetDesigning(bool designing);

    /// How many components this one owns.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    /// The owned component at `index`, in order of creation; throws std::out_of_range for a bad index.
    TComponent& Components(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

    /// Makes a component owned by this one: it lives until this component is destroyed or DestroyComponent
    /// is called for it.
    template <class T, class... Args> T& Make(Args&&... args) {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *component;
        InsertComponent(std::move(component));
        return ref;
    }
    /// Destroys an owned component now.
    void DestroyComponent(TComponent& component);

    /// Asks to be told (through Notification) when `other` is destroyed, whoever owns it; `other` is told
    /// of this one's destruction too.
    void FreeNotification(TComponent& other);
    /// Takes back a FreeNotification.
    void RemoveFreeNotification(TComponent& other);

    /// Called with opRemove for a component that is going away. The base forwards the notice to every
    /// owned component, so all components of one owner hear of each other's removal.
    virtual void Notification(TComponent& component, TOperation operation);

private:
    void InsertComponent(std::unique_ptr<TComponent> component);
    void RemoveNotification(TComponent& component);

    TComponent* owner_;
    std::string name_;
    bool designing_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::vector<TComponent*> freeNotifies_; // both directions: those we tell and those that tell us
};

/// The plain event: called with the component that raises it.
using TNotifyEvent = std::function<void(TComponent& Sender)>;

} // namespace tk
