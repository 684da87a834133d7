/*
 * Turns the text of an ads file into an AdsConfig, or into one message about the first problem
 * met. read_ads_config() fetches the text and hands it to parse_ads_config(), which fills a
 * default-constructed config key by key. The helpers throw ConfigError on a bad value, and the
 * outer handler in parse_ads_config() turns that into the error string and nullopt. A key left out
 * keeps its default, except that a placement must have a name and a kind; unknown keys are
 * ignored.
 */
#include "platform/services/ads_config.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/regular_file.h"

namespace eng {

namespace {

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key gives the fallback, but a key that is present must hold a number: null is an
// error, not a request for the default. Both bounds are inclusive.
float number(const Json& obj, const char* key, float fallback, float lo, float hi, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw ConfigError(where + ": \"" + key + "\" must be a number");
    const double v = it->get<double>();
    // Tested as a double, before the narrowing to float, so a value too large for a float is
    // refused and never cast.
    if (!std::isfinite(v) || v < lo || v > hi)
        throw ConfigError(where + ": \"" + key + "\" must be between " + std::to_string(lo) + " and " +
                          std::to_string(hi));
    return static_cast<float>(v);
}

std::string text(const Json& obj, const char* key, const std::string& fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) throw ConfigError(where + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

AdKind kind_of(const std::string& s, const std::string& where) {
    if (s == "banner") return AdKind::Banner;
    if (s == "interstitial") return AdKind::Interstitial;
    if (s == "rewarded") return AdKind::Rewarded;
    throw ConfigError(where + ": \"kind\" must be \"banner\", \"interstitial\" or \"rewarded\"");
}

}  // namespace

std::optional<AdsConfig> parse_ads_config(const std::string& source, std::string& error) {
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments.
        const Json j = Json::parse(source, nullptr, true, true);
        if (!j.is_object()) throw ConfigError("the file must hold an object");
        AdsConfig c;
        c.init_delay = number(j, "init_delay", c.init_delay, 0, 600, "top level");
        if (auto it = j.find("placements"); it != j.end()) {
            if (!it->is_array()) throw ConfigError("\"placements\" must be a list");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& p = (*it)[i];
                // Counted from 1 for the reader. Once the name is known it is added, as in:
                // placement 2 ("Banner Ad").
                std::string where = "placement " + std::to_string(i + 1);
                if (!p.is_object()) throw ConfigError(where + " must be an object");
                AdPlacementConfig pc;
                pc.name = text(p, "name", "", where);
                if (pc.name.empty()) throw ConfigError(where + ": \"name\" is missing");
                where += " (\"" + pc.name + "\")";
                // Names must differ even across kinds: a banner and a rewarded placement cannot
                // share one.
                for (auto& other : c.placements)
                    if (other.name == pc.name) throw ConfigError(where + ": the name is used twice");
                // A missing kind arrives as an empty string, which kind_of() refuses, so the
                // default in AdPlacementConfig never stands in for it.
                pc.kind = kind_of(text(p, "kind", "", where), where);
                pc.load_delay = number(p, "load_delay", pc.load_delay, 0, 600, where);
                pc.countdown = number(p, "countdown", pc.countdown, 0, 60, where);
                pc.height = number(p, "height", pc.height, 20, 400, where);
                if (auto v = p.find("visible_on_load"); v != p.end()) {
                    if (!v->is_boolean()) throw ConfigError(where + ": \"visible_on_load\" must be true or false");
                    pc.visible_on_load = v->get<bool>();
                }
                c.placements.push_back(std::move(pc));
            }
        }
        if (auto it = j.find("house_ad"); it != j.end()) {
            if (!it->is_object()) throw ConfigError("\"house_ad\" must be an object");
            HouseAdConfig& h = c.house_ad;
            h.title = text(*it, "title", h.title, "house_ad");
            h.text = text(*it, "text", h.text, "house_ad");
            h.banner_text = text(*it, "banner_text", h.banner_text, "house_ad");
            // Caught here only to put "house_ad: " in front of a colour error; the outer handler
            // then reports it.
            try {
                if (it->contains("background")) h.background = parse_color((*it)["background"]);
                if (it->contains("accent")) h.accent = parse_color((*it)["accent"]);
            } catch (const std::exception& e) {
                throw ConfigError(std::string("house_ad: ") + e.what());
            }
        }
        return c;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<AdsConfig> read_ads_config(const std::string& path, std::string& error) {
    // Beside the scene, and as hostile: only a regular file, opened without waiting on a FIFO.
    FileRead f = read_regular_file(path, 1u << 20);
    if (!f.ok()) {
        error = path + ": " + (f.status == FileRead::Status::Missing ? "cannot be read" : f.error);
        return std::nullopt;
    }
    auto c = parse_ads_config(f.text, error);
    if (!c) error = path + ": " + error;
    return c;
}

}  // namespace eng
