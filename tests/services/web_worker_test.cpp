// The web worker: answers come back on the main thread, long answers are cut, and a service
// that never answers neither delays the exit nor reaches the game afterwards.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "services_fixture.h"

namespace servicestest {
namespace {

using services::WebAnswer;
using services::WebRequest;
using services::WebWorker;

// Checks the escaping of query values, then how WebWorker takes requests with a callback and hands
// the answers over while the engine steps frames. Ordinary answers come from a real server; the
// stop and timeout cases use a socket that connects but stays silent. Pump drives the frames until
// the callbacks have run or its own limit has passed.
TEST(EscapeQueryValue, LeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(services::EscapeQueryValue("Open Rate"), "Open%20Rate");
    // Plus and percent need escaping as well: a form decoder reads a bare plus as a space, and a
    // bare percent begins an escape.
    EXPECT_EQ(services::EscapeQueryValue("a&b=c?d#e/f:g+h%"), "a%26b%3Dc%3Fd%23e%2Ff%3Ag%2Bh%25");
    EXPECT_EQ(services::EscapeQueryValue("2.0.0-rc_1~"), "2.0.0-rc_1~");
    // Escaping works on bytes, so this letter, two bytes in UTF-8, becomes two escapes.
    EXPECT_EQ(services::EscapeQueryValue("ñ"), "%C3%B1");
}

class WebWorkerTest : public ServicesTest {};

TEST_F(WebWorkerTest, AnswersArriveOnTheMainThreadAndLongOnesAreCut) {
    auto server = StartServer({});
    support::HeadlessGame h;
    WebWorker web(h.engine);
    std::vector<WebAnswer> answers;
    // The test body itself steps the engine, so its own thread is the one callbacks must run on.
    const auto main = std::this_thread::get_id();
    auto keep = [&](const WebAnswer& a) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        answers.push_back(a);
    };
    web.Send({server->HttpUrl("/healthz"), "", std::chrono::seconds(5), 4096}, keep);
    web.Send({server->HttpUrl("/metrics"), "", std::chrono::seconds(5), 64}, keep);
    // Nothing is handed over outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(Pump(h, [&] { return answers.size() == 2; }));
    // The indexes rely on answers being delivered in the order the requests were sent.
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, "ok\n");
    EXPECT_FALSE(answers[0].cut);
    EXPECT_TRUE(answers[1].ok);
    // A cut answer still counts as a success; it just ends at exactly the 64 bytes the request
    // allowed.
    EXPECT_TRUE(answers[1].cut);
    EXPECT_EQ(answers[1].body.size(), 64u);
}

// A socket that takes connections and never says a word.
class SilentService {
  public:
    SilentService() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the system picks a free one, and getsockname reads it
        // back below.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Listening is enough: the system completes connections into the backlog without an
        // accept, so a client connects and then waits for an answer.
        listen(fd_, 8);
        socklen_t size = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~SilentService() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/usage"; }

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

TEST_F(WebWorkerTest, ASilentServiceNeitherHoldsTheExitNorAnswersAfterIt) {
    SilentService silent;
    support::HeadlessGame h;
    WebWorker web(h.engine);
    int answered = 0;
    web.Send({silent.Url(), "", std::chrono::seconds(5), 4096},
             [&](const WebAnswer&) { ++answered; });
    web.Send({silent.Url(), "", std::chrono::seconds(5), 4096},
             [&](const WebAnswer&) { ++answered; });
    ASSERT_TRUE(Pump(
                    h, [&] { return web.Pending() == 2; }, std::chrono::seconds(1)) ||
                web.Pending() >= 1);
    auto start = std::chrono::steady_clock::now();
    web.Stop();
    // Well inside the 5 s the request could still wait (the bound is a second, plus slack).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Frames go on after the stop, so an answer still waiting in the engine's queue would be
    // delivered here and counted.
    h.Run(0.5f);
    EXPECT_EQ(answered, 0);
    web.Send({silent.Url(), "", std::chrono::seconds(5), 4096},
             [&](const WebAnswer&) { ++answered; });
    EXPECT_EQ(web.Pending(), 0u) << "a stopped worker takes nothing more";
}

TEST_F(WebWorkerTest, ARequestThatTimesOutIsDroppedWithItsError) {
    SilentService silent;
    support::HeadlessGame h;
    WebWorker web(h.engine);
    std::optional<WebAnswer> answer;
    // The 200 ms limit is far below the 5 s that Pump waits, so the request's own timeout ends the
    // wait.
    web.Send({silent.Url(), "", std::chrono::milliseconds(200), 4096},
             [&](const WebAnswer& a) { answer = a; });
    ASSERT_TRUE(Pump(h, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    // The first letter is left out so that either capitalisation matches.
    EXPECT_NE(answer->error.find("imed out"), std::string::npos) << answer->error;
}

}  // namespace
}  // namespace servicestest
