#pragma once
// How many HTTP requests a connection and an address may make: every path, the WebSocket
// upgrade included, spends one. Trusted addresses (loopback) are not limited. Over either limit
// a request gets a fixed 429; a connection that goes on after several is closed.
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "address.h"
#include "service_limits.h"

namespace roomserver {

class HttpLimits {
  public:
    // Addresses remembered; beyond it those whose budget is full again are forgotten.
    static constexpr std::size_t kAddressesKept = 4096;

    explicit HttpLimits(const Limits& limits) : limits_(limits) {}
    // One request of a connection (its own meter) from `from`: false when it is over a limit.
    bool Take(const Address& from, RateMeter& connection, Clock::time_point now);

  private:
    const Limits& limits_;
    std::unordered_map<Address, RateMeter, AddressHash> byAddress_;
};

// Fixed answers, written without building a response.
inline constexpr std::string_view kTooManyRequests =
    "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nRetry-After: 1\r\n\r\n";
inline constexpr std::string_view kTooManyRequestsClose =
    "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nRetry-After: 1\r\n"
    "Connection: close\r\n\r\n";
inline constexpr std::string_view kBodyTooLarge =
    "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
inline constexpr std::string_view kHeaderTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
    "Connection: close\r\n\r\n";
inline constexpr std::string_view kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

}  // namespace roomserver
