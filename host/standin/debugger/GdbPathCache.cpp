/*
 * Rewrites member-access chains so that gdb starts from a pointer it already holds in a
 * convenience variable, and keeps the values that chains printed. ParseChain brings equivalent
 * spellings to one canonical text, which keys both maps. Prepare and PrepareNode look for the
 * longest remembered prefix and choose a slot, but the new definition is recorded only when the
 * caller passes the Rewrite to Commit. Recall answers from the stored values without gdb. Clear
 * drops everything and must come before any further lookup once memory may have changed.
 */
#include "host/standin/debugger/GdbPathCache.h"

#include <cctype>

namespace qm::host::standin {

namespace {
// The cast matters because the <cctype> functions are undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns `pos` itself when no name starts there, which is how ParseChain detects a missing name.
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
    // `depth` counts open parentheses, so for "((x))._A" the result is 5, just past the outer
    // group. Unbalanced text runs off the end and gives npos.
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
    // The test is purely textual and errs towards refusing: '=' also rules out comparisons. A "("
    // directly after a name or a ")" is taken as a call, while "(*p)" and "((T*)p)" pass.
    for (std::size_t i = 0; i < group.size(); ++i) {
        char c = group[i];
        if (c == '=' || (c == '+' && i + 1 < group.size() && group[i + 1] == '+') ||
            (c == '-' && i + 1 < group.size() && group[i + 1] == '-')) {
            return false;
        }
        if (c == '(' && i > 0 && (IsNameChar(group[i - 1]) || group[i - 1] == ')')) {
            return false;
        }
    }
    return true;
}

std::string Join(const GdbPathCache::Chain& chain, std::size_t steps) {
    std::string text = chain.base;
    for (std::size_t i = 0; i < steps; ++i) {
        text += chain.steps[i];
    }
    return text;
}
}  // namespace

// Reads a base and then steps until the text ends; anything else, even a space, makes it no chain.
// "((x)._Head)->_Next" and "x._Head->_Next" both become base "x" with steps "._Head" and
// "->_Next", so they share one cache entry.
std::optional<GdbPathCache::Chain> GdbPathCache::ParseChain(std::string_view expression) {
    Chain chain;
    std::size_t pos = 0;
    if (!expression.empty() && expression[0] == '(') {
        std::size_t end = GroupEnd(expression, 0);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // The group is first tried as a chain without its parentheses, whose steps are then
        // continued below. Only if that fails is it kept whole as an opaque base, as with "(*p)".
        if (auto inner = ParseChain(expression.substr(1, end - 2))) {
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
        // The step is cut from `start`, so it includes its operator. Joining base and steps then
        // gives back valid text, and callers can tell "->" from ".".
        chain.steps.emplace_back(expression.substr(start, end - start));
        pos = end;
    }
    return chain;
}

// In "a==b" the first '=' sees the second and both are skipped; in "a<=b" or "a!=b" the character
// before rules it out.
bool GdbPathCache::IsAssignment(std::string_view expression) {
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] != '=') {
            continue;
        }
        char before = i > 0 ? expression[i - 1] : '\0';
        char after = i + 1 < expression.size() ? expression[i + 1] : '\0';
        if (after == '=') {
            ++i;
            continue;
        }
        if (before != '=' && before != '!' && before != '<' && before != '>') {
            return true;
        }
    }
    return false;
}

// Slot 3 gives "$qd". The single letter holds only while kSlots is at most 26.
std::string GdbPathCache::SlotName(std::size_t slot) {
    return std::string("$q") + static_cast<char>('a' + slot);
}

// A hit also marks the slot as most recently used, so even a plain lookup changes which slot
// Victim gives up next.
std::optional<std::size_t> GdbPathCache::Find(const std::string& key) {
    auto it = slotOf_.find(key);
    if (it == slotOf_.end()) {
        return std::nullopt;
    }
    lastUse_[it->second] = ++clock_;
    return it->second;
}

// Picks the least recently used slot other than `keep`, the one the new definition is built on, so
// that its prefix stays remembered. Unused slots have time 0 and the clock hands out times from 1,
// so they go first.
std::size_t GdbPathCache::Victim(std::optional<std::size_t> keep) const {
    std::size_t victim = keep && *keep == 0 ? 1 : 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (slot != keep && lastUse_[slot] < lastUse_[victim]) {
            victim = slot;
        }
    }
    return victim;
}

// Tries the whole chain first and then drops one step at a time, so only the slot returned has its
// age renewed. `known` is left untouched when nothing matches.
std::optional<std::size_t> GdbPathCache::LongestKnownPrefix(const Chain& chain,
                                                            std::size_t& known) {
    for (std::size_t k = chain.steps.size() + 1; k-- > 0;) {
        if (std::optional<std::size_t> slot = Find(Join(chain, k))) {
            known = k;
            return slot;
        }
    }
    return std::nullopt;
}

// With nothing known, "x._Head->_Next->_Value" becomes "($qa=x._Head->_Next)->_Value". Once that
// is committed, "x._Head->_Next->_Next->_Value" becomes "($qb=$qa->_Next)->_Value", and another
// field of that node is then read straight from "$qb".
GdbPathCache::Rewrite GdbPathCache::Prepare(std::string_view expression) {
    Rewrite rewrite;
    rewrite.text = std::string(expression);
    auto chain = ParseChain(expression);
    if (!chain || chain->steps.empty()) {
        return rewrite;
    }
    rewrite.chain = Join(*chain, chain->steps.size());
    const std::size_t n = chain->steps.size();
    std::size_t known = 0;
    std::optional<std::size_t> slot = LongestKnownPrefix(*chain, known);
    auto from = [&](std::size_t first, std::size_t last) {
        std::string text = slot ? SlotName(*slot) : chain->base;
        for (std::size_t i = first; i < last; ++i) {
            text += chain->steps[i];
        }
        return text;
    };
    const std::string& tail = chain->steps[n - 1];
    // A "->" step means the part before it is a pointer: remember it.
    if (tail.rfind("->", 0) == 0 && n >= 2 && (!slot || known < n - 1)) {
        // With a single step the pointer is the base itself, so no slot is spent on it. A prefix
        // that is already held in full is not defined twice either.
        rewrite.key = Join(*chain, n - 1);
        rewrite.slot = Victim(slot);
        rewrite.text = "(" + SlotName(rewrite.slot) + "=" + from(known, n - 1) + ")" + tail;
    } else if (slot) {
        rewrite.text = from(known, n);
    }
    return rewrite;
}

// Here the chain as a whole is the pointer: "x._Head" becomes "($qa=x._Head)". Key and chain are
// the same text, so Commit stores both the slot and the printed value under it.
GdbPathCache::Rewrite GdbPathCache::PrepareNode(std::string_view expression) {
    Rewrite rewrite;
    rewrite.text = std::string(expression);
    auto chain = ParseChain(expression);
    if (!chain || chain->steps.empty()) {
        return rewrite;
    }
    const std::size_t n = chain->steps.size();
    rewrite.chain = Join(*chain, n);
    std::size_t known = 0;
    std::optional<std::size_t> slot = LongestKnownPrefix(*chain, known);
    std::string text = slot ? SlotName(*slot) : chain->base;
    for (std::size_t i = known; i < n; ++i) {
        text += chain->steps[i];
    }
    // The node already has a slot, so the text is just its variable. `key` stays empty, and Commit
    // will record only the value.
    if (slot && known == n) {
        rewrite.text = text;
        return rewrite;
    }
    rewrite.key = rewrite.chain;
    rewrite.slot = Victim(slot);
    rewrite.text = "(" + SlotName(rewrite.slot) + "=" + text + ")";
    return rewrite;
}

// At the limit the whole map is dropped rather than single entries; this costs repeated reads but
// no correctness, and the slots are unaffected.
void GdbPathCache::Remember(const std::string& chain, const std::string& printed) {
    if (values_.size() >= kMaxValues) {
        values_.clear();
    }
    values_[chain] = printed;
}

// An expression that is not a chain with steps has an empty `chain` and never matches, so it has
// to be evaluated each time.
std::optional<std::string> GdbPathCache::Recall(const Rewrite& rewrite) const {
    auto it = rewrite.chain.empty() ? values_.end() : values_.find(rewrite.chain);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void GdbPathCache::Commit(const Rewrite& rewrite, const std::string& printed) {
    if (!rewrite.chain.empty()) {
        Remember(rewrite.chain, printed);
    }
    if (!rewrite.key) {
        return;
    }
    // keyOf_ and slotOf_ are inverses of each other. The old key must be erased before it is
    // overwritten, or its prefix would still lead to this slot, which now holds a different
    // pointer.
    std::string& old = keyOf_[rewrite.slot];
    if (!old.empty()) {
        slotOf_.erase(old);
    }
    old = *rewrite.key;
    slotOf_[old] = rewrite.slot;
    lastUse_[rewrite.slot] = ++clock_;
}

// gdb's variables keep their old values, but no key leads to them until a slot is defined again.
// clock_ runs on, so later uses still rank above the zeroed times.
void GdbPathCache::Clear() {
    values_.clear();
    slotOf_.clear();
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        keyOf_[slot].clear();
        lastUse_[slot] = 0;
    }
}

}  // namespace qm::host::standin
