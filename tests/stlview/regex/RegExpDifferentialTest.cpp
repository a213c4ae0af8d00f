#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "stlview/regex/CRegExpMatcher.h"

namespace qm::stlview {
namespace {

// Random patterns from the syntax the matcher shares with ECMAScript
// (literals, ".", simple classes, groups, "|", "*", "+", "?", "^", "$", and
// the word anchors written as ECMAScript assertions),
// whose leftmost-first backtracking semantics agree; std::regex is the
// reference for where the whole match starts and ends. This checks the
// search shortcuts and the pruning of alternatives and repeat counts
// against plain backtracking.
// A pattern in our syntax and the same pattern in ECMAScript's.
struct PatternPair {
    std::string ours;
    std::string ecma;

    PatternPair& operator+=(const PatternPair& other) {
        ours += other.ours;
        ecma += other.ecma;
        return *this;
    }
};

class PatternMaker {
public:
    explicit PatternMaker(unsigned seed) : random_(seed) {}

    PatternPair Pattern() {
        groups_ = 0;
        return Expression(0);
    }

    std::string Text() {
        std::string text(Pick(11), 'a');
        for (char& c : text) {
            c = "abcx _"[Pick(6)];
        }
        return text;
    }

private:
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    static PatternPair Same(const std::string& text) { return {text, text}; }

    PatternPair Expression(int depth) {
        PatternPair out = Branch(depth);
        while (Pick(4) == 0) {
            out += Same("|");
            out += Branch(depth);
        }
        return out;
    }

    PatternPair Branch(int depth) {
        PatternPair out;
        for (std::size_t n = Pick(4) + (depth == 0 ? 1 : 0); n > 0; --n) {
            out += Atom(depth);
            if (Pick(3) == 0) {
                out += Same(std::string(1, "*+?"[Pick(3)]));
            }
        }
        return out;
    }

    PatternPair Atom(int depth) {
        switch (Pick(14)) {
            case 0:
                return Same(".");
            case 1:
                return Same("[ab]");
            case 2:
                return Same("[^a]");
            case 3:
                return Same("[a-b_]");
            case 4:
                return Same(Pick(4) == 0 ? "^" : "$");
            case 5:
                return {"\\<", "(?:\\b(?=\\w))"};
            case 6:
                return {"\\>", "(?:(?!\\w))"};
            case 7:
            case 8:
                if (depth < 3 && groups_ < 9) {
                    ++groups_;
                    PatternPair group = Same("(");
                    group += Expression(depth + 1);
                    group += Same(")");
                    return group;
                }
                return Same("c");
            default:
                return Same(std::string(1, "abc "[Pick(4)]));
        }
    }

    std::mt19937 random_;
    int groups_ = 0;
};

TEST(RegExpDifferentialTest, AgreesWithEcmaScriptOnTheCommonSyntax) {
    PatternMaker maker(20240601u);
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        const PatternPair pattern = maker.Pattern();
        CRegExpMatcher matcher(pattern.ours.c_str(), 0);
        if (!matcher.IsCompiled()) {
            continue;  // e.g. "*+ operand could be empty", which ECMAScript allows
        }
        std::regex reference;
        try {
            reference.assign(pattern.ecma, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            continue;
        }
        for (int t = 0; t < 4; ++t) {
            const std::string text = maker.Text();
            std::string trace = "pattern " + pattern.ours;
            trace += " text ";
            trace += text;
            SCOPED_TRACE(trace);
            std::smatch expected;
            const bool found = std::regex_search(text, expected, reference);
            ASSERT_EQ(matcher.Match(text.c_str()), found) << matcher.GetErrorText();
            if (found) {
                EXPECT_EQ(matcher.MatchStart(0), expected.position(0));
                EXPECT_EQ(matcher.MatchLength(0), expected.length(0));
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 8000);
}

}  // namespace
}  // namespace qm::stlview
