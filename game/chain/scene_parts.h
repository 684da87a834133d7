// Small lookups of the gameplay code: texts, sounds and groups of named scene objects.
// Each tolerates a missing object or component, so a test fixture can leave parts out.
#pragma once
#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace PathgeneratorNS {

// Physics layer of the chain balls.
inline constexpr int k_chain_layer = 13;

inline void set_text(eng::GameObject* obj, std::string text) {
    if (!obj) return;
    if (auto* t = obj->get_component<eng::UiText>()) t->set_text(std::move(text));
}

inline void set_text(eng::UiText* t, std::string text) {
    if (t) t->set_text(std::move(text));
}

inline eng::AudioSource* sound_named(const eng::Scene& scene, std::string_view name) {
    eng::GameObject* o = scene.find_including_inactive(name);
    return o ? o->get_component<eng::AudioSource>() : nullptr;
}

inline void play_sound(eng::AudioSource* s) {
    if (s) s->play();
}

inline eng::UiGroup* group_of(eng::GameObject* obj) { return obj ? obj->get_component<eng::UiGroup>() : nullptr; }

inline eng::UiGroup* group_named(const eng::Scene& scene, std::string_view name) {
    return group_of(scene.find_including_inactive(name));
}

// Shown and taking touches (a full-screen panel), or see-through.
inline void show_group(eng::UiGroup* g, bool shown) {
    if (!g) return;
    g->alpha = shown ? 1.f : 0.f;
    g->blocks_raycasts = shown;
}

}  // namespace PathgeneratorNS
