#include "TerminalText.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

TEST(TerminalText, CountTextTakesTheSingularForOneAlone) {
    const std::vector<std::pair<std::int64_t, std::string>> table = {
        {0, "0 indexes"}, {1, "1 index"}, {2, "2 indexes"}, {-1, "-1 indexes"}, {11, "11 indexes"}};
    for (const auto& [count, text] : table)
        EXPECT_EQ(CountText(count, "index", "indexes"), text) << count;
}

TEST(TerminalText, OneLineTextMakesEachRunOfBreaksOneSpace) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"plain", "plain"},
        {"a\rb", "a b"},
        {"a\r\nb\nc", "a b c"},
        {"a\r\r\rb", "a b"},
        {"\ra\r", "a"},
        {"\r\n", ""},
        {"", ""},
        {" kept blanks ", " kept blanks "},
    };
    for (const auto& [text, line] : table)
        EXPECT_EQ(OneLineText(text), line) << text;
}

} // namespace
} // namespace karbules
