/*
 * Translates a pattern into a flat byte program of linked nodes and derives hints that let a
 * search skip hopeless positions. CompileRegExp runs the same recursive-descent parser twice,
 * first to find errors and the size, then to emit into reserved storage. Parse handles
 * alternatives, Branch sequences, Piece quantifiers and Atom single items, each returning the
 * offset of its first node and passing width flags upward. Nodes are created unlinked, and Tail
 * joins them once the following node is known. FindSearchHints reads the finished links, so it
 * runs last.
 */
#include "stlview/regex/RegExpCompiler.h"

#include <cstring>

#include "platform/text/Ascii.h"
#include "stlview/regex/RegExpError.h"

namespace qm::stlview {

namespace {

// Independent of the locale, unlike isalpha, and well defined for negative char values.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsQuantifier(char c) {
    return c == '*' || c == '+' || c == '?';
}

// Characters that end a literal run.
bool EndsLiteralRun(char c) {
    // Quantifiers and the backslash are absent because LiteralRun handles them itself by looking
    // ahead.
    return c == '\0' || std::strchr("\n$().[^|", c) != nullptr;
}

// Width flags of a parsed piece.
constexpr int kWorst = 0;
// The flags are separate bits, combined with | and tested with &.
constexpr int kHasWidth = 1;    // never matches the empty string
constexpr int kSimple = 2;      // one character: can be a repeat operand
constexpr int kStartsStar = 4;  // starts with x* or x+ (asks for a must-string)

// Node handles of the counting pass, which has no program to point into.
constexpr std::size_t kNoNode = 0;
// Has to differ from kNoNode, or the counting pass would take each successful parse step for a
// failure.
constexpr std::size_t kDummyNode = 1;

// Recursive descent over the pattern, run twice: first only counting the
// program size, then emitting into a program of exactly that size.
class Compiler {
public:
    // A null `code` selects the counting pass.
    Compiler(const char* pattern, RegExpProgram* code) : parse_(pattern), code_(code) {}

    // Parses the whole pattern; false with error() set on a syntax error.
    bool Run(int& flags) {
        // The magic byte takes offset 0, so no node ever sits there and 0 is free to mean "no
        // node" and "no next link".
        Emit(kRegExpMagic);
        return Parse(false, flags) != kNoNode;
    }

    std::size_t size() const { return code_ ? code_->size() : size_; }
    int error() const { return error_; }
    // parens_ starts at 1, the number after group 0, so the difference is the count of opened
    // groups.
    int groups() const { return parens_ - 1; }

private:
    // Keeps the first error. Returning kNoNode lets a caller report and unwind in one statement,
    // as each level passes that value up.
    std::size_t Fail(int code) {
        if (error_ == 0) {
            error_ = code;
        }
        return kNoNode;
    }

    void Emit(unsigned char byte) {
        if (code_) {
            code_->push_back(byte);
        } else {
            ++size_;
        }
    }

    // Appends an opcode with a zero link, which stands for "end of chain" until Tail fills it in.
    std::size_t Node(unsigned char op) {
        if (!code_) {
            size_ += kNodeHeader;
            return kDummyNode;
        }
        std::size_t at = code_->size();
        code_->push_back(op);
        code_->push_back(0);
        code_->push_back(0);
        return at;
    }

    // Puts a node with opcode `op` in front of the operand at `operand`.
    void Insert(unsigned char op, std::size_t operand) {
        if (!code_) {
            size_ += kNodeHeader;
            return;
        }
        const unsigned char header[kNodeHeader] = {op, 0, 0};
        // The operand moves up by one header. Links are stored as distances, so those inside it
        // stay right, and the piece before it is linked only after Piece returns, to the offset
        // where the new node now stands.
        code_->insert(code_->begin() + static_cast<std::ptrdiff_t>(operand), header,
                      header + kNodeHeader);
    }

    // Links the last node of the chain starting at `node` to `target`.
    void Tail(std::size_t node, std::size_t target) {
        if (!code_) {
            return;
        }
        RegExpProgram& code = *code_;
        for (std::size_t next = NextNode(code, node); next != 0; next = NextNode(code, node)) {
            node = next;
        }
        // Distances are unsigned, so a loop's backward link is recognised by its opcode and
        // measured the other way round. The high byte comes first: a distance of 300 is stored as
        // 1 and 44.
        std::size_t offset = code[node] == RX_LOOP_BACK ? node - target : target - node;
        code[node + 1] = static_cast<unsigned char>(offset >> 8);
        code[node + 2] = static_cast<unsigned char>(offset & 0xFF);
    }

    // Tail on the operand of an alternative; nothing for other nodes.
    void OperandTail(std::size_t node, std::size_t target) {
        if (!code_ || (*code_)[node] != RX_ALTERNATIVE) {
            return;
        }
        // An alternative's operand begins directly after its header, so walking from there reaches
        // the last piece of the branch.
        Tail(node + kNodeHeader, target);
    }

    // expression: branches separated by "|", optionally in parentheses.
    std::size_t Parse(bool paren, int& flags) {
        // Assumes width until a branch that may match nothing clears the flag; one such branch is
        // enough.
        flags = kHasWidth;
        std::size_t ret = kNoNode;
        int group = 0;
        if (paren) {
            // Numbers up to kRegExpGroups - 1 are available, and group 0 is reserved for the whole
            // match.
            if (parens_ >= kRegExpGroups) {
                return Fail(kRxTooManyParens);
            }
            // The number is taken at the "(", so groups count in the order they open: in "((a)b)"
            // the outer one is 1 and the inner one 2.
            group = parens_++;
            ret = Node(static_cast<unsigned char>(RX_GROUP_OPEN + group));
        }
        for (bool first = true;; first = false) {
            if (!first) {
                ++parse_;  // the "|"
            }
            int branchFlags = 0;
            std::size_t branch = Branch(branchFlags);
            if (branch == kNoNode) {
                return kNoNode;
            }
            if (ret != kNoNode) {
                // Links the alternatives into one chain, after the group's opening node if there
                // is one.
                Tail(ret, branch);
            } else {
                ret = branch;
            }
            if ((branchFlags & kHasWidth) == 0) {
                flags &= ~kHasWidth;
            }
            flags |= branchFlags & kStartsStar;
            if (*parse_ != '|') {
                break;
            }
        }
        // The closing node is shared by the branches, so whichever one matches continues at the
        // same place.
        std::size_t ender =
            Node(static_cast<unsigned char>(paren ? RX_GROUP_CLOSE + group : RX_END));
        Tail(ret, ender);
        if (code_) {
            // The chain links alternatives to each other; this second pass also ties the end of
            // each branch's content to the ender. The counting pass has no links to follow and
            // skips it.
            for (std::size_t node = ret; node != 0; node = NextNode(*code_, node)) {
                OperandTail(node, ender);
            }
        }
        if (paren) {
            if (*parse_ != ')') {
                return Fail(kRxUnterminatedParen);
            }
            ++parse_;
        } else if (*parse_ != '\0') {
            // The top level stops at a ")" as well, and one left over here has no opening partner.
            return Fail(*parse_ == ')' ? kRxUnmatchedParen : kRxJunkOnEnd);
        }
        return ret;
    }

    // branch: pieces in sequence, inside one alternative node.
    std::size_t Branch(int& flags) {
        flags = kWorst;
        std::size_t ret = Node(RX_ALTERNATIVE);
        std::size_t chain = kNoNode;
        while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
            int pieceFlags = 0;
            std::size_t latest = Piece(pieceFlags);
            if (latest == kNoNode) {
                return kNoNode;
            }
            // One piece with width gives the whole sequence width, whereas the star flag counts
            // only for the first piece.
            flags |= pieceFlags & kHasWidth;
            if (chain == kNoNode) {
                flags |= pieceFlags & kStartsStar;
            } else {
                // The first piece needs no link, since it lies right behind the alternative's
                // header.
                Tail(chain, latest);
            }
            chain = latest;
        }
        if (chain == kNoNode) {
            // An empty branch, as after the "|" in "a|", still needs an operand that succeeds
            // without consuming.
            Node(RX_EMPTY);
        }
        return ret;
    }

    // piece: an atom, optionally followed by "*", "+" or "?".
    std::size_t Piece(int& flags) {
        int atomFlags = 0;
        std::size_t ret = Atom(atomFlags);
        if (ret == kNoNode) {
            return kNoNode;
        }
        char op = *parse_;
        if (!IsQuantifier(op)) {
            flags = atomFlags;
            return ret;
        }
        // A loop around something that can match nothing could go round without advancing. "?"
        // does not loop, so it accepts such an operand.
        if ((atomFlags & kHasWidth) == 0 && op != '?') {
            return Fail(kRxEmptyOperand);
        }
        flags = op == '+' ? (kHasWidth | kStartsStar) : op == '*' ? kStartsStar : kWorst;
        bool simple = (atomFlags & kSimple) != 0;
        // A one-character operand needs just a repeat header in front, which the matcher handles
        // by counting; other operands are built from alternatives and a loop.
        if (op == '*' && simple) {
            Insert(RX_REPEAT0, ret);
        } else if (op == '*') {
            // alternative(x, loop back) or alternative(empty)
            Insert(RX_ALTERNATIVE, ret);
            // The new node is appended before OperandTail runs, so x leads to the loop node. The
            // next call walks that same chain to its end, the loop node, and points it back to the
            // first alternative.
            OperandTail(ret, Node(RX_LOOP_BACK));
            OperandTail(ret, ret);
            Tail(ret, Node(RX_ALTERNATIVE));
            // The walk from `ret` passes both alternatives and ends at the empty node, which
            // becomes the tail that the following piece is linked to.
            Tail(ret, Node(RX_EMPTY));
        } else if (op == '+' && simple) {
            Insert(RX_REPEAT1, ret);
        } else if (op == '+') {
            // x, then alternative(loop back to x) or alternative(empty)
            std::size_t next = Node(RX_ALTERNATIVE);
            // x comes first and the choice after it, which forces one pass before the loop may be
            // left.
            Tail(ret, next);
            // The loop node lands right behind the alternative's header and so becomes its
            // operand.
            Tail(Node(RX_LOOP_BACK), ret);
            Tail(next, Node(RX_ALTERNATIVE));
            Tail(ret, Node(RX_EMPTY));
        } else {
            // alternative(x) or alternative(empty)
            Insert(RX_ALTERNATIVE, ret);
            Tail(ret, Node(RX_ALTERNATIVE));
            std::size_t next = Node(RX_EMPTY);
            Tail(ret, next);
            // Both ways meet at the empty node: x runs into it, and the second alternative has it
            // as its operand.
            OperandTail(ret, next);
        }
        ++parse_;
        // Rejects stacked quantifiers such as "a**" or "a+?".
        if (IsQuantifier(*parse_)) {
            return Fail(kRxNestedQuantifier);
        }
        return ret;
    }

    std::size_t Atom(int& flags) {
        flags = kWorst;
        char c = *parse_;
        switch (c) {
            case '^':
                ++parse_;
                return Node(RX_TEXT_START);
            case '$':
                ++parse_;
                return Node(RX_TEXT_END);
            case '.':
                ++parse_;
                flags |= kHasWidth | kSimple;
                return Node(RX_ANY_CHAR);
            case '[':
                ++parse_;
                return Class(flags);
            case '(': {
                ++parse_;
                int groupFlags = 0;
                std::size_t ret = Parse(true, groupFlags);
                // A group is never kSimple, even around one character. "(a)*" is therefore built
                // as a loop, which passes the group's opening and closing nodes in each round and
                // updates its capture.
                flags |= groupFlags & (kHasWidth | kStartsStar);
                return ret;
            }
            case '\0':
            case '|':
            case ')':
                // Branch stops at these characters before it asks for a piece, so this is a
                // backstop.
                return Fail(kRxUnexpectedEnd);
            case '?':
            case '+':
            case '*':
                return Fail(kRxQuantifierFollowsNothing);
            case '\\':
                if (parse_[1] == '\0') {
                    return Fail(kRxTrailingBackslash);
                }
                if (parse_[1] == '<' || parse_[1] == '>') {
                    parse_ += 2;
                    // parse_ has moved past both characters, so parse_[-1] is the one after the
                    // backslash.
                    return Node(parse_[-1] == '<' ? RX_WORD_START : RX_WORD_END);
                }
                return LiteralRun(flags);
            default:
                return LiteralRun(flags);
        }
    }

    // "[" already taken: the members up to "]".
    std::size_t Class(int& flags) {
        std::size_t ret;
        if (*parse_ == '^') {
            ret = Node(RX_NONE_OF);
            ++parse_;
        } else {
            ret = Node(RX_ANY_OF);
        }
        // Directly after the opening, "]" and "-" stand for themselves; this is how "[]a]" can
        // contain a bracket.
        if (*parse_ == ']' || *parse_ == '-') {
            Emit(static_cast<unsigned char>(*parse_++));
        }
        while (*parse_ != '\0' && *parse_ != ']') {
            if (*parse_ != '-') {
                Emit(static_cast<unsigned char>(*parse_++));
                continue;
            }
            ++parse_;
            if (*parse_ == ']' || *parse_ == '\0') {
                // A "-" just before the "]" is an ordinary member.
                Emit('-');
                continue;
            }
            // The range's first character was emitted already.
            unsigned first = static_cast<unsigned char>(parse_[-2]);
            unsigned last = static_cast<unsigned char>(*parse_);
            if (last < first) {
                return Fail(kRxInvalidRange);
            }
            // For "a-c" the 'a' is already out, so this adds 'b' and 'c'. The counter is wider
            // than a byte, so a range ending at 255 still terminates.
            for (unsigned member = first + 1; member <= last; ++member) {
                Emit(static_cast<unsigned char>(member));
            }
            ++parse_;
        }
        // Members are stored as a zero-terminated string after the node header. The terminator is
        // counted in both passes, even when the class then fails for want of a "]".
        Emit('\0');
        if (*parse_ != ']') {
            return Fail(kRxUnmatchedBracket);
        }
        ++parse_;
        flags |= kHasWidth | kSimple;
        return ret;
    }

    // Literal characters up to the next special one. A quantifier applies to
    // the run's last character alone, so the run stops short of it.
    std::size_t LiteralRun(int& flags) {
        std::size_t ret = Node(RX_LITERAL);
        std::size_t length = 0;
        for (;;) {
            char c = *parse_;
            // The first character is taken regardless, since Atom has already decided that a
            // literal starts here.
            if (length > 0 && EndsLiteralRun(c)) {
                break;
            }
            std::size_t width = 1;
            if (c == '\\') {
                char quoted = parse_[1];
                // Leaves the word anchors and a trailing backslash to Atom. At the start of a run
                // Atom has excluded them, so a run never ends up empty.
                if (quoted == '\0' || quoted == '<' || quoted == '>') {
                    break;
                }
                c = quoted;
                width = 2;
            }
            bool quantified = IsQuantifier(parse_[width]);
            // For "abc*" the run stops before 'c' and yields "ab"; the next call sees 'c' with
            // nothing before it, emits it alone and stops, so the star applies to 'c'.
            if (quantified && length > 0) {
                break;
            }
            Emit(static_cast<unsigned char>(c));
            ++length;
            parse_ += width;
            if (quantified) {
                break;
            }
        }
        Emit('\0');
        flags |= kHasWidth;
        // A longer literal cannot be a repeat operand, because the repeat nodes count single
        // characters.
        if (length == 1) {
            flags |= kSimple;
        }
        return ret;
    }

    const char* parse_;
    RegExpProgram* code_;
    std::size_t size_ = 0;
    // The number the next "(" receives.
    int parens_ = 1;
    int error_ = 0;
};

// Start character, anchoring and must-string of a program whose top level
// has a single alternative.
void FindSearchHints(RegExpCompiled& out, int flags) {
    const RegExpProgram& code = out.program;
    std::size_t first = 1;
    std::size_t after = NextNode(code, first);
    // With several alternatives the first one's next link leads to another alternative, and no
    // single start or literal is certain, so the hints keep their defaults.
    if (after == 0 || code[after] != RX_END) {
        return;
    }
    std::size_t node = first + kNodeHeader;
    if (code[node] == RX_LITERAL) {
        out.startChar = code[node + kNodeHeader];
    } else if (code[node] == RX_TEXT_START) {
        out.anchored = true;
    }
    // The string is looked for only if the pattern begins with a repeat or a group that does;
    // otherwise mustString keeps its initial value.
    if ((flags & kStartsStar) == 0) {
        return;
    }
    const char* longest = nullptr;
    std::size_t longestLength = 0;
    // Next links step over the contents of groups, alternatives and repeats, so the literals seen
    // here are ones each match must contain. "a*bc" gives "bc".
    for (; node != 0 && node < code.size(); node = NextNode(code, node)) {
        if (code[node] == RX_LITERAL) {
            const char* operand = reinterpret_cast<const char*>(&code[node + kNodeHeader]);
            std::size_t length = std::strlen(operand);
            // On equal length the later literal wins: "x*ab.cd" gives "cd".
            if (length >= longestLength) {
                longest = operand;
                longestLength = length;
            }
        }
        if (code[node] == RX_END || code[node] == RX_LOOP_BACK) {
            break;
        }
    }
    if (longest) {
        out.mustString.assign(longest, longestLength);
    }
}

}  // namespace

// Replaces each letter outside brackets by a class of its two cases, so "ab" becomes "[Aa][Bb]". A
// class is a one-character operand, so a quantifier behind the letter still works. Bracket
// contents are copied as they are and stay case-sensitive.
std::string FoldRegExpCase(std::string_view pattern) {
    std::string out;
    // A letter grows to four characters, which is the worst case.
    out.reserve(pattern.size() * 4 + 1);
    bool inBrackets = false;
    for (char c : pattern) {
        if (c == '[') {
            inBrackets = true;
        } else if (c == ']') {
            inBrackets = false;
        }
        if (!inBrackets && IsAsciiLetter(c)) {
            out += '[';
            out += platform::AsciiUpper(c);
            out += platform::AsciiLower(c);
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// On failure `error` is set and the program stays empty, which is what marks a pattern as not
// compiled.
RegExpCompiled CompileRegExp(const char* pattern) {
    RegExpCompiled out;
    if (pattern == nullptr) {
        out.error = kRxNullPattern;
        return out;
    }
    int flags = 0;
    Compiler counter(pattern, nullptr);
    if (!counter.Run(flags)) {
        out.error = counter.error();
        return out;
    }
    // Checked before anything is emitted, because node links have just two bytes for a distance.
    if (counter.size() >= kRegExpProgramLimit) {
        out.error = kRxTooBig;
        return out;
    }
    out.program.reserve(counter.size());
    Compiler emitter(pattern, &out.program);
    // The result can be ignored: the same pattern has just parsed without error, and both passes
    // take the same path through it.
    emitter.Run(flags);
    out.groups = emitter.groups();
    FindSearchHints(out, flags);
    return out;
}

}  // namespace qm::stlview
