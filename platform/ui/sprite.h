// A picture of the screen UI: one colour emoji glyph, chosen by code point, drawn from the
// emoji atlas. An empty sprite (code point 0) means a plain colour panel.
//
// Scene value: "U+1F512" (hex code point), the emoji character itself ("🔒"; a trailing
// variation selector is ignored), or null for none.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.h"

namespace eng {

struct Sprite {
    uint32_t code_point = 0;
    constexpr Sprite() = default;
    constexpr explicit Sprite(uint32_t cp) : code_point(cp) {}
    explicit operator bool() const { return code_point != 0; }
    bool operator==(const Sprite&) const = default;
    // Parses the scene forms above; throws FieldError on anything else.
    static Sprite parse(std::string_view text);
};

template <>
struct FieldCodec<Sprite> {
    static void read(const Json& j, BindContext&, Sprite& out);
};

// UTF-8 to code points; malformed or overlong bytes become U+FFFD, never read past the end.
std::vector<uint32_t> utf8_decode(std::string_view s);
std::string utf8_encode(uint32_t cp);

}  // namespace eng
