/*
 * Turns a card's suit and rank into picture paths and tells whether an id has same-suit neighbours
 * at fixed offsets. The id lists are built from rank ranges on the first call of NeighbourIds and
 * shared from then on. InNeighbourList bisects them, so it relies on BuildList producing ids in
 * ascending order.
 */
#include "table/card_identity.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

struct RankRange {
    int32_t low, high;
};

RankRange RangeOf(NeighbourList list) {
    switch (list) {
        case NeighbourList::NextUp:
            return {1, 9};
        case NeighbourList::NextDown:
            return {2, 10};
        case NeighbourList::TwoUp:
            return {1, 8};
        case NeighbourList::TwoDown:
            return {3, 10};
        case NeighbourList::ThreeUp:
            return {1, 7};
        case NeighbourList::ThreeDown:
            return {4, 10};
        case NeighbourList::Around:
            return {2, 9};
    }
    // Low above high is an empty range: BuildList's inner loop would add nothing for it.
    return {1, 0};
}

std::vector<int32_t> BuildList(NeighbourList list) {
    const RankRange range = RangeOf(list);
    std::vector<int32_t> ids;
    // The suit position counts down because ids rise as it falls: position 3 gives 1..10 and
    // position 0 gives 31..40. NextUp therefore starts 1..9, 11..19, already sorted for the binary
    // search.
    for (int32_t position = kSuitCount - 1; position >= 0; --position) {
        for (int32_t rank = range.low; rank <= range.high; ++rank) {
            ids.push_back(CardIdFor(position, rank));
        }
    }
    return ids;
}

}  // namespace

std::string CardPicturePath(const std::string& style, const std::string& suit, int32_t rank) {
    return fmt::format("CardSprites/{}/{}{:02d}", style, suit, rank);
}

const char* CardBackPicture(const std::string& tableColor) {
    if (tableColor == "Blue") return "CardSprites/CardBackStyle/CardBackAmber";
    if (tableColor == "Red") return "CardSprites/CardBackStyle/CardBackTeal";
    // "Green" and any unknown colour name end up here.
    return kCardBackPicture;
}

const std::vector<int32_t>& NeighbourIds(NeighbourList list) {
    // The entries must stay in the order of the NeighbourList enum, whose value is the index
    // below. Being static, the lists are built once and the returned references stay valid.
    static const std::array<std::vector<int32_t>, 7> lists{
        BuildList(NeighbourList::NextUp),  BuildList(NeighbourList::NextDown),
        BuildList(NeighbourList::TwoUp),   BuildList(NeighbourList::TwoDown),
        BuildList(NeighbourList::ThreeUp), BuildList(NeighbourList::ThreeDown),
        BuildList(NeighbourList::Around)};
    return lists[static_cast<size_t>(list)];
}

bool InNeighbourList(NeighbourList list, int32_t id) {
    const auto& ids = NeighbourIds(list);
    return std::binary_search(ids.begin(), ids.end(), id);
}
