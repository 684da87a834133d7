#include "platform/core/run_state.h"

namespace eng {

void RunState::reset() {
    std::lock_guard lock(m_);
    for (auto& p : parts_) p->reset();
}

RunState& run_state() {
    // Never destroyed: components torn down at exit may still read the clock.
    static RunState* s = new RunState;
    return *s;
}

}  // namespace eng
