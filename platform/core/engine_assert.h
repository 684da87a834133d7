// Engine asserts: where a caller breaks a rule the engine relies on, stop with a message that
// says which rule, and where, rather than fail later somewhere unrelated.
//   ENG_ASSERT(cond, "message")   checked in debug and sanitizer builds, compiled out of
//                                 optimised ones (the condition is then not evaluated)
//   ENG_CHECK(cond, "message")    checked in every build: for mistakes that are cheap to see
//                                 and must never pass silently (a component name registered twice)
// The message may be a std::string. A failure prints "engine assert failed: message (cond) at
// file:line" to stderr and aborts.
#pragma once
#include <string_view>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CHAINROLL_ASSERTS 1
#else
#define CHAINROLL_ASSERTS 0
#endif

namespace eng {

[[noreturn]] void assert_failed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace eng

#define ENG_CHECK(cond, message) \
    ((cond) ? static_cast<void>(0) : ::eng::assert_failed(#cond, (message), __FILE__, __LINE__))

#if CHAINROLL_ASSERTS
#define ENG_ASSERT(cond, message) ENG_CHECK(cond, message)
#else
#define ENG_ASSERT(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
