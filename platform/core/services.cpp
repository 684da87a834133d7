/*
 * Holds the one type-to-pointer table behind service<T>() and provide_service<T>(), built on first
 * use.
 */
#include "platform/core/services.h"

namespace eng::detail {
std::unordered_map<std::type_index, void*>& service_table() {
    static std::unordered_map<std::type_index, void*> t;
    return t;
}
}  // namespace eng::detail
