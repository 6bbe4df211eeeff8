#include "hub_fixture.h"

namespace roomtest {

Json FakePeer::Last(const std::string& type) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        if ((*it)["type"] == type) return *it;
    }
    return Json::object();
}

int FakePeer::Count(const std::string& type) const {
    int n = 0;
    for (const auto& j : sent) n += j["type"] == type;
    return n;
}

std::vector<std::string> FakePeer::Types() const {
    std::vector<std::string> out;
    for (const auto& j : sent) out.push_back(j["type"]);
    return out;
}

roomserver::Limits HubTest::Defaults() {
    roomserver::Limits l;
    l.messagesPerSecond = 1000;
    l.messageBurst = 1000;
    return l;
}

void HubTest::Make(const roomserver::Limits& limits) {
    // Destroys all earlier peers, so references to them are dead after this call.
    peers_.clear();
    hub_ =
        std::make_unique<roomserver::Hub>(limits, std::vector<std::string>{"tarabel515"}, metrics_);
}

FakePeer& HubTest::Peer(const std::string& version, const roomserver::Address& from) {
    peers_.push_back(std::make_unique<FakePeer>());
    FakePeer& p = *peers_.back();
    hub_->Attach(p, now_, from);
    if (!version.empty()) {
        Send(p, {{"type", "connect"}, {"appId", "tarabel515"}, {"appVersion", version}});
        EXPECT_EQ(p.Last("connected").value("type", ""), "connected");
        p.Clear();
    }
    return p;
}

void HubTest::Send(FakePeer& p, const Json& message) {
    SendText(p, message.dump());
}

void HubTest::SendText(FakePeer& p, const std::string& text) {
    hub_->OnText(p, text, now_);
}

FakePeer& HubTest::Creator(const std::string& room, const Json& extra) {
    FakePeer& p = Peer();
    Json m = {{"type", "create_room"}, {"name", room}};
    // Fields in extra replace those set above when the keys are equal.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    Send(p, m);
    EXPECT_EQ(p.Last("joined_room")["room"]["name"], room);
    return p;
}

}  // namespace roomtest
