/*
 * Holds the look settings of the current run and builds them from the scene's JSON. from_json()
 * fills a fresh object and returns it, so a FieldError leaves the settings in use untouched.
 */
#include "platform/render/render_settings.h"

#include "platform/core/run_state.h"

namespace eng {

RenderSettings& render_settings() {
    // The reference is looked up on the first call and kept, which relies on that part staying at
    // one address.
    static RenderSettings& s = run_state().part<RenderSettings>();
    return s;
}

RenderSettings RenderSettings::from_json(const Json& j) {
    RenderSettings s;
    if (j.is_null()) return s;
    if (!j.is_object()) throw FieldError("render_settings must be an object");
    auto number = [](const Json& v, const char* key) {
        if (!v.is_number()) throw FieldError(std::string("render_settings.") + key + ": expected a number");
        return v.get<float>();
    };
    for (auto& [key, v] : j.items()) {
        try {
            if (key == "ambient_color")
                s.ambient_color = parse_color(v);
            else if (key == "fog_color")
                s.fog_color = parse_color(v);
            else if (key == "fog") {
                if (!v.is_boolean()) throw FieldError("expected true or false");
                s.fog = v.get<bool>();
            } else if (key == "fog_start")
                s.fog_start = number(v, "fog_start");
            else if (key == "fog_end")
                s.fog_end = number(v, "fog_end");
            else
                throw FieldError("unknown key");
        } catch (const FieldError& e) {
            std::string what = e.what();
            // Errors from number() already name their key and pass unchanged; the others, such as
            // "unknown key", get the prefix here.
            if (what.rfind("render_settings.", 0) == 0) throw;
            throw FieldError("render_settings." + key + ": " + what);
        } catch (const Json::exception& e) {
            throw FieldError("render_settings." + key + ": " + e.what());
        }
    }
    // Checked after the loop since keys come in any order and defaults count too: fog_start 200
    // alone fails against the default fog_end of 160.
    if (s.fog && !(s.fog_end > s.fog_start)) throw FieldError("render_settings: fog_end must be beyond fog_start");
    return s;
}

}  // namespace eng
