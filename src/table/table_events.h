#pragma once
// What the table tells whoever watches it: the phase machine, the dealer and the card places
// publish; the widgets around the table, the computer players and the online layer subscribe.
// Delivery is synchronous, in subscription order, so effects keep the order in which the
// table used to call them. A subscription is a handle: when its owner goes, so does the call.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "table/vocabulary.h"

class Card;
class CardSlot;

// A phase was set and the table's own entry work for it is about to run.
struct PhaseEntered {
    GameState state;
};
// The two swap cards are about to change hands.
struct SwapBegun {};
// The turn order was drawn and the first turn has begun (the stock counter comes in).
struct FirstTurnBegun {};
// The shuffled deck is gathered into the stock (the result board comes in).
struct DeckShuffled {};
// The dealt hands are turned up and spread (the result board goes).
struct HandsSpread {};
// A card was added to a place (by a drop, a deal, an undo or the computer).
struct CardAdded {
    Card* card;
    CardSlot* slot;
};
// A move by the side in turn was accepted and the card laid (the reject button watches it).
struct CardPlayed {
    Card* card;
    CardSlotType from;
    CardSlotType to;
};
// Who made a move: a finger on this device, the computer, or the other device's player.
enum class MoveOrigin : int32_t { Touch = 0, Computer = 1, Remote = 2 };
// A move the table accepted is done: the card lies in `to` and its effects have run.
struct MoveApplied {
    Card* card;
    CardSlotType from;
    CardSlotType to;
    MoveOrigin origin;
    bool endsTurn;  // the move passed the turn or forced it onto the other side
};
// A meld of the side in turn took a card it may still take back (the undo button pops).
struct MeldOffered {
    CardSlot* slot;
};
// The opponent is forcing `card` onto the player's meld `slot` (before it is added), and the
// turn has passed to the player (the reject button pops).
struct CardForced {
    Card* card;
    CardSlot* slot;
};
// The number of cards in the stock may have changed, or the turn passed.
struct StockChanged {};
// A stock card is being turned up; `last` when the stock is empty after it.
struct StockCardTurnedUp {
    Card* card;
    bool last;
};
// The stock is turned face up at the end of a game.
struct StockRevealed {};

namespace table_events_detail {

// One event type's subscribers. Shared with the handles, so a handle outliving the channel
// (or the channel outliving a handle) is harmless.
template <class E>
struct Channel {
    struct Entry {
        std::uint64_t id;
        std::function<void(const E&)> call;
    };
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

}  // namespace table_events_detail

// Unsubscribes when destroyed or reset. Move-only.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (cancel_) std::exchange(cancel_, {})();
    }
    bool Active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

// A bundle of subscriptions that go together (a widget's whole interest in the table).
class Subscriptions {
  public:
    void Add(Subscription s) { list_.push_back(std::move(s)); }
    void Clear() { list_.clear(); }

  private:
    std::vector<Subscription> list_;
};

class TableEvents {
  public:
    // Calls `call` for every E published from now on, until the handle goes.
    template <class E>
    [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> call) {
        auto& channel = ChannelOf<E>();
        const std::uint64_t id = channel->nextId++;
        channel->entries.push_back({id, std::move(call)});
        std::weak_ptr<table_events_detail::Channel<E>> weak = channel;
        return Subscription([weak, id] {
            if (auto c = weak.lock()) {
                std::erase_if(c->entries, [id](const auto& e) { return e.id == id; });
            }
        });
    }

    // Calls `call` with the phase each time one of `states` is entered.
    [[nodiscard]] Subscription SubscribePhases(std::initializer_list<GameState> states,
                                               std::function<void(GameState)> call) {
        return Subscribe<PhaseEntered>([wanted = std::vector<GameState>(states),
                                        call = std::move(call)](const PhaseEntered& e) {
            for (GameState s : wanted) {
                if (s == e.state) return call(e.state);
            }
        });
    }

    // Delivers `event` to the subscribers present when it is published; one that
    // unsubscribes meanwhile is not called.
    template <class E>
    void Publish(const E& event) {
        auto channel = ChannelOf<E>();
        std::vector<std::uint64_t> ids;
        ids.reserve(channel->entries.size());
        for (const auto& e : channel->entries) ids.push_back(e.id);
        for (std::uint64_t id : ids) {
            for (auto& e : channel->entries) {
                if (e.id != id) continue;
                auto call = e.call;  // the entry may go while it runs
                call(event);
                break;
            }
        }
    }

  private:
    template <class... E>
    struct Channels {
        std::tuple<std::shared_ptr<table_events_detail::Channel<E>>...> list{
            std::make_shared<table_events_detail::Channel<E>>()...};
    };
    template <class E>
    std::shared_ptr<table_events_detail::Channel<E>>& ChannelOf() {
        return std::get<std::shared_ptr<table_events_detail::Channel<E>>>(channels_.list);
    }

    // Every event the table publishes; a new one is added here.
    Channels<PhaseEntered, DeckShuffled, HandsSpread, SwapBegun, FirstTurnBegun, CardAdded,
             CardPlayed, MoveApplied, MeldOffered, CardForced, StockChanged, StockCardTurnedUp,
             StockRevealed>
        channels_;
};
