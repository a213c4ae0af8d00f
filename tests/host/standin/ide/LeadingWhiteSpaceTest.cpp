#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/standin/ide/LeadingWhiteSpace.h"

namespace qm::host::standin {
namespace {

// Every way of cutting a text in two gives what the whole text gives: a
// piece may end inside a lead, inside a line or on its line end.
TEST(LeadingWhiteSpace, PiecesCutAnywhereConvertAsTheWholeText) {
    const std::string texts[] = {"  \t x\n\t\ty \n    \n", "  \t", "a\tb\n\n \t", "\r\n   z"};
    for (const std::string& text : texts) {
        for (bool toTabs : {true, false}) {
            const std::string whole = ConvertLeadingWhiteSpace(text, toTabs, 4);
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                std::string pieces;
                LeadingWhiteSpace conversion(toTabs, 4);
                const LeadingWhiteSpace::Sink sink = [&](std::string_view piece) {
                    pieces.append(piece);
                    return Status();
                };
                ASSERT_TRUE(conversion.Feed(std::string_view(text).substr(0, cut), sink));
                ASSERT_TRUE(conversion.Feed(std::string_view(text).substr(cut), sink));
                ASSERT_TRUE(conversion.Finish(sink));
                EXPECT_EQ(pieces, whole) << "cut at " << cut << " of " << text;
                EXPECT_EQ(conversion.Changed(), whole != text) << text;
            }
        }
    }
}

// A lead of 528 MiB of tabs reaches past 2^31 columns: it converts in
// pieces of a bounded size and counts its columns whole.
TEST(LeadingWhiteSpace, ALeadPastTwoGigaColumnsConvertsInBoundedPieces) {
    constexpr std::uint64_t kTabs = 528ull << 20;
    const std::string tabs(1 << 16, '\t');
    for (bool toTabs : {true, false}) {
        std::uint64_t blanks = 0;
        std::uint64_t largest = 0;
        std::string rest;
        LeadingWhiteSpace conversion(toTabs, 4);
        const LeadingWhiteSpace::Sink sink = [&](std::string_view piece) {
            largest = std::max<std::uint64_t>(largest, piece.size());
            // A lead comes in pieces of one blank each; the rest apart.
            if (piece.front() == ' ' || piece.front() == '\t') {
                EXPECT_EQ(piece.back(), piece.front());
                blanks += piece.size();
            } else {
                rest.append(piece);
            }
            return Status();
        };
        for (std::uint64_t fed = 0; fed < kTabs; fed += tabs.size()) {
            ASSERT_TRUE(conversion.Feed(tabs, sink));
        }
        ASSERT_TRUE(conversion.Feed("x\n", sink));
        ASSERT_TRUE(conversion.Finish(sink));
        EXPECT_EQ(blanks, toTabs ? kTabs : 4 * kTabs);
        EXPECT_EQ(rest, "x\n");
        EXPECT_EQ(conversion.Changed(), !toTabs);
        EXPECT_LE(largest, tabs.size());
    }
}

// A failing sink ends the conversion with its failure.
TEST(LeadingWhiteSpace, ASinksFailureEndsTheConversion) {
    LeadingWhiteSpace conversion(false, 4);
    int calls = 0;
    Status fed = conversion.Feed("\tx\n\ty\n", [&](std::string_view) {
        ++calls;
        return Status::Error("disk full");
    });
    EXPECT_EQ(fed.Message(), "disk full");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qm::host::standin
