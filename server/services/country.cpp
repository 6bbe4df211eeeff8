/*
 * Turns a caller's 16-byte address into a country code. CountryOf sets local addresses aside, then
 * asks the v4 or the v6 database, depending on whether the address is v4-mapped. A local address,
 * a database that did not open and an answer that is not two letters all end in the fallback. The
 * databases are opened by the constructor and closed by the destructor.
 */
#include "country.h"

#include <GeoIP.h>
#include <arpa/inet.h>

#include <cctype>
#include <filesystem>

namespace services {

namespace {

GeoIP* OpenDatabase(const std::string& file) {
    // A null handle stands for a missing database; CountryOf then skips the lookup.
    if (file.empty() || !std::filesystem::exists(file)) return nullptr;
    return GeoIP_open(file.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
}

// Each test runs only if the one before it held, so a null or shorter code is not read past its
// end.
bool TwoLetters(const char* code) {
    return code && std::isalpha(static_cast<unsigned char>(code[0])) &&
           std::isalpha(static_cast<unsigned char>(code[1])) && code[2] == '\0';
}

}  // namespace

bool IsMappedV4(const Address& a) {
    for (int i = 0; i < 10; ++i)
        if (a[i] != 0) return false;
    return a[10] == 0xff && a[11] == 0xff;
}

bool IsLocalAddress(const Address& a) {
    if (IsMappedV4(a)) {
        unsigned char b0 = a[12], b1 = a[13];
        // The masks keep the network bits: 172.16 to 172.31 pass the 0xf0 test, 100.64 to 100.127
        // the 0xc0 one.
        return b0 == 127 || b0 == 10 || b0 == 0 || (b0 == 172 && (b1 & 0xf0) == 16) ||
               (b0 == 192 && b1 == 168) || (b0 == 169 && b1 == 254) ||
               (b0 == 100 && (b1 & 0xc0) == 64);
    }
    bool loopback = a[15] == 1;
    for (int i = 0; i < 15; ++i) loopback = loopback && a[i] == 0;
    // Covers fc00 and fd00 (unique-local), and fe80 to febf (link-local).
    return loopback || (a[0] & 0xfe) == 0xfc || (a[0] == 0xfe && (a[1] & 0xc0) == 0x80);
}

std::string AddressText(const Address& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMappedV4(a)) {
        inet_ntop(AF_INET, a.data() + 12, text, sizeof text);
    } else {
        inet_ntop(AF_INET6, a.data(), text, sizeof text);
    }
    return text;
}

CountryLookup::CountryLookup(const std::string& v4File, const std::string& v6File,
                             std::string fallback)
    : v4_(OpenDatabase(v4File)), v6_(OpenDatabase(v6File)), fallback_(std::move(fallback)) {}

CountryLookup::~CountryLookup() {
    if (v4_) GeoIP_delete(static_cast<GeoIP*>(v4_));
    if (v6_) GeoIP_delete(static_cast<GeoIP*>(v6_));
}

std::string CountryLookup::CountryOf(const Address& address) const {
    if (IsLocalAddress(address)) return fallback_;
    const char* code = nullptr;
    if (IsMappedV4(address)) {
        if (v4_) {
            uint32_t ip = (uint32_t{address[12]} << 24) | (uint32_t{address[13]} << 16) |
                          (uint32_t{address[14]} << 8) | uint32_t{address[15]};
            code = GeoIP_country_code_by_ipnum(static_cast<GeoIP*>(v4_), ip);
        }
    } else if (v6_) {
        geoipv6_t ip;
        std::copy(address.begin(), address.end(), ip.s6_addr);
        code = GeoIP_country_code_by_ipnum_v6(static_cast<GeoIP*>(v6_), ip);
    }
    // The database's own placeholders ("A1" proxies, "EU", "--") are not a country of a flag.
    if (!TwoLetters(code)) return fallback_;
    return code;
}

}  // namespace services
