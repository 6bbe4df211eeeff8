// The call-home page and the event-log page. The call-home answer is one line of fields
// joined by ":" (country, a number the game ignores, store button allowed, the store's
// countries, newest version, three fields the game ignores); the log page only counts.
#include <algorithm>

#include "query.h"
#include "services.h"

namespace services {

namespace {

constexpr std::size_t kMaxMessageBytes = 64;
constexpr std::size_t kMaxMessages = 64;  // distinct messages counted; the rest are "other"

Reply Text(int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

bool PrintableMessage(const std::string& message) {
    if (message.empty() || message.size() > kMaxMessageBytes) return false;
    return std::none_of(message.begin(), message.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

Reply Services::Usage(const Request& request) {
    if (!ParseTarget(request.target)) return Error(400, "bad_query");
    ++counters_.usageCalls;
    std::string country = countries_->CountryOf(request.from);
    std::string answer = country + ":" + std::to_string(counters_.usageCalls) + ":" +
                         (config_.storeButton ? "true" : "false") + ":" + config_.storeCountries +
                         ":" + config_.latestVersion + ":false:0:0";
    return Text(200, answer);
}

Reply Services::Log(const Request& request) {
    auto parsed = ParseTarget(request.target);
    if (!parsed) return Error(400, "bad_query");
    if (parsed->Get("passkey") != config_.logPassKey) {
        ++counters_.logRefused;
        return Error(403, "bad_passkey");
    }
    std::string message = parsed->Get("message");
    if (!PrintableMessage(message)) return Error(400, "bad_message");
    auto& notes = counters_.notes;
    if (!notes.count(message) && notes.size() >= kMaxMessages) message = "other";
    ++notes[message];
    return Text(200, "ok\n");
}

}  // namespace services
