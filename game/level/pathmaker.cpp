#include "game/level/pathmaker.h"

#include <string>
#include <vector>

#include "game/level/balancer.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/shadow_projector.h"

namespace PathMakerDll {

namespace {

// What a size class fixes: obstacle count range, obstacle lengths and the gap between them.
struct SizeClass {
    int count_min, count_max;  // the drawn count n is in [min, max); n + 1 obstacles are placed
    float sizes[4];
    float gap;
};
constexpr SizeClass k_classes[3] = {
    {8, 10, {0.05f, 0.08f, 0.10f, 0.11f}, 0.08f},
    {9, 11, {0.04f, 0.07f, 0.09f, 0.10f}, 0.075f},
    {10, 12, {0.03f, 0.06f, 0.09f, 0.10f}, 0.045f},
};

constexpr float k_obstacle_width = 0.35f;
constexpr float k_obstacle_height = 0.006f;
constexpr float k_on_top = 0.502f;       // local y that puts an object on a piece's top face
constexpr float k_gap = 35.f;            // world units between consecutive pieces
constexpr float k_hoop_rise = 19.85f;    // hoop centre above the piece's centre
constexpr float k_hoop_beyond = 20.f;    // hoop centre past the piece's far end
constexpr float k_finish_beyond = 50.f;  // finish point past the last piece's centre

// Pickup ball offset after its obstacle, by the obstacle's size index (3 has none).
constexpr float k_ball_offset[3] = {0.07f, 0.09f, 0.05f};

eng::Renderer* renderer_of(eng::GameObject* o) { return o ? o->get_component<eng::Renderer>() : nullptr; }

}  // namespace

void pathmaker::awake() { pathmaker_alter = this; }

void pathmaker::on_enable() {
    // The track is built once per load; re-enabling the builder must not lay out a second one.
    if (built_) return;
    built_ = true;
    MakePaths();
    start_routine(BallSituation());
}

void pathmaker::MakePaths() {
    eng::Scene& sc = scene();
    eng::Random& rnd = eng::rng();
    eng::Prefs& store = eng::prefs();

    MnCamera = eng::Camera::main();

    _valOfXPoint = rnd.range(0, 3);
    _xPoint = _valOfXPoint == 0 ? -0.3f : 0.3f;

    const bool tutorial_done = store.get_int(game::keys::third_slide) != 0;
    if (!tutorial_done) {
        Number_of_path = 4;
    } else {
        int level = store.get_int(game::keys::cur_lvl_txt);
        int i = level <= 19 ? rnd.range(0, 3) : rnd.range(0, 5);
        Number_of_path = NumberOfPath[static_cast<size_t>(i)];
    }

    for (int p = 0; p < Number_of_path; ++p) {
        // Size class: the first piece is always class 0.
        int cls = _path.empty() ? 0 : rnd.range(0, 3);
        const SizeClass& sizes = k_classes[cls];
        int n = rnd.range(sizes.count_min, sizes.count_max);
        for (int s = 0; s < 4; ++s)
            _obstSizeList[static_cast<size_t>(s)] = {k_obstacle_width, k_obstacle_height, sizes.sizes[s]};
        const eng::Vec3 piece_scale = _pathSizeList[static_cast<size_t>(cls)];

        // Place the piece 35 units past the previous one and one unit lower.
        if (!_path.empty()) {
            eng::Transform& prev = _path.back()->transform();
            offsetOfPath = prev.local_scale().z - piece_scale.z;
            _zDirection = prev.position().z + (offsetOfPath + piece_scale.z + offsetOfPath * -0.5f) + k_gap;
        }
        eng::GameObject* piece =
            sc.instantiate(PrefabPath, eng::Vec3{0, _yDirection, _zDirection}, eng::Quat{1, 0, 0, 0});
        piece->set_name(piece->name() + std::to_string(_path.size()));
        _path.push_back(piece);
        eng::Transform& pt = piece->transform();
        pt.set_local_scale(piece_scale);

        // The balancer stays where the piece was placed; afterwards the piece's children are
        // exactly its obstacles, in spawn order.
        if (eng::GameObject* bal = piece->child(0)) {
            if (auto* b = bal->get_component<game::Balancer>()) b->ParentName = piece;
            bal->transform().set_parent(nullptr, true);
        }
        _yDirection = pt.position().y - 1.f;

        for (int j = 0; j <= n; ++j) {
            _valOfObstSze = rnd.range(0, 4);
            int v = rnd_xpos_maker[static_cast<size_t>(rnd.range(1, 9))];

            eng::GameObject* obst = sc.instantiate(PrefabObstacle, eng::Vec3{0}, eng::Quat{1, 0, 0, 0}, &pt);
            eng::Transform& ot = obst->transform();
            ot.set_local_scale(v == 9 ? _obstSizeList[0] : _obstSizeList[static_cast<size_t>(_valOfObstSze)]);

            if (j == 0) {
                eng::Transform& first = piece->child(0)->transform();
                first.set_local_position({_xPoint, k_on_top, first.local_scale().z * 0.5f - 0.5f});
            } else {
                eng::Transform& q = _obstacle.back()->transform();
                if (v != 3 && _xPoint == q.local_position().x) _xPoint = -_xPoint;
                lOfObstDistance = sizes.gap;
                _zPoint = lOfObstDistance + (q.local_position().z + (q.local_scale().z + ot.local_scale().z) * 0.5f);
                ot.set_local_position({_xPoint, k_on_top, _zPoint});
            }
            _obstacle.push_back(obst);

            if (j == n) {
                eng::Vec3 pp = pt.position();
                eng::Vec3 hoop_pos{pp.x, pp.y + k_hoop_rise, pp.z + pt.local_scale().z * 0.5f + k_hoop_beyond};
                eng::GameObject* hoop = sc.instantiate(collector, hoop_pos, eng::euler(0, 180, 0));
                if (tutorial_done && store.get_int(game::keys::cur_lvl_txt) >= 3)
                    rnd_gate = rnd.range(1, 3);
                else
                    rnd_gate = 2;
                if (auto* gate = renderer_of(hoop->child(rnd_gate))) gate->set_enabled(true);
                collectorlst.push_back(hoop);
                piece_hoop.push_back(hoop);
            }
        }

        _yDirectionofball = piece->child(0)->transform().local_position().y;
        place_pickup_balls(piece, n);
        place_hidden_balls(piece);
        keep_on_piece(piece);
        place_praise_marker(piece);
    }

    share_materials();

    if (Finishpoint && !_path.empty()) {
        eng::Transform& last = _path.back()->transform();
        Finishpoint->set_parent(&last, true);
        eng::Vec3 lp = last.position();
        Finishpoint->set_position({lp.x, lp.y, lp.z + k_finish_beyond});
    }
}

// One pickup ball per obstacle, a little past it. The size cursor walks the obstacles; the
// position cursor stays behind for an obstacle of the largest size, so the later balls of the
// piece sit after an earlier obstacle than their own.
void pathmaker::place_pickup_balls(eng::GameObject* piece, int last_obstacle) {
    eng::Scene& sc = scene();
    eng::Random& rnd = eng::rng();
    eng::Transform& pt = piece->transform();
    int size_cursor = 0;
    int pos_cursor = 0;
    for (int j = 0; j <= last_obstacle; ++j) {
        int index = 4;
        eng::GameObject* sized = piece->child(size_cursor);
        float sz = sized ? sized->transform().local_scale().z : -1.f;
        for (int m = 0; m < 4; ++m) {
            if (sz == _obstSizeList[static_cast<size_t>(m)].z) {
                index = m;
                ++size_cursor;
                break;
            }
        }

        eng::GameObject* ball = sc.instantiate(Install_Ball, eng::Vec3{0}, eng::Quat{1, 0, 0, 0});
        ball->transform().set_parent(&pt, true);
        int d = rnd.range(0, 9);
        if (auto* r = renderer_of(ball); r && !ball_color.empty())
            r->material()->set_color(ball_color[static_cast<size_t>(d) % ball_color.size()].to_color());
        if (index <= 2) {
            if (eng::GameObject* placed = piece->child(pos_cursor))
                b_zPoint = placed->transform().local_position().z + k_ball_offset[index];
            ++pos_cursor;
        }
        float x = rnd.range(-0.25f, 0.25f);
        ball->transform().set_local_position({x, _yDirectionofball, b_zPoint});
    }
}

// Three balls dropped at random spots near the middle of the piece, hidden until they land.
void pathmaker::place_hidden_balls(eng::GameObject* piece) {
    eng::Scene& sc = scene();
    eng::Random& rnd = eng::rng();
    for (int h = 0; h < 3; ++h) {
        eng::GameObject* ball = sc.instantiate(Install_Ball, eng::Vec3{0}, eng::Quat{1, 0, 0, 0});
        ball->transform().set_parent(&piece->transform(), true);
        float x = rnd.range(-0.25f, 0.25f);
        float z = rnd.range(-0.25f, 0.25f);
        ball->transform().set_local_position({x, _yDirectionofball, z});
        float r = rnd.range(0.5f, 1.f);
        float g = rnd.range(0.f, 1.f);
        float b = rnd.range(0.f, 1.f);
        if (auto* rend = renderer_of(ball)) {
            rend->material()->set_color(eng::Color{r, g, b, 1});
            rend->set_enabled(false);
        }
    }
}

// One material for every piece, one for every hoop body and one for every obstacle and gate,
// so the colour drift recolours the whole track through them. The scene's shared materials
// are used as they are: the scene builder makes them afresh at every load.
void pathmaker::share_materials() {
    if (_path.empty()) return;
    if (auto* r = renderer_of(_path[0])) path_mat_color = r->shared_material();
    if (auto* r = renderer_of(collectorlst.empty() ? nullptr : collectorlst[0]))
        collector_mat_color = r->shared_material();
    if (auto* r = renderer_of(_obstacle.empty() ? nullptr : _obstacle[0])) obstacle_mat_color = r->shared_material();
    collector_mat_color_obstacle = obstacle_mat_color;

    for (size_t i = 0; i < _path.size(); ++i) {
        if (auto* r = renderer_of(_path[i]); r && path_mat_color) r->set_shared_material(path_mat_color);
        if (i >= collectorlst.size()) continue;
        eng::GameObject* hoop = collectorlst[i];
        if (auto* r = renderer_of(hoop); r && collector_mat_color) r->set_shared_material(collector_mat_color);
        for (int g = 1; g <= 2; ++g)
            if (auto* r = renderer_of(hoop->child(g)); r && collector_mat_color_obstacle)
                r->set_shared_material(collector_mat_color_obstacle);
    }
    for (eng::GameObject* o : _obstacle)
        if (auto* r = renderer_of(o); r && obstacle_mat_color) r->set_shared_material(obstacle_mat_color);
}

eng::Routine pathmaker::BallSituation() {
    co_await eng::wait_seconds(0.1f);

    game::Player* player = game::Player::Player_alter;
    eng::GameObject* head = player ? player->BallPlayer : nullptr;
    if (head) head->transform().set_position({_xPoint, 20.075f, -19.9f});
    if (!MnCamera) MnCamera = eng::Camera::main();  // the camera may have woken after the builder
    if (MnCamera) MnCamera->transform().set_position({0, 21.5f, -25.f});
    // The first tap sends the ball to the other side.
    if (player) player->MoveBallLeftRight = _xPoint == -0.3f ? 2 : 1;

    // The first two obstacles of the level: hidden and not solid, and their blob shadows go
    // with them (a shadow under nothing would show where they were). A balancer may already
    // have removed one of them.
    for (size_t i = 0; i < 2 && i < _obstacle.size(); ++i) {
        eng::GameObject* o = _obstacle[i];
        if (!o || o->pending_destroy()) continue;
        if (auto* r = renderer_of(o)) r->set_enabled(false);
        if (auto* c = o->get_component<eng::BoxCollider>()) c->set_enabled(false);
        std::vector<eng::ShadowProjector*> shadows;
        o->get_components_in_children(shadows, true);
        for (auto* sp : shadows) sp->set_enabled(false);
    }

    if (loading_panel) scene().destroy(loading_panel, 0.4f);
}

}  // namespace PathMakerDll

void PathMakerDll::pathmaker::reflect() {
    eng::registry()
        .add<pathmaker>("pathmaker")
        .field("_pathSizeList", &pathmaker::_pathSizeList)
        .field("rnd_xpos_maker", &pathmaker::rnd_xpos_maker)
        .field("NumberOfPath", &pathmaker::NumberOfPath)
        .field("PrefabPath", &pathmaker::PrefabPath)
        .field("PrefabObstacle", &pathmaker::PrefabObstacle)
        .field("collector", &pathmaker::collector)
        .field("Install_Ball", &pathmaker::Install_Ball)
        .field("_zDirection", &pathmaker::_zDirection)
        .field("_yDirection", &pathmaker::_yDirection)
        .field("_xPoint", &pathmaker::_xPoint)
        .field("_zPoint", &pathmaker::_zPoint)
        .field("b_zPoint", &pathmaker::b_zPoint)
        .field("lOfObstDistance", &pathmaker::lOfObstDistance)
        .field("rnd_gate", &pathmaker::rnd_gate)
        .field("Number_of_path", &pathmaker::Number_of_path)
        .field("loading_panel", &pathmaker::loading_panel)
        .field("ball_color", &pathmaker::ball_color)
        .field("Finishpoint", &pathmaker::Finishpoint)
        .field("ramp_length", &pathmaker::ramp_length)
        .field("praise_marker", &pathmaker::praise_marker)
        .op("MakePaths", &pathmaker::MakePaths);
}
