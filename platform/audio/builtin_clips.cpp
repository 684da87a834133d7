#include "platform/audio/builtin_clips.h"

#include "platform/audio/music_track.h"
#include "platform/audio/sound_effects.h"

namespace eng {

const std::vector<AudioClip>& builtin_clips() {
    static const std::vector<AudioClip> clips = [] {
        std::vector<AudioClip> c;
        for (const char* name : {"pop", "explosion", "jump", "gate", "lose", "gain", "win", "click"})
            c.push_back(make_sound_effect(name));
        c.push_back(make_music_track());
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
