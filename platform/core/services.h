// Engine-wide services (physics world, renderer, audio, ...) found by type. The engine
// provides them at start-up; a headless run leaves the drawing and sound ones empty or
// provides silent stand-ins. Components must cope with service<T>() returning nullptr.
#pragma once
#include <typeindex>
#include <unordered_map>

namespace eng {

namespace detail {
std::unordered_map<std::type_index, void*>& service_table();
}

template <class T>
T* service() {
    auto& t = detail::service_table();
    auto it = t.find(std::type_index(typeid(T)));
    return it == t.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
void provide_service(T* s) {
    if (s)
        detail::service_table()[std::type_index(typeid(T))] = s;
    else
        detail::service_table().erase(std::type_index(typeid(T)));
}

}  // namespace eng
