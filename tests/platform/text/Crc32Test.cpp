#include <gtest/gtest.h>

#include <string>

#include "platform/text/Crc32.h"

namespace qm::platform {
namespace {

TEST(Crc32, IsZlibsCrcWholeOrInPieces) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc32(0, text.data(), text.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(Crc32(0, text.data(), 4), text.data() + 4, 5), 0xCBF43926u);
    EXPECT_EQ(Crc32(0, "", 0), 0u);
    // A PNG chunk's: the type and data of an empty IEND.
    EXPECT_EQ(Crc32(0, "IEND", 4), 0xAE426082u);
}

}  // namespace
}  // namespace qm::platform
