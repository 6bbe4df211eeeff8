#pragma once
// A peer's address as the limits see it (IPv4 as IPv4-mapped IPv6), and the trusted ones that
// per-address limits leave alone: loopback by default, so benches and local tools can load the
// server from one machine.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roomserver {

using Address = std::array<unsigned char, 16>;

struct AddressHash {
    std::size_t operator()(const Address& a) const {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(a.data()), a.size()));
    }
};

// "127.0.0.1", "::1", "10.0.0.7": nullopt for anything else.
std::optional<Address> ParseAddress(const std::string& text);
Address LoopbackAddress();  // 127.0.0.1

// The addresses exempt from the per-address limits.
class TrustedAddresses {
  public:
    TrustedAddresses();  // 127.0.0.1 and ::1
    explicit TrustedAddresses(std::vector<Address> list) : list_(std::move(list)) {}
    bool Has(const Address& a) const;
    const std::vector<Address>& list() const { return list_; }

  private:
    std::vector<Address> list_;
};

}  // namespace roomserver
