#pragma once
// A first-in first-out queue for what a connection has waiting: usually empty or one long, so
// it holds nothing until used (a std::deque takes over half a kilobyte just by being made), and
// what a burst grew it to is given back once it drains.
#include <cstddef>
#include <utility>
#include <vector>

namespace roomserver {

template <class T>
class FifoQueue {
  public:
    bool empty() const { return head_ == items_.size(); }
    std::size_t size() const { return items_.size() - head_; }
    T& front() { return items_[head_]; }
    const T& front() const { return items_[head_]; }

    template <class... Args>
    void emplace_back(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
    }
    void push_back(T item) { items_.push_back(std::move(item)); }

    void pop_front() {
        items_[head_++] = T{};  // what it held is let go now, not when the queue moves on
        if (head_ == items_.size()) {
            clear();
        } else if (head_ >= kCompactFrom && 2 * head_ >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

    void clear() {
        items_.clear();
        head_ = 0;
        if (items_.capacity() > kKeptCapacity) std::vector<T>().swap(items_);
    }

  private:
    static constexpr std::size_t kCompactFrom = 32, kKeptCapacity = 8;
    std::vector<T> items_;
    std::size_t head_ = 0;
};

}  // namespace roomserver
