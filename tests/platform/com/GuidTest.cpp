/*
 * Checks the text form of GUIDs in both directions and the conversion of Win32 error codes to
 * HRESULT. Parsing accepts either letter case, formatting gives upper case, and braces are
 * required.
 */
#include <gtest/gtest.h>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace qm::platform {
namespace {

TEST(Guid, ParsesAndFormatsWithBraces) {
    constexpr GUID clsid = MakeGuid("{d389a0b8-c30f-4207-ae09-76cd40ebbe58}");
    EXPECT_EQ(clsid.Data1, 0xD389A0B8u);
    EXPECT_EQ(clsid.Data2, 0xC30Fu);
    EXPECT_EQ(clsid.Data3, 0x4207u);
    EXPECT_EQ(clsid.Data4[0], 0xAE);
    EXPECT_EQ(clsid.Data4[7], 0x58);
    EXPECT_EQ(GuidToString(clsid), "{D389A0B8-C30F-4207-AE09-76CD40EBBE58}");
    EXPECT_EQ(ParseGuid(GuidToString(clsid)), clsid);
}

TEST(Guid, RefusesEverythingElse) {
    // The rows differ from a valid text by one defect each, such as absent braces, a missing
    // digit, a space, a shifted dash, a non-hex letter or a trailing character.
    const char* bad[] = {
        "",
        "D389A0B8-C30F-4207-AE09-76CD40EBBE58",
        "{D389A0B8-C30F-4207-AE09-76CD40EBBE5}",
        "{D389A0B8-C30F-4207-AE09-76CD40EBBE58 }",
        "{D389A0B8C30F-4207-AE09-76CD40EBBE58-}",
        "{G389A0B8-C30F-4207-AE09-76CD40EBBE58}",
        "{D389A0B8-C30F-4207-AE09-76CD40EBBE58}x",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseGuid(text));
    }
}

TEST(HResult, FromWin32) {
    EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
    EXPECT_EQ(HRESULT_FROM_WIN32(5), static_cast<HRESULT>(0x80070005u));
    // The low 16 bits of the code are kept: 0x12345 becomes 0x2345 under the prefix 0x8007. Zero
    // stays S_OK, and a value that already is a failure HRESULT passes unchanged.
    EXPECT_EQ(HRESULT_FROM_WIN32(0x12345), static_cast<HRESULT>(0x80072345u));
    EXPECT_EQ(HRESULT_FROM_WIN32(E_FAIL), E_FAIL);
    EXPECT_TRUE(FAILED(CLASS_E_CLASSNOTAVAILABLE));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

}  // namespace
}  // namespace qm::platform
