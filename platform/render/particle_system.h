// A particle emitter drawn as camera-facing soft quads, instanced.
//
// Headless runs keep only the state (playing or not, rates, speeds): particles are
// simulated by the drawing back end, just before it draws them, by the frame's game time
// times simulation_speed. is_playing() follows the clock either way: a non-looping system
// stops playing duration + start_lifetime seconds (of simulation time) after play().
//
// Scene fields: "play_on_awake" (true), "looping" (true), "duration" (s, 5),
// "start_color", "start_color_2" (each particle picks between the two; default: the
// same), "start_size" (world units, 0.2), "start_size_2" (random up to it; default the
// same), "start_speed" (2), "start_lifetime" (1), "emission_rate" (particles a second
// over time, 10), "burst_count" (particles at play(), 0), "max_particles" (100),
// "shape" ("sphere" | "cone" | "point"), "shape_radius" (0.5), "shape_angle" (cone
// half-angle, degrees, 25), "gravity" (multiplier of -9.81, 0), "end_size" (size at the
// end of life as a fraction of the start, 1), "world_space" (particles stay where they
// were emitted when the object moves, true), "simulation_speed" (1), "material".
// The material's shader "additive" glows; anything else blends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace eng {

enum class ParticleShape { Sphere, Cone, Point };

struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size;
    float age;
    float lifetime;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    void play();
    // Stops emitting; live particles finish their lives unless clear is true.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    bool is_playing() const;
    bool is_emitting() const;
    // Emits n particles now (drawn the next time the system is simulated).
    void emit(int n);

    float simulation_speed() const { return simulation_speed_; }
    void set_simulation_speed(float s) { simulation_speed_ = s < 0 ? 0 : s; }
    float emission_rate_over_time() const { return emission_rate_; }
    void set_emission_rate_over_time(float r) { emission_rate_ = r < 0 ? 0 : r; }

    Color start_color{1, 1, 1, 1};
    Color start_color_2{1, 1, 1, 1};
    float start_size = 0.2f;
    float start_size_2 = -1;  // < 0: same as start_size
    float start_speed = 2.f;
    float start_lifetime = 1.f;
    int max_particles = 100;
    bool looping = true;
    float duration = 5.f;
    int burst_count = 0;
    bool play_on_awake = true;
    ParticleShape shape = ParticleShape::Sphere;
    float shape_radius = 0.5f;
    float shape_angle = 25.f;
    float gravity = 0.f;
    float end_size = 1.f;
    bool world_space = true;

    void awake() override;
    void on_enable() override;

    // Back end: advances the simulation by dt seconds of game time (scaled by
    // simulation_speed inside) with at most max_particles * budget particles alive.
    void simulate(float dt, float budget = 1.f);
    const std::vector<Particle>& particles() const { return particles_; }
    int particle_count() const { return static_cast<int>(particles_.size()); }


    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();

private:
    void spawn(int n, float budget);
    float emission_rate_ = 10.f;
    float simulation_speed_ = 1.f;
    bool playing_ = false;
    bool emitting_ = false;
    float sim_time_ = 0;     // simulation seconds since play()
    double play_clock_ = 0;  // game clock at play(), for the headless state
    float emit_carry_ = 0;   // fractional particles owed by the emission rate
    int pending_burst_ = 0;
    std::vector<Particle> particles_;
    uint32_t seed_;
};

}  // namespace eng
