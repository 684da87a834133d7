// Who calls the frame: a loop on the desktop; in the browser, the page's frame callback (a
// loop there would never let the page draw or take input). Returns the exit status where the
// platform returns at all.
#pragma once

namespace eng {

class Engine;

int run_main_loop(Engine& engine);

}  // namespace eng
