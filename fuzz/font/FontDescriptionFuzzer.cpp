// Input: a stored font description. Reading it and writing it back gives a
// description that reads as the same font and colour.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "options/placement/FontSetting.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(qm::fuzz::Text(data, size));
    qm::options::FontSetting font;
    font.FromDescription(text);
    const std::string description = font.ToDescription();
    qm::options::FontSetting again;
    again.FromDescription(description);
    Check(std::memcmp(&font.LogFont(), &again.LogFont(), sizeof font.LogFont()) == 0);
    Check(font.Colour() == again.Colour());
    Check(again.ToDescription() == description);
    Check(font.LogFont().lfFaceName[qm::platform::LF_FACESIZE - 1] == '\0');
    return 0;
}
