// Worker threads and the main thread sharing a phone's few processors.
#pragma once

namespace eng {

// Lowers the calling thread to background priority (nice 19), for work that no frame waits
// for (the music's synthesis): it only takes the time the main thread and the drawing leave.
// Best effort: where the system refuses, the thread keeps its priority.
void make_this_thread_background();

// Held by a worker thread while it does start-up work: at most one fewer worker than there
// are processors this process may run on (at least one) works at a time, so on a two-core
// phone the main thread keeps a processor to itself while it opens the window.
class WorkerSlot {
public:
    WorkerSlot();
    ~WorkerSlot();
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;
};

// Processors this process may run on (its affinity), at least 1.
int usable_processors();

}  // namespace eng
