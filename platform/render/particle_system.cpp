/*
 * Keeps a pool of particles and moves it forward by explicit steps. play() and emit() only set
 * flags and queue a burst count; simulate() ages and moves what is alive, then hands the queued
 * burst and the particles due from the emission rate to spawn(), which fills the pool up to a cap.
 * Two clocks run side by side: sim_time_ advances in simulate(), while is_playing() and
 * is_emitting() work from the game clock saved by play(), so they need no simulation.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace eng {

namespace {
// Stepped by an odd constant for each new system, so emitters made one after another start from
// different seeds.
uint32_t g_next_seed = 0x9e3779b9u;

// The emitters draw from their own generator so that drawing never disturbs the game's
// seeded random stream (a headless run and a drawn run make the same game).
float next_unit(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

// Uniform over the sphere: height z and the angle around the axis are drawn evenly, and r is the
// circle's radius at that height (z = 0.6 gives r = 0.8). The max() keeps rounding from passing a
// negative number to sqrt.
Vec3 unit_vector(uint32_t& s) {
    float z = next_unit(s) * 2 - 1;
    float a = next_unit(s) * 6.2831853f;
    float r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

ParticleSystem::ParticleSystem() : Renderer(RendererKind::Particles), seed_(g_next_seed += 0x6d2b79f5u) {
    // Zero is a fixed point of the xorshift in next_unit(): every draw from it would be 0.
    if (seed_ == 0) seed_ = 1;
}
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::awake() { Renderer::awake(); }

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

void ParticleSystem::play() {
    // Without simulate() nothing clears emitting_ when the duration ends, so the is_playing() test
    // is what lets a finished system start again in a headless run.
    if (is_playing() && emitting_) return;
    playing_ = true;
    emitting_ = true;
    sim_time_ = 0;
    emit_carry_ = 0;
    play_clock_ = time().time();
    // Added, not assigned, so particles already queued by emit() are kept.
    pending_burst_ += std::max(0, burst_count);
}

void ParticleSystem::stop(bool clear_particles) {
    playing_ = false;
    emitting_ = false;
    pending_burst_ = 0;
    if (clear_particles) particles_.clear();
}

bool ParticleSystem::is_playing() const {
    if (!playing_) return false;
    if (looping) return true;
    // Simulation time since play() estimated from the game clock, so headless runs agree
    // with drawn ones.
    double elapsed = (time().time() - play_clock_) * simulation_speed_;
    // The last particle may be born at the very end of duration and still has its lifetime to
    // live: 5 s + 1 s at speed 2 is over after 3 s of game clock.
    return elapsed < static_cast<double>(duration) + start_lifetime;
}

bool ParticleSystem::is_emitting() const {
    if (!emitting_) return false;
    if (looping) return true;
    return (time().time() - play_clock_) * simulation_speed_ < duration;
}

// simulate() spawns the queue even when the system is not playing; a later stop() discards it.
void ParticleSystem::emit(int n) {
    if (n > 0) pending_burst_ += n;
}

void ParticleSystem::spawn(int n, float budget) {
    // With max_particles 100 and budget 0.75 the cap is 75, so with 70 alive a request for 10
    // spawns 5. The rest are dropped, not owed.
    int cap = std::max(1, static_cast<int>(std::lround(max_particles * budget)));
    n = std::min(n, cap - static_cast<int>(particles_.size()));
    if (n <= 0) return;
    const Transform& t = transform();
    Quat rot = t.rotation();
    Vec3 origin = t.position();
    float cone = std::clamp(shape_angle, 0.f, 90.f) * k_deg2rad;
    for (int i = 0; i < n; ++i) {
        Vec3 local_pos{0}, local_dir{0, 0, 1};
        switch (shape) {
            case ParticleShape::Sphere: {
                Vec3 d = unit_vector(seed_);
                // The cube root spreads the points evenly through the volume instead of crowding
                // the centre: a draw of 0.125 lands at half the radius.
                local_pos = d * shape_radius * std::cbrt(next_unit(seed_));
                local_dir = d;
                break;
            }
            case ParticleShape::Cone: {
                float a = next_unit(seed_) * 6.2831853f;
                // The square root does the same for a disc's area: a draw of 0.25 gives r = 0.5,
                // which at a 25 degree cone tilts the direction by 12.5 degrees.
                float r = std::sqrt(next_unit(seed_));
                Vec2 disc{std::cos(a) * r, std::sin(a) * r};
                local_pos = Vec3{disc * shape_radius, 0};
                // Directions spread with distance from the axis, as a cone emitter does.
                float tilt = cone * r;
                local_dir = {std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt)};
                break;
            }
            case ParticleShape::Point:
                local_dir = unit_vector(seed_);
                break;
        }
        Particle p;
        if (world_space) {
            p.position = origin + rot * local_pos;
            p.velocity = rot * local_dir * start_speed;
        } else {
            p.position = local_pos;
            p.velocity = local_dir * start_speed;
        }
        p.color = lerp(start_color, start_color_2, next_unit(seed_));
        float s2 = start_size_2 < 0 ? start_size : start_size_2;
        p.size = start_size + (s2 - start_size) * next_unit(seed_);
        p.age = 0;
        // Keeps the lifetime above zero whatever the scene says.
        p.lifetime = std::max(start_lifetime, 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt, float budget) {
    dt *= simulation_speed_;
    if (dt < 0) dt = 0;
    // Age and move the living.
    Vec3 g{0, -9.81f * gravity, 0};
    // Local particles live in the object's turned frame, so world gravity is rotated back into it
    // to keep pulling straight down.
    if (!world_space) g = glm::conjugate(transform().rotation()) * g;
    // Survivors are packed towards the front in place; out never passes i, so no unread particle
    // is overwritten, and their order is kept.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    // Spawning follows the ageing pass so that the dead have freed their places under the cap and
    // newcomers are not moved in the step they are born. The burst takes its places before the
    // steady emission.
    if (pending_burst_ > 0) {
        spawn(pending_burst_, budget);
        pending_burst_ = 0;
    }
    if (emitting_) {
        float before = sim_time_;
        sim_time_ += dt;
        float active = dt;
        if (!looping && sim_time_ > duration) {
            // Only the part of the step inside duration emits: with duration 5, a step of 0.25
            // from 4.9 counts as 0.1.
            active = std::max(0.f, duration - before);
            emitting_ = false;
        }
        // The fraction is carried over, so low rates survive short steps: rate 10 with steps of
        // 0.25 owes 2.5, spawns 2, then owes 3.0 and spawns 3.
        emit_carry_ += emission_rate_ * active;
        int n = static_cast<int>(emit_carry_);
        emit_carry_ -= static_cast<float>(n);
        spawn(n, budget);
    }
    if (!emitting_ && !looping && particles_.empty() && sim_time_ > duration) playing_ = false;
}

// Has to be declared ahead of reflect(), whose "shape" field uses this specialisation.
template <>
struct FieldCodec<ParticleShape> {
    static void read(const Json& j, BindContext&, ParticleShape& out) {
        std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "sphere")
            out = ParticleShape::Sphere;
        else if (s == "cone")
            out = ParticleShape::Cone;
        else if (s == "point")
            out = ParticleShape::Point;
        else
            throw FieldError("expected \"sphere\", \"cone\" or \"point\"");
    }
};

void ParticleSystem::reflect() {
    auto b = registry().add<ParticleSystem>("ParticleSystem");
    b.field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("start_color", &ParticleSystem::start_color)
        .field("start_color_2", &ParticleSystem::start_color_2)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_size_2", &ParticleSystem::start_size_2)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("emission_rate", &ParticleSystem::emission_rate_)
        .field("burst_count", &ParticleSystem::burst_count)
        .field("max_particles", &ParticleSystem::max_particles)
        .field("shape", &ParticleSystem::shape)
        .field("shape_radius", &ParticleSystem::shape_radius)
        .field("shape_angle", &ParticleSystem::shape_angle)
        .field("gravity", &ParticleSystem::gravity)
        .field("end_size", &ParticleSystem::end_size)
        .field("world_space", &ParticleSystem::world_space)
        .field("simulation_speed", &ParticleSystem::simulation_speed_);
    reflect_materials(b);
}

}  // namespace eng
