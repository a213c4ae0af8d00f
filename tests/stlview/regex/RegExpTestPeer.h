#pragma once

#include <string>

#include "stlview/regex/CRegExpMatcher.h"

namespace qm::stlview {

// Reaches into a matcher to check its search hints and to damage its program
// (failure injection for the matcher's consistency checks).
class CRegExpMatcherTestPeer {
public:
    static RegExpProgram& Program(CRegExpMatcher& m) { return m.program_; }
    static unsigned char StartChar(const CRegExpMatcher& m) { return m.startChar_; }
    static bool Anchored(const CRegExpMatcher& m) { return m.anchored_; }
    static const std::string& MustString(const CRegExpMatcher& m) { return m.mustString_; }

    // Offset of the n-th node (from 0) on the chain of the first alternative.
    static std::size_t ChainNode(CRegExpMatcher& m, int n) {
        std::size_t node = 1 + kNodeHeader;
        for (int i = 0; i < n && node != 0; ++i) {
            node = NextNode(m.program_, node);
        }
        return node;
    }
};

}  // namespace qm::stlview
