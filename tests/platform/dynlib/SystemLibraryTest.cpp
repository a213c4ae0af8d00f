/*
 * Binds C functions from shared libraries found by soname and checks how failures are reported.
 * Open fails at once for a missing library, whereas a missing function is remembered in the
 * library's status, so a caller can bind a whole set and ask once at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/dynlib/SystemLibrary.h"

namespace qm::platform {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(SystemLibrary, BindsTheFunctionsOfALibraryFoundByItsSoname) {
    StatusOr<SystemLibrary> library = SystemLibrary::Open("libc.so.6");
    ASSERT_TRUE(library) << library.status().Message();
    std::size_t (*length)(const char*) = nullptr;
    library->Bind(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(library->status().ok());
}

TEST(SystemLibrary, AMissingFunctionFailsNamingTheLibraryAndTheFirstOneMissing) {
    StatusOr<SystemLibrary> library = SystemLibrary::Open("libc.so.6");
    ASSERT_TRUE(library) << library.status().Message();
    void (*missing)() = nullptr;
    void (*another)() = nullptr;
    std::size_t (*length)(const char*) = nullptr;
    // A good name sits between two missing ones: binding must go on after a failure, so length is
    // still set, and the later failure must not replace the first one in the message.
    library->Bind(missing, "qm_no_such_function");
    library->Bind(length, "strlen");
    library->Bind(another, "qm_another_missing_one");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(another, nullptr);
    EXPECT_NE(length, nullptr);
    ASSERT_FALSE(library->status().ok());
    EXPECT_THAT(library->status().Message(),
                AllOf(HasSubstr("libc.so.6"), HasSubstr("qm_no_such_function")));
}

TEST(SystemLibrary, AMissingLibraryFailsNamingIt) {
    StatusOr<SystemLibrary> library = SystemLibrary::Open("libqm_no_such_library.so.7");
    ASSERT_FALSE(library);
    EXPECT_THAT(library.status().Message(), HasSubstr("libqm_no_such_library.so.7"));
}

}  // namespace
}  // namespace qm::platform
