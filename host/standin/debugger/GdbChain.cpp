/*
 * Recognises by plain text scanning which expressions only read through members and which assign,
 * so the debugger can answer or track them without gdb parsing them first. Parse builds a chain
 * from a name or parenthesised group and its steps, calling itself on the group's inside. Spaces
 * between parts, subscripts and calls end in nullopt, which sends the caller down its general
 * path.
 */
#include "host/standin/debugger/GdbChain.h"

#include "platform/text/Ascii.h"

namespace qm::host::standin {

namespace {
bool IsNameStart(char c) {
    return platform::IsAsciiAlpha(c) || c == '_';
}
bool IsNameChar(char c) {
    return platform::IsIdentifierChar(c);
}

// Returns `pos` itself when no name starts there; callers compare the two to detect that.
std::size_t NameEnd(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || !IsNameStart(text[pos])) {
        return pos;
    }
    while (pos < text.size() && IsNameChar(text[pos])) {
        ++pos;
    }
    return pos;
}

// The position after the ")" that closes the "(" at `pos`, or npos.
std::size_t GroupEnd(std::string_view text, std::size_t pos) {
    int depth = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        } else if (text[i] == '"' || text[i] == '\'') {
            return std::string_view::npos;  // literals are never chains here
        }
    }
    return std::string_view::npos;
}

// A parenthesised base is only taken when evaluating it cannot change
// anything: no assignment, increment or call.
bool IsPure(std::string_view group) {
    // Errs towards refusing: any "=" counts, so "(a==b)" is turned down too. The group's own
    // opening parenthesis has nothing before it and passes, while in "(f(x))" the second follows a
    // name.
    for (std::size_t i = 0; i < group.size(); ++i) {
        char c = group[i];
        if (c == '=' || (c == '+' && i + 1 < group.size() && group[i + 1] == '+') ||
            (c == '-' && i + 1 < group.size() && group[i + 1] == '-')) {
            return false;
        }
        if (c == '(') {
            std::size_t before = i;
            while (before > 0 && platform::IsAsciiSpace(group[before - 1])) {
                --before;
            }
            char p = before > 0 ? group[before - 1] : '\0';
            if (IsNameChar(p) || p == ')' || p == ']') {
                return false;  // a call, maybe through a pointer
            }
        }
    }
    return true;
}
}  // namespace

std::optional<GdbChain> GdbChain::Parse(std::string_view expression) {
    GdbChain chain;
    std::size_t pos = 0;
    if (!expression.empty() && expression[0] == '(') {
        std::size_t end = GroupEnd(expression, 0);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // An inner chain is merged, so "((a)->b)->c" becomes base "a" with steps "->b" and "->c".
        // "(*p)" is no chain inside but is pure, so it stays whole as the base, parentheses
        // included.
        if (auto inner = Parse(expression.substr(1, end - 2))) {
            chain = std::move(*inner);
        } else if (IsPure(expression.substr(0, end))) {
            chain.base = std::string(expression.substr(0, end));
        } else {
            return std::nullopt;
        }
        pos = end;
    } else {
        std::size_t end = NameEnd(expression, 0);
        if (end == 0) {
            return std::nullopt;
        }
        chain.base = std::string(expression.substr(0, end));
        pos = end;
    }
    while (pos < expression.size()) {
        std::size_t start = pos;
        if (expression.substr(pos, 2) == "->") {
            pos += 2;
        } else if (expression[pos] == '.') {
            pos += 1;
        } else {
            return std::nullopt;
        }
        std::size_t end = NameEnd(expression, pos);
        if (end == pos) {
            return std::nullopt;
        }
        // The step keeps its operator, so base and steps joined again give an expression gdb can
        // read.
        chain.steps.emplace_back(expression.substr(start, end - start));
        pos = end;
    }
    return chain;
}

std::string_view Unparenthesised(std::string_view text) {
    // The group must close at the very end: in "(a)->b" it closes at 3 of 6, so nothing is
    // removed.
    while (text.size() >= 2 && text.front() == '(' && GroupEnd(text, 0) == text.size()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

std::size_t AssignmentAt(std::string_view expression) {
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] != '=') {
            continue;
        }
        char before = i > 0 ? expression[i - 1] : '\0';
        char after = i + 1 < expression.size() ? expression[i + 1] : '\0';
        // Skips both characters of "==", so in "a==b=c" the result is 4, the later single "=".
        if (after == '=') {
            ++i;
            continue;
        }
        // A compound "a+=b" does give a position; its left side "a+" then fails to parse as a
        // chain, and the debugger drops its snapshot.
        if (before != '=' && before != '!' && before != '<' && before != '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace qm::host::standin
