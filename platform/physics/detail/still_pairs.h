// The narrow phase skips pairs whose answer cannot have changed since it last ran.
//
// Two objects that Bullet does not move (static colliders, triggers and kinematic bodies)
// only meet when one is a trigger (see the broadphase groups). Their contacts depend only on
// where they lie relative to each other, and in this game most of them move together: a
// piece's pickups and obstacles ride on it, a hoop's trigger volume turns with its ring. For
// such a pair the last narrow-phase result, still held in the pair's manifolds, stays right
// while the relative placement stays within a tenth of a millimetre and the shapes are the
// same; the pair is then not dispatched. Dynamic bodies are always dispatched.
//
// A pair whose Bullet algorithm is new (a pair just made, or cleaned by Bullet) always runs,
// so a record outliving its pair can never stand in for a new one. Records of pairs that
// were not dispatched in a step are dropped now and then. Allocation happens only when the
// table grows.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace eng::detail {

class StillPairs {
public:
    // Relative placement allowed before the pair is dispatched again: translation in metres,
    // rotation as the largest change of a basis entry (radians for small angles).
    static constexpr float k_move_tolerance = 1e-4f;
    static constexpr float k_turn_tolerance = 1e-5f;

    // True when the pair's manifolds still hold its current answer, so it need not run.
    bool unchanged(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);
    // Records the placement a pair has just been dispatched at.
    void remember(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);
    // Once per step, after the narrow phase.
    void end_step();
    void clear();
    size_t size() const { return used_; }
    // Pairs skipped and dispatched since the last clear (for tests and benchmarks).
    uint64_t skipped() const { return skipped_; }
    uint64_t dispatched() const { return dispatched_; }

private:
    struct Record {
        const void* p0 = nullptr;  // the pair's broadphase proxies: the key; null: free slot
        const void* p1 = nullptr;
        const void* algorithm = nullptr;
        const btCollisionShape* shape0 = nullptr;
        const btCollisionShape* shape1 = nullptr;
        int revision0 = 0, revision1 = 0;  // compound shapes change in place
        btTransform relative = btTransform::getIdentity();  // object 1 in object 0's frame
        uint32_t seen = 0;                 // last step it was looked at
    };
    Record* find(const void* p0, const void* p1);
    Record& insert(const void* p0, const void* p1);
    void rebuild(size_t capacity);
    static size_t hash(const void* p0, const void* p1);

    std::vector<Record> slots_;
    std::vector<Record> scratch_;
    size_t used_ = 0;
    uint32_t step_ = 1;
    uint64_t skipped_ = 0;
    uint64_t dispatched_ = 0;
};

// Bullet's dispatcher with the still-pair check in front of its narrow phase.
class StillPairDispatcher : public btCollisionDispatcher {
public:
    explicit StillPairDispatcher(btCollisionConfiguration* config);
    StillPairs still;

private:
    static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

}  // namespace eng::detail
