#pragma once

#include "platform/win/Control.h"

namespace qm::platform {

// A label, or with SS_BITMAP a picture showing a bitmap resource.
class Static : public Control {
public:
    static constexpr const char* kClassName = "Static";

    Static(int id, std::string text, DWORD style, int bitmap = 0);

    bool IsPicture() const;
    int BitmapId() const { return bitmap_; }
    void SetBitmapId(int bitmap) { bitmap_ = bitmap; }

private:
    int bitmap_;
};

}  // namespace qm::platform
