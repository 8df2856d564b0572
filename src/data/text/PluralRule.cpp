/*
 * Reads the plural rule of a catalogue header and works out which form a number takes. The
 * constructor picks out the form count and the C-like expression, and the parser turns the
 * expression into nodes in one vector, which refer to each other by index. FormFor then walks that
 * tree from the root for a given n and maps a result outside the form count to 0. A malformed rule
 * throws std::invalid_argument during construction, so evaluation has no syntax errors to deal
 * with.
 */
#include "text/PluralRule.h"

#include <stdexcept>

namespace karbules {

namespace {

// Deeper nesting than any language needs; it bounds the recursion.
constexpr int MaxDepth = 64;
// Seven forms are the most any language has.
constexpr std::uint64_t MaxForms = 100;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of "name=" up to the next ';' (or the end of the line).
std::string_view Field(std::string_view header, std::string_view name) {
    for (std::size_t at = header.find(name); at != std::string_view::npos;
         at = header.find(name, at + 1)) {
        // The name must start a word. In "nplurals=2; plural=n != 1;" the search for "plural"
        // first hits inside "nplurals", where the "n" before it rules the hit out, and goes on to
        // the real one.
        if (at > 0 && header[at - 1] != ' ' && header[at - 1] != ';' && header[at - 1] != ':')
            continue;
        std::size_t k = at + name.size();
        while (k < header.size() && IsSpace(header[k]))
            ++k;
        // A name without "=" is no field; the search continues behind it.
        if (k >= header.size() || header[k] != '=') continue;
        const std::size_t start = k + 1;
        const std::size_t end = header.find_first_of(";\n", start);
        return header.substr(start, end == std::string_view::npos ? end : end - start);
    }
    return {};
}

} // namespace

// A recursive descent over C's precedence, each level a function.
class TPluralRule::TParser {
public:
    TParser(std::string_view text, std::vector<TNode>& nodes) : FText(text), FNodes(nodes) {}

    // The root's node.
    int Parse() {
        const int root = Choice(0);
        Skip();
        // Choice stops at the first thing it cannot use, so whatever is left, such as the 1 in "n
        // 1", is an error.
        if (FAt != FText.size()) Fail("unexpected text");
        return root;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::invalid_argument("plural rule \"" + std::string(FText) + "\": " + what +
                                    " at column " + std::to_string(FAt + 1));
    }

    void Skip() {
        while (FAt < FText.size() && IsSpace(FText[FAt]))
            ++FAt;
    }

    // Moves past the token only when it matches; on a mismatch just the white space before it is
    // gone, so callers can try one token after another.
    bool Take(std::string_view token) {
        Skip();
        if (FText.substr(FAt, token.size()) != token) return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=") &&
            FAt + 1 < FText.size() && FText[FAt + 1] == '=')
            return false;
        FAt += token.size();
        return true;
    }

    // Returns an index, not a pointer, because the vector may move its nodes as it grows. Operands
    // are added before their operator: "n != 1" gives n at 0, the number at 1 and NotEqual, the
    // root, at 2. An argument left at -1 is not used by the operator.
    int Add(TOp op, int a = -1, int b = -1, int c = -1) {
        TNode node{op};
        node.Args[0] = a;
        node.Args[1] = b;
        node.Args[2] = c;
        FNodes.push_back(node);
        return static_cast<int>(FNodes.size()) - 1;
    }

    // depth grows by one for each parenthesis, "!" and branch of a choice; 64 still passes, 65
    // fails.
    void Enter(int depth) const {
        if (depth > MaxDepth) Fail("nested too deeply");
    }

    int Choice(int depth) {
        Enter(depth);
        const int condition = Or(depth);
        if (!Take("?")) return condition;
        const int yes = Choice(depth + 1);
        if (!Take(":")) Fail("':' expected");
        // Parsing a whole choice here makes "?:" group to the right: in "n==1 ? 0 : n==2 ? 1 : 2"
        // the second choice becomes the "no" branch of the first.
        const int no = Choice(depth + 1);
        return Add(TOp::Choice, condition, yes, no);
    }

    // One level of left-associative binary operators over the next level.
    template <typename TNext>
    int Binary(int depth, std::initializer_list<std::pair<std::string_view, TOp>> ops, TNext next) {
        int left = (this->*next)(depth);
        for (;;) {
            bool found = false;
            for (const auto& [token, op] : ops) {
                if (!Take(token)) continue;
                // The tree so far becomes the left operand, which groups to the left: "7 - 2 - 1"
                // is (7 - 2) - 1 = 4, not 6.
                left = Add(op, left, (this->*next)(depth));
                found = true;
                break;
            }
            if (!found) return left;
        }
    }

    // From here down to Product each level binds tighter than the one before and names the next as
    // its operand, so "n%10==1 && n>5" needs no parentheses.
    int Or(int depth) { return Binary(depth, {{"||", TOp::Or}}, &TParser::And); }
    int And(int depth) { return Binary(depth, {{"&&", TOp::And}}, &TParser::Equality); }
    int Equality(int depth) {
        return Binary(depth, {{"==", TOp::Equal}, {"!=", TOp::NotEqual}}, &TParser::Relation);
    }
    int Relation(int depth) {
        return Binary(
            depth,
            {{"<=", TOp::LessEq}, {">=", TOp::GreaterEq}, {"<", TOp::Less}, {">", TOp::Greater}},
            &TParser::Sum);
    }
    int Sum(int depth) {
        return Binary(depth, {{"+", TOp::Add}, {"-", TOp::Sub}}, &TParser::Product);
    }
    int Product(int depth) {
        return Binary(depth, {{"*", TOp::Mul}, {"/", TOp::Div}, {"%", TOp::Mod}}, &TParser::Unary);
    }

    // "!" takes only the operand right after it: "!n == 0" means (!n) == 0, as in C. There is no
    // unary minus; "-1" fails in Primary.
    int Unary(int depth) {
        Enter(depth);
        if (Take("!")) return Add(TOp::Not, Unary(depth + 1));
        return Primary(depth);
    }

    int Primary(int depth) {
        Skip();
        if (Take("(")) {
            // Parentheses restart at the loosest level. They leave no node of their own, as the
            // shape of the tree already holds the grouping.
            const int inner = Choice(depth + 1);
            if (!Take(")")) Fail("')' expected");
            return inner;
        }
        if (Take("n")) return Add(TOp::N);
        if (FAt < FText.size() && IsDigit(FText[FAt])) return AddNumber(Number());
        Fail(FAt < FText.size() ? "unexpected character" : "unexpected end");
    }

    int AddNumber(std::uint64_t value) {
        const int node = Add(TOp::Number);
        FNodes[static_cast<std::size_t>(node)].Value = value;
        return node;
    }

    std::uint64_t Number() {
        std::uint64_t value = 0;
        while (FAt < FText.size() && IsDigit(FText[FAt])) {
            // Tested before the multiplication: a value that passes is at most 10^12, so the next
            // one stays near 10^13, far from overflowing 64 bits.
            if (value > 1'000'000'000'000ULL) Fail("number too large");
            value = value * 10 + static_cast<std::uint64_t>(FText[FAt++] - '0');
        }
        return value;
    }

    std::string_view FText;
    std::vector<TNode>& FNodes;
    std::size_t FAt = 0;
};

// The English rule, through the same parser: 1 takes form 0, while 0 and 5 take form 1.
TPluralRule::TPluralRule() : TPluralRule("nplurals=2; plural=n != 1;") {}

TPluralRule::TPluralRule(std::string_view header) {
    const std::string_view forms = Field(header, "nplurals");
    const std::string_view plural = Field(header, "plural");
    if (forms.empty() || plural.empty())
        throw std::invalid_argument("plural rule without nplurals= and plural=");
    std::uint64_t count = 0;
    std::size_t digits = 0;
    for (const char c : forms) {
        if (IsSpace(c)) continue;
        // The limit is tested before each further digit, so count never exceeds 1009 and cannot
        // overflow however long the text is. The check after the loop then narrows it to 1 to 100.
        if (!IsDigit(c) || count > MaxForms)
            throw std::invalid_argument("nplurals \"" + std::string(forms) + "\" is no count");
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
    }
    if (digits == 0 || count == 0 || count > MaxForms)
        throw std::invalid_argument("nplurals \"" + std::string(forms) + "\" is no count");
    FForms = static_cast<int>(count);
    FRoot = TParser(plural, FNodes).Parse();
}

int TPluralRule::FormFor(std::uint64_t n) const {
    const std::uint64_t form = Evaluate(FRoot, n);
    // The comparison is unsigned, so a difference that wrapped below zero also counts as too
    // large: "n - 1" for n = 0 answers form 0.
    return form < static_cast<std::uint64_t>(FForms) ? static_cast<int>(form) : 0;
}

// The parser bounded the depth, so the recursion is bounded too.
std::uint64_t TPluralRule::Evaluate(int index, std::uint64_t n) const {
    const TNode& node = FNodes[static_cast<std::size_t>(index)];
    // Operands are evaluated on demand, so Choice computes only the branch taken, and And and Or
    // stop once the left side decides.
    const auto arg = [&](int i) { return Evaluate(node.Args[i], n); };
    switch (node.Op) {
    case TOp::Number:
        return node.Value;
    case TOp::N:
        return n;
    case TOp::Not:
        return arg(0) == 0;
    case TOp::Choice:
        return arg(0) != 0 ? arg(1) : arg(2);
    case TOp::And:
        return arg(0) != 0 && arg(1) != 0;
    case TOp::Or:
        return arg(0) != 0 || arg(1) != 0;
    default:
        break;
    }
    // The operators left all need both operands. For "n%10==1 && n%100!=11 ? 0 : 1", 21 gives the
    // remainders 1 and 21 and so form 0, while 11 gives 1 and 11 and so form 1.
    const std::uint64_t a = arg(0), b = arg(1);
    switch (node.Op) {
    case TOp::Mul:
        return a * b;
    // A division by zero (gettext's own reader would stop the program)
    // answers 0: the first form.
    case TOp::Div:
        return b == 0 ? 0 : a / b;
    case TOp::Mod:
        return b == 0 ? 0 : a % b;
    case TOp::Add:
        return a + b;
    case TOp::Sub:
        return a - b;
    // Comparisons yield 0 or 1 as in C, so a rule like "n != 1" serves directly as a form number.
    case TOp::Less:
        return a < b;
    case TOp::Greater:
        return a > b;
    case TOp::LessEq:
        return a <= b;
    case TOp::GreaterEq:
        return a >= b;
    case TOp::Equal:
        return a == b;
    case TOp::NotEqual:
        return a != b;
    default:
        return 0;
    }
}

} // namespace karbules
