/*
 * Remembers how pairs of static or kinematic objects lay when they last went through the narrow
 * phase, in an open-addressed hash table keyed by their two proxies. near_callback asks unchanged
 * first; on a miss it runs Bullet's default callback and then calls remember. end_step moves the
 * step counter on, and a record's age against that counter decides whether a rebuild keeps it. The
 * table length must stay a power of two, as probing wraps with a bit mask.
 */
#include "platform/physics/detail/still_pairs.h"

#include <cmath>

namespace eng::detail {

namespace {

// Bullet raises this number when a compound's children change, so an edit behind the same pointer
// is noticed; null and other shapes give 0.
int revision_of(const btCollisionShape* s) {
    return s && s->isCompound() ? static_cast<const btCompoundShape*>(s)->getUpdateRevision() : 0;
}

bool close(const btTransform& x, const btTransform& y) {
    const btVector3 d = x.getOrigin() - y.getOrigin();
    if (std::fabs(d.x()) > StillPairs::k_move_tolerance || std::fabs(d.y()) > StillPairs::k_move_tolerance ||
        std::fabs(d.z()) > StillPairs::k_move_tolerance)
        return false;
    for (int r = 0; r < 3; ++r) {
        const btVector3 e = x.getBasis()[r] - y.getBasis()[r];
        if (std::fabs(e.x()) > StillPairs::k_turn_tolerance || std::fabs(e.y()) > StillPairs::k_turn_tolerance ||
            std::fabs(e.z()) > StillPairs::k_turn_tolerance)
            return false;
    }
    return true;
}

}  // namespace

size_t StillPairs::hash(const void* p0, const void* p1) {
    auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p0));
    auto b = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p1));
    uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

// The probe ends because insert leaves at least half of the slots free. The pointer holds only
// until the next rebuild.
StillPairs::Record* StillPairs::find(const void* p0, const void* p1) {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(p0, p1) & mask;; i = (i + 1) & mask) {
        Record& r = slots_[i];
        if (!r.p0) return nullptr;
        if (r.p0 == p0 && r.p1 == p1) return &r;
    }
}

StillPairs::Record& StillPairs::insert(const void* p0, const void* p1) {
    // 256 slots take 128 records; the 129th doubles the table to 512. This must come before
    // probing, as a rebuild moves the records.
    if ((used_ + 1) * 2 > slots_.size()) rebuild(slots_.empty() ? 256 : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(p0, p1) & mask;; i = (i + 1) & mask) {
        Record& r = slots_[i];
        if (!r.p0) {
            r.p0 = p0;
            r.p1 = p1;
            ++used_;
            return r;
        }
        if (r.p0 == p0 && r.p1 == p1) return r;
    }
}

// Re-inserts the records seen in this step or the one before into a table of the given size.
void StillPairs::rebuild(size_t capacity) {
    scratch_.clear();
    for (const Record& r : slots_)
        if (r.p0 && r.seen + 1 >= step_) scratch_.push_back(r);
    // The whole table is refilled because freeing single slots would break probe runs and hide the
    // records behind them from find.
    slots_.assign(capacity, Record{});
    used_ = 0;
    for (const Record& r : scratch_) insert(r.p0, r.p1) = r;
}

bool StillPairs::unchanged(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
    Record* r = find(pair.m_pProxy0, pair.m_pProxy1);
    if (!r || r->algorithm != pair.m_algorithm) return false;
    const btCollisionShape* s0 = a.getCollisionShape();
    const btCollisionShape* s1 = b.getCollisionShape();
    if (r->shape0 != s0 || r->shape1 != s1 || r->revision0 != revision_of(s0) || r->revision1 != revision_of(s1))
        return false;
    if (!close(r->relative, a.getWorldTransform().inverseTimes(b.getWorldTransform()))) return false;
    // relative stays as it was at the last dispatch, so slow drift adds up: at 0.04 mm a step, the
    // third step reaches 0.12 mm and the pair runs again.
    r->seen = step_;
    ++skipped_;
    return true;
}

void StillPairs::remember(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
    ++dispatched_;
    // Without an algorithm there is no result to reuse, so nothing is recorded and the pair runs
    // again next time.
    if (!pair.m_algorithm) return;
    Record& r = insert(pair.m_pProxy0, pair.m_pProxy1);
    r.algorithm = pair.m_algorithm;
    r.shape0 = a.getCollisionShape();
    r.shape1 = b.getCollisionShape();
    r.revision0 = revision_of(r.shape0);
    r.revision1 = revision_of(r.shape1);
    r.relative = a.getWorldTransform().inverseTimes(b.getWorldTransform());
    r.seen = step_;
}

void StillPairs::end_step() {
    ++step_;
    // Pairs that were not dispatched lately are gone (or no longer still): drop their records.
    if (step_ % 64 == 0 && used_ > 0) rebuild(slots_.size());
}

// The slots stay allocated and step_ runs on; with the records blank, each pair is dispatched
// afresh.
void StillPairs::clear() {
    for (Record& r : slots_) r = Record{};
    used_ = 0;
    skipped_ = dispatched_ = 0;
}

StillPairDispatcher::StillPairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&StillPairDispatcher::near_callback);
}

void StillPairDispatcher::near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                        const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a || !b || !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The cast holds because the StillPairDispatcher constructor installs this callback on its own
    // object.
    StillPairs& still = static_cast<StillPairDispatcher&>(dispatcher).still;
    if (pair.m_algorithm && still.unchanged(pair, *a, *b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // Must follow the default callback, which may have just created the algorithm that remember
    // stores.
    still.remember(pair, *a, *b);
}

}  // namespace eng::detail
