#include <gtest/gtest.h>

#include <cstdio>

#include "support/IsolatedUserFolders.h"

// Every test program's main: the tests run with the user's folders pointed
// into a folder of their own, and the program fails when the user's real
// settings, log or caches changed meanwhile.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qm::test::IsolatedUserFolders folders;
    int result = RUN_ALL_TESTS();
    for (const std::string& change : folders.Changes()) {
        std::fprintf(stderr, "the tests wrote into the user's folders: %s\n", change.c_str());
        result = 1;
    }
    return result;
}
