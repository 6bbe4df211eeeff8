// The small pictures of the how-to-play pages, laid out from the game's own cards.
#include "menus/panels/how_to_play_panel.h"
#include "table/card_identity.h"

namespace {

// Suit positions 0 to 3: Bastos, Espadas, Copas, Oros (Diamonds, Clubs, Hearts, Spades).
HowToCard Card(int suit, int rank, float x, float y = 0, float tilt = 0) {
    return {CardIdFor(suit, rank), x, y, tilt, false};
}
HowToCard Back(float x) {
    return {CardIdFor(3, 1), x, 0, 0, true};
}
HowToCard Arrow(float x, float tilt = 0) {
    return {0, x, 0, tilt, false};
}

}  // namespace

std::vector<HowToCard> HowToPicture(int page) {
    switch (page) {
        case 0: {  // a hand of nine
            std::vector<HowToCard> hand;
            const int suits[] = {3, 2, 1, 0, 3, 2, 1, 0, 3};
            const int ranks[] = {1, 3, 5, 7, 8, 9, 10, 2, 4};
            for (int i = 0; i < 9; ++i) {
                const float at = float(i) - 4;
                hand.push_back(Card(suits[i], ranks[i], at * 0.62f, -0.05f * at * at, -4 * at));
            }
            return hand;
        }
        case 1:  // a set of sevens and a run of one suit
            return {Card(3, 7, -3.3f), Card(2, 7, -2.6f), Card(1, 7, -1.9f),
                    Card(0, 4, 1.3f),  Card(0, 5, 2.0f),  Card(0, 6, 2.7f)};
        case 2:  // the card turned up from the stock goes at once into a meld
            return {Back(-3.6f), Card(2, 7, -2.1f), Arrow(-0.7f), Card(2, 5, 0.8f),
                    Card(2, 6, 1.5f)};
        case 3:  // the stock card nobody takes, and later a card from the hand, to the centre
            return {Back(-3.3f),      Arrow(-1.8f),    Card(1, 3, -0.3f), Card(1, 9, 0.3f, 0, 8),
                    Arrow(1.8f, 180), Card(0, 9, 3.3f)};
        case 4:  // the offered card forced onto the opponent's meld
            return {Card(1, 6, -3.2f), Arrow(-1.7f), Card(1, 3, -0.2f), Card(1, 4, 0.5f),
                    Card(1, 5, 1.2f)};
        case 6:  // the keys: words only
            return {};
        default:  // ten cards in three complete melds: the win
            return {Card(3, 10, -3.9f), Card(2, 10, -3.25f), Card(1, 10, -2.6f), Card(0, 1, -1.0f),
                    Card(0, 2, -0.35f), Card(0, 3, 0.3f),    Card(2, 4, 1.9f),   Card(2, 5, 2.55f),
                    Card(2, 6, 3.2f),   Card(2, 7, 3.85f)};
    }
}
