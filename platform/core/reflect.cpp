/*
 * Holds the shared type registry and parses scene colours. A string starting with '#' goes through
 * parse_hex; anything else must be a list of three or four channels. Alpha defaults to opaque, and
 * a wrong length or hex digit raises FieldError.
 */
#include "platform/core/reflect.h"

namespace eng {

TypeRegistry& registry() {
    static TypeRegistry r;
    return r;
}

static int hex_byte(const std::string& s, size_t at) {
    auto h = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw FieldError("bad hex digit in colour");
    };
    // In "#ff8000", at = 3 reads '8' and '0': 8 * 16 + 0 = 128.
    return h(s[at]) * 16 + h(s[at + 1]);
}

static Color32 parse_hex(const std::string& s) {
    // Checking the length first keeps hex_byte from indexing past the end.
    if (s.size() != 7 && s.size() != 9) throw FieldError("colour must be #rrggbb or #rrggbbaa");
    return Color32(static_cast<uint8_t>(hex_byte(s, 1)), static_cast<uint8_t>(hex_byte(s, 3)),
                   static_cast<uint8_t>(hex_byte(s, 5)), static_cast<uint8_t>(s.size() == 9 ? hex_byte(s, 7) : 255));
}

Color parse_color(const Json& j) {
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '#')
        return parse_hex(j.get<std::string>()).to_color();
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b(, a)] or #hex");
    // List channels are taken unclamped, so values above 1 survive.
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
}

void FieldCodec<Color32>::read(const Json& j, BindContext&, Color32& out) {
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '#') {
        out = parse_hex(j.get<std::string>());
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a byte colour [r, g, b(, a)]");
    // Clamped before the cast, since 300 would otherwise wrap to 44.
    auto ch = [&](size_t i) { return static_cast<uint8_t>(std::clamp(j[i].get<int>(), 0, 255)); };
    out = Color32(ch(0), ch(1), ch(2), j.size() == 4 ? ch(3) : 255);
}

}  // namespace eng
