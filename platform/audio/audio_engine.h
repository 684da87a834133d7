// The sound service: opens the output device, holds the clips and plays voices.
//
// One AudioEngine is provided as a service by the application. It plays through OpenAL when a
// device opens; without one (--headless, tests, a machine with no sound card) it runs silently
// and keeps the same bookkeeping, so a voice is "playing" for its clip's length either way.
// The silent clock advances only through update(), which the application calls once a frame.
//
// All calls are made on the main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

enum class AudioOutput : uint8_t {
    Device,      // the system's default output; falls back to Silent when it cannot open
    NullDevice,  // OpenAL's null back end: the whole OpenAL path with no sound card
    Silent,      // no device at all
};

// A voice as the engine sees it: which clip, how loud, how fast, whether it loops.
using VoiceId = uint32_t;  // 0 is no voice

class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the output; the built-in clips follow as soon as they are made (a clip asked for
    // earlier waits for them). Returns whether a device is in use; false
    // means the engine runs silently (which is not an error: nothing else changes).
    bool open(AudioOutput output);
    void close();
    bool has_device() const;
    // Unique per engine ever made in this process, so holders of a VoiceId can tell whether
    // the engine they made it with is still the one in service.
    uint64_t instance() const { return instance_; }
    const std::string& device_name() const { return device_name_; }

    // Clips by name; add_clip replaces a clip of the same name (voices playing it stop).
    void add_clip(AudioClip clip);
    const AudioClip* clip(std::string_view name) const;

    // Voices. An unknown id is ignored (reads as stopped), so a stale id is harmless.
    VoiceId create_voice();
    void destroy_voice(VoiceId v);
    // Starts the named clip from its beginning; false (and stopped) if there is no such clip.
    bool play(VoiceId v, std::string_view clip);
    void stop(VoiceId v);
    bool is_playing(VoiceId v) const;
    void set_gain(VoiceId v, float gain);    // 0..1; a muted source sets 0 and keeps playing
    void set_pitch(VoiceId v, float pitch);  // playback speed, clamped to [k_min_pitch, k_max_pitch]
    void set_loop(VoiceId v, bool loop);
    size_t voice_count() const { return voices_.size(); }

    static constexpr float k_min_pitch = 0.05f;
    static constexpr float k_max_pitch = 3.f;

    // Master controls. Mute silences everything and lets it run on; pause holds every voice
    // where it is (the window lost focus) and resumes them where they were.
    void set_master_mute(bool m);
    bool master_muted() const { return master_muted_; }
    void set_master_volume(float v);
    float master_volume() const { return master_volume_; }
    void set_paused(bool p);
    bool paused() const { return paused_; }

    // Once a frame, real seconds: advances the silent clock and notices finished voices.
    void update(float real_dt);

private:
    struct Voice {
        uint32_t source = 0;  // OpenAL source name, 0 when silent
        const AudioClip* clip = nullptr;
        float gain = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        double position = 0;  // seconds into the clip (silent bookkeeping)
    };
    struct Device;

    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;
    void apply_listener_gain();
    void forget_clip(const AudioClip* clip);  // stops its voices and frees its buffer
    void upload(const AudioClip& clip);
    void load_builtins() const;
    uint32_t make_source();

    std::unique_ptr<Device> device_;
    std::string device_name_ = "silent";
    std::vector<std::unique_ptr<AudioClip>> clips_;
    mutable bool builtins_loaded_ = false;
    std::unordered_map<std::string, uint32_t> buffers_;  // clip name -> OpenAL buffer
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_id_ = 1;
    uint64_t instance_;
    bool master_muted_ = false;
    float master_volume_ = 1;
    bool paused_ = false;
};

}  // namespace eng
