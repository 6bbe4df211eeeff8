#pragma once
// One proxied connection: the game's socket, the server's, and the faults between them.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "faults.h"

namespace faultproxy {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class Link : public std::enable_shared_from_this<Link> {
  public:
    Link(asio::io_context& io, tcp::socket client, const Faults& faults, uint64_t number);
    // Connects to the server and starts carrying bytes both ways.
    void Start(const tcp::endpoint& server);

  private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    // One direction: what was read from `from` waits its latency, then goes to `to`.
    struct Pipe {
        Pipe(asio::io_context& io, tcp::socket& from, tcp::socket& to, const char* name)
            : from(from), to(to), timer(io), name(name) {}
        tcp::socket& from;
        tcp::socket& to;
        asio::steady_timer timer;
        std::deque<Chunk> queue;
        std::vector<char> buffer = std::vector<char>(16384);
        Clock::time_point lastDue{};
        bool writing = false;
        const char* name;
    };

    void Read(Pipe& p);
    void Pump(Pipe& p);
    void ScheduleStall();
    void ScheduleCut();
    void Cut();
    void CutInside(Pipe& p);
    void CloseAfterCut();
    void Close(bool reset);
    Ms Between(Ms lo, Ms hi);
    Ms Exponential(double meanSeconds);
    void Log(const std::string& what);

    tcp::socket client_, server_;
    Pipe up_, down_;  // game to server, server to game
    asio::steady_timer stallTimer_, cutTimer_;
    Faults faults_;
    uint64_t number_;
    std::mt19937_64 rng_;
    Clock::time_point stallUntil_{};
    Clock::time_point started_;
    bool closed_ = false;
    bool cutInNextChunk_ = false;  // a cut came while nothing was on its way
};

}  // namespace faultproxy
