// The small containers a connection and a room keep notices in: the room's ring of kept notices
// and the connection's queues, each checked against std::deque through long runs of pushes and
// pops that make them wrap, grow, shrink and compact, and the one text block they all share.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <random>
#include <string>

#include "backlog.h"
#include "fifo_queue.h"
#include "shared_text.h"

namespace roomtest {
namespace {

using roomserver::Backlog;
using roomserver::FifoQueue;
using roomserver::SharedText;
using Clock = std::chrono::steady_clock;

struct Kept {
    uint64_t seq;
    std::string text;
};

// How often a step pushes, out of 100; the rest pop (when there is something to pop).
struct Mix {
    const char* name;
    int pushPercent;
    int gapPercent;  // of the pushes: a seq that skips ahead
};

class BacklogMix : public ::testing::TestWithParam<Mix> {};

TEST_P(BacklogMix, HoldsWhatADequeWouldInOrderWithConsecutiveSeqs) {
    std::mt19937 rng(515);
    Backlog ring;
    std::deque<Kept> model;
    uint64_t seq = 0;
    for (int step = 0; step < 20000; ++step) {
        if (model.empty() || static_cast<int>(rng() % 100) < GetParam().pushPercent) {
            bool gap = static_cast<int>(rng() % 100) < GetParam().gapPercent;
            seq += gap ? 2 + rng() % 5 : 1;
            // A seq that does not follow the last: nothing before it can be replayed.
            if (gap) model.clear();
            std::string text = "notice " + std::to_string(seq);
            model.push_back({seq, text});
            ring.Push(seq, SharedText(text), Clock::time_point{} + std::chrono::seconds(seq));
        } else {
            model.pop_front();
            ring.PopFront();
        }
        ASSERT_EQ(ring.size(), model.size()) << "step " << step;
        if (model.empty()) continue;
        ASSERT_EQ(ring.FirstSeq(), model.front().seq) << "step " << step;
        ASSERT_EQ(ring.NextSeq(), model.back().seq + 1) << "step " << step;
        ASSERT_EQ(ring.front().at, Clock::time_point{} + std::chrono::seconds(model.front().seq));
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(ring[i].text.view(), model[i].text) << "step " << step << " index " << i;
    }
}

class FifoMix : public ::testing::TestWithParam<Mix> {};

TEST_P(FifoMix, GivesBackWhatWasPutInInOrder) {
    std::mt19937 rng(7);
    FifoQueue<std::string> queue;
    std::deque<std::string> model;
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        if (model.empty() || static_cast<int>(rng() % 100) < GetParam().pushPercent) {
            std::string item = "message " + std::to_string(next++);
            model.push_back(item);
            queue.emplace_back(item);
        } else {
            ASSERT_EQ(queue.front(), model.front()) << "step " << step;
            model.pop_front();
            queue.pop_front();
        }
        ASSERT_EQ(queue.size(), model.size()) << "step " << step;
        ASSERT_EQ(queue.empty(), model.empty());
    }
    while (!model.empty()) {
        ASSERT_EQ(queue.front(), model.front());
        model.pop_front();
        queue.pop_front();
    }
    EXPECT_TRUE(queue.empty());
}

// Mostly pushing grows the containers large before they drain; balanced mixes keep them
// wrapping around a small size; mostly popping shrinks them from every size.
const Mix kMixes[] = {{"MostlyPushing", 80, 1}, {"Balanced", 50, 2}, {"MostlyPopping", 30, 5}};

INSTANTIATE_TEST_SUITE_P(Mixes, BacklogMix, ::testing::ValuesIn(kMixes),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Mixes, FifoMix, ::testing::ValuesIn(kMixes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedTextTest, CopiesShareOneBlockThatOutlivesTheFirstHolder) {
    const std::string frame(300, 'x');
    SharedText copy;
    {
        SharedText original(frame);
        copy = original;
        EXPECT_EQ(copy.data(), original.data());  // the same bytes, not a copy of them
    }
    EXPECT_EQ(*copy, frame);
    SharedText moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved.size(), frame.size());
    EXPECT_EQ(SharedText(std::string_view()).view(), "");
}

}  // namespace
}  // namespace roomtest
