// Feeds arbitrary frames to the protocol's decoders, and to the hub from two players in one
// room. Input lines are separate frames, sent in turn by each player, so sequences of
// operations are explored too. Nothing may crash, leak or hang, and whatever decodes must
// encode to a frame that decodes to the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hub.h"
#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"

namespace {

namespace protocol = platform::room::protocol;

struct QuietPeer : roomserver::Peer {
    std::size_t bytes = 0;
    void Send(roomserver::SharedText text) override { bytes += text.size(); }
    void Close(platform::room::ErrorCode, const std::string&) override {}
};

// Encoding may add members the input left out, so the second decode takes any key count.
void CheckRoundTrips(std::string_view input) {
    auto request = protocol::DecodeRequest(input);
    if (request.message) {
        auto again = protocol::DecodeRequest(protocol::Encode(*request.message), SIZE_MAX);
        if (!again.message || !(*again.message == *request.message)) std::abort();
    }
    auto notice = protocol::DecodeNotice(input);
    if (notice.message) {
        auto again = protocol::DecodeNotice(protocol::Encode(*notice.message));
        if (!again.message || !(*again.message == *notice.message)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckRoundTrips(input);

    roomserver::Metrics metrics;
    roomserver::Limits limits;
    limits.maxRoomProperties = 8;
    limits.maxRoomPropertyBytes = 512;
    roomserver::Hub hub(limits, {"tarabel515"}, metrics);
    QuietPeer a, b;
    auto now = roomserver::Clock::now();
    hub.Attach(a, now);
    hub.Attach(b, now);
    const char* connect = R"({"type":"connect","appId":"tarabel515","appVersion":"1"})";
    hub.OnText(a, connect, now);
    hub.OnText(b, connect, now);
    hub.OnText(a, R"({"type":"create_room","name":"r","lobbyProperties":["C0"]})", now);
    hub.OnText(b, R"({"type":"join_room","name":"r"})", now);

    int frames = 0;
    while (!input.empty() && frames < 16) {
        auto cut = input.find('\n');
        std::string_view frame = input.substr(0, cut);
        CheckRoundTrips(frame);
        hub.OnText(frames % 2 == 0 ? a : b, frame, now);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
        ++frames;
    }
    hub.Sweep(now + std::chrono::hours(1));
    hub.Detach(a);
    hub.Detach(b);
    return 0;
}
