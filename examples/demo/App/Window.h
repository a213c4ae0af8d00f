#pragma once

class Window {
public:
    Window(int width, int height);
    int Run();

private:
    int width_;  // NOTE: in pixels, café style (a legacy Windows-1252 comment)
    int height_;
};
