/*
 * Writes and reads mono 16-bit PCM WAV files, building every multi-byte field from single bytes so
 * the host's byte order does not matter. The writer emits a fixed header followed by the samples;
 * the reader walks the chunks in whatever order they come and returns at the first data chunk that
 * follows a format chunk. Anything it cannot accept gives nullopt.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace wav {

namespace {

void put32(std::ofstream& f, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    f.write(b, 4);
}
void put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    f.write(b, 2);
}
// The top byte is widened first, since shifting it as an int could reach the sign bit.
uint32_t get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool write(const std::string& path, const std::vector<float>& samples, int sample_rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    put32(f, 36 + data_bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<uint32_t>(sample_rate));
    put32(f, static_cast<uint32_t>(sample_rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, data_bytes);
    for (float s : samples) {
        // Scaled by 32767 here but divided by 32768 in read(), so 1.0 comes back as about 0.99997.
        const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(f);
}

std::optional<Pcm> read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that did not open leaves the buffer empty and is refused here as well.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return std::nullopt;
    Pcm out;
    bool have_format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = get32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        if (at + 8 + size > b.size()) return std::nullopt;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            if (get16(body) != 1 || get16(body + 2) != 1 || get16(body + 14) != 16) return std::nullopt;
            out.sample_rate = static_cast<int>(get32(body + 4));
            have_format = true;
        } else if (!std::memcmp(&b[at], "data", 4) && have_format) {
            for (uint32_t i = 0; i + 1 < size; i += 2)
                out.samples.push_back(static_cast<int16_t>(get16(body + i)) / 32768.f);
            return out;
        }
        // Chunks are padded to even length: a 5-byte body advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace wav
