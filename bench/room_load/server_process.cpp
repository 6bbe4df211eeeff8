/*
 * Runs or adopts the server being measured and reads its counters. Spawn forks, starts the binary
 * with port 0, takes the real address from the first line of its output and passes it to Attach;
 * for a server already running, Attach is called directly. Sample uses the host and port that
 * Attach stored, so one of the two must come first. The destructor stops only a server that was
 * spawned.
 */
#include "server_process.h"

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace bench {

namespace http = boost::beast::http;

bool ServerProcess::Spawn(const std::string& binary, const std::vector<std::string>& args,
                          int pinCpu, std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        error = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Affinity survives execv, so setting it here in the child pins the server and leaves the
        // bench's own affinity alone.
        if (pinCpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(pinCpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        std::vector<std::string> all = args;
        all.insert(all.begin(), binary);
        all.push_back("--port");
        all.push_back("0");
        // argv borrows the characters of the strings in all, so all must not change from here to
        // execv.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        std::perror("execv");
        _exit(127);
    }
    // The parent's copy of the write end must go, or the loop below would wait forever when the
    // child dies before printing a line.
    close(out[1]);
    // The first line is "tarabel515-server listening on ws://HOST:PORT/rooms".
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    auto at = line.find("ws://");
    if (at == std::string::npos) {
        error = "the server did not start: " + line;
        return false;
    }
    Attach(line.substr(at));
    return true;
}

void ServerProcess::Attach(const std::string& url) {
    url_ = url;
    // With localhost:9000/rooms after the slashes, the host is localhost and the port 9000;
    // without a path, slash is npos and the substr runs to the end.
    auto hostStart = url.find("//") + 2;
    auto slash = url.find('/', hostStart);
    std::string authority = url.substr(hostStart, slash - hostStart);
    auto colon = authority.rfind(':');
    host_ = authority.substr(0, colon);
    port_ = authority.substr(colon + 1);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

ServerSample ServerProcess::Sample() const {
    ServerSample s;
    // A server that refuses, resets or cannot be resolved leaves ok false and the counts at zero
    // rather than ending the bench.
    try {
        boost::asio::io_context ioc;
        boost::asio::ip::tcp::resolver resolver(ioc);
        boost::beast::tcp_stream stream(ioc);
        stream.connect(resolver.resolve(host_, port_));
        http::request<http::empty_body> req{http::verb::get, "/metrics", 11};
        req.set(http::field::host, host_);
        http::write(stream, req);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        std::istringstream in(res.body());
        std::string name;
        double value;
        while (in >> name) {
            // Prometheus text puts its HELP and TYPE lines behind a #; name doubles as scratch
            // space for the rest of such a line.
            if (name == "#") {
                std::getline(in, name);
                continue;
            }
            if (!(in >> value)) break;
            if (name == "process_cpu_seconds_total") s.cpuSeconds = value;
            if (name == "process_resident_memory_bytes") s.residentBytes = value;
            if (name == "tarabel_connections") s.connections = value;
            if (name == "tarabel_rooms") s.rooms = value;
            if (name == "tarabel_messages_in_total") s.messagesIn = value;
            if (name == "tarabel_messages_out_total") s.messagesOut = value;
            if (name == "tarabel_held_seats") s.heldSeats = value;
            if (name == "tarabel_rejoin_backlog_bytes") s.keptBytes = value;
        }
        s.ok = true;
    } catch (const std::exception&) {
    }
    return s;
}

}  // namespace bench
