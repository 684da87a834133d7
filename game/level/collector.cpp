#include "game/level/collector.h"

#include <algorithm>

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/menu/menu_ui.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace game {

using PathgeneratorNS::PathGenerator;
using PathMakerDll::pathmaker;

eng::GameObject* Collector::hoop() const {
    eng::GameObject* p = game_object()->parent();
    return p ? p : game_object();
}

void Collector::awake() {
    rnd_rotate = eng::rng().range(0, 5);
    hoop()->transform().set_rotation(eng::euler(0, 180, rotation_deg[static_cast<size_t>(rnd_rotate)]));
    expo_bool = true;
}

// The spin is per frame, not per second, as the game was tuned.
void Collector::update() {
    Menu_Ui* menu = Menu_Ui::menu_ui_alter;
    PathGenerator* pg = PathGenerator::alter_addpath;
    if (!menu || !pg || !menu->StartgameBool) return;
    if (!(pg->best_Record > 16 || pg->Score_record > 16)) return;
    float sign = (rnd_rotate == 2 || rnd_rotate == 3) ? -1.f : 1.f;
    hoop()->transform().rotate(eng::Vec3{0, 0, sign * pg->collector_rotate_speed}, eng::Space::Self);
}

void Collector::on_trigger_enter(eng::Collider* other) {
    eng::GameObject* o = other ? other->game_object() : nullptr;
    if (!o) return;
    PathGenerator* pg = PathGenerator::alter_addpath;
    if (o->compare_tag("FollowBall") && pg && pg->CollectorPrfCnt >= pg->amount_ball_recive) {
        if (expo_bool) {
            DetroyBallPos = o->transform().position();
            const eng::Renderer* r = o->get_component<eng::Renderer>();
            const eng::Material* m = r ? r->drawn_material(0) : nullptr;
            AlterColor = eng::Color32::from(m ? m->color() : eng::Color::white());
            Explosion_Events();
        }
        // One pass takes every second ball of the chain as it stood (positions 1, 3, 5, ...):
        // the list closes up after each removal. The head at 0 always stays.
        auto& bodies = pg->Bodies;
        for (size_t i = 1; i < bodies.size(); ++i) {
            if (bodies[i]) scene().destroy(bodies[i]);
            bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A second contact of the head with the same hoop must not take out another hoop.
    if (o->compare_tag("Player") && !taking_out_) {
        taking_out_ = true;
        start_routine(DestroyCollector(1.5f));
    }
}

void Collector::Explosion_Events() {
    int a = eng::rng().range(0, 4);
    for (int i = 0; i < 10 && Littleball; ++i) {
        eng::GameObject* b = scene().instantiate(Littleball, DetroyBallPos, eng::Quat{1, 0, 0, 0});
        b->transform().set_local_scale(littlballsze[static_cast<size_t>(a)]);
        if (auto* r = b->get_component<eng::Renderer>()) r->material()->set_color(AlterColor.to_color());
        b->transform().rotate(eng::Vec3{3.f * eng::time().delta_time(), 0, 0}, eng::Space::Self);
    }
    expo_bool = false;
}

eng::Routine Collector::DestroyCollector(float time) {
    co_await eng::wait_seconds(time);

    eng::GameObject* h = hoop();
    if (eng::GameObject* gate1 = h->child(1)) gate1->transform().set_local_position({0, -0.054f, 1.485f});
    if (eng::GameObject* gate2 = h->child(2)) gate2->transform().set_local_position({0, 0, 1});

    // To the back of the list. Passed in order, this hoop is the first entry; taking out this
    // hoop's own entry (not whatever is first) keeps every other hoop listed exactly once.
    if (pathmaker* pm = pathmaker::pathmaker_alter) {
        auto& list = pm->collectorlst;
        auto it = std::find(list.begin(), list.end(), h);
        if (it != list.end()) list.erase(it);
        list.push_back(h);
        if (!pm->_path.empty()) {
            eng::Transform& last = pm->_path.back()->transform();
            eng::Vec3 lp = last.position();
            list.back()->transform().set_position({lp.x, lp.y + 19.85f, lp.z + last.local_scale().z * 0.5f + 20.f});
        }
    }
    expo_bool = true;
    // Switched off in this frame's late update: deactivating the hoop from inside this routine
    // would end the routine while it is still running.
    deactivate_pending_ = true;
}

void Collector::late_update() {
    if (!deactivate_pending_) return;
    deactivate_pending_ = false;
    hoop()->set_active(false);
}

void Collector::reflect() {
    eng::registry()
        .add<Collector>("Collector")
        .field("Littleball", &Collector::Littleball)
        .field("littlballsze", &Collector::littlballsze)
        .field("rotation_deg", &Collector::rotation_deg)
        .field("expo_bool", &Collector::expo_bool);
}

}  // namespace game
