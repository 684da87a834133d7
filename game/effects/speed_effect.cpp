#include "game/effects/speed_effect.h"

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace game {

void speed_effect::awake() { start_routine(Passballs()); }

eng::Routine speed_effect::Passballs() {
    co_await eng::end_of_frame();
    // The run is on while the player component is enabled; the ending run disables it. The
    // help slide disables it too while it is open: then the balls wait for the run to resume.
    auto player_enabled = [] {
        Player* p = effects::steering();
        return p && p->PlayerComponent && p->PlayerComponent->enabled();
    };
    auto run_ended = [] {
        PathGenerator* g = effects::gameplay();
        return !g || g->run_over();
    };
    for (;;) {
        if (!player_enabled()) {
            if (run_ended()) break;
            co_await eng::next_frame();
            continue;
        }
        const int k = eng::rng().range(0, 3);
        PathGenerator* g = effects::gameplay();
        const float interval = (g && g->Bounce_bool) ? 0.5f : eng::rng().range(1.f, 4.f);
        co_await eng::wait_seconds(interval);
        if (!_forevermoveballPrf) continue;
        // The spawner's position read as a direction and turned by its own rotation.
        const eng::Vec3 at = transform().rotation() * transform().position();
        eng::GameObject* ball = scene().instantiate(_forevermoveballPrf, at, eng::Quat{1, 0, 0, 0}, &transform());
        if (!ball) continue;
        ball->transform().set_local_scale(pass_ball_Sze[static_cast<size_t>(k)]);
        ball->set_freed_on_destroy();  // nothing keeps the ball once it has passed
    }
}

void speed_effect::reflect() {
    eng::registry()
        .add<speed_effect>("speed_effect")
        .field("_forevermoveballPrf", &speed_effect::_forevermoveballPrf)
        .op("Passballs", &speed_effect::Passballs);
}

}  // namespace game
