#pragma once
// Plain HTTP from a test to a server on loopback, through libcurl: one request, its status and
// body, bounded by a 5 s limit.
#include <string>

namespace support {

struct HttpAnswer {
    long status = 0;  // 0: no answer at all
    std::string body;
};

HttpAnswer HttpGet(const std::string& url);
HttpAnswer HttpPost(const std::string& url, const std::string& body);

}  // namespace support
