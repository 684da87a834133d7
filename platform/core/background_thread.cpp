#include "platform/core/background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace eng {

void make_this_thread_background() {
    // On Linux (and Android) the nice value belongs to each thread, named by its thread id.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

}  // namespace eng
