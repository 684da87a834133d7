// What the page may ask the running game (web/shell.js, the browser checks and the budget
// script): its clocks, whether it is paused, an object's or a preference's state, and how
// long the game's own work took in each recent frame.
#pragma once

namespace eng {

class Engine;

void set_frame_work_engine(Engine* engine);
// The game's own work in one call of the page's frame, per game frame played in it.
void record_frame_work(double ms_per_frame, int frames);

}  // namespace eng
