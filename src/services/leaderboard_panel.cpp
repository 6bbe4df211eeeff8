/*
 * Builds three columns of text nodes once and refills them each time the panel opens. Show puts up
 * placeholders and sends two requests per board, one for the top rows and one for the player's own
 * row. Each answer writes only its own part of its column, so the answers may arrive in whatever
 * order. Show and Hide both replace the request token, and an answer whose token has gone is
 * ignored.
 */
#include "services/leaderboard_panel.h"

#include <utility>

#include "platform/engine.h"
#include "settings/language_manager.h"
#include "settings/settings_context.h"

namespace {

constexpr float kZ = -70;  // above the table, the flying deck and the menus
constexpr platform::Vec3 kSize{14, 9.2f, 0};
constexpr float kColumnWidth = 4.2f;
constexpr float kRowHeight = 0.52f;
// The two lists share one index: entry b of the first is the board asked of the service and the
// start of its node names, entry b of the second is the text key of its title. Reorder them
// together.
constexpr const char* kBoards[3] = {"wins", "losses", "ties"};
constexpr const char* kBoardKeys[3] = {"_BOARD_WINS_", "_BOARD_LOSSES_", "_BOARD_TIES_"};

const platform::Color kInk = platform::Color::FromHex(0xF6EBD0);
const platform::Color kGold = platform::Color::FromHex(0xE8C15A);

// Rank 3, name Ana and score 41 give "3.  Ana   41".
std::string RowText(const services::BoardRow& row) {
    return std::to_string(row.rank) + ".  " + row.name + "   " + std::to_string(row.score);
}

}  // namespace

LeaderboardPanel::LeaderboardPanel(SettingsContext& game, services::GameServicesClient& client)
    : game_(game),
      client_(client),
      blocker_(game, game.engine().root(), kZ + 0.5f, 0.5f),
      frame_(game, game.engine().root(), "LeaderboardPanel", "Menus/LeaderboardPanel", kSize, kZ) {
    title_ = &frame_.AddText("Title", {0, kSize.y / 2 - 0.8f, 0}, {9, 0.9f, 0.8f}, kGold, true);
    for (int b = 0; b < 3; ++b) {
        Column& c = columns_[b];
        // The three columns are centred at -4.4, 0 and 4.4.
        const float x = (b - 1) * (kColumnWidth + 0.2f);
        // Titles sit at 4.6 - 1.8 = 2.8. Each row is 0.52 lower, so the tenth is at -2.4 and the
        // player's own text at -3.5, still above the panel's bottom edge at -4.6.
        float y = kSize.y / 2 - 1.8f;
        c.title = &frame_.AddText(std::string("Board_") + kBoards[b], {x, y, 0},
                                  {kColumnWidth, 0.6f, 0.55f}, kGold, true);
        for (int r = 0; r < kRows; ++r) {
            y -= kRowHeight;
            c.rows[r] = &frame_.AddText(std::string(kBoards[b]) + "_" + std::to_string(r + 1),
                                        {x, y, 0}, {kColumnWidth, kRowHeight, 0.4f}, kInk);
        }
        c.own = &frame_.AddText(std::string(kBoards[b]) + "_own", {x, y - 1.1f, 0},
                                {kColumnWidth, 1.0f, 0.45f}, kGold, true);
    }
    frame_.AddCloseButton().onClick = [this] { Hide(); };
    // No callback can be set yet, so this first Hide only puts the panel and its blocker out of
    // the way.
    Hide();
}

void LeaderboardPanel::Say(platform::Node& text, const std::string& keyOrText) {
    frame_.SetText(text, keyOrText);
}

void LeaderboardPanel::Show() {
    frame_.node().SetActive(true);
    blocker_.Block(true);
    // Listening anew makes the panel the newest listener: Escape closes it before the screen
    // under it hears the key.
    platform::Keys& keys = game_.engine().keys;
    keys.StopListening(frame_.node());
    keys.Listen(frame_.node(), [this](platform::GameKey key) {
        if (key != platform::GameKey::Escape) return false;
        Hide();
        return true;
    });
    // Hide clears this callback, so whoever wants to be told must set it again before each Show.
    if (onShown) onShown();
    Say(*title_, "_LEADERBOARDS_");
    // Assigning a new token destroys the old one, which expires the weak pointers held by earlier
    // callbacks. They must stay weak: a shared copy would keep its token alive and the check would
    // never turn an answer away.
    request_ = std::make_shared<int>(0);
    std::weak_ptr<int> asked = request_;
    for (int b = 0; b < 3; ++b) {
        Column& c = columns_[b];
        Say(*c.title, kBoardKeys[b]);
        Say(*c.rows[0], "_BOARD_LOADING_");
        // Blanking the other rows keeps the last opening's scores from showing under the loading
        // text.
        for (int r = 1; r < kRows; ++r) Say(*c.rows[r], "");
        Say(*c.own, "");
        client_.LoadTop(kBoards[b], kRows,
                        [this, b, asked](bool valid, const std::vector<services::BoardRow>& rows) {
                            if (!asked.expired()) ShowRows(b, valid, rows);
                        });
        client_.LoadPlayerRow(
            kBoards[b], [this, b, asked](bool valid, const std::vector<services::BoardRow>& rows) {
                if (!asked.expired()) ShowOwnRow(b, valid, rows);
            });
    }
}

void LeaderboardPanel::Hide() {
    // An answer that arrives after closing finds its token expired and leaves the texts alone.
    request_ = std::make_shared<int>(0);
    frame_.node().SetActive(false);
    blocker_.Block(false);
    onShown = nullptr;
    // The callback is taken out before it is run, so it may set a new one or call Hide again
    // without being run twice.
    if (auto hidden = std::exchange(onHidden, nullptr)) hidden();
}

bool LeaderboardPanel::Showing() const {
    return frame_.node().active();
}

void LeaderboardPanel::ShowRows(int board, bool valid,
                                const std::vector<services::BoardRow>& rows) {
    Column& c = columns_[board];
    // Every row is written, not just the answered ones: with three rows in the answer, rows four
    // to ten are blanked, which also clears the loading text of an empty board. Rows beyond kRows
    // are ignored.
    for (int r = 0; r < kRows; ++r) {
        std::string text;
        if (!valid && r == 0) text = "_BOARD_UNAVAILABLE_";
        if (valid && r < static_cast<int>(rows.size())) text = RowText(rows[r]);
        Say(*c.rows[r], text);
    }
}

void LeaderboardPanel::ShowOwnRow(int board, bool valid,
                                  const std::vector<services::BoardRow>& rows) {
    Column& c = columns_[board];
    // A failed request and a player without a row both leave this blank; ShowRows is the one that
    // reports an unreadable board.
    if (!valid || rows.empty()) return Say(*c.own, "");
    const services::BoardRow& me = rows.front();
    // The label is translated here because it is only part of the text, so the whole can't be
    // passed on as a key. The text takes two lines: label and rank, then name and score.
    Say(*c.own, game_.languageManager().GetWord("_BOARD_YOU_") + ":  " + std::to_string(me.rank) +
                    ".\n" + me.name + "   " + std::to_string(me.score));
}
