#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {

constexpr double k_two_pi = 2.0 * std::numbers::pi;

// Band-limiting correction for a hard edge at phase 0 (t and dt in cycles).
double poly_blep(double t, double dt) {
    // Just after the edge the correction runs from -1 to 0. A half-duty square at phase 0 gives 1
    // - 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double envelope(const Tone& n, double t) {
    auto gate_level = [&](double u) {
        if (u < n.attack) return n.attack > 0 ? u / n.attack : 1.0;
        // After decay seconds exp(-3) leaves about 5% of the fall: with sustain 0.7 the level is
        // about 0.715. The floor avoids dividing by zero.
        double d = std::max<double>(n.decay, 1e-4);
        return n.sustain + (1.0 - n.sustain) * std::exp(-3.0 * (u - n.attack) / d);
    };
    if (t < 0) return 0;
    if (t < n.duration) return gate_level(t);
    if (n.release <= 0 || t >= n.duration + n.release) return 0;
    // The release starts from the level reached when the gate ends, not from sustain, so a note
    // cut off during its attack does not jump.
    return gate_level(n.duration) * (1.0 - (t - n.duration) / n.release);
}

double one_pole_coefficient(double hz) {
    // Staying below half the sample rate keeps the coefficient between 0 and about 0.94, so a
    // filter step never overshoots its input.
    hz = std::clamp(hz, 1.0, k_sample_rate * 0.45);
    return 1.0 - std::exp(-k_two_pi * hz / k_sample_rate);
}

}  // namespace

float midi_hz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

size_t samples_for(double seconds) { return static_cast<size_t>(std::llround(std::max(seconds, 0.0) * k_sample_rate)); }

void add_tone(std::vector<float>& out, double start_seconds, const Tone& n, bool wrap) {
    if (out.empty()) return;
    const size_t count = samples_for(n.length());
    const long long first = std::llround(start_seconds * k_sample_rate);
    const double glide = n.glide > 0 ? n.glide : std::max<double>(n.duration, 1e-3);
    const double log_ratio = n.hz_end > 0 ? std::log(static_cast<double>(n.hz_end) / n.hz) : 0.0;
    const double lp_log_ratio =
        n.lowpass_hz > 0 && n.lowpass_end_hz > 0 ? std::log(static_cast<double>(n.lowpass_end_hz) / n.lowpass_hz) : 0.0;

    uint32_t noise =
        0x9E3779B9u ^ static_cast<uint32_t>(n.hz * 131.0 + start_seconds * 7919.0 + n.noise_seed * 104729.0);
    if (noise == 0) noise = 1;
    double phase = 0, lp1 = 0, lp2 = 0, hp = 0;
    const double hp_a = n.highpass_hz > 0 ? one_pole_coefficient(n.highpass_hz) : 0.0;
    const long long size = static_cast<long long>(out.size());

    // Pitch, filter cutoff and envelope change slowly: they are worked out once per block of
    // k_block samples (0.36 ms), the envelope interpolated across it so it still ends at zero.
    // The samples of a block are made by a loop for the tone's wave alone.
    constexpr size_t k_block = 16;
    double lp_a = n.lowpass_hz > 0 ? one_pole_coefficient(n.lowpass_hz) : 0.0;
    const double duty = std::clamp<double>(n.duty, 0.05, 0.95);
    // Where the next sample goes: kept in range by a step back at the end of a wrapped loop
    // rather than a division per sample.
    long long idx = first;
    if (wrap) {
        idx %= size;
        if (idx < 0) idx += size;
    }
    double env_next = envelope(n, 0.0);  // each block's start is the last one's end
    double sine_dt = -1, step_cos = 1, step_sin = 0;

    auto render = [&]<Wave W>() {
        for (size_t i = 0; i < count; i += k_block) {
            const double t = static_cast<double>(i) / k_sample_rate;
            const size_t block_end = std::min(count, i + k_block);
            double hz = n.hz;
            if (log_ratio != 0) hz *= std::exp(log_ratio * std::min(t / glide, 1.0));
            if (n.vibrato_hz > 0) hz *= std::exp2(n.vibrato_semitones * std::sin(k_two_pi * n.vibrato_hz * t) / 12.0);
            const double dt = std::min(hz / k_sample_rate, 0.5);
            if (lp_log_ratio != 0)
                lp_a = one_pole_coefficient(
                    n.lowpass_hz * std::exp(lp_log_ratio * std::min(t / std::max<double>(n.length(), 1e-3), 1.0)));
            double env = env_next;
            env_next = envelope(n, static_cast<double>(block_end) / k_sample_rate);
            const double env_step = (env_next - env) / static_cast<double>(block_end - i);

            // A sine is turned by a fixed angle each sample instead of a sin() each; it starts
            // each block from the exact phase, so the rounding of the turns never adds up.
            double sin_v = 0, cos_v = 1;
            if constexpr (W == Wave::Sine) {
                if (dt != sine_dt) {
                    sine_dt = dt;
                    step_cos = std::cos(k_two_pi * dt);
                    step_sin = std::sin(k_two_pi * dt);
                }
                sin_v = std::sin(k_two_pi * phase);
                cos_v = std::cos(k_two_pi * phase);
            }

            for (size_t j = i; j < block_end; ++j) {
                if (j != i) env += env_step;
                double v = 0;
                if constexpr (W == Wave::Sine) {
                    v = sin_v;
                    const double c = cos_v * step_cos - sin_v * step_sin;
                    sin_v = sin_v * step_cos + cos_v * step_sin;
                    cos_v = c;
                } else if constexpr (W == Wave::Triangle) {
                    v = 4.0 * std::abs(phase - 0.5) - 1.0;
                } else if constexpr (W == Wave::Square) {
                    v = phase < duty ? 1.0 : -1.0;
                    v += poly_blep(phase, dt);
                    double edge = phase + 1.0 - duty;  // in (0, 2): one step back wraps it
                    if (edge >= 1.0) edge -= 1.0;
                    v -= poly_blep(edge, dt);
                    v -= 2.0 * duty - 1.0;  // a narrow pulse has a DC offset: centre it
                } else if constexpr (W == Wave::Saw) {
                    v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
                } else {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    v = static_cast<double>(noise) / 2147483648.0 - 1.0;
                }
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;

                if (n.lowpass_hz > 0) {
                    lp1 += lp_a * (v - lp1);
                    lp2 += lp_a * (lp1 - lp2);  // two poles: a gentler, rounder tone than one
                    v = lp2;
                }
                if (hp_a > 0) {
                    hp += hp_a * (v - hp);
                    v -= hp;
                }

                const float s = static_cast<float>(v * env * n.gain);
                if (wrap || (idx >= 0 && idx < size)) out[static_cast<size_t>(idx)] += s;
                if (++idx == size && wrap) idx = 0;
            }
        }
    };
    switch (n.wave) {
        case Wave::Sine:
            render.template operator()<Wave::Sine>();
            break;
        case Wave::Triangle:
            render.template operator()<Wave::Triangle>();
            break;
        case Wave::Square:
            render.template operator()<Wave::Square>();
            break;
        case Wave::Saw:
            render.template operator()<Wave::Saw>();
            break;
        case Wave::Noise:
            render.template operator()<Wave::Noise>();
            break;
    }
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

void fade_edges(std::vector<float>& s, float in_seconds, float out_seconds) {
    const size_t n = s.size();
    const size_t fin = std::min(samples_for(in_seconds), n);
    const size_t fout = std::min(samples_for(out_seconds), n);
    // Both fades are capped at the clip length, so in a very short clip they overlap and multiply.
    // A zero-length fade skips its loop and never divides.
    for (size_t i = 0; i < fin; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fin);
    for (size_t i = 0; i < fout; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

void remove_dc(std::vector<float>& s) {
    if (s.empty()) return;
    double sum = 0;
    for (float v : s) sum += v;
    const float mean = static_cast<float>(sum / static_cast<double>(s.size()));
    for (float& v : s) v -= mean;
}

}  // namespace eng::synth
