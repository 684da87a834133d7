// The menu: start screen, the moment a run starts, the first-run tutorial (tap hand, help
// slide), the options button, retry and reload, the link to the emoji artwork provider, the
// progress meter, the three settings switches, graphics quality and the character roster.
//
// Other components read only StartgameBool, through menu_ui_alter.
#pragma once
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace eng {
class UiSlider;
}

namespace game {

class Menu_Ui : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    static constexpr int k_character_slots = 14;

    bool stop_slide = false;                    // true while the tutorial slide may be opened
    eng::GameObject* Taptoplay = nullptr;       // the start button; destroyed when the run starts
    eng::GameObject* Music = nullptr;           // the music switch (UI image)
    eng::GameObject* Sound = nullptr;           // the sound switch (UI image)
    eng::GameObject* Vibration = nullptr;       // the vibration switch (UI image)
    eng::GameObject* internal_score = nullptr;  // score text, shown when the run starts
    eng::GameObject* suprise = nullptr;         // the new-character marker (UI image)
    eng::Sprite Music_on, Music_off, Sound_on, Sound_off, Vibartion_on, Vibration_off;
    int snd = 0, msc = 0, vib = 0;                                     // switch states, 1 on, 0 off
    int firstPlay = 0;                                                 // copy of "frsply"
    bool StartgameBool = false;                                        // true from the moment the run starts
    std::array<const eng::Template*, k_character_slots> Characters{};  // the character templates
    static Menu_Ui* menu_ui_alter;
    eng::GameObject* player_ball = nullptr;        // the head ball's own visible body
    eng::GameObject* slide = nullptr;              // the tutorial slide; child 0 carries a UI text
    bool show_notification_thrid = false;          // false: closing the slide also deactivates it
    eng::GameObject* tap_hand_tutorial = nullptr;  // the tap hand (animator and UI image)
    int options_open = 0;                          // 1 while the options panel is open
    eng::UiSlider* ProgressMeter = nullptr;        // its parent carries a UI group

    // The emoji artwork provider's page, opened by emojipixels_ws (a scene setting).
    std::string emoji_provider_url;

    // Feedback the player sees (scene objects; each may be missing, then nothing is shown).
    eng::GameObject* gift_card = nullptr;    // "new ball unlocked" card (UI group)
    eng::GameObject* gift_picture = nullptr;  // its picture (UI image)
    eng::GameObject* gift_name = nullptr;     // its caption (UI text)
    eng::GameObject* locked_hint = nullptr;   // "unlocks at level N" (UI group; child 0 a UI text)
    eng::GameObject* retry_title = nullptr;   // the retry screen's title (UI text)
    eng::GameObject* retry_face = nullptr;    // the retry screen's face (UI image)
    eng::GameObject* click_audio = nullptr;   // the tick of every screen control
    eng::GameObject* cheer_audio = nullptr;   // a gift or a new best

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

    // Menu flow.
    void StartGame();
    void Retry();
    void load_game();
    void options_close_open();
    void close_slide();
    void third_slide();
    void emojipixels_ws();
    float CalculateDistance() const;
    eng::Routine tap_to_control();
    eng::Routine backward_silde_anim(float timer);

    // Settings switches.
    void Sound_on_off();
    void Music_on_off();
    void Vibartion_on_off();

    // Character roster.
    void Select_Character();
    void BackToMMenu();
    void droid();
    void black_ball();
    void football();
    void basketball();
    void ragbi();
    void eight_ball();
    void Lightwave_ball();
    void redline_ball();
    void Bee_ball();
    void gem_stone();
    void Diamond();
    void heart();
    void VLC();
    void ufo();
    void Plane();
    eng::Routine InstallCharacter();

    // Feedback (menu_feedback.cpp).
    // Shows the rewarded ad's gift: index of the character unlocked, -1 for points instead.
    void show_gift(int character_index);
    // Bound to the character panel's background: a tap that lands on a locked frame says
    // what unlocks it.
    void locked_frame_tapped();
    // Says why the frame of this character is locked (a no-op for an unlocked one).
    void explain_locked(int character_index);
    // The run lost with more points than the total it started with.
    void celebrate_new_best();
    void play_click();

private:
    // Start-up steps, in the order awake runs them.
    void reset_unlock_seen_flags();
    void load_switches();
    void choose_graphics_quality();
    void apply_roster_unlock_state();
    void apply_sound_and_music_switches();

    void ease_menu_camera();
    void set_progress_alpha(float a);
    void open_artwork_page(const std::string& url);
    void set_effect_sources_muted(bool muted);
    void set_music_muted(bool muted);
    void show_check_mark(const char* name);
    void select(int character_index);
    void open_always_available();
    eng::Routine show_for(eng::GameObject* card, float seconds, uint64_t generation);

    float distance = 0;  // head ball to finish point when the run started
    bool slide_open_ = false;   // the help slide is on screen: the run is stopped under it
    bool slide_shown_ = false;  // it has been opened in this load (it opens once)
    uint64_t gift_shows_ = 0;   // a newer card replaces an older one's fade
    uint64_t hint_shows_ = 0;
};

}  // namespace game
