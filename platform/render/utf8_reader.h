// UTF-8 decoding for text drawing. Malformed, overlong or truncated sequences become
// U+FFFD and never read past the end. Private to platform/render.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::detail {

// Decodes the text one lead byte at a time: the lead gives the length and the top bits, and each
// continuation byte shifts in six more, so E2 82 AC becomes 0x20AC. A rejected sequence yields one
// U+FFFD and skips a single byte, so its remaining bytes are tried again as leads.
inline std::vector<uint32_t> code_points(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            uint8_t cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest value that needs each length, indexed by length: C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        static const uint32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace eng::detail
