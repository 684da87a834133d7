/*
 * Turns scene values into sprites and converts between UTF-8 and code points. The codec handles
 * null and integers itself and passes strings to Sprite::parse, which reads hex after "U+" or
 * decodes a single character. The decoder does not fail on bad bytes but puts U+FFFD in their
 * place, and parse takes that mark as a reason to refuse the text. Refused values are reported by
 * throwing FieldError.
 */
#include "platform/ui/sprite.h"

namespace eng {

std::vector<uint32_t> utf8_decode(std::string_view s) {
    std::vector<uint32_t> out;
    // Each code point uses up at least one byte, so the byte count is an upper bound and the
    // vector does not grow again.
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        // The high bits of the first byte give the sequence length and its low bits start the
        // value. For E2 82 AC, extra is 2 and cp goes from 0x2 to 0x82 to 0x20AC.
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a sequence.
            // It costs one replacement, and decoding goes on at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // Stopping here leaves j on the offending byte, which may itself start a valid
            // character.
            if (j >= n || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        // Smallest value that needs each length, indexed by extra. C0 80 decodes to 0, which is
        // below 0x80, so it is refused as overlong.
        static const uint32_t min_for[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < min_for[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // For E2 82 41 one U+FFFD stands for the first two bytes, and 41 is then decoded as
            // "A".
            i = j > i + 1 ? j : i + 1;  // resync after the bytes consumed
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::string utf8_encode(uint32_t cp) {
    std::string s;
    // Surrogates and values past the Unicode range have no UTF-8 form, so they are encoded as
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

namespace {

// Zero is excluded because it marks the empty sprite.
bool valid_code_point(uint32_t cp) { return cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

}  // namespace

Sprite Sprite::parse(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        std::string_view hex = text.substr(2);
        // Six digits fill at most 24 bits, so the sum below cannot overflow.
        if (hex.empty() || hex.size() > 6) throw FieldError("expected U+ and 1 to 6 hex digits");
        uint32_t cp = 0;
        for (char c : hex) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                throw FieldError("bad hex digit in '" + std::string(text) + "'");
            cp = cp * 16 + static_cast<uint32_t>(d);
        }
        if (!valid_code_point(cp)) throw FieldError("'" + std::string(text) + "' is not a code point");
        return Sprite(cp);
    }
    std::vector<uint32_t> cps = utf8_decode(text);
    // One picture per sprite: a single character, optionally with a presentation selector.
    if (cps.size() == 2 && (cps[1] == 0xFE0F || cps[1] == 0xFE0E)) cps.pop_back();
    // A U+FFFD typed as a character is refused as well, since it looks the same as a decoding
    // failure.
    if (cps.size() != 1 || cps[0] == 0xFFFD || !valid_code_point(cps[0]))
        throw FieldError("a sprite is one emoji character or \"U+XXXX\", not '" + std::string(text) + "'");
    return Sprite(cps[0]);
}

void FieldCodec<Sprite>::read(const Json& j, BindContext&, Sprite& out) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        // The range is checked on the wide signed value, before the cast could wrap a negative
        // number. Unlike "U+0", the number 0 is accepted and gives the empty sprite.
        if (v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) throw FieldError("not a code point");
        out = Sprite(static_cast<uint32_t>(v));
        return;
    }
    if (!j.is_string()) throw FieldError("expected a sprite: \"U+XXXX\", an emoji character or null");
    out = Sprite::parse(j.get<std::string>());
}

}  // namespace eng
