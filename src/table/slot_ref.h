#pragma once
// A card's reference to the slot holding it. Cards live the whole run while some slots live
// only as long as their scene (the set-up screen's), so the reference turns empty by itself
// when its slot is destroyed instead of dangling.
#include <memory>

class CardSlot;

class SlotRef {
  public:
    SlotRef() = default;
    SlotRef(CardSlot* slot) { *this = slot; }  // implicit: `card.parentSlot = this;`
    SlotRef& operator=(CardSlot* slot);

    // The slot, or null when there is none or it has been destroyed.
    CardSlot* get() const { return alive_.expired() ? nullptr : slot_; }
    CardSlot* operator->() const { return get(); }
    CardSlot& operator*() const { return *get(); }
    operator CardSlot*() const { return get(); }

  private:
    CardSlot* slot_ = nullptr;
    std::weak_ptr<void> alive_;
};
