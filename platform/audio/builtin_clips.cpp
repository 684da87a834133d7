#include "platform/audio/builtin_clips.h"

#include <atomic>
#include <future>
#include <mutex>
#include <optional>

#include "platform/audio/music_track.h"
#include "platform/audio/pcm16.h"
#include "platform/audio/sound_effects.h"
#include "platform/core/background_thread.h"
#include "platform/core/start_work.h"

namespace eng {

namespace {

constexpr int k_count = static_cast<int>(k_builtin_clip_names.size());
constexpr int k_music = k_count - 1;
static_assert(k_builtin_clip_names[k_music] == "music");

// The synthesis is pure (each sound has its own noise seed), so it may run anywhere. Each
// worker writes only its own clips, each once, and publishes it through its flag; nobody else
// touches a clip before its flag is set.
class Synthesis {
public:
    Synthesis() {
        effects_ = start_work([this] {
            WorkerSlot slot;
            for (int i = 0; i < k_count; ++i)
                if (i != k_music) make(i);
        });
        // The music is long to make and no frame waits for it (a voice starts it once it is
        // made): it only takes the time the start-up and the frames leave.
        music_ = start_work([this] {
            make_this_thread_background();
            make(k_music);
        });
    }

    const AudioClip* if_made(int i) const {
        return made_[i].load(std::memory_order_acquire) ? &clips_[static_cast<size_t>(i)] : nullptr;
    }
    const AudioClip& wait(int i) const {
        while (!made_[i].load(std::memory_order_acquire)) made_[i].wait(false, std::memory_order_acquire);
        return clips_[static_cast<size_t>(i)];
    }
    const std::vector<AudioClip>& all() const {
        for (int i = 0; i < k_count; ++i) (void)wait(i);
        return clips_;
    }

    // The worker's samples to the first caller (once they are made); nothing to any later one,
    // who makes them again.
    std::optional<std::vector<int16_t>> take_pcm(int i) {
        (void)wait(i);
        const auto at = static_cast<size_t>(i);
        std::lock_guard lock(pcm_mutex_);
        if (taken_[at]) return std::nullopt;
        taken_[at] = true;
        return std::move(pcm_[at]);
    }

private:
    void make(int i) {
        AudioClip& c = clips_[static_cast<size_t>(i)];
        try {
            AudioClip made = synthesise_builtin_clip(i);
            // Converted here, off the main thread, so a device takes the clip as it is; the
            // float samples are not kept.
            std::vector<int16_t> pcm = to_pcm16(made.samples);
            c.name = std::move(made.name);
            c.sample_rate = made.sample_rate;
            c.loops = made.loops;
            c.frames = pcm.size();
            std::lock_guard lock(pcm_mutex_);
            pcm_[static_cast<size_t>(i)] = std::move(pcm);
        } catch (...) {
            // Out of memory: the clip stays silent rather than leaving its waiters hanging.
            c = AudioClip{};
            c.name = std::string(k_builtin_clip_names[i]);
        }
        made_[i].store(true, std::memory_order_release);
        made_[i].notify_all();
    }

    // Declared before the workers' futures, so those are joined (destroyed) first at exit.
    std::vector<AudioClip> clips_ = std::vector<AudioClip>(k_count);
    std::array<std::atomic<bool>, k_count> made_{};
    std::mutex pcm_mutex_;
    std::array<std::vector<int16_t>, k_count> pcm_;
    std::array<bool, k_count> taken_{};
    std::future<void> effects_, music_;
};

Synthesis& synthesis() {
    static Synthesis s;  // not const: its workers write into it after construction
    return s;
}

bool valid(int index) { return index >= 0 && index < k_count; }

}  // namespace

int builtin_clip_index(std::string_view name) {
    for (int i = 0; i < k_count; ++i)
        if (k_builtin_clip_names[i] == name) return i;
    return -1;
}

void prepare_builtin_clips() { (void)synthesis(); }

bool builtin_clips_ready() {
    for (int i = 0; i < k_count; ++i)
        if (!synthesis().if_made(i)) return false;
    return true;
}

const AudioClip* builtin_clip_if_made(int index) { return valid(index) ? synthesis().if_made(index) : nullptr; }

bool builtin_clip_is_quick(int index) { return valid(index) && index != k_music; }

const AudioClip* wait_builtin_clip(int index) { return valid(index) ? &synthesis().wait(index) : nullptr; }

const AudioClip* find_builtin_clip(std::string_view name) { return wait_builtin_clip(builtin_clip_index(name)); }

const std::vector<AudioClip>& builtin_clips() { return synthesis().all(); }

std::vector<int16_t> take_builtin_pcm(int index) {
    if (!valid(index)) return {};
    if (auto pcm = synthesis().take_pcm(index)) return std::move(*pcm);
    try {
        return to_pcm16(synthesise_builtin_clip(index).samples);
    } catch (...) {
        return {};  // out of memory: silent, as when its worker could not make it
    }
}

AudioClip synthesise_builtin_clip(int index) {
    if (!valid(index)) return AudioClip{};
    return index == k_music ? make_music_track() : make_sound_effect(k_builtin_clip_names[static_cast<size_t>(index)]);
}

}  // namespace eng
