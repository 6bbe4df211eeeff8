#pragma once
// Rejoin tokens: 128 random bits from the kernel's generator, written as 32 hex digits. A token
// is the only proof a new connection has that a held seat is its own, so it must not be
// guessable and is compared in constant time.
#include <string>

namespace roomserver {

std::string NewRejoinToken();
// True when both are the same non-empty token; the time taken does not depend on where they
// differ.
bool SameToken(const std::string& a, const std::string& b);

}  // namespace roomserver
