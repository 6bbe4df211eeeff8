// Typed values on the wire: every type survives a round trip through JSON text, key order is
// kept, and wrong or hostile input is refused with a reason.
#include "platform/room/wire.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace {

using platform::room::PropertyTable;
using platform::room::Value;
using platform::room::ValueType;
namespace wire = platform::room::wire;

// Takes a table the whole way: encode, dump to text, parse that text, decode into a fresh table.
// Failures are recorded with EXPECT, so the caller still gets a table back, empty or partly
// filled. The check on json before Decode keeps a failed parse from being dereferenced.
PropertyTable RoundTrip(const PropertyTable& t) {
    std::string text = wire::Dump(wire::Encode(t));
    std::string error;
    auto json = wire::ParseMessage(text, error);
    EXPECT_TRUE(json) << error;
    PropertyTable back;
    EXPECT_TRUE(json && wire::Decode(*json, back, error)) << error << " in " << text;
    return back;
}

TEST(Wire, EveryTypeSurvivesARoundTrip) {
    PropertyTable inner{
        {"UserName", Value("Ana")}, {"ActorNumber", Value(2)}, {"IsoCode", Value("mx")}};
    PropertyTable t{{"f", Value(2.0f)},
                    {"tenth", Value(0.1f)},
                    {"i", Value(-7)},
                    {"max", Value(2147483647)},
                    {"b", Value(false)},
                    {"s", Value("ñandú \"quoted\"")},
                    {"ia", Value(std::vector<int32_t>{39, 0, -1})},
                    {"empty", Value(std::vector<int32_t>{})},
                    {"PlayingFrom", Value(inner)}};
    PropertyTable back = RoundTrip(t);
    EXPECT_EQ(back, t);
    EXPECT_EQ(back.Find("f")->Type(), ValueType::Float);  // 2.0 stays a float
    // 0.1 has no exact binary form, so the text must carry enough digits to give back the very
    // same float; the comparison allows no tolerance.
    EXPECT_EQ(back.Find("tenth")->AsFloat(), 0.1f);
    EXPECT_EQ(back.Find("ia")->Type(), ValueType::IntArray);
    EXPECT_EQ(back.Find("PlayingFrom")->AsTable().Find("ActorNumber")->Type(), ValueType::Int);
}

TEST(Wire, KeyOrderIsKeptAndSetKeepsPlace) {
    PropertyTable t{{"z", Value(1)}, {"a", Value(2)}, {"m", Value(3)}};
    t.Set("z", Value(9));  // an existing key keeps its place
    std::vector<std::string> keys;
    // The loop keeps the returned temporary table alive until it ends, so the entries may be read
    // by reference.
    for (const auto& e : RoundTrip(t)) keys.push_back(e.key);
    // z, a, m is neither sorted nor reversed, so a container that orders its keys would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
}

// One refused message: the JSON text and a piece of the reason that the error must contain.
struct BadValue {
    const char* json;
    const char* fragment;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. It keeps letters
// and digits, so {"k": 5} prints as k5. The cast matters because isalnum is undefined for negative
// char values.
void PrintTo(const BadValue& c, std::ostream* os) {
    std::string out;
    for (char ch : std::string(c.json)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    }
    *os << out;
}

class WireRefuses : public ::testing::TestWithParam<BadValue> {};

TEST_P(WireRefuses, WithAReason) {
    std::string error;
    auto json = wire::ParseMessage(GetParam().json, error);
    PropertyTable out;
    // Either step may refuse. When parsing fails Decode is skipped, so the parser's reason stays
    // in error.
    bool ok = json && wire::Decode(*json, out, error);
    EXPECT_FALSE(ok) << GetParam().json;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// The numbers sit just past different limits. 4294967296 is 2 to the 32nd; 1e300 fits a double but
// not a float, so decoding refuses it; 1e99999 does not fit a double either and already fails as
// JSON.
INSTANTIATE_TEST_SUITE_P(Cases, WireRefuses,
                         ::testing::Values(BadValue{R"({"k": 5})", "one member"},
                                           BadValue{R"({"k": {"i": 2.5}})", "whole number"},
                                           BadValue{R"({"k": {"i": 4294967296}})", "32 bits"},
                                           BadValue{R"({"k": {"f": "x"}})", "needs a number"},
                                           BadValue{R"({"k": {"f": 1e300}})", "float range"},
                                           BadValue{R"({"k": {"b": 1}})", "true or false"},
                                           BadValue{R"({"k": {"s": 1}})", "needs a string"},
                                           BadValue{R"({"k": {"ia": [1, 2.0]}})", "whole numbers"},
                                           BadValue{R"({"k": {"t": []}})", "must be an object"},
                                           BadValue{R"({"k": {"x": 1}})", "unknown value type"},
                                           BadValue{R"({"k": {"i": 1, "f": 1}})", "one member"},
                                           BadValue{R"({"k": )", "invalid JSON"},
                                           BadValue{R"({"k": {"f": 1e99999}})", "invalid JSON"},
                                           BadValue{"[1]", "JSON object"},
                                           BadValue{"\"text\"", "JSON object"}));

TEST(Wire, DeepNestingIsRefusedBeforeParsing) {
    // The brackets balance, so the text can be refused for its depth but not for its syntax.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string error;
    EXPECT_FALSE(wire::ParseMessage(deep, error));
    EXPECT_NE(error.find("nesting"), std::string::npos);

    // Brackets inside strings do not count.
    std::string quoted = R"({"s": ")" + std::string(100, '[') + R"("})";
    EXPECT_TRUE(wire::ParseMessage(quoted, error)) << error;

    // Tables inside tables stop at their own depth.
    std::string tables = R"({"k": )";
    // Nine rounds around the inner value, plus the outermost table, make ten tables. In braces
    // that is 1 + 18 + 1 = 20 levels, which the parser still accepts, so the refusal must come
    // from Decode.
    for (int i = 0; i < 9; ++i) tables += R"({"t": {"k": )";
    tables += R"({"i": 1})";
    for (int i = 0; i < 9; ++i) tables += "}}";
    tables += "}";
    auto json = wire::ParseMessage(tables, error);
    ASSERT_TRUE(json) << error;
    PropertyTable out;
    EXPECT_FALSE(wire::Decode(*json, out, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(Wire, NonUtf8StringsAreReplacedNotThrown) {
    // The byte 0xff cannot occur in valid UTF-8. The literal is split because a hex escape takes
    // every hex digit that follows, and "\xffb" would be read as one oversized escape.
    PropertyTable t{{"s", Value(std::string("a\xff"
                                            "b"))}};
    std::string text;
    EXPECT_NO_THROW(text = wire::Dump(wire::Encode(t)));
    EXPECT_NE(text.find("a"), std::string::npos);
}

}  // namespace
