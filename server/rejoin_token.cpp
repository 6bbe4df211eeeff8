/*
 * Draws random bytes from the kernel, writes them as hex, and compares two such tokens without
 * stopping at the first mismatch.
 */
#include "rejoin_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace roomserver {

namespace {

constexpr std::size_t kTokenBytes = 16;

void FillRandom(uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        // The call may be interrupted or return fewer bytes than asked, so the loop carries on
        // after those already received.
        ssize_t r = getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            // Without the kernel's generator no token could be trusted: better stop than guess.
            std::perror("tarabel515-server: getrandom");
            std::abort();
        }
        got += static_cast<std::size_t>(r);
    }
}

}  // namespace

std::string NewRejoinToken() {
    static const char* hex = "0123456789abcdef";
    uint8_t bytes[kTokenBytes];
    FillRandom(bytes, kTokenBytes);
    std::string token;
    token.reserve(kTokenBytes * 2);
    for (uint8_t b : bytes) {
        // High half first: 0x3f becomes "3f".
        token += hex[b >> 4];
        token += hex[b & 15];
    }
    return token;
}

bool SameToken(const std::string& a, const std::string& b) {
    // An empty token matches nothing, not even another empty one.
    if (a.empty() || a.size() != b.size()) return false;
    unsigned char diff = 0;
    // A differing bit, once ORed in, stays set to the end.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace roomserver
