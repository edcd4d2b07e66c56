#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tk {

enum class TOperation { opInsert, opRemove };

// The component base: an owner that destroys what it owns, a name, a design-state flag, and the removal
// notification. When a component goes away, its owner and every component of that owner hear of it through
// Notification; links across owners register with FreeNotification to hear of it too.
class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Design state: the component is being edited in a form designer.
    bool Designing() const { return designing_; }
    void SetDesigning(bool designing);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent& Components(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

    // Makes a component owned by this one: it lives until this component is destroyed or DestroyComponent is
    // called for it.
    template <class T, class... Args> T& Make(Args&&... args) {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *component;
        InsertComponent(std::move(component));
        return ref;
    }
    // Destroys an owned component now.
    void DestroyComponent(TComponent& component);

    // Ask to be told (through Notification) when `other` is destroyed, whoever owns it.
    void FreeNotification(TComponent& other);
    void RemoveFreeNotification(TComponent& other);

    // Called with opRemove for a component that is going away. The base forwards the notice to every owned
    // component, so all components of one owner hear of each other's removal.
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

// Event types: every event passes its sender.
using TNotifyEvent = std::function<void(TComponent& Sender)>;

} // namespace tk
