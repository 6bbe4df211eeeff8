// Three-valued evaluation of a parsed filter against a room's lobby-visible properties.
#include <cstdint>

#include "filter.h"
#include "filter_node.h"
#include "like_pattern.h"

namespace roomserver {

namespace {

using platform::room::PropertyTable;
using platform::room::Value;

// Unknown is the answer of a test that cannot be decided, and it has to be carried up through AND,
// OR and NOT, because only the root turns it into a room that is not listed.
enum class Tri { False, True, Unknown };

// Unknown stays Unknown, so `NOT C0 = 1` does not list a room without C0.
Tri Not(Tri t) {
    return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True);
}
Tri FromBool(bool b) {
    return b ? Tri::True : Tri::False;
}

// <0, 0, >0, or nullopt when the value and the literal cannot be compared.
std::optional<int> Order(const Value& v, const Filter::Literal& lit) {
    // The value is widened to int64 for the comparison, so a literal beyond the int32 range, say
    // 3000000000, still orders correctly. Taking the difference of two comparisons gives the sign
    // without the overflow a subtraction could have.
    if (const auto* n = std::get_if<int64_t>(&lit)) {
        if (const int32_t* i = v.GetIf<int32_t>()) return (*i > *n) - (*i < *n);
        if (const float* f = v.GetIf<float>()) {
            double d = *f, m = static_cast<double>(*n);
            return (d > m) - (d < m);
        }
        return std::nullopt;
    }
    const std::string& s = std::get<std::string>(lit);
    if (const std::string* t = v.GetIf<std::string>()) {
        // Strings order by bytes and case counts here, unlike in LIKE: 'a' comes after 'B'.
        int c = t->compare(s);
        return (c > 0) - (c < 0);
    }
    return std::nullopt;
}

Tri Compare(const Value& v, Filter::Cmp cmp, const Filter::Literal& lit) {
    auto o = Order(v, lit);
    if (!o) return Tri::Unknown;
    switch (cmp) {
        case Filter::Cmp::Eq:
            return FromBool(*o == 0);
        case Filter::Cmp::Ne:
            return FromBool(*o != 0);
        case Filter::Cmp::Lt:
            return FromBool(*o < 0);
        case Filter::Cmp::Gt:
            return FromBool(*o > 0);
        case Filter::Cmp::Le:
            return FromBool(*o <= 0);
        case Filter::Cmp::Ge:
            return FromBool(*o >= 0);
    }
    return Tri::Unknown;
}

Tri Eval(const Filter::Node& n, const PropertyTable& props, uint64_t& work) {
    using Kind = Filter::Node::Kind;
    // Children add their own share when they run, so a short-circuited AND or OR is charged just
    // for what it evaluated. `C0 = 1` costs 2 and an IN with three values costs 4.
    work += 1 + n.literals.size();
    switch (n.kind) {
        case Kind::And: {
            Tri out = Tri::True;
            for (const auto& c : n.children) {
                Tri t = Eval(*c, props, work);
                if (t == Tri::False) return Tri::False;
                // Unknown does not end the loop, since a later False still decides the whole AND.
                if (t == Tri::Unknown) out = Tri::Unknown;
            }
            return out;
        }
        case Kind::Or: {
            Tri out = Tri::False;
            for (const auto& c : n.children) {
                Tri t = Eval(*c, props, work);
                if (t == Tri::True) return Tri::True;
                if (t == Tri::Unknown) out = Tri::Unknown;
            }
            return out;
        }
        case Kind::Not:
            return Not(Eval(*n.children.front(), props, work));
        default:
            break;
    }
    const Value* v = props.Find(n.key);
    // IS NULL is settled before the missing-key return below, as it has a definite answer for a
    // missing key: true != false gives True, and with NOT true != true gives False.
    if (n.kind == Kind::IsNull) return FromBool((v == nullptr) != n.negated);
    if (!v) return Tri::Unknown;
    Tri t = Tri::Unknown;
    switch (n.kind) {
        case Kind::Compare:
            t = Compare(*v, n.cmp, n.literals[0]);
            break;
        case Kind::Like:
            if (const std::string* s = v->GetIf<std::string>())
                t = FromBool(n.like->Matches(*s, work));
            break;
        case Kind::In: {
            // For the value 6, `IN (5, 'x')` is Unknown because the string cannot be compared, and
            // NOT IN keeps it Unknown; for 5 it is True at once.
            t = Tri::False;
            for (const auto& lit : n.literals) {
                Tri e = Compare(*v, Filter::Cmp::Eq, lit);
                if (e == Tri::True) {
                    t = Tri::True;
                    break;
                }
                if (e == Tri::Unknown) t = Tri::Unknown;
            }
            break;
        }
        case Kind::Between: {
            Tri lo = Compare(*v, Filter::Cmp::Ge, n.literals[0]);
            Tri hi = Compare(*v, Filter::Cmp::Le, n.literals[1]);
            // One False bound decides even when the other is Unknown: 3 in `BETWEEN 5 AND 'x'` is
            // False, while 7 is Unknown.
            t = (lo == Tri::False || hi == Tri::False) ? Tri::False
                : (lo == Tri::True && hi == Tri::True) ? Tri::True
                                                       : Tri::Unknown;
            break;
        }
        default:
            break;
    }
    return n.negated ? Not(t) : t;
}

}  // namespace

bool LikeMatch(std::string_view text, std::string_view pattern) {
    uint64_t work = 0;
    return LikePattern(pattern).Matches(text, work);
}

bool Filter::Matches(const PropertyTable& visible, uint64_t& work) const {
    return !root_ || Eval(*root_, visible, work) == Tri::True;
}

}  // namespace roomserver
