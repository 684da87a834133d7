#include "game/chain/path_generator.h"

namespace PathgeneratorNS {

PathGenerator* PathGenerator::alter_addpath = nullptr;

PathGenerator::PathGenerator()
    : Explosion_ball_Sze{eng::Vec3{0.05f}, eng::Vec3{0.07f}, eng::Vec3{0.09f}, eng::Vec3{0.1f}} {}
PathGenerator::~PathGenerator() = default;

void PathGenerator::awake() { alter_addpath = this; }
void PathGenerator::start() {}
void PathGenerator::update() {}
void PathGenerator::late_update() {}
void PathGenerator::fixed_update() {}
void PathGenerator::on_collision_enter(const eng::Collision&) {}
void PathGenerator::on_collision_stay(const eng::Collision&) {}
void PathGenerator::on_collision_exit(const eng::Collision&) {}
void PathGenerator::on_trigger_enter(eng::Collider*) {}
void PathGenerator::Icollector_gate() {}

}  // namespace PathgeneratorNS
