// The sound service: opens the output device, holds the clips and plays voices.
//
// One AudioEngine is provided as a service by the application. It plays through the platform's
// sound device (sound_device.h) when one opens; without one (--headless, tests, a machine with
// no sound card) it runs silently and keeps the same bookkeeping, so a voice is "playing" for
// its clip's length either way.
// The silent clock advances only through update(), which the application calls once a frame.
//
// The built-in clips are being synthesised on worker threads when the engine starts. A voice
// told to play the music before it is made reads as playing and starts it, from its beginning,
// at the first update() after it is made, so no call waits for the music; an effect not made
// yet is waited for (it is made first, in milliseconds). A clip goes to the device the first
// time a voice plays it there.
//
// One thread at a time calls the engine (the main thread, or a worker that opens it while the
// main thread leaves it alone).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

class SoundDevice;

enum class AudioOutput : uint8_t {
    Device,      // the system's default output; falls back to Silent when it cannot open
    NullDevice,  // a device that plays to nothing, in real time: the whole device path with no sound card
    Silent,      // no device at all
};

// Whatever the platform's device needs settled for the output it will open, before any thread
// of the program starts (the environment is not safe to change while another thread reads it).
// Call it before AudioEngine::open(NullDevice); AudioEngine::open only reads what it set.
void choose_audio_driver(AudioOutput output);

// A voice as the engine sees it: which clip, how loud, how fast, whether it loops.
using VoiceId = uint32_t;  // 0 is no voice

class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the output and starts the built-in clips' synthesis if nobody did. Returns whether
    // a device is in use; false means the engine runs silently (which is not an error: nothing
    // else changes). NullDevice: see choose_audio_driver.
    bool open(AudioOutput output);
    void close();
    bool has_device() const;
    // Unique per engine ever made in this process, so holders of a VoiceId can tell whether
    // the engine they made it with is still the one in service.
    uint64_t instance() const { return instance_; }

    // Clips by name; add_clip replaces a clip of the same name (voices playing it stop).
    // clip() of a built-in clip still being made waits for that clip alone; a built-in clip
    // comes without its samples (they go to the device: see builtin_clips.h).
    void add_clip(AudioClip clip);
    const AudioClip* clip(std::string_view name) const;

    // Voices. An unknown id is ignored (reads as stopped), so a stale id is harmless.
    VoiceId create_voice();
    void destroy_voice(VoiceId v);
    // Starts the named clip from its beginning (or as soon as it is made, see above); false
    // (and stopped) if there is no such clip.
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
    // A clip the engine knows by name. Never removed (add_clip replaces its content), so voices
    // may point at it.
    struct ClipSlot {
        std::string name;
        const AudioClip* data = nullptr;   // null while a built-in clip is still being made
        int builtin = -1;                  // index among the built-in clips, -1 for added ones
        std::unique_ptr<AudioClip> owned;  // an added clip
        uint32_t buffer = 0;               // device buffer, made at the first play on a device
        bool upload_failed = false;        // reported once, not tried again on this device
    };
    struct Voice {
        uint32_t source = 0;  // device voice, 0 when silent
        ClipSlot* slot = nullptr;
        float gain = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        bool waiting = false;  // playing, but its clip is not made yet: update() starts it
        double position = 0;   // seconds into the clip (silent bookkeeping)
    };

    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;
    ClipSlot* find_slot(std::string_view name) const;
    // The slot's clip if it is made (never waits).
    static const AudioClip* made(ClipSlot& s);
    void start(Voice& v);  // the voice's clip is made: plays it from its beginning
    void apply_listener_gain();
    void forget_clip(ClipSlot& s);  // stops its voices and frees its buffer
    uint32_t buffer_for(ClipSlot& s);
    uint32_t make_source();

    std::unique_ptr<SoundDevice> device_;
    std::vector<std::unique_ptr<ClipSlot>> clips_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_id_ = 1;
    uint64_t instance_;
    bool master_muted_ = false;
    float master_volume_ = 1;
    bool paused_ = false;
};

}  // namespace eng
