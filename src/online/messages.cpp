/*
 * Turns message structs into property tables and back, with all the checking on the reading side.
 * The writers leave out optional fields that are empty; the readers go through Field for type
 * checks, then test ranges, and stop at the first fault so that `why` names it. Card places travel
 * as one flat int array, packed by Flat and checked and unpacked by Unflat. ReadPlaces builds on
 * ReadSignal, as both messages start with an actor and a number.
 */
#include "online/messages.h"

#include <fmt/format.h>

#include <cmath>

using platform::room::PropertyTable;
using platform::room::Value;
using platform::room::ValueType;

namespace online {

namespace {

constexpr int32_t kCards = 40;

// The table member `key` of the given type, or null with `why` filled in.
const Value* Field(const PropertyTable& table, const char* key, ValueType type, std::string& why) {
    const Value* v = table.Find(key);
    if (!v) {
        why = fmt::format("the field {} is missing", key);
        return nullptr;
    }
    if (v->Type() != type) {
        why = fmt::format("the field {} is a {}, not a {}", key, ValueTypeName(v->Type()),
                          ValueTypeName(type));
        return nullptr;
    }
    return v;
}

const PropertyTable* AsTable(const Value& value, std::string& why) {
    if (!value.IsTable()) {
        why = fmt::format("a {} where a table was expected", ValueTypeName(value.Type()));
        return nullptr;
    }
    return &value.AsTable();
}

// The message's number, when it has one: 0 when absent, nothing when it is not a count.
std::optional<int32_t> NumberOf(const PropertyTable& t, std::string& why) {
    // An absent number is a success holding 0, so callers must test the optional itself and not
    // the value in it.
    if (!t.Find("n")) return 0;
    const Value* n = Field(t, "n", ValueType::Int, why);
    if (!n) return std::nullopt;
    if (n->AsInt() < 1) {
        why = fmt::format("the number {} is not a count from 1", n->AsInt());
        return std::nullopt;
    }
    return n->AsInt();
}

bool CardIdInRange(int32_t id, std::string& why) {
    if (id >= 1 && id <= kCards) return true;
    why = fmt::format("the card id {} is outside 1..40", id);
    return false;
}

constexpr size_t kPlaces = 12;

// The places as one array: each place's card ids, each place closed by -1.
std::vector<int32_t> Flat(const std::vector<std::vector<int32_t>>& places) {
    // An empty place still writes its -1, so the places after it keep their index: {3, 5}, {}, {7}
    // becomes 3, 5, -1, -1, 7, -1.
    std::vector<int32_t> flat;
    for (const auto& place : places) {
        flat.insert(flat.end(), place.begin(), place.end());
        flat.push_back(-1);
    }
    return flat;
}

// Twelve places holding every card once.
std::optional<std::vector<std::vector<int32_t>>> Unflat(const Value& value, std::string& why) {
    if (!value.IsIntArray()) {
        why = fmt::format("the places are a {}, not an int array", ValueTypeName(value.Type()));
        return std::nullopt;
    }
    // Starts with one open place, and each -1 opens another. The array 3, -1, 7, -1 thus gives
    // {3}, {7} and an empty one after the last end.
    std::vector<std::vector<int32_t>> places(1);
    std::vector<bool> seen(kCards + 1, false);
    int32_t cards = 0;
    for (int32_t id : value.AsIntArray()) {
        if (id == -1) {
            places.emplace_back();
            continue;
        }
        // The range check must come before `seen` is indexed. It also refuses any negative value
        // other than the -1 handled above.
        if (!CardIdInRange(id, why)) return std::nullopt;
        if (seen[size_t(id)]) {
            why = fmt::format("the card {} lies in two places", id);
            return std::nullopt;
        }
        seen[size_t(id)] = true;
        ++cards;
        places.back().push_back(id);
    }
    // Without a closing -1 the last place would hold real cards, and the pop below would lose
    // them; such an array is refused. An empty array counts as not closed as well.
    const bool closed = !value.AsIntArray().empty() && value.AsIntArray().back() == -1;
    places.pop_back();  // what follows the last place's end
    // Duplicates were refused above, so a count of 40 ids in 1..40 means that every card is there
    // once.
    if (!closed || places.size() != kPlaces || cards != kCards) {
        why = fmt::format("the places are not 12 holding the 40 cards ({} holding {})",
                          places.size(), cards);
        return std::nullopt;
    }
    return places;
}

}  // namespace

Value WriteCardMove(const CardMove& move) {
    PropertyTable t{{"ActorNumber", move.actor},
                    {"cardID", move.cardID},
                    {"SlotType", static_cast<int32_t>(move.slot)}};
    // The digest, number and places are written only when set. The reader needs this: it refuses a
    // number below 1 and a digest that is not 16 digits, but takes a missing one as none.
    if (!move.digest.empty()) t.Set("digest", move.digest);
    if (move.number > 0) t.Set("n", move.number);
    if (!move.places.empty()) t.Set("places", Value(Flat(move.places)));
    return t;
}

Value WritePlaces(const Places& places) {
    // The number is written even when it is 0, which ReadPlaces refuses, so the caller has to give
    // one from 1 up. WriteSignal asks the same.
    return PropertyTable{{"ActorNumber", places.actor},
                         {"n", places.number},
                         {"places", Value(Flat(places.places))}};
}

Value WriteHandSort(const HandSort& sort) {
    return PropertyTable{
        {"isMaster", sort.isMaster}, {"cardID", sort.cardID}, {"dropX", sort.dropX}};
}

Value WriteSignal(const Signal& signal) {
    return PropertyTable{{"ActorNumber", signal.actor}, {"n", signal.number}};
}

Value WritePlayingFrom(const PlayingFrom& from) {
    // hasUserName is not sent: the name always goes out, even empty, and the reader sets the flag
    // from the field's presence.
    return PropertyTable{
        {"UserName", from.userName}, {"ActorNumber", from.actor}, {"IsoCode", from.isoCode}};
}

std::optional<CardMove> ReadCardMove(const Value& value, std::string& why) {
    const PropertyTable* t = AsTable(value, why);
    if (!t) return std::nullopt;
    const Value* actor = Field(*t, "ActorNumber", ValueType::Int, why);
    // Each lookup runs only if the one before it succeeded, so `why` keeps the first fault, and a
    // slot that is not null means the card is not null either.
    const Value* card = actor ? Field(*t, "cardID", ValueType::Int, why) : nullptr;
    const Value* slot = card ? Field(*t, "SlotType", ValueType::Int, why) : nullptr;
    if (!slot || !CardIdInRange(card->AsInt(), why)) return std::nullopt;
    const int32_t s = slot->AsInt();
    // Checked as a plain number before the cast, so no CardSlotType outside None..PileRevealed
    // gets through. Both ends are accepted.
    if (s < int32_t(CardSlotType::None) || s > int32_t(CardSlotType::PileRevealed)) {
        why = fmt::format("the slot type {} names no place", s);
        return std::nullopt;
    }
    const std::optional<int32_t> number = NumberOf(*t, why);
    if (!number) return std::nullopt;
    CardMove move{actor->AsInt(), card->AsInt(), static_cast<CardSlotType>(s), {}, *number};
    if (t->Find("digest")) {
        const Value* digest = Field(*t, "digest", ValueType::String, why);
        if (!digest) return std::nullopt;
        move.digest = digest->AsString();
        // Only lower-case digits pass: a digest with "A" in it is refused, and the whole move with
        // it.
        if (move.digest.size() != 16 ||
            move.digest.find_first_not_of("0123456789abcdef") != std::string::npos) {
            why = "the digest is not 16 hex digits";
            return std::nullopt;
        }
    }
    if (const Value* places = t->Find("places")) {
        auto read = Unflat(*places, why);
        if (!read) return std::nullopt;
        move.places = std::move(*read);
    }
    return move;
}

std::optional<Places> ReadPlaces(const Value& value, std::string& why) {
    const auto head = ReadSignal(value, why);
    if (!head) return std::nullopt;
    // ReadSignal has already made sure that the value is a table, so AsTable can be called
    // directly here.
    const Value* places = Field(value.AsTable(), "places", ValueType::IntArray, why);
    if (!places) return std::nullopt;
    auto read = Unflat(*places, why);
    if (!read) return std::nullopt;
    return Places{head->actor, head->number, std::move(*read)};
}

std::optional<HandSort> ReadHandSort(const Value& value, std::string& why) {
    const PropertyTable* t = AsTable(value, why);
    if (!t) return std::nullopt;
    const Value* master = Field(*t, "isMaster", ValueType::Bool, why);
    const Value* card = master ? Field(*t, "cardID", ValueType::Int, why) : nullptr;
    const Value* x = card ? Field(*t, "dropX", ValueType::Float, why) : nullptr;
    if (!x || !CardIdInRange(card->AsInt(), why)) return std::nullopt;
    // NaN and infinity have the right type and would pass Field, yet give no usable position.
    if (!std::isfinite(x->AsFloat())) {
        why = "the drop x is not a finite number";
        return std::nullopt;
    }
    return HandSort{master->AsBool(), card->AsInt(), x->AsFloat()};
}

std::optional<PlayingFrom> ReadPlayingFrom(const Value& value, std::string& why) {
    const PropertyTable* t = AsTable(value, why);
    if (!t) return std::nullopt;
    const Value* actor = Field(*t, "ActorNumber", ValueType::Int, why);
    if (!actor) return std::nullopt;
    PlayingFrom from;
    from.actor = actor->AsInt();
    // A missing or mistyped IsoCode is let through as empty, since the caller has a fallback for
    // it. A UserName of the wrong type fails the message, while a missing one only leaves
    // hasUserName false.
    if (const Value* iso = t->Find("IsoCode"); iso && iso->IsString())
        from.isoCode = iso->AsString();
    if (const Value* name = t->Find("UserName")) {
        if (!name->IsString()) {
            why = "the field UserName is not a string";
            return std::nullopt;
        }
        from.userName = name->AsString();
        from.hasUserName = true;
    }
    return from;
}

std::optional<Signal> ReadSignal(const Value& value, std::string& why) {
    const PropertyTable* t = AsTable(value, why);
    if (!t) return std::nullopt;
    const Value* actor = Field(*t, "ActorNumber", ValueType::Int, why);
    if (!actor) return std::nullopt;
    const std::optional<int32_t> number = NumberOf(*t, why);
    if (!number) return std::nullopt;
    return Signal{actor->AsInt(), *number};
}

bool IsNumbered(const std::string& key) {
    // The key is a std::string, so these compare the text and not the pointers.
    return key == keys::CardMoved || key == keys::TopPileCardFlipped || key == keys::UndoMeld ||
           key == keys::KnockKnockKnock || key == keys::TablePlaces;
}

std::optional<std::vector<int32_t>> ReadShuffledOrder(const Value& value, std::string& why) {
    if (!value.IsIntArray()) {
        why = fmt::format("the order is a {}, not an int array", ValueTypeName(value.Type()));
        return std::nullopt;
    }
    const std::vector<int32_t>& order = value.AsIntArray();
    if (order.size() != size_t(kCards)) {
        why = fmt::format("the order holds {} values, not 40", order.size());
        return std::nullopt;
    }
    std::vector<bool> seen(kCards, false);
    for (int32_t v : order) {
        // These are values from 0, unlike the card ids from 1. The bounds are tested first so that
        // `seen` is never indexed outside; with 40 values, none repeated, each of 0..39 is
        // present.
        if (v < 0 || v >= kCards || seen[size_t(v)]) {
            why = fmt::format("the order is not a permutation of 0..39 (value {})", v);
            return std::nullopt;
        }
        seen[size_t(v)] = true;
    }
    return order;
}

}  // namespace online
