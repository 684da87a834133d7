// Runs one hook of one component (update, a contact, a routine step, a delayed call) so that
// whatever it throws is logged and that hook skipped: a fault of the scene or of one component
// costs one call, never the whole game through std::terminate.
#pragma once
#include <exception>

namespace eng {

class Component;

// Logs "<hook> of <component type> on '<object>' failed: <what>".
void report_hook_failure(const Component* c, const char* hook, const char* what) noexcept;

template <class F>
void guarded_hook(const Component* c, const char* hook, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        report_hook_failure(c, hook, e.what());
    } catch (...) {
        report_hook_failure(c, hook, "an unknown exception");
    }
}

}  // namespace eng
