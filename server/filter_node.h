#pragma once
// The parsed form of a filter, shared by its parser and its evaluator.
#include <memory>
#include <vector>

#include "filter.h"
#include "like_pattern.h"

namespace roomserver {

struct Filter::Node {
    enum class Kind { And, Or, Not, Compare, Like, In, Between, IsNull };
    Kind kind = Kind::And;
    bool negated = false;  // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    std::string key;       // "C0" to "C9"
    Cmp cmp = Cmp::Eq;
    std::vector<Literal> literals;                // Compare, Like: 1; Between: 2; In: 1 or more
    std::vector<std::unique_ptr<Node>> children;  // And, Or: 2 or more; Not: 1
    std::unique_ptr<LikePattern> like;            // Like: the compiled pattern
};

}  // namespace roomserver
