// Vibration through the real scene: burns, gate openings and wins buzz while the switch is on
// (headless the platform's vibrator only records the pulses), and not at all while it is off.
#include <gtest/gtest.h>

#include "game/services/vibration.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/haptics/vibrator.h"
#include "tests/game/chain/chain_fixture.h"

namespace {

using chain_test::played;

class Vibration : public chain_test::ChainRun {
protected:
    eng::Vibrator& vibrator() {
        eng::Vibrator* v = eng::service<eng::Vibrator>();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    size_t pulses_of(float strength) {
        size_t n = 0;
        for (const eng::VibrationPulse& p : vibrator().history()) n += p.strength == strength;
        return n;
    }
    void begin(int level, int vib) {
        start(played(level, {{"vib", vib}, {"snd", 1}, {"msc", 1}}));
        gen()->connectivity_url = "http://127.0.0.1:1/";
        start_run();
        vibrator().clear_history();
    }
    void burn_three() {
        grow_chain(3);
        eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
        for (int i = 0; i < 40 && gen()->Bodies.size() > 1; ++i) {
            contact_stay(obstacle);
            h().step();
        }
    }
    void open_a_gate() {
        gen()->CollectorPrfCnt = gen()->amount_ball_recive;
        contact_end(piece_behind("fixture piece"));
    }
};

constexpr float k_burn = 0.35f, k_gate = 0.6f, k_win = 1.f;

TEST_F(Vibration, BurnsGatesAndAWinBuzzWhileTheSwitchIsOn) {
    begin(1, 1);
    burn_three();  // level 1 burns one ball every 0.1 s
    EXPECT_EQ(pulses_of(k_burn), 3u);
    begin(2, 1);
    open_a_gate();
    EXPECT_EQ(pulses_of(k_gate), 1u);
    gen()->LevelFinished = true;
    gen()->Player_won();
    ASSERT_EQ(pulses_of(k_win), 1u);
    EXPECT_GE(vibrator().history().back().ms, 300);
}

TEST_F(Vibration, NothingBuzzesWithTheSwitchOff) {
    begin(1, 0);
    burn_three();
    open_a_gate();
    gen()->LevelFinished = true;
    gen()->Player_won();
    EXPECT_TRUE(vibrator().history().empty());
}

TEST_F(Vibration, TurningTheSwitchOffInTheMenuStopsIt) {
    start(played(2, {{"vib", 1}, {"snd", 1}, {"msc", 1}}));
    gen()->connectivity_url = "http://127.0.0.1:1/";
    h().run_for(0.5f);
    ASSERT_TRUE(h().press("Vibartion_on_off"));
    ASSERT_TRUE(h().press("StartGame"));
    h().step();
    vibrator().clear_history();
    open_a_gate();
    EXPECT_TRUE(vibrator().history().empty());
}

// Later levels burn a ball every physics step; the buzz comes as a steady tick instead.
TEST_F(Vibration, FastBurnsTickAtMostElevenTimesASecond) {
    begin(3, 1);
    grow_chain(40);
    eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
    const size_t balls = gen()->Bodies.size();
    const float t0 = eng::time().realtime();
    for (int i = 0; i < 30; ++i) {  // half a second
        contact_stay(obstacle);
        h().step();
    }
    const float seconds = eng::time().realtime() - t0;
    EXPECT_GT(balls - gen()->Bodies.size(), 10u) << "many balls burnt";
    EXPECT_GE(pulses_of(k_burn), 4u);
    EXPECT_LE(static_cast<float>(pulses_of(k_burn)), seconds / 0.09f + 1.f);
}

}  // namespace
