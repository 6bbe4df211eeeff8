#pragma once
// The caller's country from its address, through the GeoIP country databases. Private,
// loopback and link-local addresses, and any address the database does not know, get the
// configured default.
#include <array>
#include <string>

namespace services {

using Address = std::array<unsigned char, 16>;  // IPv6, IPv4 as v4-mapped

// An IPv4 address in its v4-mapped form.
bool IsMappedV4(const Address& address);
// Loopback, private, carrier-grade NAT, link-local or unique-local.
bool IsLocalAddress(const Address& address);
std::string AddressText(const Address& address);

class CountryLookup {
  public:
    // Missing database files leave only the default; Ready() tells.
    CountryLookup(const std::string& v4File, const std::string& v6File, std::string fallback);
    ~CountryLookup();
    CountryLookup(const CountryLookup&) = delete;
    CountryLookup& operator=(const CountryLookup&) = delete;

    bool Ready() const { return v4_ != nullptr; }
    // A two-letter code, upper case.
    std::string CountryOf(const Address& address) const;

  private:
    void* v4_ = nullptr;  // GeoIP*, kept out of this header
    void* v6_ = nullptr;
    std::string fallback_;
};

}  // namespace services
