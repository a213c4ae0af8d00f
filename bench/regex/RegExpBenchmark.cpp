// Searches 10 MB of text for every match of a handful of patterns with
// CRegExpMatcher, std::regex (ECMAScript) and PCRE2 (interpreter, no JIT),
// then prints the ratios. Targets: at least 5x faster than std::regex on
// every pattern, within 2x of PCRE2 on the literal and class patterns.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "stlview/regex/CRegExpMatcher.h"

namespace {

using qm::stlview::CRegExpMatcher;

// One search in the two syntaxes the engines need. Both spellings must find the same matches,
// since PrintSummary compares the counts.
struct Pattern {
    // Also the key into gBest and gMatches, so it must be unique.
    const char* name;
    const char* ours;   // our syntax: \< \> for word boundaries
    const char* other;  // ECMAScript and PCRE2
    bool nearPcre;      // the within-2x-of-PCRE2 target applies
};

// The summary prints in this order. "no-match" makes an engine try and reject each "queue" in the
// text, because a space, a period or a line end follows that word there and never a digit.
const Pattern kPatterns[] = {
    {"literal", "template", "template", true},
    {"class", "[0-9]+\\.[0-9]+", "[0-9]+\\.[0-9]+", true},
    {"class-suffix", "[a-z]+ing", "[a-z]+ing", true},
    {"alternation", "(error|warning|fatal)", "(error|warning|fatal)", false},
    {"word-anchors", "\\<[A-Z][a-z]+\\>", "\\b[A-Z][a-z]+\\b", false},
    {"no-match", "queue[0-9]", "queue[0-9]", false},
};

// The 10 MB subject, built on first use and shared by the engines, so they search identical bytes.
const std::string& Text() {
    static const std::string text = [] {
        static const char* const kWords[] = {
            "the",       "container", "holds",   "elements", "of",       "value",    "type",
            "and",       "a",         "pointer", "to",       "its",      "node",     "while",
            "iterating", "over",      "buffer",  "queue",    "map",      "string",   "is",
            "copied",    "when",      "growing", "list",     "returns",  "size",     "capacity",
            "allocator", "reading",   "index",   "key",      "pair",     "with",     "memory",
            "in",        "order",     "error",   "warning",  "template", "function", "call",
            "stack",
        };
        std::string out;
        out.reserve(10u << 20);
        // A fixed seed and unsigned 32-bit arithmetic, which wraps in a defined way, give the same
        // text on every platform. Match counts can thus be compared between machines.
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            // Uses the upper bits, giving 0 to 32767; the low bits of a generator of this kind
            // repeat after short cycles.
            return (seed >> 16) & 0x7FFF;
        };
        std::size_t line = 0;
        bool sentenceStart = true;
        while (out.size() < (10u << 20)) {
            std::string word = kWords[next() % std::size(kWords)];
            // About one word in 50 turns into a number such as 417.8, which gives the "class"
            // pattern its matches.
            if (next() % 50 == 0) {
                word = std::to_string(next() % 1000) + "." + std::to_string(next() % 100);
            } else if (sentenceStart || next() % 20 == 0) {
                // Relies on the words in kWords beginning with a lower-case letter. At a sentence
                // start the condition above skips its random draw, so reordering its two halves
                // would change the text from there on.
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            }
            out += word;
            line += word.size() + 1;
            // Decided after the word is written: the period closes this word's sentence and the
            // next word gets the capital, unless that one becomes a number.
            sentenceStart = next() % 12 == 0;
            if (sentenceStart) {
                out += '.';
            }
            // Breaks the line after the word that passes column 72, with the newline taking the
            // place of the space.
            if (line > 72) {
                out += '\n';
                line = 0;
            } else {
                out += ' ';
            }
        }
        return out;
    }();
    return text;
}

// Best seconds per pass, by pattern and engine, for the summary.
std::map<std::string, std::map<std::string, double>> gBest;
// Keyed by pattern and engine, as in "literal/ours".
std::map<std::string, long> gMatches;

// Times single passes with its own clock and keeps the fastest, the one least disturbed by other
// work on the machine. The library may call this more than once per benchmark, and each call
// overwrites the stored result, so the summary shows the last one.
template <typename FindAll>
void Run(benchmark::State& state, const Pattern& pattern, const char* engine, FindAll findAll) {
    const std::string& text = Text();
    long matches = 0;
    // Larger than any real pass, so the first measurement replaces it.
    double best = 1e30;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        matches = findAll(text);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["matches"] = static_cast<double>(matches);
    gBest[pattern.name][engine] = best;
    gMatches[std::string(pattern.name) + "/" + engine] = matches;
}

// Counts matches by cutting the text off behind each one and searching what is left. The matcher
// sees only `rest`, so the character before the cut is out of its view. Matches of the
// "word-anchors" pattern end where a word ends, so the cut does not split a word there.
long OursFindAll(CRegExpMatcher& matcher, const std::string& text) {
    long count = 0;
    std::string_view rest = text;
    while (matcher.Match(rest)) {
        ++count;
        const auto length = static_cast<std::size_t>(matcher.MatchLength(0));
        // The start is relative to `rest`. In "a template b" a match at 2 of length 8 gives 10 and
        // leaves " b". An empty match moves one character further, or the loop would find it again
        // forever.
        const std::size_t advance =
            static_cast<std::size_t>(matcher.MatchStart(0)) + length + (length == 0 ? 1 : 0);
        // An empty match at the very end gives size + 1, which remove_prefix must not be given.
        if (advance > rest.size()) {
            break;
        }
        rest.remove_prefix(advance);
    }
    // The loop ends in the same way for an error as for no further match, so the error text is
    // what tells them apart.
    if (!matcher.GetErrorText().empty()) {
        std::fprintf(stderr, "matcher error: %s\n", matcher.GetErrorText().c_str());
    }
    return count;
}

long StdFindAll(const std::regex& re, const std::string& text) {
    long count = 0;
    const char* begin = text.data();
    const char* const end = begin + text.size();
    auto flags = std::regex_constants::match_default;
    std::cmatch m;
    while (begin <= end && std::regex_search(begin, end, m, re, flags)) {
        ++count;
        // After an empty match at the end, `begin` lies past `end`, and the loop condition stops
        // the search.
        begin = m[0].second + (m[0].length() == 0 ? 1 : 0);
        // Tells the library that a character stands before `begin`, so \b can look at it. It is
        // set only after the first match, because nothing precedes the start of the text.
        flags |= std::regex_constants::match_prev_avail;
    }
    return count;
}

// Owns the compiled pattern and its match data and frees both, so copying is forbidden; a copy
// would free them twice.
struct Pcre2 {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    explicit Pcre2(const char* pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0,
                             &error, &offset, nullptr);
        // Sized for the groups of the compiled pattern, so the compile has to come first.
        data = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~Pcre2() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
    Pcre2(const Pcre2&) = delete;
    Pcre2& operator=(const Pcre2&) = delete;

    long FindAll(const std::string& text) const {
        long count = 0;
        PCRE2_SIZE at = 0;
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        // Passes the whole text with a start offset, so \b still sees what comes before `at`.
        // Negative results cover both no match and errors, and either one ends the loop.
        while (at <= text.size() &&
               pcre2_match(code, subject, text.size(), at, 0, data, nullptr) >= 0) {
            ++count;
            PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
            // The first pair holds the start and end of the whole match. A match from 2 to 10
            // continues at 10; an empty one at 5 continues at 6.
            at = ovector[1] + (ovector[1] == ovector[0] ? 1 : 0);
        }
        return count;
    }
};

// Registers three benchmarks per pattern. The lambdas run later and hold a reference to the
// pattern, which works because kPatterns lives as long as the program.
void RegisterAll() {
    for (const Pattern& pattern : kPatterns) {
        const std::string name = pattern.name;
        benchmark::RegisterBenchmark(("ours/" + name).c_str(),
                                     [&pattern](benchmark::State& state) {
                                         // Compiled before Run() starts its loop, so the timings
                                         // cover searching alone; the other two engines are
                                         // treated alike.
                                         CRegExpMatcher matcher(pattern.ours, 0);
                                         Run(state, pattern, "ours", [&](const std::string& text) {
                                             return OursFindAll(matcher, text);
                                         });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("std_regex/" + name).c_str(),
                                     [&pattern](benchmark::State& state) {
                                         const std::regex re(pattern.other, std::regex::ECMAScript);
                                         // Results are stored under "std" although the benchmark
                                         // is called "std_regex/...". PrintSummary looks up
                                         // "ours", "std" and "pcre2", so these keys must stay in
                                         // step with it.
                                         Run(state, pattern, "std", [&](const std::string& text) {
                                             return StdFindAll(re, text);
                                         });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("pcre2/" + name).c_str(),
                                     [&pattern](benchmark::State& state) {
                                         const Pcre2 re(pattern.other);
                                         Run(state, pattern, "pcre2", [&](const std::string& text) {
                                             return re.FindAll(text);
                                         });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}

void PrintSummary() {
    const double megabytes = static_cast<double>(Text().size()) / (1 << 20);
    std::printf("\nRegular-expression search, %.1f MB, all matches (best pass)\n", megabytes);
    std::printf("%-14s %9s %9s %9s %10s %10s %9s  %s\n", "pattern", "ours ms", "std ms", "pcre2 ms",
                "std/ours", "ours/pcre2", "matches", "targets");
    bool allMet = true;
    for (const Pattern& pattern : kPatterns) {
        auto& times = gBest[pattern.name];
        // A filter on the command line can leave out engines, and a ratio needs all three times.
        if (times.size() < 3) {
            continue;
        }
        const double ours = times["ours"], std = times["std"], pcre = times["pcre2"];
        const double vsStd = std / ours, vsPcre = ours / pcre;
        // With 20 ms for ours, 150 for std::regex and 12 for PCRE2 the ratios are 7.5 and 1.67, so
        // the targets are met. At 90 ms for std::regex the first falls to 4.5 and the row says
        // MISSED. The PCRE2 limit counts only where nearPcre is set.
        const bool met = vsStd >= 5.0 && (!pattern.nearPcre || vsPcre <= 2.0);
        allMet = allMet && met;
        const std::string key = pattern.name;
        const long matches = gMatches[key + "/ours"];
        // Times are comparable only if the engines found equally many matches. A difference is
        // noted in the row but does not change the verdict.
        const bool agree = matches == gMatches[key + "/std"] && matches == gMatches[key + "/pcre2"];
        std::printf("%-14s %9.2f %9.2f %9.2f %9.1fx %9.2fx %9ld  %s%s\n", pattern.name, ours * 1e3,
                    std * 1e3, pcre * 1e3, vsStd, vsPcre, matches, met ? "met" : "MISSED",
                    agree ? "" : " (match counts differ)");
    }
    std::printf(
        "targets: >= 5x std::regex on every pattern; <= 2x PCRE2 on literal and class: %s\n",
        allMet ? "all met" : "NOT all met");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows, so anything left is a mistake, reported before
    // the text is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
