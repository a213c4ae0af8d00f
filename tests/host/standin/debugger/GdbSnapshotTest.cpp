/*
 * Exercises GdbSnapshot, which holds the nodes of a linked structure read at once and walks member
 * chains through them without gdb. A load fills in a root, the field layout and the nodes by
 * address; a lookup follows a chain from the root, node by node, and returns either the text or
 * the Need that says what is lacking. Locate and Written carry an assignment into the held nodes,
 * provided the memory reported as changed is just the field. Recall is a shortcut for one more
 * step past a link that was answered earlier, and has to agree with Lookup.
 */
#include <gtest/gtest.h>

#include "host/standin/debugger/GdbSnapshot.h"

namespace qm::host::standin {
namespace {

using Need = GdbSnapshot::Need;

// A helper that returns a value cannot use the ASSERT macros, so a text that does not parse is
// recorded as a failure and an empty chain goes back to the caller.
GdbChain Chain(const char* text) {
    auto chain = GdbChain::Parse(text);
    EXPECT_TRUE(chain) << text;
    return chain.value_or(GdbChain{});
}

// Three nodes of a circular list as the snapshot command answers: the head
// at 0x100, its root "l._Head" stored at 0x10, and a char value that was not
// printed ('U').
const char kList[] =
    "r\t0x100\t0x10\t8\n"
    "t\tNode\t24\t_Next\tL\t0\t8\t_Prev\tL\t8\t8\t_Value\tV\t16\t4\t_Tag\tU\t20\t1\n"
    "n\t100\t0x200\t0x300\t-1\t\n"
    "n\t200\t0x300\t0x100\t7\t\n"
    "n\t300\t0x100\t0x200\ta\\tb\t\n";

// Each test gets a fresh fixture, so roots set or fields written in one test do not reach the
// next.
class GdbSnapshotTest : public ::testing::Test {
protected:
    // The root is loaded as "l._Head" while the tests spell it "(l)._Head": the parsed chain has
    // to lead to the same root name.
    void SetUp() override { ASSERT_TRUE(snapshot.Load("l._Head", kList)); }
    GdbSnapshot snapshot;
};

TEST_F(GdbSnapshotTest, AnswersChainsThroughTheNodesItHolds) {
    struct Case {
        const char* chain;
        Need need;
        const char* text;
    };
    // Three times _Prev goes from the head at 0x100 to 0x300, 0x200 and back to 0x100, whose
    // _Value is -1. A root asked for alone yields kRoot, while a step from a root that was never
    // loaded yields kSession.
    const Case cases[] = {
        {"(l)._Head->_Next", Need::kAnswer, "0x200"},
        {"(l)._Head->_Next->_Value", Need::kAnswer, "7"},
        {"((l)._Head->_Next->_Next)->_Value", Need::kAnswer, "a\tb"},
        {"(l)._Head->_Prev->_Prev->_Prev->_Value", Need::kAnswer, "-1"},
        {"(l)._Head->_Next->_Tag", Need::kUnfetched, ""},
        {"(l)._Head->_Next->_Value->x", Need::kGdb, ""},  // not a node pointer
        {"(l)._Head->_Next->_Missing", Need::kGdb, ""},
        {"(l)._Size", Need::kRoot, ""},
        {"(m)._Head->_Next", Need::kSession, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        auto answer = snapshot.Lookup(Chain(c.chain));
        EXPECT_EQ(answer.need, c.need);
        EXPECT_EQ(answer.text, c.text);
    }
    // Besides the need, the answer names the field that the chain takes from the root it does not
    // know.
    EXPECT_EQ(snapshot.Lookup(Chain("(m)._Head->_Next")).field, "_Next");
}

TEST_F(GdbSnapshotTest, AsksForANodeItHasNotRead) {
    GdbSnapshot other;
    // Only the head is held, and its _Next is 0x900. The second step therefore stops at that
    // address, and the answer carries what is needed to read the node: its address and the root it
    // belongs to.
    ASSERT_TRUE(
        other.Load("l._Head", "r\t0x100\t\t8\nt\tNode\t8\t_Next\tL\t0\t8\nn\t100\t0x900\n"));
    auto answer = other.Lookup(Chain("(l)._Head->_Next->_Next"));
    EXPECT_EQ(answer.need, Need::kNode);
    EXPECT_EQ(answer.address, 0x900u);
    EXPECT_EQ(answer.root, "l._Head");
}

TEST_F(GdbSnapshotTest, RootsAreRememberedAsGdbPrintedThem) {
    snapshot.SetRoot("l._Size", "3");
    // A root stored without a text is one whose evaluation failed. The failure is remembered too,
    // so it comes back as kFailure and not as a new request.
    snapshot.SetRoot("l._Nil", std::nullopt);
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Size")).text, "3");
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Nil")).need, Need::kFailure);
    // Without the refusal a step from an unknown root would ask for a session; with it the chain
    // goes straight to gdb.
    snapshot.RefuseRoot("v._First");
    EXPECT_EQ(snapshot.Lookup(Chain("(v)._First->x")).need, Need::kGdb);
}

TEST_F(GdbSnapshotTest, AParkLandsInTheNodeWhenGdbChangedJustThatField) {
    GdbSnapshot::Answer missing;
    // The target is the _Next field of the node at 0x100, at offset 0 and 8 bytes long. That is
    // why the range {0x100, 8} in the write below matches it exactly.
    auto target = snapshot.Locate(Chain("(l)._Head->_Next"), &missing);
    ASSERT_TRUE(target);
    snapshot.SetRoot("l._Size", "3");
    EXPECT_TRUE(snapshot.Written(*target, "0x300", {{0x100, 8}}));
    // The head now links to 0x300, so the walk skips the node at 0x200 and finds the value of the
    // third one.
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Head->_Next->_Value")).text, "a\tb");
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Size")).need, Need::kRoot)
        << "a root evaluated alone may live anywhere";
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Head->_Prev")).text, "0x300") << "the root stays";
}

TEST_F(GdbSnapshotTest, AWriteItCannotVouchForIsRefused) {
    GdbSnapshot::Answer missing;
    auto target = snapshot.Locate(Chain("(l)._Head->_Next"), &missing);
    ASSERT_TRUE(target);
    struct Case {
        const char* name;
        std::vector<GdbSnapshot::Range> changed;
    };
    // The wider range also covers _Prev, which starts at 0x108; 0x210 is the _Value of the node at
    // 0x200; and 0x10 is where the root itself is stored. In each case something besides the
    // target may have changed, or the change is not confirmed at all.
    const Case cases[] = {
        {"nothing reported", {}},
        {"a wider range", {{0x100, 16}}},
        {"another node too", {{0x100, 8}, {0x210, 4}}},
        {"the root's own memory", {{0x100, 8}, {0x10, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new snapshot for each row, so that a refused write cannot influence the next one.
        GdbSnapshot copy;
        ASSERT_TRUE(copy.Load("l._Head", kList));
        EXPECT_FALSE(copy.Written(*target, "0x300", c.changed));
    }
    EXPECT_FALSE(snapshot.Locate(Chain("(l)._Size"), &missing)) << "a root is not a node field";
    EXPECT_EQ(missing.need, Need::kGdb);
}

// A walk asks for one step past its last answer: that step is answered from
// the link it was, without the chain being walked again, and exactly as a
// Lookup of the whole chain answers it.
TEST_F(GdbSnapshotTest, AStepPastALinkAnsweredBeforeIsRecalledAsLookupAnswersIt) {
    std::string text;
    EXPECT_FALSE(snapshot.Recall("(l)._Head->_Next->_Value", &text)) << "no link answered yet";
    // The second argument is the spelling under which the answered link is remembered; Recall
    // compares this text and does not parse the chain anew.
    ASSERT_EQ(snapshot.Lookup(Chain("(l)._Head->_Next"), "(l)._Head->_Next").text, "0x200");
    struct Case {
        const char* expression;
        bool recalled;
        const char* text;
    };
    // The order of the rows matters. The second one is answered with 0x300 and thereby becomes a
    // link itself, from which the third and fourth go on.
    const Case cases[] = {
        {"(l)._Head->_Next->_Value", true, "7"},
        {"((l)._Head->_Next)->_Next", true, "0x300"},
        {"(((l)._Head->_Next)->_Next)->_Value", true, "a\tb"},  // learnt from the step before
        {"((((l)._Head->_Next)->_Next)->_Prev)", true, "0x200"},
        {"(l)._Head->_Next->_Next->_Value", false, ""},  // known by another spelling only
        {"(l)._Head->_Next->_Tag", false, ""},           // not read: Lookup says so
        {"(l)._Head->_Next->_Missing", false, ""},       // not listed: gdb answers
        {"(l)._Head->_Next->_Value=3", false, ""},
        {"(l)._Head->_Prev->_Value", false, ""},  // _Prev was never answered alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        text.clear();
        EXPECT_EQ(snapshot.Recall(c.expression, &text), c.recalled);
        EXPECT_EQ(text, c.text);
        if (c.recalled) {
            // The whole chain is walked as well, which proves that the shortcut and the full walk
            // give the same text.
            EXPECT_EQ(snapshot.Lookup(Chain(c.expression)).text, c.text);
        }
    }
    GdbSnapshot::Answer missing;
    auto target = snapshot.Locate(Chain("(l)._Head->_Next"), &missing);
    ASSERT_TRUE(target);
    // The remembered link still says 0x200, but the field now holds 0x300. Were it kept, Recall
    // would answer 7 from the wrong node.
    ASSERT_TRUE(snapshot.Written(*target, "0x300", {{0x100, 8}}));
    EXPECT_FALSE(snapshot.Recall("(l)._Head->_Next->_Value", &text))
        << "a value changed: what was known of the links is forgotten";
    EXPECT_EQ(snapshot.Lookup(Chain("(l)._Head->_Next->_Value")).text, "a\tb");
}

TEST_F(GdbSnapshotTest, AnUnreadableNodeIsLeftToGdb) {
    GdbSnapshot other;
    // The line "x 900" marks the node as unreadable. The same reply without it asks for the node
    // with kNode; with it the need is kGdb, so a read that is bound to fail is not repeated.
    ASSERT_TRUE(other.Load("l._Head",
                           "r\t0x100\t\t8\nt\tNode\t8\t_Next\tL\t0\t8\nn\t100\t0x900\n"
                           "x\t900\n"));
    EXPECT_EQ(other.Lookup(Chain("(l)._Head->_Next->_Next")).need, Need::kGdb);
    EXPECT_FALSE(other.Load("l._Head", "n\t100\n")) << "nodes without a layout";
}

}  // namespace
}  // namespace qm::host::standin
