/*
 * Brings address text into one 16-byte form, so an IPv4 address and its IPv4-mapped IPv6 spelling
 * compare equal in the trusted list.
 */
#include "address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace roomserver {

std::optional<Address> ParseAddress(const std::string& text) {
    Address a{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        a[10] = a[11] = 0xff;
        std::memcpy(a.data() + 12, &v4, 4);
        return a;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(a.data(), &v6, 16);
        return a;
    }
    return std::nullopt;
}

Address LoopbackAddress() {
    return *ParseAddress("127.0.0.1");
}

TrustedAddresses::TrustedAddresses() : list_{*ParseAddress("127.0.0.1"), *ParseAddress("::1")} {}

bool TrustedAddresses::Has(const Address& a) const {
    return std::find(list_.begin(), list_.end(), a) != list_.end();
}

}  // namespace roomserver
