// Live instances of a component class in creation order, for the drawing back end and the
// "main" lookups. Private to platform/render.
#pragma once
#include <algorithm>
#include <vector>

namespace eng::detail {

template <class T>
class InstanceList {
public:
    void add(T* p) { items_.push_back(p); }
    void remove(T* p) {
        auto it = std::find(items_.begin(), items_.end(), p);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace eng::detail
