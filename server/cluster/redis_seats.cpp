// The shared directory's answers: lists and random joins over every live node's entries, seats
// taken and kept by script, and random joins that wait a moment to meet each other.
#include <cstdio>
#include <cstdlib>

#include "cluster/entry_walk.h"
#include "cluster/redis_directory.h"
#include "cluster/redis_keys.h"
#include "cluster/redis_scripts.h"
#include "platform/room/wire.h"
#include "rooms.h"

namespace roomserver {

using cluster::Keys;
using cluster::Reply;
namespace wire = platform::room::wire;
namespace scripts = cluster::scripts;

namespace {

// Also the end test in Walk: a page with fewer names than this is the last one.
constexpr int kPage = 100;  // entries fetched in one call

}  // namespace

// One live entry as kFetch answers it. The first seven members stand in the order of the reply,
// because Walk fills them by position.
struct RedisDirectory::Entry {
    std::string name, node, url;
    bool open = true, visible = true;
    int players = 0, maxPlayers = 2;
    platform::room::PropertyTable visibleProperties;
};

// Walks a sorted set of entries, page by page, oldest first; false when Redis was lost.
template <class Visit>
bool RedisDirectory::Walk(const std::string& zset, const RealmKey& key, const Filter& filter,
                          uint64_t budget, WalkCost& cost, Visit visit) {
    bool stop = false;
    for (long start = 0; !stop;) {
        // Each page is its own script call, so rooms may come and go between pages; a visitor must
        // expect an entry to be out of date by the time it acts on it.
        Reply r = Script(scripts::kFetch, {zset},
                         {Keys::RoomPrefix(key), Keys::NodePrefix(), std::to_string(start),
                          std::to_string(kPage)});
        if (!r) return false;
        long read = static_cast<long>(cluster::Integer(cluster::Element(r.get(), 0)));
        long dropped = static_cast<long>(cluster::Integer(cluster::Element(r.get(), 1)));
        std::vector<Entry> page;
        // The reply starts with two counters, then holds eight values per entry: the first entry
        // takes indexes 2 to 9, the second 10 to 17. The bound skips an incomplete group at the
        // end.
        for (std::size_t i = 2; i + 8 <= cluster::Elements(r.get()); i += 8) {
            auto field = [&](std::size_t k) {
                return cluster::Text(cluster::Element(r.get(), i + k));
            };
            Entry e{field(0),
                    field(1),
                    field(2),
                    field(3) == "1",
                    field(4) == "1",
                    std::atoi(field(5).c_str()),
                    std::atoi(field(6).c_str()),
                    {}};
            // Parsing with exceptions off yields a discarded value for bad JSON; the entry is then
            // still visited, with no properties for the filter to see.
            auto json = wire::Json::parse(field(7), nullptr, false);
            std::string why;
            if (!json.is_discarded()) wire::Decode(json, e.visibleProperties, why);
            page.push_back(std::move(e));
        }
        // The budget covers the whole walk, not one page, so each page gets what the earlier ones
        // left. The comparison keeps the unsigned subtraction from wrapping when the work has gone
        // past the budget.
        uint64_t left = cost.work < budget ? budget - cost.work : 0;
        WalkCost c = WalkEntries(
            filter, left, page, [](const Entry& e) { return &e; },
            [&](const Entry& e, uint64_t& work) {
                // The visitor's false must end the outer loop too, not just this page, hence the
                // shared flag.
                stop = !visit(e, work);
                return !stop;
            });
        cost.work += c.work;
        cost.visited += c.visited;
        if (!c.complete) {
            cost.complete = false;
            break;
        }
        if (read < kPage) break;
        // Dropped names have left the sorted set, so the ones behind them moved up. With 100 read
        // and 3 dropped from start 0, the next unread name is at rank 97; stepping by 100 would
        // skip three rooms.
        start += read - dropped;
    }
    return true;
}

void RedisDirectory::List(Realm&, const RealmKey& key, const Lobby& lobby,
                          std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
                          Done<Listing> done) {
    // The job runs later, so it takes copies of the key and lobby and a share of the filter, which
    // keeps the filter alive until the walk is over.
    Queue([this, key, lobby, filter, budget, max, done = std::move(done)]() mutable {
        Listing out;
        // When Redis is lost midway, lost is set but the rooms gathered from earlier pages are
        // still in the answer.
        out.lost = !Walk(Keys::LobbyKey(key, lobby), key, *filter, budget, out.cost,
                         [&](const Entry& e, uint64_t& work) {
                             out.rooms.push_back({e.name, e.open, e.visible, e.players,
                                                  e.maxPlayers, e.visibleProperties});
                             work += kListedRoomWork + wire::WireSize(e.visibleProperties);
                             // Checked after the push, so a max of 50 stops the walk on the
                             // fiftieth room.
                             return out.rooms.size() < max;
                         });
        Answer(done, std::move(out));
    });
}

// A room on this node has its player counted at once and needs no token. For a room elsewhere the
// script keeps a seat under a fresh token, and the count rises only when the owning node redeems
// it. On success code is left untouched, which callers compare with ErrorCode::None.
Seat RedisDirectory::Claim(const RealmKey& key, const std::string& name, bool here) {
    Seat seat;
    seat.name = name;
    std::string token = here ? std::string() : Token();
    Reply r = Script(scripts::kClaim, {Keys::RoomKey(key, name), Keys::SeatsKey(key, name)},
                     {Keys::NodePrefix(), token, std::to_string(config_.seatKept.count()),
                      here ? "seat" : "reserve"});
    if (!r) {
        seat.lost = true;
        return seat;
    }
    std::string verdict = cluster::Text(cluster::Element(r.get(), 0));
    if (verdict == "ok") {
        std::string node = cluster::Text(cluster::Element(r.get(), 1));
        if (here != (node == nodeId_)) {
            seat.code = ErrorCode::RoomNotFound;  // the entry outlived the room it named
        } else if (!here) {
            // The client takes both to the other node, where Join redeems the reservation with
            // kRedeem.
            seat.url = cluster::Text(cluster::Element(r.get(), 2));
            seat.reservation = token;
        }
    } else if (verdict == "closed") {
        seat.code = ErrorCode::RoomClosed;
    } else if (verdict == "full") {
        seat.code = ErrorCode::RoomFull;
    } else {
        seat.code = ErrorCode::RoomNotFound;
    }
    return seat;
}

void RedisDirectory::Join(Realm& realm, const RealmKey& key, const std::string& name,
                          const std::string& reservation, Done<Seat> done) {
    // The realm is asked before queuing, and the job carries only the result, so it never touches
    // the realm itself. The answer can be stale when the job runs; Claim compares it with the node
    // named in the entry.
    bool here = realm.FindRoom(name) != nullptr;
    Queue([this, key, name, reservation, here, done = std::move(done)]() mutable {
        // Only the node that has the room redeems a reservation. Elsewhere it is ignored and Claim
        // keeps a new seat for the redirect.
        if (here && !reservation.empty()) {
            Reply r = Script(scripts::kRedeem,
                             {Keys::RoomKey(key, name), Keys::SeatsKey(key, name)}, {reservation});
            if (r && cluster::Integer(r.get()) == 1) {
                Seat seat;
                seat.name = name;
                return Answer(done, std::move(seat));
            }
            // Not kept (any more): the client may still take a free seat like anyone.
        }
        Answer(done, Claim(key, name, here));
    });
}

void RedisDirectory::Create(Realm&, const RealmKey& key, const EntryUpdate& entry,
                            Done<Seat> done) {
    Queue([this, own = Own{key, entry}, done = std::move(done)]() mutable {
        Seat seat;
        seat.name = own.entry.name;
        // The entry is remembered in own_ only once Redis has accepted it, so a refused name never
        // replaces the record of a room this node holds. registered_ is refreshed with each
        // insertion.
        if (Publish(own, "create")) {
            own_[Keys::Own(own.key, own.entry.name)] = own;
            // Publish returns false for two reasons, told apart by the link: closed means Redis
            // was lost, still open means the name was refused.
            registered_ = own_.size();
        } else if (!link_.ok()) {
            seat.lost = true;
        } else {
            seat.code = ErrorCode::RoomNameTaken;
        }
        Answer(done, std::move(seat));
    });
}

void RedisDirectory::JoinRandom(Realm&, const RealmKey& key, const Lobby& lobby,
                                std::shared_ptr<const Filter> filter, uint64_t budget,
                                Done<Seat> done) {
    Queue([this, key, lobby, filter, budget, done = std::move(done)]() mutable {
        Seat seat = FindSeat(key, lobby, *filter, budget);
        // Pairing is tried only when a full search found nothing and the filter accepts any room,
        // because a partner's new room has no properties a filter could match.
        if (seat.lost || seat.code == ErrorCode::None || !seat.cost.complete ||
            !filter->MatchesAll())
            return Answer(done, std::move(seat));
        bool answered = false;
        Seat met = Meet(key, lobby, budget, done, answered);
        // Meet has moved done into waiting_ by now, so it must not be used again here.
        if (answered) return;  // it waits for a partner
        // Meet does no walk of its own, so the answer reports the cost of the search before it.
        met.cost = seat.cost;
        Answer(done, std::move(met));
    });
}

// Looks among the rooms with a free seat and takes one. Without a filter one script call does
// both; with a filter the properties must be judged here, so Walk finds candidates and Claim tries
// each. The code starts as NoMatchFound and stays so unless a seat is taken or Redis is lost.
Seat RedisDirectory::FindSeat(const RealmKey& key, const Lobby& lobby, const Filter& filter,
                              uint64_t budget) {
    Seat seat;
    seat.code = ErrorCode::NoMatchFound;
    if (filter.MatchesAll()) {
        // Any room will do: Redis looks and takes the seat in one call.
        constexpr long kLookAt = 200;
        std::string token = Token();
        Reply r =
            Script(scripts::kTakeAny, {Keys::WaitingKey(key, lobby)},
                   {Keys::RoomPrefix(key), Keys::SeatsKey(key, ""), Keys::NodePrefix(), nodeId_,
                    token, std::to_string(config_.seatKept.count()), std::to_string(kLookAt)});
        if (!r) {
            seat.lost = true;
            return seat;
        }
        // Both answers end with the number of rooms looked at: index 4 after "ok", index 1 after
        // "none". If the reply is no array, the subtraction wraps to a huge index, for which
        // Element gives null and Integer 0.
        std::size_t last = cluster::Elements(r.get()) - 1;
        seat.cost.visited = seat.cost.work =
            static_cast<uint64_t>(cluster::Integer(cluster::Element(r.get(), last)));
        if (cluster::Text(cluster::Element(r.get(), 0)) != "ok") return seat;
        seat.code = ErrorCode::None;
        seat.name = cluster::Text(cluster::Element(r.get(), 1));
        // For a room on this node the script has already counted the player, so the token goes
        // unused.
        if (cluster::Text(cluster::Element(r.get(), 2)) != nodeId_) {
            seat.url = cluster::Text(cluster::Element(r.get(), 3));
            seat.reservation = token;
        }
        return seat;
    }
    bool ok = Walk(Keys::WaitingKey(key, lobby), key, filter, budget, seat.cost,
                   [&](const Entry& e, uint64_t&) {
                       Seat s = Claim(key, e.name, e.node == nodeId_);
                       if (s.lost || s.code == ErrorCode::None) {
                           // Walk holds a reference to seat.cost and adds this page's share after
                           // the visitor returns. Copying the cost over before the move keeps the
                           // earlier pages' total in place for that addition.
                           s.cost = seat.cost;
                           seat = std::move(s);
                           return false;
                       }
                       return true;  // taken meanwhile: the next one
                   });
    if (!ok) seat.lost = true;
    return seat;
}

// No room was free: meet a random join that is waiting, or wait for one (see kSeek).
Seat RedisDirectory::Meet(const RealmKey& key, const Lobby& lobby, uint64_t budget,
                          Done<Seat>& done, bool& answered) {
    Seat seat;
    // The room name and the seat token are made before it is known whether they are needed, since
    // the script must hand them to a waiting partner in the same step that pairs the two.
    std::string mine = Token(), room = "room-" + Token().substr(0, 12), kept = Token();
    Reply r = Script(scripts::kSeek, {Keys::SeekersKey(key, lobby), Keys::SeatsKey(key, room)},
                     {mine, std::to_string(config_.randomWait.count()), Keys::MatchPrefix(),
                      config_.publicUrl, room, kept, std::to_string(config_.partnerKept.count())});
    if (!r) {
        seat.lost = true;
        return seat;
    }
    if (cluster::Text(r.get()) == "paired") return NewRoom(key, lobby, room);
    // From here PollWaiting owes the answer; the deadline uses this node's clock, while the entry
    // in the seek set expires by Redis's.
    waiting_.push_back(
        Waiting{mine, key, lobby, Clock::now() + config_.randomWait, budget, std::move(done)});
    answered = true;
    return seat;
}

// A room of two for a random join, made here and entered in the directory at once.
Seat RedisDirectory::NewRoom(const RealmKey& key, const Lobby& lobby, const std::string& room) {
    Seat seat;
    // The count starts at 1 for the join that makes the room. The partner's seat is not in it:
    // kSeek has put that into the room's kept seats.
    Own own{key, EntryUpdate{
                     room, lobby, true, true, 1, platform::room::protocol::kMaxPlayersPerRoom, {}}};
    if (!Publish(own, "create")) {
        // With the link still open the name was refused, which the client sees as no match rather
        // than as a name conflict.
        seat.lost = !link_.ok();
        seat.code = ErrorCode::NoMatchFound;
        return seat;
    }
    own_[Keys::Own(key, room)] = own;
    registered_ = own_.size();
    seat.name = room;
    seat.create = true;
    return seat;
}

// A partner made a room for this random join: go there, or take the seat here.
Seat RedisDirectory::Matched(const RealmKey& key, const std::string& match) {
    Seat seat;
    // The text is "url\nroom\nreservation", as kSeek wrote it. For "u\nroom-7\nk", a is 1 and b is
    // 8, so the name is the 6 characters from index 2. If the first newline is missing, a + 1
    // wraps to 0 and b is not found either.
    auto a = match.find('\n'), b = match.find('\n', a + 1);
    if (a == std::string::npos || b == std::string::npos) {
        seat.code = ErrorCode::NoMatchFound;
        return seat;
    }
    std::string url = match.substr(0, a);
    seat.name = match.substr(a + 1, b - a - 1);
    std::string kept = match.substr(b + 1);
    // The public URL stands for the node here: a different one means the room is elsewhere and the
    // client is redirected with its reservation. The same one means no redirect, so the kept seat
    // is redeemed directly below.
    if (url != config_.publicUrl) {
        seat.url = url;
        seat.reservation = kept;
        return seat;
    }
    Script(scripts::kRedeem, {Keys::RoomKey(key, seat.name), Keys::SeatsKey(key, seat.name)},
           {kept});
    return seat;
}

void RedisDirectory::PollWaiting() {
    if (!link_.ok()) {
        for (Waiting& w : waiting_) {
            Seat lost;
            lost.lost = true;
            Answer(w.done, std::move(lost));
        }
        waiting_.clear();
        return;
    }
    // One MGET asks for every waiter at once. Its reply keeps the order of the keys, so element i
    // belongs to waiting_[i], and a missing match reads as an empty string.
    std::vector<std::string> args{"MGET"};
    for (const Waiting& w : waiting_) args.push_back(Keys::MatchPrefix() + w.token);
    calls_.fetch_add(1, std::memory_order_relaxed);
    Reply r = link_.Command(args);
    if (!r) return LinkLost();
    auto now = Clock::now();
    std::vector<Waiting> still;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        Waiting& w = waiting_[i];
        std::string match = cluster::Text(cluster::Element(r.get(), i));
        if (match.empty() && now >= w.deadline) {
            // A partner may have paired with this join after the MGET was answered. The script
            // settles that in one step: either it withdraws the join from the seek set, or it
            // returns the match that was left for it.
            Reply g = Script(scripts::kGiveUp,
                             {Keys::SeekersKey(w.key, w.lobby), Keys::MatchPrefix() + w.token},
                             {w.token});
            if (!g) {
                Seat lost;
                lost.lost = true;
                Answer(w.done, std::move(lost));
                continue;
            }
            match = cluster::Text(g.get());
            if (match.empty()) {
                // Nobody came to meet it, but one that gave up a moment before it came has made
                // its room since: look once more, and only then make a room for this one, at
                // once, so that whoever asks next finds it.
                Seat last = FindSeat(w.key, w.lobby, Filter{}, w.budget);
                if (!last.lost && last.code == ErrorCode::NoMatchFound)
                    last = NewRoom(w.key, w.lobby, "room-" + Token().substr(0, 12));
                last.cost = {};
                Answer(w.done, std::move(last));
                continue;
            }
        } else if (match.empty()) {
            still.push_back(std::move(w));
            continue;
        } else {
            // kGiveUp deletes the match key itself; a match found by MGET has to be deleted here.
            link_.Command({"DEL", Keys::MatchPrefix() + w.token});
        }
        Answer(w.done, Matched(w.key, match));
    }
    // Replaced only after the loop, since w refers into the old vector; what remains are the joins
    // with no match and time left.
    waiting_ = std::move(still);
}

}  // namespace roomserver
