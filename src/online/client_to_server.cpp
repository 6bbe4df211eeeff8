#include "online/client_to_server.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "online/chat/chat_manager.h"
#include "online/human_online.h"
#include "online/network_manager.h"
#include "online/table_digest.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/play_context.h"
#include "playscreen/turn_hint.h"
#include "playscreen/undo_meld.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/room.h"

using platform::room::PropertyTable;
using platform::room::Value;

namespace {

constexpr float kStartAfterSwords = 2;

}  // namespace

ClientToServer::ClientToServer(PlayContext& game, HumanOnline& human)
    : game_(game),
      engine_(game.engine()),
      human_(human),
      owner_(game.engine().root(), "ClientToServer"),
      node_(*owner_),
      HumanHandOnlineDummy(node_.AddChild("HumanHandOnlineDummy")),
      status(game) {
    HumanHandOnlineDummy.sprite =
        platform::Sprite{.picture = "PlayScreen/HumanHandOnlineDummy", .size = {1.2f, 1.68f, 0}};
    HumanHandOnlineDummy.localEuler = {0, 0, 180};
    ParkHandDummy();
    // The order a game was dealt from is spent once its swap begins; a rematch needs a new one.
    watch_.Add(game.events().SubscribePhases({GameState::Swapping}, [this](GameState) {
        if (!game_.gameManager().IsOnline()) return;
        firstDealDone = true;
        DeleteShuffledCardsToPlayOnline();
    }));
    // The status light and the opponent's name come to the top of the table with each deal.
    watch_.Add(game.events().SubscribePhases({GameState::Dealing}, [this](GameState) {
        if (game_.gameManager().IsOnline())
            status.MoveConnectionStatusImageToXpos(remotePlayerUserName);
    }));
    watch_.Add(game.events().Subscribe<MoveApplied>([this](const MoveApplied& e) {
        if (e.origin == MoveOrigin::Remote) {
            OnRemoteMoveApplied(e);
        } else {
            OnLocalMoveApplied(e);
        }
    }));
    watch_.Add(game.events().Subscribe<PhaseEntered>(
        [this](const PhaseEntered&) { phaseEnteredSinceLeave_ = true; }));
}

ClientToServer::~ClientToServer() = default;

// Without a network this is false, the same answer as for a guest. The role stands for the sender
// in hand sorts, chat messages and refusals, so both ends must read it the same way.
bool ClientToServer::LocalIsMaster() const {
    return network_ && network_->room().IsMaster();
}

void ClientToServer::Send(const char* key, Value value) {
    if (network_) network_->SendRoomProperties({{key, std::move(value)}});
}

void ClientToServer::Drop(const std::string& key, const std::string& why) {
    ++droppedMessages;
    engine_.log.Line(fmt::format("TARABEL515: Dropped the message {}: {}", key, why));
}

// --- senders ---

void ClientToServer::SendNumbered(const char* key, Value value) {
    if (network_ && network_->SendRoomProperties({{key, std::move(value)}})) ++sent_;
}

void ClientToServer::StartNumbering() {
    sent_ = 0;
    order_.Start(network_ ? network_->room().LocalActorNumber() : 0);
}

void ClientToServer::OnLocalMoveApplied(const MoveApplied& move) {
    if (!network_ || !game_.gameManager().IsOnline()) return;
    const GameState state = game_.gameManager().gameState();
    if (state == GameState::Idle || state == GameState::ShuffleCards ||
        state == GameState::Dealing || IsHand(move.to)) {
        return;
    }
    // While the stock lasts the other device trashes its own centre card when it replays the
    // next centre move, so only the very last trashing is sent.
    if (move.to == CardSlotType::Trash && game_.dealer().CardsInPile() > 0) return;
    engine_.log.Line(fmt::format("TARABEL515: ECHO... Card Move cardID={} SlotType={}",
                                 move.card->CardID, Name(move.to)));
    const std::string digest =
        fmt::format("{:016x}", online::TableDigest(game_.dealer(), RoomOwner_));
    online::CardMove sent{network_->room().LocalActorNumber(), move.card->CardID, move.to, digest,
                          NextNumber()};
    // The owner's table is the one both keep: with the move that ends its turn go its places,
    // for a guest whose table turns out to differ to take.
    if (RoomOwner_ && move.endsTurn) sent.places = online::PlacesOf(game_.dealer(), true);
    SendNumbered(online::keys::CardMoved, online::WriteCardMove(sent));
}

void ClientToServer::ReportPlayerSortCardInHand(int32_t cardID, float dropX) {
    engine_.log.Line(fmt::format("TARABEL515: ECHO... Player Sort Card In Hand cardID={}", cardID));
    Send(online::keys::PlayerSortCardInHand,
         online::WriteHandSort({LocalIsMaster(), cardID, dropX}));
}

void ClientToServer::ReportTopCardFlipped() {
    // The other device's own turn-up, laid here, is not this player's to send.
    if (flippingForOpponent_ || !network_) return;
    engine_.log.Line("TARABEL515: ECHO... Top Pile Card Flipped");
    SendNumbered(online::keys::TopPileCardFlipped,
                 online::WriteSignal({network_->room().LocalActorNumber(), NextNumber()}));
}

void ClientToServer::ReportMeldUndo() {
    if (!network_) return;
    engine_.log.Line("TARABEL515: ECHO... Undo Meld");
    SendNumbered(online::keys::UndoMeld,
                 online::WriteSignal({network_->room().LocalActorNumber(), NextNumber()}));
}

void ClientToServer::ReportGoodBye() {
    engine_.log.Line("TARABEL515: ECHO... Good Bye");
    // While the connection comes back the goodbye waits for it, as every change does.
    if (network_ && (network_->room().IsConnected() || network_->room().IsReconnecting()))
        Send(online::keys::GoodBye, Value(true));
}

void ClientToServer::ReportKnockKnockKnock() {
    if (!network_) return;
    engine_.log.Line("TARABEL515: ECHO... Knock Knock Knock");
    SendNumbered(online::keys::KnockKnockKnock,
                 online::WriteSignal({network_->room().LocalActorNumber(), NextNumber()}));
}

void ClientToServer::ReportSortCards() {
    engine_.log.Line("TARABEL515: ECHO... Sort Cards ");
    Send(online::keys::SortCards, Value(true));
}

void ClientToServer::ReportDoNotWantToChat() {
    engine_.log.Line("TARABEL515: ECHO... Do Not Want To Chat");
    // The sender's role is the value: the receiver compares it with its own role to see whose
    // refusal it is.
    Send(online::keys::DoNotWantToChat, Value(LocalIsMaster()));
    if (network_) network_->Reset_PlayersCountReadyToChat();
}

void ClientToServer::ReportChatMessage(const std::string& message) {
    engine_.log.Line("TARABEL515: ECHO... Chat Message " + message);
    // The role ends the key, so the two players write to separate properties and neither
    // overwrites the other's last message.
    const std::string key =
        std::string(online::keys::ChatMessagePrefix) + (LocalIsMaster() ? "True" : "False");
    if (network_) network_->SendRoomProperties({{key, Value(message)}});
}

void ClientToServer::ReportRematch() {
    if (network_) network_->ReportRematch();
}

bool ClientToServer::IsRoomReadyToRematch() const {
    return network_ && network_->IsRoomReadyToRematch();
}

void ClientToServer::GetShuffledCardsToPlayOnline() {
    GetShuffledCardsToPlayOnlineFromRoom();
}

void ClientToServer::ReportStartRematch() {
    if (network_) network_->ReportStartRematch();
}

void ClientToServer::ReportNoRematch() {
    human_.Abort();
    if (network_) network_->ReportNoRematch();
    gameStarting = false;
}

void ClientToServer::LeaveOnlineGame() {
    // Order matters: the replay stops first, the good-bye needs the link still up, and then the
    // link is cut.
    human_.Abort();
    ReportGoodBye();
    engine_.log.Line(fmt::format("TARABEL515: ExitOnlineGame on gameState = {}",
                                 Name(game_.gameManager().gameState())));
    DisconnectFromServer();
    gameStarting = false;
}

// --- the dispatcher ---

void ClientToServer::OnRoomPropertiesChanged(const PropertyTable& changes, int32_t sender) {
    engine_.log.Line(
        fmt::format("TARABEL515: Something change in room ( propertiesThatChanged count : {} )",
                    changes.Size()));
    const bool master = LocalIsMaster();
    for (const auto& [key, value] : changes) {
        engine_.log.Line(fmt::format("TARABEL515: This Changed : {} | {}", key, value.ToString()));
        lastMessages_.push_back(key + " | " + value.ToString());
        if (lastMessages_.size() > 8) lastMessages_.pop_front();
        std::string why;
        if (online::IsNumbered(key)) {
            TakeNumbered(key, value, sender);
        } else if (key == online::keys::ShuffledCardsIDs) {
            if (!online::ReadShuffledOrder(value, why)) {
                Drop(key, why);
            } else if (shuffledOnlineCards_.empty() || !RoomOwner_) {
                // A guest takes each order the owner writes (at the meeting, for a rematch);
                // a table with none yet takes the first that comes.
                GetShuffledCardsToPlayOnlineFromRoom();
            }
        } else if (key == online::keys::PlayersReadyToChat) {
        } else if (key == online::keys::PlayerSortCardInHand) {
            const auto sort = online::ReadHandSort(value, why);
            if (!sort) {
                Drop(key, why);
            } else if (sort->isMaster != master) {
                OnPlayerSortCardInHand(sort->cardID, sort->dropX);
            }
        } else if (key == online::keys::GoodBye) {
            OnGoodBye();
        } else if (key == online::keys::SortCards) {
            OnSortCards();
        } else if (key == online::keys::DoNotWantToChat) {
            if (chat_) chat_->MuteChat(value.IsBool() && value.AsBool() == master);
        } else if (key.find(online::keys::ChatMessagePrefix) != std::string::npos) {
            const bool endsTrue = key.size() >= 4 && key.compare(key.size() - 4, 4, "True") == 0;
            if (endsTrue == master) return;  // its own: the rest of this change is not handled
            if (chat_) {
                chat_->OnChatMessage(value);
            } else if (!value.IsString()) {
                Drop(key, "the chat message is not a string");
            }
        } else if (key == online::keys::WannaRematch) {
            if (!network_) continue;
            ++network_->PlayersReadyToRematchCount;
            // The second wish ends the last game here, in the room's order: what the other
            // device sends after it (its first moves of the next game, which may come before
            // this device's play scene opens again) is kept for the next deal.
            if (network_->IsRoomReadyToRematch()) ClearReplay();
            game_.buttonsManagerPlaying().RematchRequested(value.IsBool() &&
                                                           value.AsBool() == master);
        } else {
            engine_.log.Line(fmt::format("TARABEL515: No Action Implemented for Changes : {} | {}",
                                         key, value.ToString()));
        }
    }
}

// --- numbered messages ---

void ClientToServer::TakeNumbered(const std::string& key, const Value& value, int32_t sender) {
    std::string why;
    std::optional<online::Signal> head;
    if (key == online::keys::CardMoved) {
        if (const auto move = online::ReadCardMove(value, why)) head = {move->actor, move->number};
    } else {
        head = online::ReadSignal(value, why);
    }
    if (!head) return Drop(key, why);
    if (head->number == 0) return Drop(key, "it carries no number");
    if (head->actor != sender) {
        return Drop(key,
                    fmt::format("it names actor {} but came from actor {}", head->actor, sender));
    }
    std::vector<online::NumberedMessage> ready;
    const online::Arrival arrival = order_.Take({sender, head->number, key, value}, ready);
    if (arrival == online::Arrival::TooFarAhead) {
        return Drop(key, fmt::format("its number {} is too far ahead", head->number));
    }
    if (arrival != online::Arrival::Ready) {
        engine_.log.Line(fmt::format("TARABEL515: {} #{} of actor {}: {}", key, head->number,
                                     sender, online::ArrivalName(arrival)));
    }
    for (const online::NumberedMessage& m : ready) OnGameMessage(m.key, m.value);
}

// Each of the other device's game messages, once and in the order it sent them.
void ClientToServer::OnGameMessage(const std::string& key, const Value& value) {
    if (key == online::keys::CardMoved) {
        OnCardMoved(value);
    } else if (key == online::keys::TopPileCardFlipped) {
        // A turn-up was made on a table whose swap was done and whose last turn-up had
        // finished: it waits for this table to be there too.
        human_.QueueAction([this] { OnTopCardFlipped(); },
                           [this] {
                               return game_.gameManager().gameState() != GameState::Swapping &&
                                      !game_.dealer().TopPileCardAnimationRunningNotToFaceUp &&
                                      !game_.deck().deckIsBusy;
                           });
    } else if (key == online::keys::UndoMeld) {
        human_.QueueAction([this] { OnUndoOnlineMeld(); });
    } else if (key == online::keys::TablePlaces) {
        std::string why;
        auto places = online::ReadPlaces(value, why);
        if (!places) return Drop(key, why);
        if (RoomOwner_) return Drop(key, "the owner's table is its own");
        human_.QueueAction([this, p = std::move(places->places)] { TakeOwnersTable(p); });
    } else if (key == online::keys::KnockKnockKnock) {
        // Knocked on the table as the other device saw it: after the moves it sent before.
        human_.QueueAction([this] { OnKnockKnockKnock(); });
    }
}

// --- receivers ---

void ClientToServer::OnCardMoved(const Value& value) {
    std::string why;
    const auto move = online::ReadCardMove(value, why);
    if (!move) return Drop(online::keys::CardMoved, why);

    Card* card = game_.deck().GetCardWithID(move->cardID);
    if (!card) return Drop(online::keys::CardMoved, "no such card on this table");
    engine_.log.Line(
        fmt::format("TARABEL515: ActorNumber  {}    |    card: {}/{}    |    SlotType {}",
                    move->actor, card->Suit, card->Rank, Name(move->slot)));
    Dealer& d = game_.dealer();
    CardSlot* place = nullptr;
    switch (move->slot) {
        case CardSlotType::Swap: {
            auto& ids = d.CARD_IDS_IN_SWAP;
            if (std::find(ids.begin(), ids.end(), move->cardID) != ids.end()) {
                engine_.log.Line(
                    fmt::format("TARABEL515: STOP! Card {} is already in Swap", move->cardID));
                return;
            }
            ids.push_back(move->cardID);
            place = d.Swap;
            break;
        }
        case CardSlotType::Center:
            place = d.Center;
            break;
        case CardSlotType::Trash:
            place = d.Trash;
            break;
        case CardSlotType::PlayerMeld1:
            place = d.EnemyMeld1;
            break;
        case CardSlotType::PlayerMeld2:
            place = d.EnemyMeld2;
            break;
        case CardSlotType::PlayerMeld3:
            place = d.EnemyMeld3;
            break;
        case CardSlotType::EnemyMeld1:
            place = d.PlayerMeld1;
            break;
        case CardSlotType::EnemyMeld2:
            place = d.PlayerMeld2;
            break;
        case CardSlotType::EnemyMeld3:
            place = d.PlayerMeld3;
            break;
        default:
            return;
    }
    const size_t queued = human_.CardQueue.size();
    human_.QueueCardMove(card, place);
    if (human_.CardQueue.size() > queued && !move->digest.empty()) {
        expected_.push_back({move->cardID, place->SlotType, move->digest, move->places});
    }
}

// The other player moved a card inside its hand: the opponent's hand picture comes down,
// takes the card to the same x and goes back up.
void ClientToServer::OnPlayerSortCardInHand(int32_t cardID, float dropX) {
    engine_.log.Line(fmt::format("TARABEL515: OnPlayerSortCardInHand={} DropX={}", cardID, dropX));
    Card* card = game_.deck().GetCardWithID(cardID);
    CardSlot* hand = game_.dealer().EnemyHand;
    // The card may have left the hand by the time the sort arrives; such a sort is skipped.
    if (!card || card->parentSlot != hand) return;
    platform::Tweens& tweens = engine_.tweens;
    platform::Node& dummy = HumanHandOnlineDummy;
    platform::Node& n = card->node();
    // Taken before anything moves; the steps below copy it and so aim at fixed places. The whole
    // run takes 0.25 + 0.2 + 0.25 + 0.5 = 1.2 seconds.
    const platform::Vec3 at = n.WorldPosition();
    const platform::Vec3 above{at.x, game_.room().Height() + 1, at.z - 6};
    tweens.Kill(dummy);
    dummy.SetWorldPosition(above);
    tweens.Move(dummy, {at.x, at.y, above.z}, 0.25f).OnComplete([=, this, &n, &dummy] {
        engine_.tweens.Scale(n, {0.8f, 0.8f, 1}, 0.2f)
            .SetEase(platform::Ease::OutBack)
            .OnComplete([=, this, &n, &dummy] {
                // The card comes out over its neighbours but stays behind the dummy, which is at z
                // - 6.
                n.SetWorldZ(at.z - 5);
                engine_.tweens.Move(dummy, {dropX, at.y, above.z}, 0.25f);
                engine_.tweens.Move(n, {dropX, at.y, at.z - 5}, 0.25f)
                    .SetEase(platform::Ease::InOutSine)
                    .OnComplete([=, this, &dummy] {
                        engine_.tweens.Move(dummy, above, 0.5f);
                        // So far the card has just been moved on the screen; spreading by x turns
                        // its new position into its order in the hand.
                        hand->SpreadCardsInHand(SortBy::PositionX);
                    });
            });
    });
}

void ClientToServer::OnTopCardFlipped() {
    if (game_.dealer().TopcardPileIsFaceUp()) return;
    flippingForOpponent_ = true;
    game_.flipTopPileCard().OnFlipTopPileCard();
    flippingForOpponent_ = false;
}

void ClientToServer::OnUndoOnlineMeld() {
    Dealer& d = game_.dealer();
    CardSlot* meld = nullptr;
    // The first meld with fewer than 3 cards is taken as the unfinished one: counts of 3, 2, 0
    // pick the second, while 3, 0, 0 picks an empty one and nothing is undone.
    for (CardSlot* m : {d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3}) {
        if (m->Count() < 3) {
            meld = m;
            break;
        }
    }
    if (!meld || meld->Count() == 0) return;
    engine_.log.Line("TARABEL515: Undo Online Meld");
    human_.HintUnMeld(meld->node().WorldPosition());
    game_.undoMeld().currentMeld = meld;
    engine_.tweens.DelayedCall(node_, 0.5f, [this] { game_.undoMeld().OnClick(true); });
}

void ClientToServer::OnKnockKnockKnock() {
    game_.turnHint().KnockKnockKnockAnimation();
}

void ClientToServer::OnSortCards() {
    game_.buttonsManagerPlaying().OnSortEnemyHandCards();
}

// A goodbye said behind the last moves of a game waits for them, so the game ends here as it
// ended there; one said in the middle of a game is a player gone for good.
void ClientToServer::OnGoodBye() {
    goodbyeHeard = true;
    // A tie the last move made is declared a moment after it: the game has ended by then.
    const bool behind = !human_.Idle() || game_.dealer().TiePending();
    if (behind && game_.gameManager().gameState() != GameState::GameRematch) {
        human_.QueueAction([this] { GoodByeCaughtUp(); },
                           [this] { return !game_.dealer().TiePending(); });
        return;
    }
    GoodByeCaughtUp();
}

void ClientToServer::GoodByeCaughtUp() {
    const GameState s = game_.gameManager().gameState();
    const bool midGame = s >= GameState::ShuffleCards && s <= GameState::EnemysTurn;
    if (gameStarting && (!firstDealDone || (game_.gameManager().IsOnline() && midGame))) {
        engine_.log.Line(fmt::format("TARABEL515: The other player left the game in {}", Name(s)));
        OnlinePlayerLeftRoom();
        return;
    }
    if (gameStarting) SayOpponentLeft(false);
    GoodBye();
    game_.buttonsManagerPlaying().EnemyDoNotWantRematch();
}

void ClientToServer::GoodBye() {
    engine_.log.Line("TARABEL515: Good Bye");
    DisconnectFromServer();
}

// --- the shared stock order ---

std::vector<int32_t>& ClientToServer::ShuffleArray(std::vector<int32_t>& array,
                                                   platform::Random& random) {
    // Swaps a random card into the last open place, then shrinks the range by one. RangeInt must
    // leave out its upper bound: with n = 40 an index of 40 would be past the end. An empty array
    // skips the loop.
    for (size_t n = array.size(); n >= 1; --n) {
        const size_t j = size_t(random.RangeInt(0, int(n)));
        std::swap(array[j], array[n - 1]);
    }
    return array;
}

void ClientToServer::SetShuffleCardsToPlayOnline() {
    // The order is the owner's alone: two wishes made at once must not deal two stocks. The
    // guest takes the owner's newest from the room, or waits for it before its deal.
    if (!RoomOwner_) {
        shuffledOnlineCards_.clear();
        GetShuffledCardsToPlayOnlineFromRoom();
        if (shuffledOnlineCards_.empty()) {
            engine_.log.Line("TARABEL515-ONLINE: Waiting for the owner's Shuffled Online Cards");
        }
        return;
    }
    // The owner writes a new one every time: what its copy of the room holds is an order of
    // its own already dealt (a copy the replay of a rejoin may have filled in again), and the
    // guest waits for the new one.
    std::vector<int32_t> order(40);
    for (int32_t i = 0; i < 40; ++i) order[size_t(i)] = i;
    ShuffleArray(order, engine_.random);
    shuffledOnlineCards_ = order;
    Send(online::keys::ShuffledCardsIDs, Value(order));
    engine_.log.Line(
        fmt::format("TARABEL515-ONLINE: SHUFFLED Online Cards : {}", fmt::join(order, ",")));
}

void ClientToServer::GetShuffledCardsToPlayOnlineFromRoom() {
    if (!network_) return;
    const Value* v = network_->room().RoomProperties().Find(online::keys::ShuffledCardsIDs);
    // With no order in the room, or a bad one, the held list stays as it was; the join methods
    // clear it beforehand.
    if (!v) return;
    std::string why;
    const auto order = online::ReadShuffledOrder(*v, why);
    if (!order) return Drop(online::keys::ShuffledCardsIDs, why);
    shuffledOnlineCards_ = *order;
    engine_.log.Line(fmt::format("TARABEL515-ONLINE: Taking Shuffled Online Cards : {}",
                                 fmt::join(shuffledOnlineCards_, ",")));
}

void ClientToServer::DeleteShuffledCardsToPlayOnline() {
    // With the property gone, SetShuffleCardsToPlayOnline no longer finds it and writes a new
    // order.
    if (network_ && network_->room().EraseLocalRoomProperty(online::keys::ShuffledCardsIDs)) {
        engine_.log.Line("TARABEL515-ONLINE: DELETED - Shuffled Online Cards");
    }
}

void ClientToServer::OwnerJoinsTheRoom() {
    RoomOwner_ = true;
    StartNumbering();
    shuffledOnlineCards_.clear();
    SetShuffleCardsToPlayOnline();
}

void ClientToServer::GuestJoinsTheRoom() {
    RoomOwner_ = false;
    StartNumbering();
    shuffledOnlineCards_.clear();
    GetShuffledCardsToPlayOnlineFromRoom();
    if (shuffledOnlineCards_.empty()) {
        engine_.log.Line("TARABEL515-ONLINE: No valid shuffled order in the room yet; waiting");
    }
    CrossSwords();
}

void ClientToServer::CrossSwords() {
    // What is left of an earlier room goes now: the other player's first moves may come before
    // this device opens its play scene, and they wait in the replay for its deal.
    ClearReplay();
    gameStarting = true;
    firstDealDone = false;
    if (network_ && network_->watch.bothIn) network_->watch.bothIn();
    engine_.tweens.DelayedCall(node_, kStartAfterSwords, [this] { StartOnlineGame(); });
}

void ClientToServer::ClearReplay() {
    goodbyeHeard = false;
    human_.ResetForNewGame();
    expected_.clear();
    engine_.routines.Stop(node_);
    game_.dealer().CARD_IDS_IN_SWAP.clear();
}

void ClientToServer::StartOnlineGame() {
    game_.settings().SetDeal8Cards(true);
    if (network_) {
        network_->ShowRoomNumberText(false);
        network_->PlayersReadyToRematchCount = 0;
    }
    game_.gameManager().gameLocation = GameLocation::OnLine;
    game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
}

void ClientToServer::ParkHandDummy() {
    // A tween still running would pull the dummy away from its parking place.
    engine_.tweens.Kill(HumanHandOnlineDummy);
    HumanHandOnlineDummy.localPosition = {0, game_.room().Height() + 1, -6};
}

// Shared by leaving and by the other player's good-bye. The clean-up also runs without a network,
// so the waiting mark, the dummy hand and the status image do not stay behind.
void ClientToServer::DisconnectFromServer() {
    if (network_) network_->DisConnect();
    human_.SetWaiting(false);
    ParkHandDummy();
    status.HideStatusImage(1);
}

// --- the table check ---

void ClientToServer::OnRemoteMoveApplied(const MoveApplied& move) {
    // A queued move that was passed over (the card already there) has nothing to compare.
    while (!expected_.empty() &&
           (expected_.front().cardID != move.card->CardID || expected_.front().to != move.to)) {
        expected_.pop_front();
    }
    if (expected_.empty()) return;
    const std::string theirs = expected_.front().digest;
    const online::TablePlaces ownersPlaces = std::move(expected_.front().places);
    expected_.pop_front();
    if (!move.endsTurn) return;
    const std::string ours =
        fmt::format("{:016x}", online::TableDigest(game_.dealer(), RoomOwner_));
    if (ours == theirs) return;
    ++desyncs;
    engine_.log.Line(
        fmt::format("TARABEL515: DESYNC at the end of the other player's turn: this table {}, "
                    "the other {}",
                    ours, theirs));
    engine_.log.Line("TARABEL515: DESYNC this table's places: " +
                     online::PlacesLine(online::PlacesOf(game_.dealer(), RoomOwner_)));
    for (const std::string& m : lastMessages_) {
        engine_.log.Line("TARABEL515: DESYNC last message: " + m);
    }
    // Healed: the guest takes the owner's table as it is, so the game goes on alike on both.
    if (!RoomOwner_) {
        if (!ownersPlaces.empty()) TakeOwnersTable(ownersPlaces);
        return;
    }
    engine_.log.Line("TARABEL515: DESYNC the guest is sent this table to take");
    SendNumbered(online::keys::TablePlaces,
                 online::WritePlaces({network_ ? network_->room().LocalActorNumber() : 0,
                                      NextNumber(), online::PlacesOf(game_.dealer(), true)}));
}

void ClientToServer::TakeOwnersTable(const online::TablePlaces& places) {
    if (!online::TakePlaces(game_.dealer(), game_.deck(), places, RoomOwner_)) {
        return Drop(online::keys::TablePlaces, "its places do not fit this table");
    }
    engine_.log.Line(fmt::format("TARABEL515: HEALED this table takes the owner's: {:016x}",
                                 online::TableDigest(game_.dealer(), RoomOwner_)));
}
