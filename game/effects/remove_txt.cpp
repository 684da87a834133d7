/*
 * Animates a text object through many short overlapping coroutines. Each update starts another run
 * of text_anim, and a run makes one small step per stage, so the visible motion is the sum of the
 * runs. The first run to finish removes the object.
 */
#include "game/effects/remove_txt.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

namespace game {

namespace {
const eng::Vec3 k_full_size{1.7f, 1.7f, 1.7f};
constexpr float k_rise = 0.08f;
}  // namespace

void remove_txt::awake() { transform_rend = get_component<eng::Renderer>(); }

void remove_txt::update() { start_routine(text_anim()); }

eng::Routine remove_txt::text_anim() {
    eng::Transform& t = transform();
    const float dt = eng::time().delta_time();
    // Closes a fraction of the remaining gap: at dt 0.02 that is 10%, so scale 1 becomes 1.07.
    t.set_local_scale(eng::lerp(t.local_scale(), k_full_size, 5.f * dt));
    const eng::Vec3 p = t.position();
    t.set_position(eng::lerp(p, p + eng::Vec3{0, k_rise, 0}, 2.f * dt));
    co_await eng::wait_seconds(0.5f);
    // Delta time is read again because the run resumes in a later frame.
    t.set_local_scale(eng::lerp(t.local_scale(), eng::Vec3{0}, 5.f * eng::time().delta_time()));
    co_await eng::wait_seconds(0.5f);
    if (transform_rend)
        transform_rend->material()->set_color(
            eng::Color{1, 1, 1, eng::lerp(1.f, 0.3f, 5.f * eng::time().delta_time())});
    // Removal at the end of the frame ends every run still pending on this object.
    scene().destroy(game_object());
}

void remove_txt::reflect() {
    eng::registry().add<remove_txt>("remove_txt").op("text_anim", &remove_txt::text_anim);
}

}  // namespace game
