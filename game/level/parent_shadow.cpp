/*
 * Fits a shadow projector to its parent, once, shortly after start. The parent's z scale selects a
 * row of preset values, which apply copies into the projector. A length with no row leaves the
 * projector's settings as they were.
 */
#include "game/level/parent_shadow.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/shadow_projector.h"

namespace game {

namespace {

// Blob shadow settings by the obstacle's length (local scale z); near 0.1 and field of view 1.
struct ShadowRow {
    float size, far_clip, aspect, ortho;
};
constexpr ShadowRow k_rows[] = {
    {0.05f, 0.5f, 0.5f, 1.091f}, {0.11f, 0.5f, 0.25f, 2.35f}, {0.08f, 0.5f, 0.3f, 1.8f},   {0.04f, 0.5f, 0.5f, 0.86f},
    {0.07f, 0.5f, 0.3f, 1.6f},   {0.10f, 0.5f, 0.3f, 2.2f},   {0.12f, 0.25f, 0.25f, 2.6f}, {0.06f, 0.5f, 0.35f, 1.33f},
    {0.03f, 0.5f, 0.7f, 0.68f},  {0.02f, 0.5f, 1.0f, 0.46f},  {0.09f, 0.5f, 0.25f, 2.0f},
};
constexpr ShadowRow k_row_013{0.13f, 0.25f, 0.2f, 2.9f};

void apply(eng::ShadowProjector& p, const ShadowRow& r) {
    p.near_clip_plane = 0.1f;
    p.far_clip_plane = r.far_clip;
    p.field_of_view = 1.f;
    p.aspect_ratio = r.aspect;
    p.orthographic_size = r.ortho;
}

}  // namespace

void parent_shadow::start() { start_routine(fit_shadow()); }

eng::Routine parent_shadow::fit_shadow() {
    // The parent's scale is read only after this wait, so a length set in the meantime is the one
    // used.
    co_await eng::wait_seconds(0.2f);
    eng::GameObject* parent = game_object()->parent();
    auto* projector = get_component<eng::ShadowProjector>();
    if (!parent || !projector) co_return;
    const float s = parent->transform().local_scale().z;
    for (const ShadowRow& r : k_rows) {
        // An exact float comparison: a scale of 0.05f picks aspect 0.5 and orthographic size
        // 1.091, while a value between rows, such as 0.055f, matches nothing. Sizes must stay
        // unique, because the first match ends the search.
        if (s == r.size) {
            apply(*projector, r);
            break;
        }
    }
    // This size is absent from k_rows, so at most one row is applied.
    if (s == k_row_013.size) apply(*projector, k_row_013);
}

void parent_shadow::reflect() {
    eng::registry().add<parent_shadow>("parent_shadow");
}

}  // namespace game
