#pragma once

#include "platform/win/Window.h"

namespace qm::platform {

// The progress bar common control: keeps a range and a position inside it.
class ProgressBar : public Window {
public:
    static constexpr const char* kClassName = "msctls_progress32";

    explicit ProgressBar(int id);

    int Low() const { return low_; }
    int High() const { return high_; }
    int Position() const { return position_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int Clamp(int position) const;

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};

}  // namespace qm::platform
