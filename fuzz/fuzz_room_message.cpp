// Feeds arbitrary frames to the hub from two players in one room, and to the client's notice
// decoder. Input lines are separate frames, sent in turn by each player, so sequences of
// operations are explored too. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hub.h"
#include "messages.h"
#include "platform/room/notices.h"

namespace {

struct QuietPeer : roomserver::Peer {
    std::size_t bytes = 0;
    void Send(roomserver::SharedText text) override { bytes += text->size(); }
    void Close(platform::room::ErrorCode, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    roomserver::ParseClientMessage(input);
    platform::room::notice::Decode(input);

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
        hub.OnText(frames % 2 == 0 ? a : b, frame, now);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
        ++frames;
    }
    hub.Sweep(now + std::chrono::hours(1));
    hub.Detach(a);
    hub.Detach(b);
    return 0;
}
