// Everything one run of the game changes and the next run must not inherit: the clocks, the
// random generator, the touches, the run counter, the scene's light and fog. Each folder keeps
// its accessor (time(), rng(), input(), ...), and each accessor reads its part of this one
// object, so a run starts fresh with one call: run_state().reset(). The engine makes that call
// when it starts; test fixtures make it where a fresh run is what they need.
//
// A part is any default-constructible, assignable type, made on first use and kept for the
// life of the process (references to it stay valid); reset() assigns each a fresh value.
#pragma once
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace eng {

class RunState {
public:
    template <class T>
    T& part() {
        std::lock_guard lock(m_);
        for (auto& p : parts_)
            if (p->type == std::type_index(typeid(T))) return static_cast<Typed<T>&>(*p).value;
        auto made = std::make_unique<Typed<T>>();
        T& value = made->value;
        parts_.push_back(std::move(made));
        return value;
    }

    // Every part back to the value a new run starts with.
    void reset();

private:
    struct Part {
        explicit Part(std::type_index t) : type(t) {}
        virtual ~Part() = default;
        virtual void reset() = 0;
        std::type_index type;
    };
    template <class T>
    struct Typed final : Part {
        Typed() : Part(typeid(T)) {}
        void reset() override { value = T{}; }
        T value{};
    };
    std::mutex m_;
    std::vector<std::unique_ptr<Part>> parts_;
};

RunState& run_state();

}  // namespace eng
