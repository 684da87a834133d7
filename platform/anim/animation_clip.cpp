/*
 * Turns a clip's JSON into checked keyframe tracks and computes a track's value at a given time.
 * from_json throws at the first fault it finds, so a clip it returns has resolved properties,
 * non-empty key lists and times in order. sample relies on that order for its binary search and
 * does not check it. Property names are resolved while parsing, so they must be registered before
 * a clip is read.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

void AnimationTrack::sample(float t, float* out) const {
    const int w = property ? property->width : 1;
    // With no keys, out is left untouched, so the caller's buffer keeps whatever it held.
    if (keys.empty()) return;
    auto copy = [&](const Keyframe& k) {
        for (int i = 0; i < w; ++i) out[i] = k.value[i];
    };
    if (keys.size() == 1 || t <= keys.front().time) return copy(keys.front());
    if (t >= keys.back().time) return copy(keys.back());
    // Finds the first key strictly later than t. The two clamps above leave t between the first
    // and last times, so both hi and hi - 1 are valid. Of two keys sharing time t, the later one
    // becomes a, which makes a pair of equal times an instant jump.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    if (interp == Interp::Step || (property && property->discrete)) return copy(a);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.f;
    // Smoothstep, flat at both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1
    // stay as they are.
    if (interp == Interp::Smooth) u = u * u * (3.f - 2.f * u);
    for (int i = 0; i < w; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

namespace {

[[noreturn]] void fail(const std::string& clip, const std::string& what) {
    throw std::runtime_error("animation '" + clip + "': " + what);
}

float number(const nlohmann::json& j, const std::string& clip, const std::string& what) {
    // JSON booleans do not count as numbers, so they are converted first; this is how an "active"
    // key can be written as true or false.
    if (j.is_boolean()) return j.get<bool>() ? 1.f : 0.f;
    if (!j.is_number()) fail(clip, what + ": expected a number");
    float v = j.get<float>();
    // Checked after narrowing to float, since a value that fits a double may be too large for a
    // float.
    if (!std::isfinite(v)) fail(clip, what + ": not a finite number");
    return v;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::from_json(std::string name, const nlohmann::json& j) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!j.is_object()) fail(name, "expected an object with \"tracks\"");
    // Refusing unknown keys turns a misspelt "length" into an error instead of a silently
    // defaulted clip.
    for (auto& [k, v] : j.items())
        if (k != "length" && k != "loop" && k != "tracks") fail(name, "unknown key \"" + k + "\"");
    // json::value throws the library's own exception on a wrong type; checking first keeps the
    // error a runtime_error that names the clip.
    if (j.contains("loop") && !j["loop"].is_boolean()) fail(name, "\"loop\" must be true or false");
    clip->loop = j.value("loop", false);
    auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array()) fail(name, "\"tracks\" must be a list");
    float last_key = 0;
    for (size_t ti = 0; ti < tracks->size(); ++ti) {
        const auto& tj = (*tracks)[ti];
        std::string where = "track " + std::to_string(ti);
        if (!tj.is_object()) fail(name, where + ": expected an object");
        AnimationTrack tr;
        if (tj.contains("path")) {
            if (!tj["path"].is_string()) fail(name, where + ": \"path\" must be a string");
            tr.path = tj["path"].get<std::string>();
            // Brings the spellings of a path to one form: "." becomes "" and "./Text" becomes
            // "Text".
            if (tr.path == ".") tr.path.clear();
            if (tr.path.rfind("./", 0) == 0) tr.path = tr.path.substr(2);
        }
        if (!tj.contains("property") || !tj["property"].is_string()) fail(name, where + ": \"property\" is required");
        std::string prop = tj["property"].get<std::string>();
        tr.property = find_animated_property(prop);
        if (!tr.property) fail(name, where + ": unknown property \"" + prop + "\"");
        where += " (" + prop + ")";
        if (tj.contains("interp") && !tj["interp"].is_string()) fail(name, where + ": \"interp\" must be a name");
        std::string interp = tj.value("interp", std::string("linear"));
        if (interp == "linear")
            tr.interp = Interp::Linear;
        else if (interp == "smooth")
            tr.interp = Interp::Smooth;
        else if (interp == "step")
            tr.interp = Interp::Step;
        else
            fail(name, where + ": \"interp\" must be linear, smooth or step");
        auto keys = tj.find("keys");
        if (keys == tj.end() || !keys->is_array() || keys->empty())
            fail(name, where + ": \"keys\" must be a non-empty list");
        const int w = tr.property->width;
        for (size_t ki = 0; ki < keys->size(); ++ki) {
            const auto& kj = (*keys)[ki];
            std::string kw = where + " key " + std::to_string(ki);
            if (!kj.is_array() || kj.size() != 2) fail(name, kw + ": expected [time, value]");
            Keyframe k;
            k.time = number(kj[0], name, kw);
            if (k.time < 0) fail(name, kw + ": negative time");
            // Equal times pass, which lets a clip jump at one moment.
            if (!tr.keys.empty() && k.time < tr.keys.back().time) fail(name, kw + ": keys out of time order");
            const auto& vj = kj[1];
            if (vj.is_array()) {
                if (static_cast<int>(vj.size()) != w)
                    fail(name, kw + ": expected " + std::to_string(w) + " values, got " + std::to_string(vj.size()));
                for (int i = 0; i < w; ++i) k.value[i] = number(vj[i], name, kw);
            } else {
                float v = number(vj, name, kw);
                // One number fills the whole width, so 1.2 on "scale" means (1.2, 1.2, 1.2).
                for (int i = 0; i < w; ++i) k.value[i] = v;
            }
            tr.keys.push_back(k);
        }
        // Must come before the move below, which empties tr.keys.
        last_key = std::max(last_key, tr.keys.back().time);
        clip->tracks.push_back(std::move(tr));
    }
    // Without an explicit length, the longest track decides: tracks ending at 0.4 and 1.0 give
    // 1.0.
    clip->length = j.contains("length") ? number(j["length"], name, "length") : last_key;
    if (clip->length < 0) fail(name, "negative length");
    return clip;
}

}  // namespace eng
