#include "platform/app/web/frame_work.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/prefs/prefs.h"

namespace eng {

namespace {

Engine* g_engine = nullptr;
std::vector<float> g_work_ms;  // per game frame, since the page last took them
std::vector<float> g_call_ms;  // per call of the page's frame that played frames, likewise
uint64_t g_calls = 0;          // calls of the page's frame that played them
constexpr size_t k_max_samples = 100000;

}  // namespace

void set_frame_work_engine(Engine* engine) { g_engine = engine; }

void record_frame_work(double ms_per_frame, int frames) {
    for (int i = 0; i < frames && g_work_ms.size() < k_max_samples; ++i) g_work_ms.push_back(static_cast<float>(ms_per_frame));
    if (g_call_ms.size() < k_max_samples) g_call_ms.push_back(static_cast<float>(ms_per_frame * frames));
    ++g_calls;
}

}  // namespace eng

// Answers one question from the page: "time", "realtime", "frames", "paused",
// "active NAME" (1 when the object is active in the scene), "position NAME" (x y z),
// "pref KEY", "set-pref KEY VALUE", "work" (the game's own work per game frame, in ms,
// since the last "work", as a JSON array), "call-work" (the same per call of the page's
// frame: a call that plays several game frames draws only the last) or "calls" (how many
// calls of the page's frame played frames so far).
extern "C" EMSCRIPTEN_KEEPALIVE const char* chainroll_probe(const char* question) {
    static std::string answer;
    const std::string q = question ? question : "";
    char buf[64];
    auto number = [&](double v) {
        std::snprintf(buf, sizeof buf, "%.6f", v);
        answer = buf;
    };
    answer.clear();
    if (q == "time") {
        number(eng::time().time());
    } else if (q == "realtime") {
        number(eng::time().realtime());
    } else if (q == "frames") {
        number(static_cast<double>(eng::time().frame_count()));
    } else if (q == "paused") {
        answer = eng::g_engine && eng::g_engine->paused() ? "1" : "0";
    } else if (q.rfind("active ", 0) == 0 && eng::g_engine) {
        eng::GameObject* o = eng::g_engine->scene().find(q.substr(7));
        answer = o && o->active_in_hierarchy() ? "1" : "0";
    } else if (q.rfind("position ", 0) == 0 && eng::g_engine) {
        eng::GameObject* o = eng::g_engine->scene().find(q.substr(9));
        if (o) {
            const eng::Vec3 p = o->transform().position();
            std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f", static_cast<double>(p.x), static_cast<double>(p.y),
                          static_cast<double>(p.z));
            answer = buf;
        }
    } else if (q.rfind("set-pref ", 0) == 0) {
        // "set-pref KEY VALUE": a set as the game makes it (written through to the store).
        const std::string rest = q.substr(9);
        const size_t space = rest.find(' ');
        if (space != std::string::npos) {
            eng::prefs().set_int(rest.substr(0, space), std::atoi(rest.c_str() + space + 1));
            answer = "1";
        }
    } else if (q.rfind("pref ", 0) == 0) {
        const std::string key = q.substr(5);
        answer = eng::prefs().has_key(key) ? std::to_string(eng::prefs().get_int(key)) : "";
    } else if (q == "calls") {
        number(static_cast<double>(eng::g_calls));
    } else if (q == "work" || q == "call-work") {
        std::vector<float>& samples = q == "work" ? eng::g_work_ms : eng::g_call_ms;
        answer = "[";
        for (size_t i = 0; i < samples.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%s%.3f", i ? "," : "", static_cast<double>(samples[i]));
            answer += buf;
        }
        answer += "]";
        samples.clear();
    }
    return answer.c_str();
}
