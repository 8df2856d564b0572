#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karbules {

// Which plural form a language uses for a count: the "Plural-Forms" rule of
// a message catalogue's header, such as "nplurals=2; plural=(n != 1);".
// The expression is C's: ?:, ||, &&, ==, !=, <, >, <=, >=, +, -, *, /, %, !,
// parentheses, n and numbers, in unsigned arithmetic as gettext computes it.
class TPluralRule {
public:
    // English's rule (and gettext's when a catalogue names none): one, many.
    TPluralRule();
    // Throws std::invalid_argument naming what cannot be read.
    explicit TPluralRule(std::string_view header);

    int Forms() const { return FForms; }
    // The form for n, 0 <= form < Forms(); a rule that answers outside that
    // takes the first form, as gettext does.
    int FormFor(std::uint64_t n) const;

private:
    enum class TOp : std::uint8_t {
        Number,
        N,
        Not,
        Mul,
        Div,
        Mod,
        Add,
        Sub,
        Less,
        Greater,
        LessEq,
        GreaterEq,
        Equal,
        NotEqual,
        And,
        Or,
        Choice
    };
    struct TNode {
        TOp Op;
        std::uint64_t Value = 0; // the number of a Number node
        int Args[3] = {-1, -1, -1};
    };
    class TParser;

    std::uint64_t Evaluate(int node, std::uint64_t n) const;

    int FForms = 2;
    std::vector<TNode> FNodes;
    int FRoot = 0;
};

} // namespace karbules
