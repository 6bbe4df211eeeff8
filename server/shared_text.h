#pragma once
// A frame's text, made once and held by every connection it is queued for and by the room's
// kept notices. One block holds the count of its holders, its length and its bytes: a kept
// notice costs its text and eight bytes, where a shared string cost two blocks and a header.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace roomserver {

class SharedText {
  public:
    SharedText() noexcept = default;
    explicit SharedText(std::string_view text) {
        void* raw = ::operator new(sizeof(Block) + text.size());
        block_ = new (raw) Block{{1}, static_cast<uint32_t>(text.size())};
        if (!text.empty())  // an empty view may hold no pointer at all
            std::memcpy(static_cast<char*>(raw) + sizeof(Block), text.data(), text.size());
    }
    SharedText(const SharedText& other) noexcept : block_(other.block_) {
        if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedText& operator=(SharedText other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedText() {
        if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block_->~Block();
            ::operator delete(block_);
        }
    }

    explicit operator bool() const noexcept { return block_ != nullptr; }
    const char* data() const noexcept {
        return block_ ? reinterpret_cast<const char*>(block_ + 1) : "";
    }
    std::size_t size() const noexcept { return block_ ? block_->size : 0; }
    std::string_view view() const noexcept { return {data(), size()}; }
    std::string_view operator*() const noexcept { return view(); }

  private:
    struct Block {
        std::atomic<uint32_t> holders;
        uint32_t size;
    };
    static_assert(sizeof(Block) == 8);
    Block* block_ = nullptr;
};

}  // namespace roomserver
