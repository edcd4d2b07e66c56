// SPDX-License-Identifier: MIT
#include "tk/Component.h"

#include <algorithm>

namespace tk {

// Builds a tree of components in which an owner holds its children through unique pointers, and
// spreads word of each removal so that others can drop their pointers. A dying component first
// tells the peers linked to it by free notices, then destroys its children, and last tells its
// owner, which passes the removal down its own tree. Free-notice links are kept on both sides, so
// either end can die first.
TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr)
        designing_ = owner_->designing_;
}

TComponent::~TComponent() {
    // Set before anything else: children's destructors and dying peers test this flag and then
    // don't call back into this object.
    destroying_ = true;
    // Tell those that asked for a free notice, and forget the notices we asked for.
    auto peers = std::move(freeNotifies_);
    for (TComponent* peer : peers) {
        // The peer's link back is cut before it is notified, so it holds no pointer to this object
        // in its list.
        auto& theirs = peer->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        if (!peer->destroying_)
            peer->Notification(*this, TOperation::opRemove);
    }
    // Owned components go last first; each one's removal is announced to those that remain.
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last.reset();
    }
    if (owner_ != nullptr && !owner_->destroying_)
        owner_->RemoveNotification(*this);
}

void TComponent::SetDesigning(bool designing) {
    designing_ = designing;
    for (auto& c : components_)
        c->SetDesigning(designing);
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
    components_.push_back(std::move(component));
}

void TComponent::DestroyComponent(TComponent& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<TComponent>& c) { return c.get() == &component; });
    if (it == components_.end())
        return;
    // Taken out of the list before it dies, because its destructor makes this owner walk
    // components_, which must not meet an emptied slot.
    std::unique_ptr<TComponent> doomed = std::move(*it);
    components_.erase(it);
    doomed.reset();
}

void TComponent::RemoveNotification(TComponent& component) {
    Notification(component, TOperation::opRemove);
}

void TComponent::FreeNotification(TComponent& other) {
    if (&other == this)
        return;
    // Each side is checked separately, so asking twice adds no second entry.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), &other) == freeNotifies_.end())
        freeNotifies_.push_back(&other);
    if (std::find(other.freeNotifies_.begin(), other.freeNotifies_.end(), this) == other.freeNotifies_.end())
        other.freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent& other) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), &other), freeNotifies_.end());
    other.freeNotifies_.erase(std::remove(other.freeNotifies_.begin(), other.freeNotifies_.end(), this),
                              other.freeNotifies_.end());
}

void TComponent::Notification(TComponent& component, TOperation operation) {
    if (operation != TOperation::opRemove)
        return;
    // Iterate by index: a handler may destroy components of ours.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() != &component)
            components_[i]->Notification(component, operation);
}

} // namespace tk
