// Render settings from the scene file, and quality levels.
#include <gtest/gtest.h>

#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"

namespace {

using namespace eng;

// Colours may be written as a hex string or as a list. Green in "#336699" is 0x66, or 102 / 255 =
// 0.4, and a list of three numbers gets an alpha of 1.
TEST(RenderSettings, ReadsTheSceneSection) {
    auto s = RenderSettings::from_json(Json::parse(R"({"ambient_color": "#336699", "fog": true,
        "fog_color": [0.9, 0.8, 0.7], "fog_start": 10, "fog_end": 90})"));
    EXPECT_NEAR(s.ambient_color.g, 0x66 / 255.f, 1e-6f);
    EXPECT_EQ(s.fog_color, Color(0.9f, 0.8f, 0.7f, 1));
    EXPECT_EQ(s.fog_start, 10);
    EXPECT_EQ(s.fog_end, 90);
    // Missing keys keep the defaults; a missing section is all defaults.
    RenderSettings d;
    // Compared with a default-built object instead of fixed numbers, so changing a default does
    // not break the test.
    EXPECT_EQ(RenderSettings::from_json(Json::object()).fog_end, d.fog_end);
    EXPECT_EQ(RenderSettings::from_json(Json()).fog_start, d.fog_start);
}

TEST(RenderSettings, RejectsBadValuesNamingTheKey) {
    // The second text is what the error message must contain. Equal fog distances are refused too,
    // with fog_end named, and a section that isn't an object is reported under the section's own
    // name.
    struct Case {
        const char* json;
        const char* names;
    } cases[] = {
        {R"({"fog_start": "far"})", "fog_start"},           {R"({"fog": 1})", "fog"},
        {R"({"ambient_color": [1, 2]})", "ambient_color"},  {R"({"fog_colour": [1, 1, 1]})", "fog_colour"},
        {R"({"fog_start": 50, "fog_end": 50})", "fog_end"}, {R"([1, 2])", "render_settings"},
    };
    for (auto& c : cases) {
        try {
            RenderSettings::from_json(Json::parse(c.json));
            // Reached only if nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
    // With fog off its range does not matter.
    EXPECT_NO_THROW(RenderSettings::from_json(Json::parse(R"({"fog": false, "fog_start": 5, "fog_end": 1})")));
}

// Quality settings are static and shared by the whole process, so they are reset on both sides of
// each test to keep levels from leaking into other tests.
class Quality : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::reset(); }
    void TearDown() override { QualitySettings::reset(); }
};

// Levels run from 0 to 2: -3 becomes 0 and 9 becomes 2.
TEST_F(Quality, LevelsAreClampedAndDifferVisibly) {
    QualitySettings::set_quality_level(-3, true);
    EXPECT_EQ(QualitySettings::quality_level(), 0);
    QualitySettings::set_quality_level(9, true);
    EXPECT_EQ(QualitySettings::quality_level(), 2);
    const QualityPreset &low = QualitySettings::preset(0), &high = QualitySettings::preset(2);
    EXPECT_LT(low.msaa_samples, high.msaa_samples);
    EXPECT_LT(low.max_shadows, high.max_shadows);
    EXPECT_LT(low.particle_budget, high.particle_budget);
}

TEST_F(Quality, MultisamplingWaitsForAnExpensiveApply) {
    QualitySettings::set_quality_level(0, true);
    EXPECT_EQ(QualitySettings::msaa_samples(), 0);
    // Without the expensive apply the level changes at once, but the sample count stays at the 0
    // of the old level.
    QualitySettings::set_quality_level(2, false);
    EXPECT_EQ(QualitySettings::quality_level(), 2);
    EXPECT_EQ(QualitySettings::msaa_samples(), 0);
    // The level is already 2 here, so returning early on an unchanged level would leave the
    // pending multisampling unapplied.
    QualitySettings::set_quality_level(2, true);
    EXPECT_EQ(QualitySettings::msaa_samples(), QualitySettings::preset(2).msaa_samples);
}

TEST_F(Quality, GraphicsMemoryFallsBackWhenTheDriverIsSilent) {
    EXPECT_EQ(QualitySettings::graphics_memory_mb(), QualitySettings::k_unknown_graphics_memory_mb);
    QualitySettings::set_graphics_memory_mb(1023);
    EXPECT_EQ(QualitySettings::graphics_memory_mb(), 1023);
    // Zero counts as unknown and brings back the fallback, even after a real size was set.
    QualitySettings::set_graphics_memory_mb(0);
    EXPECT_EQ(QualitySettings::graphics_memory_mb(), QualitySettings::k_unknown_graphics_memory_mb);
}

}  // namespace
