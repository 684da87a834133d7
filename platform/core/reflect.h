// Component registry: each component class registers its scene-settable fields under the
// game's field names and its operations (for delayed calls and screen controls) by name.
//
//   registry().add<Player>("Player")
//       .field("TranslateSpeed", &Player::TranslateSpeed)
//       .op("ballpos", &Player::ballpos);
//
// Field values come from the scene file as JSON. How a JSON value becomes a field value is
// FieldCodec<T>: numbers, bools, strings, vectors, colours, lists, object and component
// references and templates here; materials, sprites and other engine types specialise it in
// their own headers.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/engine_assert.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace eng {

using Json = nlohmann::json;

class Material;

// Raised by a codec when a scene value does not fit the field; the loader adds file and object.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field setter may resolve while a scene or template is being bound.
class BindContext {
public:
    virtual ~BindContext() = default;
    // An object by path ("A/B"), bare name, "." (the owner) or "./child/path" (from the owner).
    // Null JSON or an empty string is nullptr; an unknown name is a FieldError.
    virtual GameObject* object(std::string_view path) = 0;
    virtual const Template* template_named(std::string_view name) = 0;
    virtual Material* material(std::string_view name) = 0;
    // The object whose component is being bound.
    virtual GameObject* owner() = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<float> {
    static void read(const Json& j, BindContext&, float& out) {
        if (!j.is_number()) throw FieldError("expected a number");
        out = j.get<float>();
    }
};
template <>
struct FieldCodec<int> {
    static void read(const Json& j, BindContext&, int& out) {
        if (!j.is_number()) throw FieldError("expected an integer");
        out = j.get<int>();
    }
};
template <>
struct FieldCodec<bool> {
    static void read(const Json& j, BindContext&, bool& out) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number())
            out = j.get<double>() != 0;
        else
            throw FieldError("expected true or false");
    }
};
template <>
struct FieldCodec<std::string> {
    static void read(const Json& j, BindContext&, std::string& out) {
        if (!j.is_string()) throw FieldError("expected a string");
        out = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void read(const Json& j, BindContext&, Vec2& out) {
        if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const Json& j, BindContext&, Vec3& out) {
        if (!j.is_array() || j.size() != 3) throw FieldError("expected [x, y, z]");
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color parse_color(const Json& j);
template <>
struct FieldCodec<Color> {
    static void read(const Json& j, BindContext&, Color& out) { out = parse_color(j); }
};
// Byte colours: [r, g, b, a] in 0..255, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color32> {
    static void read(const Json& j, BindContext&, Color32& out);
};
template <>
struct FieldCodec<GameObject*> {
    static void read(const Json& j, BindContext& ctx, GameObject*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object name");
        out = ctx.object(j.get<std::string>());
        if (out) out->note_pointed_to_by(ctx.owner());
    }
};
template <>
struct FieldCodec<Transform*> {
    static void read(const Json& j, BindContext& ctx, Transform*& out) {
        GameObject* g = nullptr;
        FieldCodec<GameObject*>::read(j, ctx, g);
        out = g ? &g->transform() : nullptr;
    }
};
template <>
struct FieldCodec<const Template*> {
    static void read(const Json& j, BindContext& ctx, const Template*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a template name");
        out = ctx.template_named(j.get<std::string>());
    }
};
template <>
struct FieldCodec<Material*> {
    static void read(const Json& j, BindContext& ctx, Material*& out) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a material name");
        out = ctx.material(j.get<std::string>());
    }
};
// A reference to a component: the JSON names the object that carries it.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const Json& j, BindContext& ctx, T*& out) {
        GameObject* g = nullptr;
        FieldCodec<GameObject*>::read(j, ctx, g);
        if (!g) {
            out = nullptr;
            return;
        }
        out = g->get_component<T>();
        if (!out) throw FieldError("object '" + g->name() + "' lacks the component this field needs");
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, BindContext& ctx, std::vector<T>& out) {
        if (!j.is_array()) throw FieldError("expected a list");
        out.clear();
        out.reserve(j.size());
        for (auto& e : j) {
            T v{};
            FieldCodec<T>::read(e, ctx, v);
            out.push_back(v);
        }
    }
};
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(const Json& j, BindContext& ctx, std::array<T, N>& out) {
        if (!j.is_array() || j.size() != N) throw FieldError("expected a list of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::read(j[i], ctx, out[i]);
    }
};

// An argument a screen control may pass to an operation.
struct OpArg {
    std::optional<double> number;
    std::string text;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, BindContext&)> set;
    // The numbers the scene may give this field (each number of a list or vector); the
    // loader refuses others. Unset: any finite number within k_max_scene_number.
    std::optional<std::pair<double, double>> range;
};

// The largest number a scene value may hold unless its field says otherwise: far beyond any
// size, speed or time the game uses, far below what breaks the physics or the drawing.
inline constexpr double k_max_scene_number = 1e6;
struct OpInfo {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpInfo* op(std::string_view n) const {
        for (auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        info_.fields.push_back({std::move(name), [member](Component& c, const Json& j, BindContext& ctx) {
                                    FieldCodec<std::remove_cv_t<F>>::read(j, ctx, static_cast<T&>(c).*member);
                                },
                                std::nullopt});
        return *this;
    }
    // Bounds the numbers of the field registered last (a segment count that builds a mesh).
    TypeBuilder& range(double lo, double hi) {
        info_.fields.back().range = std::pair{lo, hi};
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.ops.push_back({std::move(name), [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        info_.ops.push_back({std::move(name), [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(static_cast<int>(a.number.value_or(0)));
                             }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        info_.ops.push_back({std::move(name), [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(static_cast<float>(a.number.value_or(0)));
                             }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        info_.ops.push_back(
            {std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.text); }});
        return *this;
    }
    // A routine started by name (a control or delayed call starting a timed sequence).
    TypeBuilder& op(std::string name, Routine (T::*fn)()) {
        info_.ops.push_back({std::move(name), [fn](Component& c, const OpArg&) {
                                 c.start_routine((static_cast<T&>(c).*fn)());
                             }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // Each type is registered once, under one name: a second registration is a mistake in
    // the registration lists (two lists naming a type, or a list run twice).
    template <class T>
    TypeBuilder<T> add(std::string name) {
        ENG_CHECK(!by_name_.contains(name), "component type '" + name + "' registered twice");
        ENG_CHECK(!by_type_.contains(std::type_index(typeid(T))),
                  "a component class registered twice, the second time as '" + name + "'");
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeInfo& ref = *info;
        by_type_[info->type] = info.get();
        by_name_[name] = info.get();
        owned_.push_back(std::move(info));
        return TypeBuilder<T>(ref);
    }
    const TypeInfo* find(std::string_view name) const {
        auto it = by_name_.find(std::string(name));
        return it == by_name_.end() ? nullptr : it->second;
    }
    const TypeInfo* find(std::type_index t) const {
        auto it = by_type_.find(t);
        return it == by_type_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return owned_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
    std::unordered_map<std::string, TypeInfo*> by_name_;
};

TypeRegistry& registry();

}  // namespace eng
