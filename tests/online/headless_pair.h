#pragma once
// Two shipped games playing each other headless (`--headless --autoplay --online ...`) through
// a real room service, each optionally behind the fault proxy: the lock (or first random)
// side starts, the key side joins with the code it printed. Both print their game lines from
// the room owner's view, so a pair that held together prints the same lines on both sides and
// `desyncs: 0` on each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/processes.h"

namespace online_test {

// One side of a pair: its flags after `--online MODE --server URL`, and the fault proxy's flags
// before its connection (empty: straight to the service).
struct PairSide {
    std::vector<std::string> flags;
    std::vector<std::string> proxy = {};
};

struct PairSetup {
    bool codeRoom = true;  // lock and key; else both press Random
    PairSide first, second;
    double wallSeconds = 240;  // longer than this is a stuck pair
};

// What one side printed, split into the lines that are compared.
struct SideRun {
    std::string output;              // stdout and stderr together
    std::vector<std::string> games;  // "game K: ..."
    std::string desyncs;             // the number on the `desyncs:` line; empty when not printed
    int status = -1;                 // waitpid's status; -1 when it had to be killed
    bool Exited() const { return status >= 0 && WIFEXITED(status); }
};

struct PairRun {
    SideRun first, second;
    bool stuck = false;  // still running at the limit
    std::string Show() const {
        return "---- first side:\n" + first.output + "---- second side:\n" + second.output;
    }
};

class HeadlessPairTest : public ::testing::Test {
  protected:
    PairRun Play(const PairSetup& setup) {
        PairRun run;
        if (!server.ok()) {
            ADD_FAILURE() << "the room service did not start";
            return run;
        }
        const std::string out[2] = {folder.path() + "/first.out", folder.path() + "/second.out"};
        const PairSide* sides[2] = {&setup.first, &setup.second};
        support::ChildProcess proxies[2], games[2];
        std::string urls[2];
        for (int i = 0; i < 2; ++i) {
            urls[i] =
                sides[i]->proxy.empty() ? server.RoomsUrl() : StartProxy(proxies[i], i, *sides[i]);
            if (urls[i].empty()) return run;
        }
        auto start = [&](int i, const std::string& mode) {
            std::vector<std::string> args{TARABEL_GAME_PATH, "--headless", "--autoplay",
                                          "--online",        mode,         "--server",
                                          urls[i],           "--log",      out[i] + ".log"};
            args.insert(args.end(), sides[i]->flags.begin(), sides[i]->flags.end());
            return games[i].Start(args, {.outputFile = out[i]});
        };
        const auto deadline = Clock::now() + Seconds(setup.wallSeconds);
        if (!start(0, setup.codeRoom ? "lock" : "random")) {
            ADD_FAILURE() << "the game did not start";
            return run;
        }
        std::string second = "random";
        if (setup.codeRoom) {
            const std::string code = WaitForLine(out[0], "room code: ", 30);
            if (code.empty()) {
                ADD_FAILURE() << "no room code\n" << Read(out[0]);
                return run;
            }
            second = "key:" + code.substr(0, 4);
        } else {
            // Half a second apart, as scripts/online_check starts them: two Random presses at
            // the same moment are a race of the service's own, tested there.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        if (!start(1, second)) {
            ADD_FAILURE() << "the second game did not start";
            return run;
        }
        SideRun* runs[2] = {&run.first, &run.second};
        while (!(games[0].Exited() && games[1].Exited()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int i = 0; i < 2; ++i) {
            if (games[i].Exited()) {
                runs[i]->status = games[i].ExitStatus();
            } else {
                run.stuck = true;
                games[i].Kill();
            }
            runs[i]->output = Read(out[i]);
            Split(*runs[i]);
        }
        return run;
    }

    // The pair held together: each side played `games` games, ended well, printed the same
    // game lines and saw no table differ.
    static void ExpectMirrored(const PairRun& run, size_t games) {
        EXPECT_FALSE(run.stuck) << "a game was still running at the limit\n" << run.Show();
        for (const SideRun* side : {&run.first, &run.second}) {
            EXPECT_TRUE(side->Exited() && WEXITSTATUS(side->status) == 0)
                << "status " << side->status << "\n"
                << run.Show();
            EXPECT_EQ(side->desyncs, "0") << run.Show();
        }
        EXPECT_EQ(run.first.games.size(), games) << run.Show();
        EXPECT_EQ(run.first.games, run.second.games) << run.Show();
    }

    support::ServerProcess server;
    support::TempDir folder;

  private:
    using Clock = std::chrono::steady_clock;
    static Clock::duration Seconds(double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    }

    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What follows `prefix` on the first line of the file that starts with it, once it is there.
    static std::string WaitForLine(const std::string& file, const std::string& prefix,
                                   double seconds) {
        const auto until = Clock::now() + Seconds(seconds);
        while (Clock::now() < until) {
            const std::string text = "\n" + Read(file);
            const auto at = text.find("\n" + prefix);
            const auto end = at == std::string::npos ? at : text.find('\n', at + 1);
            if (end != std::string::npos) {
                const auto from = at + 1 + prefix.size();
                return text.substr(from, end - from);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    std::string StartProxy(support::ChildProcess& proxy, int side, const PairSide& s) {
#ifdef TARABEL_FAULT_PROXY_PATH
        const std::string log = folder.path() + "/proxy" + std::to_string(side) + ".out";
        std::vector<std::string> args{TARABEL_FAULT_PROXY_PATH, "--to",
                                      "127.0.0.1:" + std::to_string(server.port())};
        args.insert(args.end(), s.proxy.begin(), s.proxy.end());
        if (!proxy.Start(args, {.outputFile = log})) {
            ADD_FAILURE() << "the fault proxy did not start";
            return {};
        }
        const std::string at = WaitForLine(log, "fault_proxy listening on ", 5);
        if (at.empty()) ADD_FAILURE() << "the fault proxy did not listen\n" << Read(log);
        return at.empty() ? std::string() : "ws://" + at + "/rooms";
#else
        (void)proxy, (void)side, (void)s;
        ADD_FAILURE() << "this build has no fault proxy";
        return {};
#endif
    }

    static void Split(SideRun& side) {
        std::istringstream lines(side.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("game ", 0) == 0 && line.find(" turns, table ") != std::string::npos) {
                side.games.push_back(line);
            }
            if (line.rfind("desyncs: ", 0) == 0) side.desyncs = line.substr(9);
        }
    }
};

}  // namespace online_test
