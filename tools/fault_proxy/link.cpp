#include "link.h"

#include <algorithm>
#include <cstdio>

namespace faultproxy {

Link::Link(asio::io_context& io, tcp::socket client, const Faults& faults, uint64_t number)
    : client_(std::move(client)),
      server_(io),
      up_(io, client_, server_, "up"),
      down_(io, server_, client_, "down"),
      stallTimer_(io),
      cutTimer_(io),
      faults_(faults),
      number_(number),
      // The connection's own sequence: the same seed and number give the same faults.
      rng_(faults.seed * 0x9e3779b97f4a7c15ull + number),
      started_(Clock::now()) {}

void Link::Start(const tcp::endpoint& server) {
    server_.async_connect(server, [self = shared_from_this()](boost::system::error_code ec) {
        if (ec) {
            self->Log("the server cannot be reached: " + ec.message());
            return self->Close(false);
        }
        self->server_.set_option(tcp::no_delay(true));
        self->client_.set_option(tcp::no_delay(true));
        self->Read(self->up_);
        self->Read(self->down_);
        self->ScheduleStall();
        self->ScheduleCut();
    });
}

Ms Link::Between(Ms lo, Ms hi) {
    if (hi <= lo) return lo;
    return Ms(std::uniform_int_distribution<int64_t>(lo.count(), hi.count())(rng_));
}

Ms Link::Exponential(double meanSeconds) {
    double s = std::exponential_distribution<double>(1.0 / meanSeconds)(rng_);
    return Ms(static_cast<int64_t>(s * 1000) + 1);
}

void Link::Log(const std::string& what) {
    double at = std::chrono::duration<double>(Clock::now() - started_).count();
    std::fprintf(stderr, "fault_proxy: connection %llu at %.3f s: %s\n",
                 static_cast<unsigned long long>(number_), at, what.c_str());
}

void Link::Read(Pipe& p) {
    p.from.async_read_some(
        asio::buffer(p.buffer),
        [self = shared_from_this(), &p](boost::system::error_code ec, std::size_t n) {
            if (self->closed_) return;
            if (ec) {
                // One side closed: the other is closed too once what it was owed has gone.
                p.queue.push_back({std::max(p.lastDue, Clock::now()), {}});
                return self->Pump(p);
            }
            auto due = std::max(
                {Clock::now() + self->Between(self->faults_.latencyMin, self->faults_.latencyMax),
                 p.lastDue, self->stallUntil_});
            p.lastDue = due;
            p.queue.push_back({due, std::string(p.buffer.data(), n)});
            self->Pump(p);
            self->Read(p);
        });
}

// Sends the queue's front once it is due (and the stall, if any, is over).
void Link::Pump(Pipe& p) {
    if (closed_ || p.writing || p.queue.empty()) return;
    auto due = std::max(p.queue.front().due, stallUntil_);
    if (due > Clock::now()) {
        p.timer.expires_at(due);
        p.timer.async_wait([self = shared_from_this(), &p](boost::system::error_code ec) {
            if (!ec) self->Pump(p);
        });
        return;
    }
    if (p.queue.front().bytes.empty()) return Close(false);  // the end of the stream
    if (cutInNextChunk_ && p.queue.front().bytes.size() >= 2) return CutInside(p);
    p.writing = true;
    asio::async_write(p.to, asio::buffer(p.queue.front().bytes),
                      [self = shared_from_this(), &p](boost::system::error_code ec, std::size_t) {
                          p.writing = false;
                          if (self->closed_) return;
                          if (ec) return self->Close(false);
                          p.queue.pop_front();
                          self->Pump(p);
                      });
}

void Link::ScheduleStall() {
    if (faults_.stallEvery <= 0) return;
    stallTimer_.expires_after(Exponential(faults_.stallEvery));
    stallTimer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
        if (ec || self->closed_) return;
        Ms length = self->Between(self->faults_.stallMin, self->faults_.stallMax);
        self->Log("stall of " + std::to_string(length.count()) + " ms");
        self->stallUntil_ = Clock::now() + length;
        self->ScheduleStall();
    });
}

void Link::ScheduleCut() {
    if (faults_.cutEvery <= 0) return;
    cutTimer_.expires_after(Exponential(faults_.cutEvery));
    cutTimer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
        if (!ec && !self->closed_) self->Cut();
    });
}

// The connection dies: at once (a part of a chunk already on its way may go first), or inside
// the next chunk either way, so the other side sees a frame broken off in its middle even when
// nothing was on its way at the moment the cut came; then a reset or a plain close.
void Link::Cut() {
    for (Pipe* p : {&up_, &down_}) {
        if (p->writing || p->queue.empty() || p->queue.front().bytes.size() < 2) continue;
        if (std::bernoulli_distribution(0.5)(rng_)) return CutInside(*p);
    }
    if (std::bernoulli_distribution(0.5)(rng_)) {
        Log("cut inside the next chunk");
        cutInNextChunk_ = true;
        return;
    }
    CloseAfterCut();
}

// The front chunk goes only in part, then the connection dies.
void Link::CutInside(Pipe& p) {
    const std::string& bytes = p.queue.front().bytes;
    std::size_t part = std::uniform_int_distribution<std::size_t>(1, bytes.size() - 1)(rng_);
    boost::system::error_code ignored;
    asio::write(p.to, asio::buffer(bytes.data(), part), ignored);
    Log("cut " + std::string(p.name) + " after " + std::to_string(part) + " of " +
        std::to_string(bytes.size()) + " bytes");
    CloseAfterCut();
}

void Link::CloseAfterCut() {
    bool reset = std::bernoulli_distribution(0.5)(rng_);
    Log(reset ? "cut (reset)" : "cut (closed)");
    Close(reset);
}

void Link::Close(bool reset) {
    if (closed_) return;
    closed_ = true;
    boost::system::error_code ignored;
    for (tcp::socket* s : {&client_, &server_}) {
        if (reset) s->set_option(asio::socket_base::linger(true, 0), ignored);
        s->close(ignored);
    }
    up_.timer.cancel();
    down_.timer.cancel();
    stallTimer_.cancel();
    cutTimer_.cancel();
}

}  // namespace faultproxy
