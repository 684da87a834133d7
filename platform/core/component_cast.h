// component_cast<T>(c): dynamic_cast<T*>(c) for components, remembered per dynamic type.
//
// Component lookups (get_component, find_objects_of_type) ask "is this component a T?" for
// every component they pass, thousands of times a frame, and most answers are no. A failing
// dynamic_cast walks the whole class hierarchy comparing type names as strings; here each
// (dynamic type, T) pair is cast once and its answer (the pointer adjustment, or "not a T") is
// kept in a small table keyed by the address of the dynamic type's type_info. The answer is
// always what dynamic_cast gave, so a type that has two type_info objects only costs a
// second entry. One table per T and per thread: no locking.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;

namespace detail {

class CastTable {
public:
    static constexpr std::ptrdiff_t k_not_a_t = std::numeric_limits<std::ptrdiff_t>::min();

    // The remembered adjustment for this dynamic type, or nullptr if it has not been cast yet.
    const std::ptrdiff_t* find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = hash(type) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.type == type) return &s.offset;
            if (!s.type) return nullptr;
        }
    }
    void insert(const std::type_info* type, std::ptrdiff_t offset) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = hash(type) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.type) {
                s = {type, offset};
                ++used_;
                return;
            }
            if (s.type == type) return;
        }
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static size_t hash(const std::type_info* t) {
        auto v = reinterpret_cast<std::uintptr_t>(t);
        return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) insert(s.type, s.offset);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

}  // namespace detail

template <class T, class C>
T* component_cast(C* c) {
    static_assert(std::is_base_of_v<Component, C> && std::is_polymorphic_v<T>);
    if constexpr (std::is_base_of_v<T, C>) {
        return c;  // an upcast needs no lookup
    } else {
        if (!c) return nullptr;
        thread_local detail::CastTable table;
        const std::type_info* type = &typeid(*c);
        char* base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<C>*>(c));
        if (const std::ptrdiff_t* off = table.find(type))
            return *off == detail::CastTable::k_not_a_t ? nullptr : reinterpret_cast<T*>(base + *off);
        T* p = dynamic_cast<T*>(c);
        table.insert(type, p ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(p)) - base
                             : detail::CastTable::k_not_a_t);
        return p;
    }
}

}  // namespace eng
