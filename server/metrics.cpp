/*
 * Turns the server's counters and a snapshot of the hub's gauges into one page of Prometheus text,
 * adding this process's CPU time and resident memory as read from /proc. RenderMetrics writes the
 * families in a fixed order through three small helpers that share one string stream, so a number
 * format set for one value stays in force until it is reset. Counters are read one by one with
 * relaxed loads: each value is whole, but a page made while another thread counts may mix slightly
 * different moments.
 */
#include "metrics.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace roomserver {

// Slot 0 is part of the sum, and Metrics::Count puts codes outside the table there, so the total
// misses no counted event.
uint64_t Metrics::Total(const ByCode& counters) {
    uint64_t n = 0;
    for (const auto& c : counters) n += c.load(std::memory_order_relaxed);
    return n;
}

namespace {

// The help text goes out unescaped, so it must hold no line break or backslash.
void Counter(std::ostringstream& out, const char* name, const char* help, uint64_t value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n"
        << name << ' ' << value << '\n';
}

// For values that may fall. A scraper takes a falling counter for a restarted process, so such
// values must not go through Counter.
void Gauge(std::ostringstream& out, const char* name, const char* help, uint64_t value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " gauge\n"
        << name << ' ' << value << '\n';
}

// Writes one family with a line per code, the slot's index being the code's number. The HELP and
// TYPE lines come out even when nothing was counted yet.
void ByCode(std::ostringstream& out, const char* name, const char* help,
            const Metrics::ByCode& counters, const char* label = "code") {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n";
    for (std::size_t i = 0; i < counters.size(); ++i) {
        uint64_t v = counters[i].load(std::memory_order_relaxed);
        // Without this every family would print a line for each of its 128 slots, used or not.
        if (v == 0) continue;
        out << name << '{' << label << "=\""
            << platform::room::ErrorCodeName(static_cast<platform::room::ErrorCode>(i)) << "\"} "
            << v << '\n';
    }
}

}  // namespace

// Each value ends with a line break, so the server can append the text of its services and its
// directory directly. The gauges are taken by the caller, since they come from the hub's own
// state.
std::string RenderMetrics(const Metrics& m, const Gauges& g) {
    std::ostringstream out;
    auto load = [](const std::atomic<uint64_t>& a) { return a.load(std::memory_order_relaxed); };
    Gauge(out, "tarabel_connections", "Open WebSocket connections.", g.connections);
    Gauge(out, "tarabel_rooms", "Rooms that exist.", g.rooms);
    Gauge(out, "tarabel_lobbies", "Lobbies with rooms or members.", g.lobbies);
    Gauge(out, "tarabel_held_seats", "Seats held for players whose connection dropped.",
          g.heldSeats);
    Gauge(out, "tarabel_held_rooms", "Rooms with a held seat.", g.heldRooms);
    Gauge(out, "tarabel_rejoin_backlog_bytes", "Bytes of notices kept for rejoins.", g.keptBytes);
    Counter(out, "tarabel_holds_refused_total",
            "Drops that left at once: their address or the held rooms' share was full.",
            load(m.holdsRefused));
    Counter(out, "tarabel_backlogs_shed_total",
            "Rooms whose kept notices were given up to the server-wide bound.",
            load(m.backlogsShed));
    Counter(out, "tarabel_http_refusals_total", "HTTP requests answered 429 by the request limits.",
            load(m.httpRefusals));
    Counter(out, "tarabel_connections_total", "WebSocket connections accepted.",
            load(m.connectionsAccepted));
    Counter(out, "tarabel_messages_in_total", "Text frames received.", load(m.messagesIn));
    Counter(out, "tarabel_messages_out_total", "Text frames sent.", load(m.messagesOut));
    Counter(out, "tarabel_rejected_frames_total",
            "Frames refused: binary, too large, unreadable or over the rate limit.",
            load(m.rejectedFrames));
    ByCode(out, "tarabel_errors_total", "Error replies sent, by code.", m.errors);
    ByCode(out, "tarabel_failed_requests_total", "Create and join requests refused, by code.",
           m.failures);
    ByCode(out, "tarabel_disconnects_total", "Connections closed by the server, by code.",
           m.disconnects);
    // The sum is a family of its own: as one more line of tarabel_errors_total it would be counted
    // twice when the codes are added up.
    Counter(out, "tarabel_errors_all_total", "Error replies sent, all codes.",
            Metrics::Total(m.errors));
    ByCode(out, "tarabel_refusals_total", "Messages and connections refused, by reason.",
           m.refusals, "reason");
    Counter(out, "tarabel_strikes_total", "Refusals counted against a connection.",
            load(m.strikes));
    Counter(out, "tarabel_server_full_total", "Newcomers answered server_full.",
            load(m.serverFull));
    Counter(out, "tarabel_filter_work_total", "Work units spent on filters and room lists.",
            load(m.filterWork));
    Counter(out, "tarabel_filter_rooms_total", "Rooms a filter was evaluated on.",
            load(m.filterRooms));
    Counter(out, "tarabel_partial_lists_total",
            "Room lists cut short by the connection's rate budget.", load(m.partialLists));
    Counter(out, "tarabel_accept_failures_total", "Failed accept calls.", load(m.acceptFailures));
    Counter(out, "tarabel_pending_expired_total",
            "Connections closed for not sending \"connect\" in time.", load(m.pendingExpired));
    Counter(out, "tarabel_address_refusals_total",
            "Newcomers refused: their address held too many pending connections.",
            load(m.addressRefusals));
    // Kept among the counters but reported as a gauge, because it is a setting in force and not a
    // number of events.
    Gauge(out, "tarabel_connection_limit", "Connections allowed at once.", load(m.connectionLimit));
    Counter(out, "tarabel_redirects_given_total", "Clients sent to the node that holds their room.",
            load(m.redirectsGiven));
    Counter(out, "tarabel_redirects_taken_total",
            "Clients that came from another node with a seat kept for them.",
            load(m.redirectsTaken));
    Counter(out, "tarabel_seats_held_total", "Seats held for a dropped connection.",
            load(m.seatsHeld));
    Counter(out, "tarabel_holds_expired_total",
            "Held seats given up because nobody came back in time.", load(m.holdsExpired));
    Counter(out, "tarabel_rejoins_total", "Rejoins accepted.", load(m.rejoinsAccepted));
    ByCode(out, "tarabel_rejoins_refused_total", "Rejoins refused, by code.", m.rejoinsRefused);
    // Written by hand because the helpers take whole numbers only. defaultfloat undoes fixed, but
    // the precision of 3 remains for any floating-point value added after this.
    out << "# HELP process_cpu_seconds_total User and system CPU time spent.\n"
        << "# TYPE process_cpu_seconds_total counter\n"
        << "process_cpu_seconds_total " << std::fixed << std::setprecision(3) << ProcessCpuSeconds()
        << std::defaultfloat << '\n';
    Gauge(out, "process_resident_memory_bytes", "Resident memory size.", ProcessResidentBytes());
    return out.str();
}

// Adds user and system clock ticks and divides by the ticks per second: 250 and 50 ticks at 100
// per second give 3.0. Returns 0 when the file cannot be read.
double ProcessCpuSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // Fields after the command name, which is in parentheses and may hold spaces.
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the parenthesis and the space after it, so "42 (a b) S 1" leaves "S 1". Searching from
    // the right also copes with a ')' inside the name.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // The first field left is the third of the line, hence the start at 3; fields 14 and 15 are
    // the user and system ticks. A line that ends early leaves the unread ones at 0.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The file counts in pages: 2000 resident pages of 4096 bytes give 8192000 bytes.
std::size_t ProcessResidentBytes() {
    std::ifstream in("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    // The total size is read only to get past it to the resident count.
    if (!(in >> size >> resident)) return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace roomserver
