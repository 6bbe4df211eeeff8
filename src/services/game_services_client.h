#pragma once
// The game-services client: the install's sign-in, its score on a board, posting a score and
// a board's top rows, as JSON requests to the server's /services pages on the web worker.
// Every answer comes back on the main thread. The install secret travels only in request
// bodies, never in an address or a log line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace services {

class WebWorker;

struct BoardRow {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
};

class GameServicesClient {
  public:
    // status 0 is success; otherwise statusName says what went wrong.
    using SignedIn = std::function<void(int status, const std::string& statusName,
                                        const std::string& displayName)>;
    // valid false: no answer, or one that is not a board page.
    using ScoreLoaded = std::function<void(bool valid, bool hasScore, int64_t score)>;
    using Posted = std::function<void(bool ok, const std::string& error)>;
    using RowsLoaded = std::function<void(bool valid, const std::vector<BoardRow>& rows)>;

    GameServicesClient(WebWorker& web, std::string page, std::string secret);

    // The /services address requests go to from now on.
    void SetPage(std::string page) { page_ = std::move(page); }
    const std::string& page() const { return page_; }

    void SignIn(const std::string& name, SignedIn done);
    // The player-centred page of one row.
    void LoadPlayerScore(const std::string& board, ScoreLoaded done);
    void LoadPlayerRow(const std::string& board, RowsLoaded done);
    void PostScore(const std::string& board, int64_t score, Posted done);
    void LoadTop(const std::string& board, int count, RowsLoaded done);

  private:
    WebWorker& web_;
    std::string page_;
    std::string secret_;
};

}  // namespace services
