// The level layout builder: lays out the whole track of a level once, when the scene starts
// (path pieces stepping down along +z, obstacles alternating sides, pickup and hidden balls,
// a collector hoop in every gap, the finish point), then puts the head ball and the camera on
// their start positions.
#pragma once
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace eng {
class GameObject;
class Material;
class Template;
class Transform;
class Camera;
}  // namespace eng

namespace PathMakerDll {

class pathmaker : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    // Path pieces in build order (index 0 nearest the start).
    std::vector<eng::GameObject*> _path;
    // Collector hoops in build order; passed hoops are moved from the front to the back.
    std::vector<eng::GameObject*> collectorlst;
    // All obstacles of all pieces in build order (entries may be destroyed later).
    std::vector<eng::GameObject*> _obstacle;
    // Local scale of a path piece by size class.
    std::array<eng::Vec3, 3> _pathSizeList{eng::Vec3{1, 40, 40}, eng::Vec3{1, 40, 50}, eng::Vec3{1, 40, 60}};
    // Obstacle scales of the piece being built.
    std::array<eng::Vec3, 4> _obstSizeList{eng::Vec3{0}, eng::Vec3{0}, eng::Vec3{0}, eng::Vec3{0}};
    // One value drawn per obstacle: 3 keeps the side, 9 gives the smallest size.
    std::array<int, 9> rnd_xpos_maker{1, 2, 3, 9, 5, 6, 9, 12, 22};
    // Candidate piece counts.
    std::array<int, 5> NumberOfPath{4, 5, 6, 8, 10};
    const eng::Template* PrefabPath = nullptr;
    const eng::Template* PrefabObstacle = nullptr;
    const eng::Template* collector = nullptr;
    const eng::Template* Install_Ball = nullptr;
    float _zDirection = 0;  // centre z of the first piece, then of the piece last placed
    float _yDirection = 0;  // centre y of the next piece
    float _yDirectionofball = 0;
    int _valOfXPoint = 0;
    int _valOfObstSze = 0;
    float _xPoint = 0;  // current obstacle side (+-0.3); at the end the head ball's start x
    float _zPoint = 0;
    float b_zPoint = 0;
    eng::Camera* MnCamera = nullptr;
    float offsetOfPath = 0;
    float lOfObstDistance = 0;
    int rnd_gate = 0;
    static inline pathmaker* pathmaker_alter = nullptr;
    int Number_of_path = 0;
    eng::Material* path_mat_color = nullptr;
    eng::Material* collector_mat_color = nullptr;
    eng::Material* collector_mat_color_obstacle = nullptr;
    eng::Material* obstacle_mat_color = nullptr;
    eng::GameObject* loading_panel = nullptr;
    std::vector<eng::Color32> ball_color;
    eng::Transform* Finishpoint = nullptr;

    // The hoop placed in the gap after each piece: piece_hoop[i] belongs to _path[i]. Kept
    // apart from collectorlst, whose order changes as hoops are recycled.
    std::vector<eng::GameObject*> piece_hoop;

    // ---- Our own settings -----------------------------------------------------------------
    // Length of the ramp at a piece's far end, in the piece's local z (the path mesh's ramp):
    // obstacles and pickup balls are kept before it.
    float ramp_length = 0.06f;
    // A praise marker (tag "emojii", a trigger) placed across the track where a piece's ramp
    // begins: reaching the end of a piece earns a word of praise.
    const eng::Template* praise_marker = nullptr;

    void awake() override;
    void on_enable() override;

    void MakePaths();
    eng::Routine BallSituation();

private:
    void place_pickup_balls(eng::GameObject* piece, int last_obstacle);
    void place_hidden_balls(eng::GameObject* piece);
    // Switches off what the gap formula put past the ramp's start: obstacles and pickup balls
    // that would float over the gap. Every draw has already been made, so the rest of the
    // level is drawn as before.
    void keep_on_piece(eng::GameObject* piece);
    void place_praise_marker(eng::GameObject* piece);
    void share_materials();
    bool built_ = false;
};

}  // namespace PathMakerDll
