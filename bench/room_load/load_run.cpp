/*
 * Drives pairs of room clients in one process and measures how their property changes arrive.
 * Setup builds the workers, clients and seats and must succeed before Run, DropGuests or
 * HoldGuests, which reuse the joined rooms. Client 2r owns room r and client 2r+1 is its guest. A
 * client's queued-notice hook puts its index on its worker's ready list; PollReady empties the
 * list and polls those clients, whose listener calls update plain counters. Those take no lock, so
 * one thread at a time polls a worker: its driver during Run, the caller otherwise.
 */
#include "load_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/room/room_client.h"
#include "platform/room/room_network.h"

namespace bench {

namespace room = platform::room;
using Clock = std::chrono::steady_clock;

namespace {

// Same clock and epoch as Clock::time_point, so a value from here compares directly with
// Worker::measureFrom.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Takes microseconds and returns milliseconds. The rank is rounded down: with 200 values and p =
// 0.99, 0.99 * 199 = 197.01 picks index 197. nth_element reorders the caller's vector, which later
// calls on it tolerate.
double Percentile(std::vector<uint32_t>& v, double p) {
    if (v.empty()) return 0;
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k] / 1000.0;
}

struct Worker;

// Listener and bookkeeping of one client. An even index makes the room, an odd one joins it by
// name.
struct Seat : room::RoomListener {
    Worker* worker = nullptr;
    std::string room;
    int index = 0;
    room::RoomClient* client = nullptr;
    // True while the index waits in the worker's ready list, so a burst of notices adds it once.
    std::atomic<bool> queued{false};
    // retry asks Setup to send the join again on its next pass.
    bool joined = false, retry = false;
    uint64_t changes = 0;  // property changes heard, measured or not
    // backAfterUs is -1 until the seat is back after a cut; 0 or more is the time it took. Whoever
    // cuts the connection must reset both fields first.
    int64_t cutAtNs = 0, backAfterUs = -1;

    void OnConnected() override;
    void OnJoinedRoom() override { joined = true; }
    void OnJoinRoomFailed(room::ErrorCode, const std::string&) override { retry = true; }
    void OnRoomPropertiesChanged(const room::PropertyTable& changes, int32_t) override;
    void OnDisconnected(room::ErrorCode, const std::string& message) override;
    void OnReconnected() override { backAfterUs = (NowNs() - cutAtNs) / 1000; }
};

// One driver thread's share of the rooms: its clients' notices, sends and measurements.
struct Worker {
    // Guards ready alone; the counters further down are left to the polling thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<int> ready;
    // Both point at the vectors of the whole run, so they are indexed by the global client index
    // and not by a position within this worker's share.
    std::vector<std::unique_ptr<room::RoomClient>>* clients = nullptr;
    std::vector<std::unique_ptr<Seat>>* seats = nullptr;
    // This worker's share is the half-open range from firstRoom to firstRoom + rooms.
    int firstRoom = 0, rooms = 0;

    // Grows over the whole life of the run and is never reset, so later phases subtract the value
    // they started with.
    int lost = 0;
    std::string lastLoss;
    std::atomic<bool>* measuring = nullptr;
    int64_t measureFrom = 0;
    uint64_t sent = 0, delivered = 0;
    // Not reset between runs. Ids are unique only within a worker, which is enough because both
    // players of a room belong to the same one.
    int32_t nextId = 1;
    std::vector<uint32_t> latencies, both;
    std::unordered_map<int32_t, std::pair<int, uint32_t>> inFlight;  // id -> arrivals, max µs

    void Enqueue(int index) {
        // exchange makes test and set one step, so of several threads announcing the same client
        // just one adds it.
        if ((*seats)[index]->queued.exchange(true)) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready.push_back(index);
        }
        wake.notify_one();
    }

    // Polls the clients with notices; waits until `until` while there are none.
    void PollReady(Clock::time_point until) {
        // The list is swapped out under the lock and polled after its release, so Enqueue is not
        // held up while listeners run.
        std::vector<int> batch;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (ready.empty()) wake.wait_until(lock, until, [&] { return !ready.empty(); });
            batch.swap(ready);
        }
        // queued is cleared before Poll. In the other order, a notice arriving between the end of
        // Poll and the clearing would find the flag still set, add nothing, and stay unheard until
        // some later notice.
        for (int i : batch) {
            (*seats)[i]->queued.store(false);
            (*clients)[i]->Poll();
        }
    }

    // Called for each property change any seat of this worker hears. Changes without both "t" and
    // "id", such as those HoldGuests sends, are left out of the latency figures.
    void Changed(const room::PropertyTable& changes) {
        const room::Value* t = changes.Find("t");
        const room::Value* id = changes.Find("id");
        if (!t || !id || !measuring->load(std::memory_order_relaxed)) return;
        int64_t sentNs = std::stoll(t->AsString());
        // Warm-up changes can arrive after measuring began, so the send time decides and not the
        // arrival time. Drive applies the same test to sent, which keeps the two counts
        // comparable.
        if (sentNs < measureFrom) return;
        auto us = static_cast<uint32_t>(std::max<int64_t>(0, NowNs() - sentNs) / 1000);
        ++delivered;
        latencies.push_back(us);
        // The first arrival creates the entry and the second closes it with the slower time: 800
        // and 1200 µs put 1200 into both. A change that reached one player stays here until the
        // next Run clears it.
        auto& f = inFlight[id->AsInt()];
        f.second = std::max(f.second, us);
        if (++f.first == 2) {
            both.push_back(f.second);
            inFlight.erase(id->AsInt());
        }
    }

    // Sends at the rate until `end`, the two players of a room taking turns.
    void Drive(double ratePerRoom, Clock::time_point end) {
        // At 4 changes a second per room the period is 250 ms.
        auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / ratePerRoom));
        using Slot = std::pair<Clock::time_point, int>;
        // std::greater turns the queue into a min-heap, so top() is the room due soonest.
        std::priority_queue<Slot, std::vector<Slot>, std::greater<>> schedule;
        // A fixed seed per worker repeats the same phases from run to run. The random phase
        // spreads the rooms over one period instead of having them all send at once.
        std::mt19937 rng(static_cast<unsigned>(515 + firstRoom));
        auto start = Clock::now();
        for (int r = firstRoom; r < firstRoom + rooms; ++r) {
            auto phase = std::chrono::nanoseconds(
                std::uniform_int_distribution<int64_t>(0, period.count() - 1)(rng));
            schedule.push({start + phase, r});
        }
        std::vector<int> turn(static_cast<std::size_t>(rooms), 0);
        while (Clock::now() < end) {
            auto now = Clock::now();
            // now stays fixed during this loop, so it ends once every room's next slot lies in the
            // future, and polling gets its turn.
            while (!schedule.empty() && schedule.top().first <= now) {
                auto [when, r] = schedule.top();
                schedule.pop();
                int& t = turn[static_cast<std::size_t>(r - firstRoom)];
                // Read before the call so that the latency covers SetRoomProperties itself. The
                // same value travels in "t" and decides below whether the change counts.
                int64_t ns = NowNs();
                room::PropertyTable change{{"t", room::Value(std::to_string(ns))},
                                           {"id", room::Value(nextId++)}};
                (*clients)[static_cast<std::size_t>(r * 2 + t)]->SetRoomProperties(change);
                t ^= 1;
                if (ns >= measureFrom) ++sent;
                // The next slot follows from the planned time, not the actual one. A thread that
                // woke late catches up with the missed sends, and the rate holds.
                schedule.push({when + period, r});
            }
            PollReady(schedule.empty() ? end : std::min(schedule.top().first, end));
        }
        // Gives the last changes up to two seconds to arrive. Each measured change is due twice,
        // once per player, so the wait ends early at 2 * sent.
        auto drainEnd = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < drainEnd && delivered < 2 * sent)
            PollReady(Clock::now() + std::chrono::milliseconds(10));
    }
};

void Seat::OnConnected() {
    if (index % 2 == 0) {
        client->CreateRoom(room, {});
    } else {
        client->JoinRoom(room);
    }
}

void Seat::OnRoomPropertiesChanged(const room::PropertyTable& changes, int32_t) {
    // The parameter hides the member of the same name, hence this->.
    ++this->changes;
    worker->Changed(changes);
}

void Seat::OnDisconnected(room::ErrorCode, const std::string& message) {
    ++worker->lost;
    worker->lastLoss = message;
}

}  // namespace

struct LoadRun::Impl {
    LoadOptions options;
    std::shared_ptr<room::RoomNetwork> network;
    std::vector<std::unique_ptr<room::RoomClient>> clients;
    std::vector<std::unique_ptr<Seat>> seats;
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<bool> measuring{false};
};

// Only the network is made here; no client exists until Setup.
LoadRun::LoadRun(LoadOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->network = std::make_shared<room::RoomNetwork>(impl_->options.networkThreads);
}

// Clients hold raw pointers to their seats and workers. Members are destroyed in reverse order,
// which would free those two first, so the clients are removed here by hand.
LoadRun::~LoadRun() {
    for (auto& c : impl_->clients) c->Disconnect();
    impl_->clients.clear();
}

bool LoadRun::Setup(std::string& error) {
    Impl& d = *impl_;
    int rooms = d.options.rooms, total = rooms * 2;
    // No more drivers than rooms, so every worker gets at least one room, and at least one driver
    // in any case.
    int drivers = std::max(1, std::min(d.options.drivers, rooms));
    for (int w = 0; w < drivers; ++w) {
        auto worker = std::make_unique<Worker>();
        worker->clients = &d.clients;
        worker->seats = &d.seats;
        worker->measuring = &d.measuring;
        // Integer division spreads the remainder: 10 rooms over 4 drivers start at 0, 2, 5 and 7
        // and hold 2, 3, 2 and 3 rooms.
        worker->firstRoom = rooms * w / drivers;
        worker->rooms = rooms * (w + 1) / drivers - worker->firstRoom;
        d.workers.push_back(std::move(worker));
    }
    for (int i = 0; i < total; ++i) {
        Worker* w = nullptr;
        // firstRoom rises from worker to worker, so the last match is the owner. With the split
        // above, room 6 matches the first three and goes to the third.
        for (auto& candidate : d.workers) {
            if (i / 2 >= candidate->firstRoom) w = candidate.get();
        }
        auto seat = std::make_unique<Seat>();
        seat->worker = w;
        seat->index = i;
        seat->room = d.options.roomPrefix + std::to_string(i / 2);
        room::RoomClientOptions o;
        o.network = d.network;
        o.heartbeatMs = 30000;
        // Captures the worker's address, which stays valid because workers are held by unique_ptr
        // while their vector grows.
        o.onNoticeQueued = [w, i] { w->Enqueue(i); };
        d.clients.push_back(std::make_unique<room::RoomClient>(o));
        seat->client = d.clients.back().get();
        d.clients.back()->SetListener(seat.get());
        d.seats.push_back(std::move(seat));
    }
    // Connections open in batches so the listen backlog never overflows; a guest connects
    // only once its room's owner is in, so its join by name finds the room.
    auto deadline = Clock::now() + std::chrono::seconds(60 + total / 200);
    // Clients start out of order, since guests wait for their owners; next only skips the prefix
    // that is already started.
    std::vector<bool> started(static_cast<std::size_t>(total), false);
    int opened = 0, joined = 0, next = 0;
    while (joined < total) {
        if (Clock::now() > deadline) {
            int lost = 0;
            std::string why;
            for (auto& w : d.workers) {
                lost += w->lost;
                if (!w->lastLoss.empty()) why = w->lastLoss;
            }
            error = "only " + std::to_string(joined) + " of " + std::to_string(total) +
                    " clients got into their rooms (lost " + std::to_string(lost) + ": " + why +
                    ")";
            return false;
        }
        // opened - joined is the number of clients still on their way in. joined dates from the
        // previous pass, so new places open up only after the polling below.
        for (int i = next; i < total && opened - joined < d.options.connectBatch; ++i) {
            if (started[static_cast<std::size_t>(i)]) continue;
            if (i % 2 == 1 && !d.seats[static_cast<std::size_t>(i - 1)]->joined) continue;
            started[static_cast<std::size_t>(i)] = true;
            bool guest = i % 2 == 1 && !d.options.guestUrl.empty();
            d.clients[static_cast<std::size_t>(i)]->Connect(
                guest ? d.options.guestUrl : d.options.url, "tarabel515", "bench");
            ++opened;
        }
        while (next < total && started[static_cast<std::size_t>(next)]) ++next;
        for (auto& w : d.workers) w->PollReady(Clock::now() + std::chrono::microseconds(500));
        joined = 0;
        for (auto& s : d.seats) {
            // A refused join is repeated on the open connection, without counting as newly opened.
            if (s->retry) {
                s->retry = false;
                s->client->JoinRoom(s->room);
            }
            joined += s->joined;
        }
    }
    return true;
}

RateResult LoadRun::Run(double ratePerRoom, double warmupSeconds, double durationSeconds,
                        const std::function<void(bool)>& onMeasure) {
    Impl& d = *impl_;
    auto start = Clock::now();
    auto measureStart =
        start + std::chrono::milliseconds(static_cast<int64_t>(warmupSeconds * 1000));
    auto end =
        measureStart + std::chrono::milliseconds(static_cast<int64_t>(durationSeconds * 1000));
    // No driver thread is running yet, so the counters can be reset without a lock.
    for (auto& w : d.workers) {
        w->latencies.clear();
        w->both.clear();
        w->inFlight.clear();
        w->sent = w->delivered = 0;
        w->measureFrom =
            std::chrono::duration_cast<std::chrono::nanoseconds>(measureStart.time_since_epoch())
                .count();
    }
    // Counting is on from the start: only changes sent after measureStart count, and a notice
    // of one of them must not be missed because this thread woke a little late.
    d.measuring = true;
    std::vector<std::thread> threads;
    for (auto& w : d.workers)
        threads.emplace_back([&, w = w.get()] { w->Drive(ratePerRoom, end); });
    // This thread only marks the window for onMeasure; the drivers go by the send times.
    std::this_thread::sleep_until(measureStart);
    onMeasure(true);
    std::this_thread::sleep_until(end);
    onMeasure(false);
    // Joining also waits for the drain in Drive, so measuring is switched off only after late
    // arrivals were counted.
    for (auto& t : threads) t.join();
    d.measuring = false;

    RateResult r;
    r.ratePerRoom = ratePerRoom;
    r.changesPerSecond = ratePerRoom * d.options.rooms;
    // Percentiles are taken over the merged samples, because those of single workers cannot be
    // averaged into a correct one.
    std::vector<uint32_t> all, both;
    for (auto& w : d.workers) {
        r.sent += w->sent;
        r.delivered += w->delivered;
        all.insert(all.end(), w->latencies.begin(), w->latencies.end());
        both.insert(both.end(), w->both.begin(), w->both.end());
    }
    r.expected = 2 * r.sent;
    r.p50Ms = Percentile(all, 0.50);
    r.p90Ms = Percentile(all, 0.90);
    r.p99Ms = Percentile(all, 0.99);
    r.maxMs = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
    r.bothP99Ms = Percentile(both, 0.99);
    return r;
}

DropResult LoadRun::DropGuests(double limitSeconds) {
    Impl& d = *impl_;
    DropResult r;
    // Losses from earlier phases are subtracted, so only those after the cut count.
    int lostBefore = 0;
    for (auto& w : d.workers) lostBefore += w->lost;
    auto start = Clock::now();
    for (std::size_t i = 1; i < d.seats.size(); i += 2) {
        // Cleared before the cut, or the result of an earlier drop would count as a return.
        d.seats[i]->backAfterUs = -1;
        d.seats[i]->cutAtNs = NowNs();
        d.clients[i]->CutConnection();
        ++r.dropped;
    }
    auto deadline = start + std::chrono::milliseconds(static_cast<int64_t>(limitSeconds * 1000));
    while (Clock::now() < deadline) {
        for (auto& w : d.workers) w->PollReady(Clock::now() + std::chrono::microseconds(500));
        int lost = -lostBefore, back = 0;
        for (auto& w : d.workers) lost += w->lost;
        for (std::size_t i = 1; i < d.seats.size(); i += 2) back += d.seats[i]->backAfterUs >= 0;
        r.back = back;
        r.lost = lost;
        // Each guest is either back or lost once this holds. On time-out the loop simply ends and
        // the result keeps the last counts.
        if (back + lost >= r.dropped) break;
    }
    r.allBackSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<uint32_t> times;
    for (std::size_t i = 1; i < d.seats.size(); i += 2) {
        if (d.seats[i]->backAfterUs >= 0)
            times.push_back(static_cast<uint32_t>(d.seats[i]->backAfterUs));
    }
    r.p50Ms = Percentile(times, 0.50);
    r.p99Ms = Percentile(times, 0.99);
    r.maxMs = times.empty() ? 0 : *std::max_element(times.begin(), times.end()) / 1000.0;
    return r;
}

HoldResult LoadRun::HoldGuests(int rooms, int notices, double limitSeconds,
                               const std::function<bool()>& ready,
                               const std::function<void()>& full) {
    Impl& d = *impl_;
    HoldResult r;
    rooms = std::min(rooms, d.options.rooms);
    // Keeps polling all workers while it waits, since the conditions depend on listener calls.
    // done() is asked once more at the end, so success on the last poll still counts.
    auto pollUntil = [&](Clock::time_point deadline, const std::function<bool()>& done) {
        while (Clock::now() < deadline && !done()) {
            for (auto& w : d.workers) w->PollReady(Clock::now() + std::chrono::microseconds(500));
        }
        return done();
    };
    // Each wait gets a fresh deadline, so the three together may take up to three times
    // limitSeconds.
    auto limit = [&] {
        return Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(limitSeconds * 1000));
    };
    int lostBefore = 0;
    for (auto& w : d.workers) lostBefore += w->lost;
    std::vector<uint64_t> heardBefore(static_cast<std::size_t>(rooms) * 2);
    for (int room = 0; room < rooms; ++room) {
        auto guest = static_cast<std::size_t>(room * 2 + 1);
        heardBefore[guest] = d.seats[guest]->changes;
        d.seats[guest]->backAfterUs = -1;
        d.seats[guest]->cutAtNs = NowNs();
        // Blocked before the cut, so the client has no moment in which it could start coming back.
        d.clients[guest]->SetReconnectBlocked(true);
        d.clients[guest]->CutConnection();
        ++r.held;
    }
    if (!pollUntil(limit(), ready)) return r;
    for (int room = 0; room < rooms; ++room) {
        auto owner = static_cast<std::size_t>(room * 2);
        // The owner's baseline is taken just before sending, so the wait below counts its own
        // echoes and nothing older.
        heardBefore[owner] = d.seats[owner]->changes;
        for (int n = 0; n < notices; ++n)
            d.clients[owner]->SetRoomProperties({{"held", room::Value(n)}});
    }
    pollUntil(limit(), [&] {
        for (int room = 0; room < rooms; ++room) {
            auto owner = static_cast<std::size_t>(room * 2);
            if (d.seats[owner]->changes < heardBefore[owner] + static_cast<uint64_t>(notices))
                return false;
        }
        return true;
    });
    full();
    auto start = Clock::now();
    for (int room = 0; room < rooms; ++room)
        d.clients[static_cast<std::size_t>(room * 2 + 1)]->SetReconnectBlocked(false);
    pollUntil(limit(), [&] {
        int lost = -lostBefore, back = 0;
        for (auto& w : d.workers) lost += w->lost;
        for (int room = 0; room < rooms; ++room)
            back += d.seats[static_cast<std::size_t>(room * 2 + 1)]->backAfterUs >= 0;
        r.back = back;
        r.lost = lost;
        return back + lost >= r.held;
    });
    r.allBackSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int room = 0; room < rooms; ++room) {
        auto guest = static_cast<std::size_t>(room * 2 + 1);
        // A guest that never returned is not charged with missing notices.
        if (d.seats[guest]->backAfterUs < 0) continue;
        // Compares counts, not contents: with 50 owed, 48 heard adds 2 to missing and 51 heard
        // adds 1 to extra.
        uint64_t got = d.seats[guest]->changes - heardBefore[guest];
        auto owed = static_cast<uint64_t>(notices);
        if (got < owed) r.missing += owed - got;
        if (got > owed) r.extra += got - owed;
    }
    return r;
}

// User plus system time of the whole process since it started, network and driver threads
// included. The cost of a phase is the difference between two calls.
double LoadRun::ClientCpuSeconds() const {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace bench
