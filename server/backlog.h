#pragma once
// A room's latest notices, kept for the players who come back after a drop: a ring of notices
// of consecutive seqs, oldest first. It holds nothing while empty and grows and shrinks with
// what it keeps; each notice's text is the very one its members were sent.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "shared_text.h"

namespace roomserver {

class Backlog {
  public:
    struct Entry {
        SharedText text;
        std::chrono::steady_clock::time_point at{};
    };

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    uint64_t FirstSeq() const { return firstSeq_; }  // of the oldest; meaningless while empty
    uint64_t NextSeq() const { return firstSeq_ + count_; }
    // The i-th oldest: notice FirstSeq() + i.
    const Entry& operator[](std::size_t i) const { return slots_[Slot(i)]; }
    const Entry& front() const { return slots_[head_]; }

    // Keeps notice `seq`; one that does not follow the last starts the ring again, since no
    // replay can cross a gap.
    void Push(uint64_t seq, SharedText text, std::chrono::steady_clock::time_point at) {
        if (count_ == 0 || seq != NextSeq()) {
            Clear();
            firstSeq_ = seq;
        }
        if (count_ == capacity_) Resize(capacity_ == 0 ? kMinCapacity : 2 * capacity_);
        slots_[Slot(count_)] = Entry{std::move(text), at};
        ++count_;
    }

    void PopFront() {
        slots_[head_] = Entry{};
        head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
        ++firstSeq_;
        if (--count_ == 0) {
            Clear();
        } else if (capacity_ > kMinCapacity && count_ <= capacity_ / 4) {
            Resize(capacity_ / 2);
        }
    }

    void Clear() {
        slots_.reset();
        capacity_ = head_ = count_ = 0;
    }

  private:
    static constexpr std::size_t kMinCapacity = 4;

    std::size_t Slot(std::size_t i) const {
        std::size_t s = head_ + i;
        return s >= capacity_ ? s - capacity_ : s;
    }
    void Resize(std::size_t capacity) {
        auto slots = std::make_unique<Entry[]>(capacity);
        for (std::size_t i = 0; i < count_; ++i) slots[i] = std::move(slots_[Slot(i)]);
        slots_ = std::move(slots);
        capacity_ = capacity;
        head_ = 0;
    }

    std::unique_ptr<Entry[]> slots_;
    std::size_t capacity_ = 0, head_ = 0, count_ = 0;
    uint64_t firstSeq_ = 0;
};

}  // namespace roomserver
