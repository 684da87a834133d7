#include "platform/audio/builtin_clips.h"

#include <chrono>
#include <future>

#include "platform/audio/music_track.h"
#include "platform/audio/sound_effects.h"

namespace eng {

namespace {

// The synthesis is pure (each sound has its own noise seed), so it may run anywhere.
std::vector<AudioClip> make_effects() {
    std::vector<AudioClip> c;
    for (const char* name : {"pop", "explosion", "jump", "gate", "lose", "gain", "win", "click"})
        c.push_back(make_sound_effect(name));
    return c;
}

struct Synthesis {
    std::shared_future<std::vector<AudioClip>> effects;
    std::shared_future<AudioClip> music;
};

Synthesis& synthesis() {
    static Synthesis s{std::async(std::launch::async, make_effects).share(),
                       std::async(std::launch::async, make_music_track).share()};
    return s;
}

bool ready(const auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

}  // namespace

void prepare_builtin_clips() { (void)synthesis(); }

bool builtin_clips_ready() {
    const Synthesis& s = synthesis();
    return ready(s.effects) && ready(s.music);
}

const std::vector<AudioClip>& builtin_clips() {
    static const std::vector<AudioClip> clips = [] {
        const Synthesis& s = synthesis();
        std::vector<AudioClip> c = s.effects.get();
        c.push_back(s.music.get());
        return c;
    }();
    return clips;
}

const AudioClip* find_builtin_clip(std::string_view name) {
    for (const AudioClip& c : builtin_clips())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace eng
