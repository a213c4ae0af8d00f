/*
 * Checks the owning wrappers for COM strings and variants. Both copy deeply, so each holder can
 * free its own string.
 */
#include <gtest/gtest.h>

#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

namespace qm::platform {
namespace {

TEST(Bstr, KeepsLengthAndEmbeddedNul) {
    // The length is passed explicitly because the literal would otherwise end at its embedded NUL.
    // Four units are stored, and the terminator follows at index 4.
    Bstr text(std::u16string_view(u"a\0b\u00e9", 4));
    EXPECT_EQ(SysStringLen(text.Get()), 4u);
    EXPECT_EQ(text.View(), std::u16string_view(u"a\0b\u00e9", 4));
    EXPECT_EQ(text.Get()[4], u'\0');
    Bstr copy = text;
    EXPECT_NE(copy.Get(), text.Get());
    EXPECT_EQ(copy.View(), text.View());
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(Bstr().View(), u"");
}

TEST(Variant, CopiesAndClearsEachKind) {
    Variant number(42);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 42);
    Variant text(u"FullName");
    Variant copy = text;
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(std::u16string_view(copy.bstrVal), u"FullName");
    Variant yes = Variant::Bool(true);
    EXPECT_EQ(yes.vt, VT_BOOL);
    EXPECT_EQ(yes.boolVal, VARIANT_TRUE);
    // Assigning over a variant that holds a string must replace type and value together.
    copy = number;
    EXPECT_EQ(copy.vt, VT_I4);
    VariantClear(&copy);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

}  // namespace
}  // namespace qm::platform
