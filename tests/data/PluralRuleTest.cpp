/*
 * Tests how a plural rule is read from a catalogue header and which form it gives a count. Each
 * table row becomes a test of its own, building a rule from a header string and asking it for
 * forms. The language rows check whole rules at telling counts, the expression rows check the
 * arithmetic beneath them at one count, and the last two tests cover a rule built without a header
 * and headers that must throw.
 */
#include "text/PluralRule.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace karbules {
namespace {

// Languages' rules as their catalogues write them, and the form each count
// takes in that language.
struct TLanguageCase {
    // Becomes the end of the test's name, so it must be unique among the rows and made of letters
    // and digits only.
    const char* Name;
    const char* Header;
    int Forms;
    // Forms count from 0, so each stays below Forms. The counts sit where a rule turns: Polish 22
    // gives 1, but 112 gives 2, since 112%100 is 12, neither below 10 nor at least 20.
    std::vector<std::pair<std::uint64_t, int>> CountToForm;
};

class LanguageRule : public testing::TestWithParam<TLanguageCase> {};

TEST_P(LanguageRule, ChoosesTheLanguagesForm) {
    const auto& c = GetParam();
    const TPluralRule rule(c.Header);
    EXPECT_EQ(rule.Forms(), c.Forms);
    for (const auto& [n, form] : c.CountToForm)
        EXPECT_EQ(rule.FormFor(n), form) << "n = " << n;
}

INSTANTIATE_TEST_SUITE_P(
    PluralRule, LanguageRule,
    testing::Values(
        TLanguageCase{
            "German", "nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        TLanguageCase{"French", "nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}}},
        TLanguageCase{"Japanese", "nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {7, 0}}},
        TLanguageCase{"Polish",
                      "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                      "n%100>=20) ? 1 : 2);",
                      3,
                      {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {112, 2}}},
        TLanguageCase{"Russian",
                      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                      "(n%100<10 || n%100>=20) ? 1 : 2);",
                      3,
                      {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {0, 2}}},
        TLanguageCase{"Arabic",
                      "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && "
                      "n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
                      6,
                      {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {11, 4}, {100, 5}, {102, 5}}},
        // No spaces, as some catalogues write it; the header line's own name.
        TLanguageCase{"Czech",
                      "Plural-Forms: nplurals=3;plural=(n==1)?0:(n>=2&&n<=4)?1:2;",
                      3,
                      {{1, 0}, {3, 1}, {5, 2}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The expression's grammar is C's: precedence, associativity, unsigned
// arithmetic. A rule of many forms shows the value itself (n is 5).
struct TExpressionCase {
    const char* Expression;
    int Value;
};

class RuleExpression : public testing::TestWithParam<TExpressionCase> {};

TEST_P(RuleExpression, ComputesAsC) {
    // With 100 forms declared, results from 0 to 99 come back as they are. With only 2, the 14 of
    // "2+3*4" would be out of range and answer 0.
    const std::string header = std::string("nplurals=100; plural=") + GetParam().Expression + ";";
    EXPECT_EQ(TPluralRule(header).FormFor(5), GetParam().Value) << GetParam().Expression;
}

// Several rows give another value if parsed wrongly: "10-4-3" grouped from the right would be 9,
// and "1<2==1" with == binding tighter would be 0. "n-6" wraps round to a huge unsigned number,
// hence the first form.
INSTANTIATE_TEST_SUITE_P(
    PluralRule, RuleExpression,
    testing::Values(TExpressionCase{"2+3*4", 14}, TExpressionCase{"(2+3)*4", 20},
                    TExpressionCase{"10-4-3", 3}, TExpressionCase{"n*n/2", 12},
                    TExpressionCase{"n%3", 2}, TExpressionCase{"!n", 0},
                    TExpressionCase{"!!n + !0", 2}, TExpressionCase{"1<2==1", 1},
                    TExpressionCase{"n>=5 && n<=5", 1}, TExpressionCase{"0 || n<5", 0},
                    TExpressionCase{"1 ? 2 : 3", 2}, TExpressionCase{"0 ? 1 : 0 ? 2 : 3", 3},
                    TExpressionCase{"n ? n==5 ? 7 : 8 : 9", 7},
                    // Division by zero answers the first form, not a crash.
                    TExpressionCase{"n/0", 0}, TExpressionCase{"n%(n-5)", 0},
                    // Beyond the forms counted: the first form.
                    TExpressionCase{"n*1000", 0}, TExpressionCase{"n-6", 0}));

// 0 takes the plural form here, as with n != 1.
TEST(PluralRule, WithoutAHeaderCountsAsEnglish) {
    const TPluralRule rule;
    EXPECT_EQ(rule.Forms(), 2);
    EXPECT_EQ(rule.FormFor(1), 0);
    EXPECT_EQ(rule.FormFor(0), 1);
    EXPECT_EQ(rule.FormFor(2), 1);
}

TEST(PluralRule, RefusesWhatItCannotRead) {
    // Balanced and valid as C, so only the depth of nesting can get it refused.
    const std::string deep = std::string(500, '(') + "n" + std::string(500, ')');
    // The literals are wrapped in std::string because the list's element type is deduced, and bare
    // ones would clash with the concatenated entries. The row of twenty nines exceeds 64 bits.
    for (const std::string& header :
         {std::string("nplurals=2; plural=(n;"), std::string("nplurals=2; plural=n +;"),
          std::string("nplurals=2; plural=n $ 1;"), std::string("nplurals=2; plural=n ? 1;"),
          std::string("nplurals=2; plural=n 1;"), std::string("nplurals=0; plural=0;"),
          std::string("nplurals=x; plural=0;"), std::string("nplurals=2;"),
          std::string("plural=n != 1;"), std::string("nplurals=2; plural=;"),
          std::string("nplurals=2; plural=99999999999999999999;"),
          "nplurals=2; plural=" + deep + ";", "nplurals=2; plural=" + std::string(500, '!') + "n;"})
        EXPECT_THROW(TPluralRule{header}, std::invalid_argument) << header;
}

} // namespace
} // namespace karbules
