/*
 * Sets up a static control and tells pictures from labels by the type number in its style's low
 * five bits.
 */
#include "platform/win/Static.h"

#include "platform/win/Styles.h"

namespace qm::platform {

Static::Static(int id, std::string text, DWORD style, int bitmap)
    : Control(kClassName, id, std::move(text), style), bitmap_(bitmap) {}

bool Static::IsPicture() const {
    return (State().style & 0x1F) == SS_BITMAP;
}

}  // namespace qm::platform
