// The room filter: what it matches, what it refuses (with the position), and that SQL-looking
// attacks are only ever syntax errors.
#include "filter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string_view>

#include "like_pattern.h"

namespace {

using platform::room::PropertyTable;
using platform::room::Value;
using roomserver::Filter;
using roomserver::FilterError;

struct MatchCase {
    const char* filter;
    bool code1234;  // room with C0 = '1234', C1 = 7
    bool noKeys;    // room without lobby-visible keys
    bool floatC2;   // room with C2 = 2.5 (float)
};

// Readable test names: the case's text with anything but letters and digits as '_'.
std::string Slug(const std::string& text) {
    // Keeps the first 48 characters, so long filters give short names: "C1 >= -3" becomes
    // C1_____3. The cast matters because isalnum is undefined for negative char values.
    std::string out;
    for (char c : text.substr(0, 48)) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out.empty() ? "empty" : out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase; without it the struct would be printed as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << Slug(c.filter);
}

class FilterMatch : public ::testing::TestWithParam<MatchCase> {};

// Each filter is parsed once and tried on three rooms. Absent keys matter as much as values: the
// first room has no C2 and the float room no C0 or C1, so a comparison on a key the room lacks
// must come out as no match.
TEST_P(FilterMatch, MatchesLikeSql) {
    const MatchCase& c = GetParam();
    PropertyTable code{{"C0", Value("1234")}, {"C1", Value(7)}};
    PropertyTable none;
    PropertyTable flt{{"C2", Value(2.5f)}};
    FilterError error;
    auto f = Filter::Parse(c.filter, error);
    ASSERT_TRUE(f) << c.filter << ": " << error.ToString();
    EXPECT_EQ(f->Matches(code), c.code1234) << c.filter;
    EXPECT_EQ(f->Matches(none), c.noKeys) << c.filter;
    EXPECT_EQ(f->Matches(flt), c.floatC2) << c.filter;
}

// The flags follow the order of the fields in MatchCase. C0 LIKE '1_3_' fits 1234 because each
// underscore takes one character, while '1_3' covers only three of the four. C2 BETWEEN 2 AND 3
// compares the float 2.5 with whole numbers and holds only in the float room. The doubled quote in
// the last case is SQL's way to write one quote inside a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterMatch,
    ::testing::Values(MatchCase{"", true, true, true}, MatchCase{"   ", true, true, true},
                      MatchCase{"C0 LIKE '%'", true, false, false},
                      MatchCase{"c0 like '12%'", true, false, false},
                      MatchCase{"C0 LIKE '1_3_'", true, false, false},
                      MatchCase{"C0 LIKE '1_3'", false, false, false},
                      MatchCase{"C0 = '1234'", true, false, false},
                      MatchCase{"C0 <> '1234'", false, false, false},
                      MatchCase{"C0 != '9999'", true, false, false},
                      MatchCase{"C1 > 5 AND C1 <= 7", true, false, false},
                      MatchCase{"C1 < 7", false, false, false},
                      MatchCase{"C1 >= -3", true, false, false},
                      MatchCase{"C1 IN (1, 7, 9)", true, false, false},
                      MatchCase{"C0 IN ('1', '2')", false, false, false},
                      MatchCase{"C1 BETWEEN 7 AND 8", true, false, false},
                      MatchCase{"C2 BETWEEN 2 AND 3", false, false, true},
                      MatchCase{"C2 > 2", false, false, true},
                      MatchCase{"C0 IS NULL", false, true, true},
                      MatchCase{"C0 IS NOT NULL", true, false, false},
                      MatchCase{"C0 = 1234", false, false, false},  // a string is not a number
                      // Unknown stays unknown under NOT: a room without C0 is never listed.
                      MatchCase{"NOT C0 = '9999'", true, false, false},
                      MatchCase{"C0 NOT LIKE '9%'", true, false, false},
                      MatchCase{"C1 NOT IN (1, 2)", true, false, false},
                      MatchCase{"C1 NOT BETWEEN 1 AND 3", true, false, false},
                      MatchCase{"C0 IS NULL OR C0 = '1234'", true, true, true},
                      MatchCase{"(C0 = 'x' OR C1 = 7) AND NOT (C1 = 8)", true, false, false},
                      MatchCase{"C0 = 'it''s'", false, false, false}));

TEST(FilterLike, CaseUtf8AndBacktracking) {
    EXPECT_TRUE(roomserver::LikeMatch("Hello", "hELLO"));
    EXPECT_TRUE(roomserver::LikeMatch("año", "a_o"));  // '_' is one character, not one byte
    // In UTF-8 ñ takes two bytes, so año has four bytes but three characters, and this pattern
    // asks for four.
    EXPECT_FALSE(roomserver::LikeMatch("año", "a__o"));
    EXPECT_TRUE(roomserver::LikeMatch("abcabcabd", "%abd"));
    EXPECT_TRUE(roomserver::LikeMatch("", "%"));
    EXPECT_FALSE(roomserver::LikeMatch("", "_"));
    EXPECT_TRUE(roomserver::LikeMatch("a%b", "a%b"));
    // A pathological pattern ends quickly instead of backtracking exponentially.
    std::string text(2000, 'a');
    // Ten a's can be placed among the 2000 in a huge number of ways, and since there is no b, a
    // matcher that tries them one by one would go through them all before saying no.
    EXPECT_FALSE(roomserver::LikeMatch(text, "%a%a%a%a%a%a%a%a%a%a%b"));
}

// A plain recursive LIKE over characters, the definition the compiled matcher must agree with.
bool ReferenceLike(std::string_view t, std::string_view p) {
    if (p.empty()) return t.empty();
    // A % either stands for nothing, or takes one character and stays for more. It is tested
    // before the check for an empty text because it may still match there, by standing for
    // nothing.
    if (p[0] == '%')
        return ReferenceLike(t, p.substr(1)) || (!t.empty() && ReferenceLike(t.substr(1), p));
    if (t.empty()) return false;
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    char b = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
    return (p[0] == '_' || a == b) && ReferenceLike(t.substr(1), p.substr(1));
}

TEST(FilterLike, AgreesWithTheDefinitionOnRandomPatterns) {
    // The fixed seed gives the same pairs on every run, so a failure can be repeated.
    std::mt19937 rng(515);
    const std::string textChars = "abAB", patternChars = "abAB%_";
    for (int round = 0; round < 20000; ++round) {
        std::string text, pattern;
        // Texts have 0 to 8 characters and patterns 0 to 6; such short lengths keep the
        // exponential reference fast.
        for (int i = rng() % 9; i > 0; --i) text += textChars[rng() % textChars.size()];
        for (int i = rng() % 7; i > 0; --i) pattern += patternChars[rng() % patternChars.size()];
        ASSERT_EQ(roomserver::LikeMatch(text, pattern), ReferenceLike(text, pattern))
            << "'" << text << "' LIKE '" << pattern << "'";
    }
}

TEST(FilterLike, WorkGrowsWithTheTextOnly) {
    // The pattern that once cost O(text x pattern): now one pass, 8 words per character.
    roomserver::LikePattern worst("%" + std::string(490, 'a') + "b");
    uint64_t work = 0;
    EXPECT_FALSE(worst.Matches(std::string(64, 'a'), work));
    // For 64 characters at 8 words each the bound is 513; a matcher that started over at each
    // position would pay for the 492 pattern characters again and again.
    EXPECT_LE(work, 1u + 64 * 8);
    roomserver::LikePattern wide("%" + std::string(600, '_'));  // more words than the stack holds
    work = 0;
    EXPECT_TRUE(wide.Matches(std::string(600, 'x'), work));
    // The 600 underscores need at least 600 characters, so one fewer fails.
    EXPECT_FALSE(wide.Matches(std::string(599, 'x'), work));
    EXPECT_TRUE(roomserver::LikeMatch("ÅÑO", "Å_o"));  // non-ASCII compares exactly
    EXPECT_FALSE(roomserver::LikeMatch("åÑO", "Å_o"));
}

struct ErrorCase {
    const char* filter;
    std::size_t position;
    const char* fragment;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << Slug(c.filter);
}

class FilterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FilterErrors, NameThePosition) {
    const ErrorCase& c = GetParam();
    FilterError error;
    EXPECT_FALSE(Filter::Parse(c.filter, error)) << c.filter;
    EXPECT_EQ(error.position, c.position) << c.filter << ": " << error.ToString();
    EXPECT_NE(error.ToString().find(c.fragment), std::string::npos) << error.ToString();
}

// Positions count from 1 and point at the offending token, or one past the end when the text runs
// out: C0 has two characters, so its error is at 3. In the first case the string fills 6 to 8 and
// the semicolon is at 9. An unterminated string is reported at its opening quote, and 1.5 at the
// dot rather than the digit. C10 has to be read as one key, not as C1 followed by 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterErrors,
    ::testing::Values(
        // Attempts to escape into SQL are plain syntax errors.
        ErrorCase{"C0 = '1'; DROP TABLE rooms; --", 9, "unexpected character ';'"},
        ErrorCase{"C0 LIKE '%' OR 1=1", 16, "expected a key"},
        ErrorCase{"C0 = '' OR ''=''", 12, "expected a key"},
        ErrorCase{"C0 = '1' UNION SELECT * FROM rooms", 10, "unexpected word UNION"},
        ErrorCase{"name = 'x'", 1, "unknown key NAME"}, ErrorCase{"C10 = 1", 1, "unknown key C10"},
        ErrorCase{"C0 = 'open", 6, "unterminated string"},
        ErrorCase{"C0 LIKE 5", 9, "LIKE needs a string"}, ErrorCase{"C0 = 1.5", 7, "whole numbers"},
        ErrorCase{"C0 = 99999999999999999999", 6, "out of range"},
        ErrorCase{"(C0 = 'a'", 10, "expected ')'"},
        ErrorCase{"C0 IN ()", 8, "expected a string or a number"},
        ErrorCase{"C0 BETWEEN 1 OR 2", 14, "expected AND"},
        ErrorCase{"C0 IS 5", 7, "expected NULL"}, ErrorCase{"C0", 3, "expected a comparison"},
        ErrorCase{"C0 = 'a' AND", 13, "end of filter"}));

TEST(FilterLimits, LengthAndNestingAreCapped) {
    FilterError error;
    // The filter is well formed, so only its length can refuse it: 6 characters, 600 x and the
    // closing quote make 607.
    std::string longText = "C0 = '" + std::string(600, 'x') + "'";
    EXPECT_FALSE(Filter::Parse(longText, error));
    EXPECT_NE(error.message.find("longer than"), std::string::npos);

    std::string deep = std::string(40, '(') + "C0 = 'a'" + std::string(40, ')');
    EXPECT_FALSE(Filter::Parse(deep, error));
    EXPECT_NE(error.message.find("nested deeper"), std::string::npos);
    EXPECT_EQ(error.position, 17u);  // the 17th '(' is one level too many

    // A chain of NOT nests without any parentheses and has to be refused as well.
    std::string nots;
    for (int i = 0; i < 40; ++i) nots += "NOT ";
    EXPECT_FALSE(Filter::Parse(nots + "C0 = 'a'", error));

    // Ten levels must still parse, so the cap may not simply refuse all nesting.
    std::string nested = std::string(10, '(') + "C0 = 'a'" + std::string(10, ')');
    EXPECT_TRUE(Filter::Parse(nested, error)) << error.ToString();
}

}  // namespace
