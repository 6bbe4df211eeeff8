// The call-home answer's fields, taken up to the first missing or bad one.
#include "services/call_home_answer.h"

#include <gtest/gtest.h>

namespace {

TEST(CallHomeAnswer, FieldsAreTakenUpToTheFirstMissingOrBadOne) {
    struct Case {
        std::string text;
        const char* country;  // nullptr: none taken
        bool store;
        const char* latest;  // nullptr: none taken
        int fields;
        bool problem;
    } cases[] = {
        {"MX:5:true:MX,US:2.1.0:false", "MX", true, "2.1.0", 6, false},
        {"MX:5:1:MX,US:2.1.0:false:0:0\r\n", "MX", true, "2.1.0", 8, false},
        {"MX:5:false:MX,US:2.1.0:false", "MX", false, "2.1.0", 6, false},  // field 2 false
        {"MX:5:true:US,FR:2.1.0", "MX", false, "2.1.0", 5, false},         // not offered here
        {"MX:5:true", "MX", false, nullptr, 3, false},                     // three fields only
        {"mx:5:true:mx:3", "MX", true, "3", 5, false},
        {"", nullptr, false, nullptr, 0, true},
        {"Mexico:5:true:MX:2.1.0", nullptr, false, nullptr, 0, true},  // not two letters
        {"MX:five:true:MX:2.1.0", "MX", false, nullptr, 1, true},
        {"MX:5:true:MX,U1:2.1.0", "MX", false, nullptr, 3, true},   // a bad country in the list
        {"MX:5:true:MX:2.1.0 beta", "MX", true, nullptr, 4, true},  // not dotted numbers
        {"MX:5:true:MX:2..1", "MX", true, nullptr, 4, true},
        {"MX:5:true:MX::x", "MX", true, "", 6, false},  // no version published
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CallHomeAnswer a = ParseCallHomeAnswer(c.text);
        EXPECT_EQ(a.country.has_value(), c.country != nullptr);
        EXPECT_EQ(a.country.value_or("-"), c.country ? c.country : "-");
        EXPECT_EQ(a.ShowStoreButton(), c.store);
        EXPECT_EQ(a.latestVersion.has_value(), c.latest != nullptr);
        EXPECT_EQ(a.latestVersion.value_or("-"), c.latest ? c.latest : "-");
        EXPECT_EQ(a.fieldsTaken, c.fields);
        EXPECT_EQ(!a.problem.empty(), c.problem) << a.problem;
    }
}

TEST(CallHomeAnswer, AnAnswerPastFourKibIsTakenUpToTheFieldTheLimitCuts) {
    // The store list runs past the limit: the country and the flags before it stay.
    std::string list = "MX";
    while (list.size() < 5000) list += ",US";
    CallHomeAnswer a = ParseCallHomeAnswer("MX:5:true:" + list + ":2.1.0");
    EXPECT_EQ(a.country.value_or(""), "MX");
    EXPECT_TRUE(a.storeAllowed);
    EXPECT_FALSE(a.storeCountries);
    EXPECT_FALSE(a.latestVersion);
    EXPECT_EQ(a.fieldsTaken, 3);
    EXPECT_NE(a.problem.find("4 KiB"), std::string::npos) << a.problem;

    // What the web worker cut at the limit counts the same.
    CallHomeAnswer cut = ParseCallHomeAnswer("MX:5:true:MX:2.1", /*cut=*/true);
    EXPECT_EQ(cut.fieldsTaken, 4);
    EXPECT_FALSE(cut.latestVersion);
}

}  // namespace
