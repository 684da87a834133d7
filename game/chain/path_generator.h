// The gameplay component on the head ball: the run's speed numbers and colours, the chain of
// balls that trails the head, contacts with the track and obstacles, pickups, gates and praise,
// burning, records, and the end of a level.
//
// Other components reach it only through `alter_addpath` and read and write its public fields
// directly. The field block below keeps the game's own names, types and starting values; the
// helpers after it are ours.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/physics/raycast_hit.h"
#include "platform/ui/sprite.h"

namespace eng {
class Animator;
class AudioSource;
class Camera;
class HttpGet;
class ParticleSystem;
class Renderer;
class TextMesh;
class UiGroup;
class UiImage;
class UiRect;
class UiText;
}  // namespace eng

namespace PathgeneratorNS {

class PathGenerator : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    PathGenerator();
    ~PathGenerator() override;

    // ---- Fields, in the game's declaration order ----------------------------------------
    bool Bounce_bool = false;                         // head in the air after leaving a piece
    bool OpenTGate = false;                           // while true the first hoop's gate is lowered every frame
    bool LevelFinished = false;                       // the last piece has been left
    const eng::Template* FlwBall_Instance = nullptr;  // chain ball template
    const eng::Template* ExppBall = nullptr;          // burst fragment template
    std::vector<eng::GameObject*> Bodies;             // the chain, head first
    float Distance = 1;                               // airborne time and one gate lowering, seconds
    float DistanceValue = 0;                          // last follow step: follower to the ball ahead
    float MinDis = 0;                                 // follow threshold (scene)
    float Timer = 0;                                  // position/rotation blend of the current follow step
    float VelocityTimer = 0;                          // velocity blend of the current follow step
    float bounceSpeed = 6;                            // multiplier of the velocity blend
    float ShiftSpeed = 0;                             // track speed, units per second
    float savedSpeed = 0;                             // ShiftSpeed before the last take-off
    float collector_rotate_speed = 0;                 // hoop turn, degrees per frame
    int bounceMode = 0;                               // 0 rolling, 1 airborne, 2 just landed
    eng::Transform* body = nullptr;                   // follower moved in the current follow step
    eng::Transform* head = nullptr;                   // the ball ahead of it
    eng::Color32 AlterColor{0, 0, 0, 0};
    eng::Vec3 DestroyBallPos{0, 0, 0};
    bool red_head = false;  // head colour flash wanted
    eng::RaycastHit hit;    // airborne ray cast result
    std::array<eng::Vec3, 4> Explosion_ball_Sze;
    int CollectorPrfCnt = 1;  // balls counted toward the next gate
    int Score_record = 0;     // score of the run
    int best_Record = 0;      // "bestrec" as read on creation
    eng::Color32 LerpedColor_pth_cltr{255, 255, 255, 255};
    eng::Color32 LerpedColor_pth_cltr1{255, 255, 255, 255};
    eng::Color32 LerpedColor_obst_mat1{255, 255, 255, 255};
    eng::Color32 LerpedColor_obst_mat2{255, 255, 255, 255};
    eng::GameObject* Score_anim = nullptr;
    eng::GameObject* Pluse_Socre = nullptr;
    eng::GameObject* Retry_menu = nullptr;
    eng::GameObject* CompeleteLevel = nullptr;
    eng::Camera* Main_camera_to_right = nullptr;
    bool move_loser_cam = false;
    // The floating score: spawned at each pickup. The scene names a template; its text and
    // colour are kept on `plus_score_txtmesh` (a hidden copy) and copied into each spawn.
    const eng::Template* floting_Score_txt = nullptr;
    eng::GameObject* Retry_best_Score_txt = nullptr;
    eng::GameObject* Retry_current_Score_txt = nullptr;
    eng::GameObject* Tap_TP_currnet_Score = nullptr;
    eng::GameObject* Tap_TP_best_Score = nullptr;
    int amount_ball_recive = 15;  // balls a gate needs, and the points it gives
    eng::AudioSource* Ball_gain = nullptr;
    eng::GameObject* emoji = nullptr;  // the praise bubble
    std::vector<eng::Sprite> emojies = std::vector<eng::Sprite>(4);
    float Speed_line = 0;
    float burn_timer = 0;
    float airSpeed_simulationspeed = 0;
    eng::ParticleSystem* CollisionEffect = nullptr;
    eng::ParticleSystem* AirSpeed = nullptr;
    eng::ParticleSystem* crown_particle_score = nullptr;
    bool deactive_raycast = false;
    static PathGenerator* alter_addpath;
    eng::Animator* emoji_animator = nullptr;
    eng::Animator* score_anim_comp = nullptr;
    eng::UiRect* emoji_rect = nullptr;
    eng::TextMesh* plus_score_txtmesh = nullptr;
    eng::UiImage* emoji_img = nullptr;
    eng::UiText* emoji_txt = nullptr;
    eng::UiText* retry_best_reco_txt = nullptr;
    eng::UiText* retry_current_reco_txt = nullptr;
    eng::UiText* score_anim_txt = nullptr;
    eng::UiText* cur_lvl_txt_obj = nullptr;
    eng::UiText* nxt_lvl_txt_obj = nullptr;
    eng::UiText* Compelet_best_rec = nullptr;
    eng::AudioSource* jump_audio = nullptr;
    eng::AudioSource* ball_explotion_audio = nullptr;
    eng::AudioSource* gate_audio = nullptr;
    eng::UiGroup* emoji_canvas = nullptr;
    eng::Renderer* ball_rend = nullptr;
    eng::Renderer* collector_rend = nullptr;
    eng::Renderer* colletctor_rend1 = nullptr;
    std::array<eng::Color32, 5> PathColor{};
    std::array<eng::Color32, 5> obstacleColor{};
    eng::GameObject* watchadd = nullptr;
    int NumAddToShow = 0;

    // ---- Our own settings ---------------------------------------------------------------
    // Address of the connectivity request at the start of every run (scene setting).
    std::string connectivity_url = "https://www.gstatic.com/generate_204";
    float connectivity_timeout = 4;  // seconds
    // Seconds from a win to its interstitial (every fourth win).
    static constexpr float k_win_ad_delay = 1.5f;
    // The head ball's place along the track: kept there until the finish (scene setting).
    bool hold_head_z = true;
    float head_track_z = -19.9f;

    // ---- Life cycle ---------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;
    void fixed_update() override;
    void on_collision_enter(const eng::Collision& c) override;
    void on_collision_stay(const eng::Collision& c) override;
    void on_collision_exit(const eng::Collision& c) override;
    void on_trigger_enter(eng::Collider* other) override;

    // ---- Operations ---------------------------------------------------------------------
    void CreateBall();
    virtual void Icollector_gate();
    void ColorOfPathObstacke();
    void BurnScore_ball();
    void Player_won();
    void ShowInterstitialAd();

    // Timed routines.
    eng::Routine MakeFalseToMove(float time);
    eng::Routine Handlethegame(float T);
    eng::Routine Open_THe_Gate();
    eng::Routine dis_player_collider();
    eng::Routine camera_lose();
    eng::Routine load_new_level();
    eng::Routine counter(float timer);
    eng::Routine checkInternetConnection();

    // Feedback effects (written with the effects in game/effects/pathgenerator_effects.cpp).
    eng::Routine colorlerpball_head();
    eng::Routine make_plus_score();
    void Explosion_Events();
    // Returns the installed character's animation to its default state after a pickup.
    eng::Routine rebind_anim_character();

    // ---- Helpers ------------------------------------------------------------------------
    // The three ways a run is lost through this component.
    enum class LossForm { Contact, RayCast, Burn };
    enum class PraiseColumn { Marker, Air, Pickup };
    // The k draw of the praise bubble: a in [1, n), b in [1, n), then between them.
    static int praise_draw(int n);
    // Word and picture index of a praise column at k (1..6); nullptr word when there is none.
    static const char* praise_word(PraiseColumn col, int k);
    static int praise_picture(PraiseColumn col, int k);
    // Points, floating text and gate quota (0: unchanged) of a pickup on a level.
    struct PickupReward {
        int points;
        const char* text;
        int quota;
    };
    static PickupReward pickup_reward(int level);
    // The speed ladder row of a level (tutorial first).
    struct SpeedRow {
        float shift_speed;
        float rotate_speed;
        float air_speed;
    };
    static SpeedRow speed_row(int level, bool tutorial);

    // Why the run ended, for the autoplay summary ("" while running); won() after a finish.
    const std::string& end_reason() const { return end_reason_; }
    bool run_over() const { return !end_reason_.empty(); }
    bool won() const { return run_over() && !lost_; }
    // Counts the run as ended, once per run (for --runs and the autoplay summary); the catch
    // volume ends runs through it too.
    void end_run(const std::string& why, bool won);
    // The part of the head's model that a head colour flash is showing on, or nullptr.
    eng::GameObject* flashing_part() const { return flash_part_; }
    // The hoop placed after each path piece, recorded from the build order.
    eng::GameObject* hoop_after(eng::GameObject* piece) const;

private:
    void cache_lookups();
    void hold_head_on_track();
    void follow_step();
    void colour_drift();
    void airborne_ray_cast();
    void show_praise(PraiseColumn col, int n, bool move);
    void marker_praise(eng::GameObject* marker, PraiseColumn col);
    void pickup(eng::GameObject* ball);
    // A floating score text spawned at `at`, carrying the text and colour last set on
    // `plus_score_txtmesh`.
    eng::GameObject* spawn_floating_score(const eng::Vec3& at);
    void lose_run(LossForm form, const char* why);
    // A hoop ends the run by contact or by the airborne ray cast: both hide the watch-ad
    // offer and schedule the interstitial.
    void hoop_hit(LossForm form, const char* why);
    void landing();
    void take_off(eng::GameObject* piece);
    bool still_over(eng::GameObject* piece) const;
    void check_pending_take_off();
    void arm_gate(eng::GameObject* hoop);

    std::shared_ptr<eng::HttpGet> connectivity_;  // the request in flight, if any
    eng::GameObject* score_carrier_ = nullptr;    // hidden floating-score copy holding the text
    std::string end_reason_;
    bool lost_ = false;
    eng::GameObject* pending_take_off_ = nullptr;  // piece left mid-way, not yet a take-off
    eng::GameObject* praised_marker_ = nullptr;    // the praise marker met last
    eng::GameObject* flash_part_ = nullptr;        // the part showing the head flash colour
};

}  // namespace PathgeneratorNS

// Game code elsewhere names the class without its namespace.
using PathgeneratorNS::PathGenerator;
