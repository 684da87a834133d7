// A sound source on a scene object: plays one clip, found by name among the engine's clips.
//
// Scene fields: "clip" (clip name), "volume" (0..1, default 1), "pitch" (default 1), "loop"
// (default false), "mute" (default false), "play_on_awake" (default false: plays when the
// object is enabled).
//
// Muting keeps the source playing silently, so unmuting makes it audible where it has got to.
// Pitch is kept as set; playback clamps it to the engine's range. Without an AudioEngine
// service the source keeps its settings and counts its plays but makes no sound and never
// reads as playing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/audio_engine.h"
#include "platform/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    void play();
    void stop();
    bool is_playing() const;

    const std::string& clip() const { return clip_; }
    void set_clip(std::string name);  // takes effect at the next play()
    bool mute() const { return mute_; }
    void set_mute(bool m);
    float volume() const { return volume_; }
    void set_volume(float v);
    float pitch() const { return pitch_; }
    void set_pitch(float p);
    bool loop() const { return loop_; }
    void set_loop(bool l);
    bool play_on_awake() const { return play_on_awake_; }

    // How many times play() has been called: lets tests see a sound was asked for without a device.
    int play_count() const { return play_count_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect();

private:
    // The engine service, if it is the one this source's voice was made with.
    AudioEngine* voice_engine() const;
    VoiceId voice();  // created on first use
    void push_settings();

    std::string clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool play_on_awake_ = false;
    int play_count_ = 0;
    VoiceId voice_ = 0;
    uint64_t voice_engine_ = 0;  // instance() of the engine the voice belongs to
};

}  // namespace eng
