/*
 * Provides one AppControl for the whole process, created on first use.
 */
#include "platform/app/app_control.h"

namespace eng {
AppControl& app_control() {
    static AppControl c;
    return c;
}
}  // namespace eng
