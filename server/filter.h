#pragma once
// The room filter of room lists and random joins: a small SQL-like language over the
// lobby-visible keys C0 to C9, parsed and evaluated here in memory. It is never handed to a
// database, so no word in it can do more than compare.
//
//   filter  := or
//   or      := and { OR and }
//   and     := not { AND not }
//   not     := NOT not | '(' or ')' | test
//   test    := key cmp literal | key [NOT] LIKE string | key [NOT] IN '(' literal {',' literal} ')'
//            | key [NOT] BETWEEN literal AND literal | key IS [NOT] NULL
//   cmp     := '=' | '<>' | '!=' | '<' | '>' | '<=' | '>='
//   literal := 'text' (a quote doubled inside) | [-]digits
//
// Keys and words ignore case. Comparisons follow SQL's three-valued logic: a key the room does
// not have, or a value of another type than the literal, makes the test unknown, and a room is
// listed only when the whole filter is true; so `C0 LIKE '%'` lists exactly the rooms with C0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/room/value.h"

namespace roomserver {

struct FilterLimits {
    std::size_t maxLength = 512;  // bytes of filter text
    int maxDepth = 16;            // parentheses and NOTs nested
};

struct FilterError {
    std::size_t position = 0;  // 1-based byte of the filter text where it went wrong
    std::string message;
    std::string ToString() const;  // "expected ')' at position 12"
};

class Filter {
  public:
    using Literal = std::variant<int64_t, std::string>;
    enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge };
    struct Node;

    Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;
    ~Filter();

    // Empty or blank text is the filter that matches every room.
    static std::optional<Filter> Parse(std::string_view text, FilterError& error,
                                       const FilterLimits& limits = {});

    // `visible` holds the room's lobby-visible properties. The work done (one unit per test,
    // plus one per character and 64 pattern characters a LIKE walks) is added to `work`; with
    // visible values of at most 64 bytes and filters of at most 512, one room costs a few
    // thousand units at most.
    bool Matches(const platform::room::PropertyTable& visible, uint64_t& work) const;
    bool Matches(const platform::room::PropertyTable& visible) const {
        uint64_t ignored = 0;
        return Matches(visible, ignored);
    }
    bool MatchesAll() const { return root_ == nullptr; }

  private:
    std::unique_ptr<Node> root_;
};

// SQL LIKE: '%' any run of characters, '_' one character (UTF-8 aware), ASCII case ignored.
// Time linear in the text for a given pattern (see like_pattern.h).
bool LikeMatch(std::string_view text, std::string_view pattern);

}  // namespace roomserver
