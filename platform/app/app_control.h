// What the game tells the application: a run ended (won or lost), or quit now.
// The engine counts ended runs for --runs and stops when asked.
#pragma once

namespace eng {

class AppControl {
public:
    void notify_run_ended() { ++runs_ended_; }
    int runs_ended() const { return runs_ended_; }
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    void reset() { runs_ended_ = 0, quit_ = false; }
    // True when the game runs without a window (tests, --headless).
    bool headless = true;
    bool autoplay = false;

private:
    int runs_ended_ = 0;
    bool quit_ = false;
};

AppControl& app_control();

}  // namespace eng
