/*
 * Maps boards to their wire names and back through one table indexed by the enum's value, and
 * numbers rows already in order.
 */
#include "board_store.h"

namespace services {

namespace {

constexpr const char* kNames[kBoards] = {"wins", "losses", "ties"};

}  // namespace

std::optional<Board> BoardNamed(std::string_view name) {
    for (int i = 0; i < kBoards; ++i)
        if (name == kNames[i]) return static_cast<Board>(i);
    return std::nullopt;
}

std::string_view BoardName(Board board) {
    return kNames[static_cast<int>(board)];
}

void RankInOrder(std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].rank = static_cast<int64_t>(i) + 1;
        // Scores 9, 7, 7, 4 get ranks 1, 2, 2, 4.
        if (i > 0 && rows[i - 1].score == rows[i].score) rows[i].rank = rows[i - 1].rank;
    }
}

}  // namespace services
