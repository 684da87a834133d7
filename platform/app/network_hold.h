// Network requests made at start-up wait until the game is on screen: the first request loads
// the HTTP library, whose loading holds the dynamic loader that the GL driver needs while it
// draws, and the start-up frames are the heaviest. The hold ends at the first frame whose 3D
// view is drawn (after the loading screen), with no GPU to draw on, or after k_most seconds of
// real time; and at the latest when this object goes.
#pragma once

namespace eng {

class RenderSystem;

class StartupNetworkHold {
public:
    static constexpr float k_most = 2.f;  // seconds of real time

    StartupNetworkHold() = default;
    ~StartupNetworkHold() { release(); }
    StartupNetworkHold(const StartupNetworkHold&) = delete;
    StartupNetworkHold& operator=(const StartupNetworkHold&) = delete;

    void hold();
    // After each drawn frame.
    void frame_drawn(const RenderSystem* render);
    void release();
    bool held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace eng
