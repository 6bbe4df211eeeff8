// Parses arbitrary filter text and evaluates what parses against a few rooms; the part after a
// NUL byte, if any, is also matched as a LIKE pattern against the part before it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using platform::room::PropertyTable;
    using platform::room::Value;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    static const PropertyTable rooms[] = {
        {},
        {{"C0", Value("4821")}},
        {{"C0", Value("año%_")}, {"C1", Value(-7)}, {"C2", Value(2.5f)}},
        {{"C3", Value(true)}, {"C4", Value(std::vector<int32_t>{1, 2})}},
    };
    roomserver::FilterError error;
    if (auto filter = roomserver::Filter::Parse(input, error)) {
        for (const auto& room : rooms) filter->Matches(room);
    } else if (error.position == 0 || error.position > input.size() + 1 || error.message.empty()) {
        __builtin_trap();  // every refusal names a position inside (or just past) the text
    }

    if (auto nul = input.find('\0'); nul != std::string_view::npos)
        roomserver::LikeMatch(input.substr(0, nul), input.substr(nul + 1));
    return 0;
}
