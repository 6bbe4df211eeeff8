#pragma once
// The expert's seat at the real table: what a player there can see (read from the places, plus
// the cards it saw go into the other hand), and the thinking about one decision at a time on a
// worker thread. The turn driver asks for an answer when it needs one; a headless game waits
// for it (so a seed replays the same game), a window only looks once a frame whether it has
// come, so no frame waits for the search.
#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "ai/expert_search.h"
#include "table/side.h"
#include "table/table_events.h"

class TableContext;
class Dealer;

namespace expert {

// Cards seen in a place the seat can see since the deal; a card that goes from there into the
// other hand is known to be in it.
class SeenCards {
  public:
    void Clear() {
        seen_.fill(false);
        declined_ = {};
        changes_.clear();
        acts_.clear();
    }
    void Saw(int card) { seen_[card] = true; }
    bool Seen(int card) const { return seen_[card]; }
    // A card on offer the other side left while it could have laid a new meld.
    void Declined(int card) {
        if (!declined_.Has(card)) declined_.Add(card);
    }
    const Cards& Declined() const { return declined_; }
    // The other hand's comings and goings, and what the other side gave away or left.
    std::vector<Observation::HandChange>& Changes() { return changes_; }
    std::vector<Observation::Act>& Acts() { return acts_; }
    const std::vector<Observation::HandChange>& Changes() const { return changes_; }
    const std::vector<Observation::Act>& Acts() const { return acts_; }

  private:
    std::vector<Observation::HandChange> changes_;
    std::vector<Observation::Act> acts_;
    std::array<bool, 41> seen_{};
    Cards declined_;
};

// What a player at `seat` sees of the table, with the turn its own.
Observation Observe(const Dealer& dealer, SideId seat, const SeenCards& seen);

class Mind {
  public:
    Mind(TableContext& game, SideId seat);
    ~Mind();
    Mind(const Mind&) = delete;
    Mind& operator=(const Mind&) = delete;

    // A new game: forgets what was seen and takes a new salt for its seeds.
    void NewGame(uint64_t salt);
    // Starts thinking about the decision for the table as it stands, unless it already is.
    void Prepare(Decision decision);
    // Whether the answer for the table as it stands has come (waiting for it when `wait`).
    bool Ready(Decision decision, bool wait);
    // The answer; Ready must have said so.
    Move Answer();

    const SeenCards& seen() const { return seen_; }
    Budget budget;
    // Seconds each search took on its worker, in order (the bench reads them).
    const std::vector<float>& ThinkingTimes() const { return *thinkingTimes_; }

  private:
    void Watch(const CardAdded& e);
    void Offered(int card);
    // The other side's spare cards as they lie now.
    Cards OtherSpares() const;

    TableContext& game_;
    SideId seat_;
    SeenCards seen_;
    uint64_t salt_ = 0;
    Subscription watch_, turns_, stock_;
    int offered_ = 0;  // the card on offer to the other side, while it decides
    // The other side's melds as its turn began, and whether it joined a card to one since.
    SideCards turnStartMelds_;
    bool joinedThisTurn_ = false;
    SideCards OtherMelds() const;
    struct Thought {
        Observation seen;
        Decision decision;
        std::future<Move> answer;
    };
    std::optional<Thought> thought_;
    // Written by the worker of the one search under way, read when it is done.
    std::shared_ptr<std::vector<float>> thinkingTimes_ = std::make_shared<std::vector<float>>();
};

}  // namespace expert
