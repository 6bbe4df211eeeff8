// The shared directory's answers: lists and random joins over every live node's entries, and
// seats taken and kept by script.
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

constexpr int kPage = 100;  // entries fetched in one call

}  // namespace

// Members stand in the order kFetch returns its fields, because Walk fills them by position.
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
        Reply r = Script(scripts::kFetch, {zset},
                         {Keys::RoomPrefix(key), Keys::NodePrefix(), std::to_string(start),
                          std::to_string(kPage)});
        if (!r) return false;
        long read = static_cast<long>(cluster::Integer(cluster::Element(r.get(), 0)));
        long dropped = static_cast<long>(cluster::Integer(cluster::Element(r.get(), 1)));
        std::vector<Entry> page;
        // Two counts lead the reply, then eight fields for each live entry; a group that is not
        // whole is left unread.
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
            // Parsing without exceptions: properties that are not valid JSON leave the table
            // empty, and the room is still visited.
            auto json = wire::Json::parse(field(7), nullptr, false);
            std::string why;
            if (!json.is_discarded()) wire::Decode(json, e.visibleProperties, why);
            page.push_back(std::move(e));
        }
        // The budget covers all pages together. The test guards the unsigned subtraction: with a
        // budget of 1000 and 1200 already spent, it would wrap to a huge number instead of giving
        // 0.
        uint64_t left = cost.work < budget ? budget - cost.work : 0;
        WalkCost c = WalkEntries(
            filter, left, page, [](const Entry& e) { return &e; },
            [&](const Entry& e, uint64_t& work) {
                stop = !visit(e, work);
                return !stop;
            });
        cost.work += c.work;
        cost.visited += c.visited;
        if (!c.complete) {
            cost.complete = false;
            break;
        }
        // `read` counts dropped names too, so a page of dead rooms does not look like the end of
        // the set.
        if (read < kPage) break;
        // Dropped names have left the set and later ones moved up. After a page of 100 with 3
        // dropped, the next unread name is at start + 97; adding 100 would skip three rooms.
        start += read - dropped;
    }
    return true;
}

void RedisDirectory::List(Realm&, const RealmKey& key, const Lobby& lobby,
                          std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
                          Done<Listing> done) {
    // The job runs later on the directory's thread, so it holds copies of the key and lobby and a
    // share of the filter; the realm is not touched.
    Queue([this, key, lobby, filter, budget, max, done = std::move(done)]() mutable {
        Listing out;
        out.lost = !Walk(Keys::LobbyKey(key, lobby), key, *filter, budget, out.cost,
                         [&](const Entry& e, uint64_t& work) {
                             out.rooms.push_back({e.name, e.open, e.visible, e.players,
                                                  e.maxPlayers, e.visibleProperties});
                             // Each listed room is charged for the size of its properties too, so
                             // large tables use up the budget sooner.
                             work += kListedRoomWork + wire::WireSize(e.visibleProperties);
                             return out.rooms.size() < max;
                         });
        Answer(done, std::move(out));
    });
}

Seat RedisDirectory::Claim(const RealmKey& key, const std::string& name) {
    Seat seat;
    seat.name = name;
    std::string token = Token();
    Reply r =
        Script(scripts::kClaim, {Keys::RoomKey(key, name), Keys::SeatsKey(key, name)},
               {Keys::NodePrefix(), token, std::to_string(config_.seatKept.count()), nodeId_});
    if (!r) {
        seat.lost = true;
        return seat;
    }
    std::string verdict = cluster::Text(cluster::Element(r.get(), 0));
    if (verdict == "ok") {
        // On this node's own room the script has already counted the player, so neither url nor
        // reservation is set. On another node's, the client needs both: the url to go to and the
        // token under which the seat is kept.
        if (cluster::Text(cluster::Element(r.get(), 1)) != nodeId_) {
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

// Whether the room is on this node is asked of Redis, not of the realm: a random join on this
// node may have entered the room a moment ago, its answer still on the way to the loop, and a
// partner sent here by another node can already be asking for it. Answers are posted in
// order, so by the time this one is handled the room is made.
void RedisDirectory::Join(Realm&, const RealmKey& key, const std::string& name,
                          const std::string& reservation, Done<Seat> done) {
    Queue([this, key, name, reservation, done = std::move(done)]() mutable {
        if (!reservation.empty()) {
            Reply r =
                Script(scripts::kRedeem, {Keys::RoomKey(key, name), Keys::SeatsKey(key, name)},
                       {reservation, nodeId_});
            // kRedeem swaps the kept seat for a counted player in one step, so claiming as well
            // would count the client twice.
            if (r && cluster::Integer(r.get()) == 1) {
                Seat seat;
                seat.name = name;
                return Answer(done, std::move(seat));
            }
            // Not kept (any more): the client may still take a free seat like anyone.
        }
        Answer(done, Claim(key, name));
    });
}

void RedisDirectory::Create(Realm&, const RealmKey& key, const EntryUpdate& entry,
                            Done<Seat> done) {
    Queue([this, own = Own{key, entry}, done = std::move(done)]() mutable {
        Seat seat;
        seat.name = own.entry.name;
        if (Publish(own, "create")) {
            // Recorded only once Redis has accepted the name, since rooms in own_ are published
            // again after a loss.
            own_[Keys::Own(own.key, own.entry.name)] = own;
            // Publish gives false both for a lost link and for a name held by a live node; the
            // state of the link tells them apart.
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
        // Only AnySeat can make a room. FindSeat, used when the filter is selective, reports
        // NoMatchFound and leaves the lobby as it is.
        Answer(done,
               filter->MatchesAll() ? AnySeat(key, lobby) : FindSeat(key, lobby, *filter, budget));
    });
}

// Any room will do: Redis takes the oldest free seat, or enters a new room of this node for
// the client, in one call (see kRandomSeat).
Seat RedisDirectory::AnySeat(const RealmKey& key, const Lobby& lobby) {
    // Bounds how long the script holds up Redis, which serves no other command meanwhile.
    constexpr long kLookAt = 200;
    Seat seat;
    std::string token = Token(), room = "room-" + Token().substr(0, 12);
    // Must agree with what kRandomSeat writes for a new room (open, visible, one player), as this
    // copy is what own_ keeps.
    Own own{key, EntryUpdate{
                     room, lobby, true, true, 1, platform::room::protocol::kMaxPlayersPerRoom, {}}};
    // The script reads its arguments by position. SeatsKey with an empty name gives the bare
    // prefix, to which the script adds each room's name.
    Reply r =
        Script(scripts::kRandomSeat,
               {Keys::WaitingKey(key, lobby), Keys::LobbyKey(key, lobby), Keys::RoomKey(key, room)},
               {Keys::RoomPrefix(key), Keys::SeatsKey(key, ""), Keys::NodePrefix(), nodeId_, token,
                std::to_string(config_.seatKept.count()), std::to_string(kLookAt), room,
                config_.publicUrl, std::to_string(own.entry.maxPlayers),
                wire::Dump(wire::Encode(own.entry.visibleProperties))});
    if (!r) {
        seat.lost = true;
        return seat;
    }
    // The count of rooms looked at comes last in every verdict: index 4 for "ok", 2 for "made", 1
    // for "none". With no elements the index wraps to the largest value, Element gives null and
    // the cost is 0.
    std::size_t last = cluster::Elements(r.get()) - 1;
    seat.cost.visited = seat.cost.work =
        static_cast<uint64_t>(cluster::Integer(cluster::Element(r.get(), last)));
    std::string verdict = cluster::Text(cluster::Element(r.get(), 0));
    if (verdict == "made") {
        // The script has already entered the room in Redis, so it is recorded here without another
        // Publish.
        own_[Keys::Own(key, room)] = own;
        registered_ = own_.size();
        seat.name = room;
        seat.create = true;
    } else if (verdict == "ok") {
        seat.name = cluster::Text(cluster::Element(r.get(), 1));
        if (cluster::Text(cluster::Element(r.get(), 2)) != nodeId_) {
            seat.url = cluster::Text(cluster::Element(r.get(), 3));
            seat.reservation = token;
        }
    } else {
        seat.code = ErrorCode::NoMatchFound;
    }
    return seat;
}

Seat RedisDirectory::FindSeat(const RealmKey& key, const Lobby& lobby, const Filter& filter,
                              uint64_t budget) {
    Seat seat;
    seat.code = ErrorCode::NoMatchFound;
    bool ok = Walk(Keys::WaitingKey(key, lobby), key, filter, budget, seat.cost,
                   [&](const Entry& e, uint64_t&) {
                       // The page may be out of date by now, so Claim checks the room again and
                       // takes the seat in one script.
                       Seat s = Claim(key, e.name);
                       if (s.lost || s.code == ErrorCode::None) {
                           // Walk adds to seat.cost by reference, and still adds this page's share
                           // after the visit returns. Without the copy, replacing `seat` would
                           // lose the cost of the earlier pages.
                           s.cost = seat.cost;
                           seat = std::move(s);
                           return false;
                       }
                       return true;  // taken meanwhile: the next one
                   });
    // Covers a link lost while fetching a page; one lost inside Claim has already come back in
    // `s`.
    if (!ok) seat.lost = true;
    return seat;
}

}  // namespace roomserver
