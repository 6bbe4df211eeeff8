#pragma once
// A hub fed by fake connections and a hand-moved clock: room rules and limits without sockets.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hub.h"

namespace roomtest {

using Json = nlohmann::json;

struct FakePeer : roomserver::Peer {
    std::vector<Json> sent;
    bool closed = false;
    platform::room::ErrorCode closeCode = platform::room::ErrorCode::None;

    void Send(roomserver::SharedText text) override { sent.push_back(Json::parse(text.view())); }
    void Close(platform::room::ErrorCode code, const std::string&) override {
        closed = true;
        closeCode = code;
    }
    // The last frame of this type (an empty object when none came).
    Json Last(const std::string& type) const;
    int Count(const std::string& type) const;
    std::vector<std::string> Types() const;
    void Clear() { sent.clear(); }
};

class HubTest : public ::testing::Test {
  protected:
    void SetUp() override { Make(Defaults()); }
    static roomserver::Limits Defaults();
    void Make(const roomserver::Limits& limits);

    // A new connection from `from` (loopback: trusted); `version` empty: not yet "connect"ed.
    FakePeer& Peer(const std::string& version = "1.0.0",
                   const roomserver::Address& from = roomserver::LoopbackAddress());
    void Send(FakePeer& p, const Json& message);
    void SendText(FakePeer& p, const std::string& text);
    FakePeer& Creator(const std::string& room, const Json& extra = Json::object());
    void Advance(std::chrono::milliseconds dt) { now_ += dt; }

    static int Code(const Json& j) { return j.value("code", -1); }
    static int CodeOf(platform::room::ErrorCode c) { return static_cast<int>(c); }

    roomserver::Metrics metrics_;
    std::unique_ptr<roomserver::Hub> hub_;
    std::deque<std::unique_ptr<FakePeer>> peers_;
    roomserver::Clock::time_point now_ = roomserver::Clock::time_point{} + std::chrono::hours(1);
};

}  // namespace roomtest
