#pragma once
// A headless game whose services talk to a real tarabel515-server on loopback. Answers come
// back through the engine's main-thread queue, so waiting means stepping frames while real
// time passes (bounded).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/game.h"
#include "support/http_client.h"
#include "support/processes.h"
#include "services/leader_board_manager.h"
#include "services/usage.h"
#include "services/web_worker.h"
#include "support/headless_game.h"

namespace servicestest {

// Steps the game until `done` holds; false when `limit` of real time passed first.
inline bool Pump(support::HeadlessGame& h, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.engine.Step(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Points a game's services at `base` ("http://127.0.0.1:PORT"), on a desktop with a network.
inline void PointAt(support::HeadlessGame& h, const std::string& base) {
    Game& game = h.game;
    h.desktop.network = true;
    game.usage().UsagePage = base + "/usage";
    game.usage().LogPage = base + "/log";
    game.leaderBoardManager().client().SetPage(base + "/services");
}

class ServicesTest : public testing::Test {
  protected:
    std::unique_ptr<support::ServerProcess> StartServer(std::vector<std::string> args) {
        auto server = std::make_unique<support::ServerProcess>(args, dir.path() + "/server.log");
        EXPECT_TRUE(server->ok()) << server->Output();
        return server;
    }
    static std::string Base(const support::ServerProcess& s) { return s.HttpUrl(""); }

    support::TempDir dir;
};

}  // namespace servicestest
