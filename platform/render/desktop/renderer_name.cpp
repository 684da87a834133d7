/*
 * Turns the reported name into a string, null becoming empty.
 */
#include "platform/render/renderer_name.h"

namespace eng {

std::string renderer_name(const char* reported) { return reported ? reported : ""; }

}  // namespace eng
