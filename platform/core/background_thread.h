// Work that no frame waits for (the music's synthesis) runs at the lowest scheduling priority,
// so on a phone's few cores it takes only the time the main thread and the drawing leave.
#pragma once

namespace eng {

// Lowers the calling thread to background priority (nice 19). Best effort: where the system
// refuses, the thread keeps its priority.
void make_this_thread_background();

}  // namespace eng
